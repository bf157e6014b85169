/*
 * Reads and drives the X server through short-lived Xlib connections: each function opens the
 * named display, makes its requests, and closes the connection when its XConnection leaves scope,
 * so calls share no state. GrabScreen copies a rectangle of the root window into a ScreenArea, and
 * ShareDiffering compares two such areas pixel by pixel. The screen-saver functions set and read
 * the server's timeout and idle state. SendClick, SendMotion and SendKey build synthetic events,
 * fill in root coordinates through PlaceOf, deliver them with XSendEvent, and sync before the
 * connection closes.
 */
#include "tests/support/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <memory>

namespace {

// A connection to one X server, closed with the object.
class XConnection {
public:
    // XOpenDisplay yields null on failure; callers test Get() before use, and the destructor
    // closes only a real connection.
    explicit XConnection(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}
    ~XConnection() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    // Copying is deleted so that one object alone closes a given connection.
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ::Display* Get() const { return m_display; }

private:
    ::Display* m_display;
};

} // namespace

ScreenArea GrabScreen(const std::string& display, int x, int y, int width, int height) {
    ScreenArea area;
    const XConnection x11(display);
    if (x11.Get() == nullptr) {
        return area;
    }
    // Reading the root window returns what the screen shows, whichever windows cover it; ZPixmap
    // lets XGetPixel return whole pixel values.
    XImage* image =
        XGetImage(x11.Get(), DefaultRootWindow(x11.Get()), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return area;
    }
    area.width = width;
    area.height = height;
    area.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Masking keeps the low 24 bits, e.g. 0xFF336699 becomes 0x336699; pushing row by row
            // matches the y*width+x index of ScreenArea::At.
            area.pixels.push_back(std::uint32_t(XGetPixel(image, column, row)) & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return area;
}

double ShareDiffering(const ScreenArea& a, const ScreenArea& b) {
    // An empty or mismatched pair counts as wholly different, so a failed grab never passes as a
    // match.
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (std::size_t k = 0; k < a.pixels.size(); ++k) {
        differing += a.pixels[k] != b.pixels[k] ? 1 : 0;
    }
    // For example, 50 differing pixels out of 200 give 0.25.
    return double(differing) / double(a.pixels.size());
}

std::shared_ptr<void> HoldDisplay(const std::string& display) {
    ::Display* x11 = XOpenDisplay(display.c_str());
    if (x11 == nullptr) {
        return nullptr;
    }
    // The deleter closes the display when the last copy of the pointer is dropped; the void type
    // keeps Xlib types out of callers.
    return std::shared_ptr<void>(x11, [](void* d) { XCloseDisplay(static_cast<::Display*>(d)); });
}

bool SetScreenSaverTimeout(const std::string& display, int seconds) {
    const XConnection x11(display);
    if (x11.Get() == nullptr) {
        return false;
    }
    // An interval of 0 turns off screen-saver cycling; a timeout of 0 turns the screen saver off.
    XSetScreenSaver(x11.Get(), seconds, 0, PreferBlanking, AllowExposures);
    // XSync waits until the server has handled the request, since the connection closes on return.
    XSync(x11.Get(), False);
    return true;
}

ScreenSaverState QueryScreenSaver(const std::string& display) {
    ScreenSaverState state;
    const XConnection x11(display);
    int eventBase = 0;
    int errorBase = 0;
    // Without the extension, state.known stays false.
    if (x11.Get() == nullptr || !XScreenSaverQueryExtension(x11.Get(), &eventBase, &errorBase)) {
        return state;
    }
    // The deleter type is int(*)(void*) so that XFree fits it directly.
    const std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
    if (!info || !XScreenSaverQueryInfo(x11.Get(), DefaultRootWindow(x11.Get()), info.get())) {
        return state;
    }
    state.known = true;
    state.on = info->state == ScreenSaverOn;
    state.idleMs = info->idle;
    return state;
}

namespace {

// Where a point of the window stands on the root window; both pointer events carry it.
struct PointerPlace {
    ::Window root = 0;
    int rootX = 0;
    int rootY = 0;
};

PointerPlace PlaceOf(Display* display, unsigned long window, int x, int y) {
    PointerPlace place;
    place.root = DefaultRootWindow(display);
    ::Window child = 0;
    // The root coordinates give the event's x_root and y_root; the child window is not used.
    XTranslateCoordinates(display, window, place.root, x, y, &place.rootX, &place.rootY, &child);
    return place;
}

} // namespace

bool SendClick(const std::string& display, unsigned long window, int x, int y) {
    const XConnection x11(display);
    if (x11.Get() == nullptr) {
        return false;
    }
    const PointerPlace place = PlaceOf(x11.Get(), window, x, y);
    XEvent event{};
    XButtonEvent& button = event.xbutton;
    button.display = x11.Get();
    button.window = window;
    button.root = place.root;
    button.x = x;
    button.y = y;
    button.x_root = place.rootX;
    button.y_root = place.rootY;
    button.button = Button1;
    button.same_screen = True;
    button.time = CurrentTime;
    button.type = ButtonPress;
    XSendEvent(x11.Get(), window, True, ButtonPressMask, &event);
    // The same event is reused for the release: only the type changes, and the state marks the
    // first button as held, as in a real release.
    button.type = ButtonRelease;
    button.state = Button1Mask;
    XSendEvent(x11.Get(), window, True, ButtonReleaseMask, &event);
    XSync(x11.Get(), False);
    return true;
}

bool SendMotion(const std::string& display, unsigned long window, int x, int y) {
    const XConnection x11(display);
    if (x11.Get() == nullptr) {
        return false;
    }
    const PointerPlace place = PlaceOf(x11.Get(), window, x, y);
    XEvent event{};
    XMotionEvent& motion = event.xmotion;
    motion.type = MotionNotify;
    motion.display = x11.Get();
    motion.window = window;
    motion.root = place.root;
    motion.x = x;
    motion.y = y;
    motion.x_root = place.rootX;
    motion.y_root = place.rootY;
    motion.same_screen = True;
    motion.time = CurrentTime;
    XSendEvent(x11.Get(), window, True, PointerMotionMask, &event);
    XSync(x11.Get(), False);
    return true;
}

bool SendKey(const std::string& display, unsigned long window, const char* key) {
    const XConnection x11(display);
    if (x11.Get() == nullptr) {
        return false;
    }
    XEvent event{};
    XKeyEvent& press = event.xkey;
    press.display = x11.Get();
    press.window = window;
    press.root = DefaultRootWindow(x11.Get());
    // An unknown key name yields NoSymbol and then keycode 0.
    press.keycode = XKeysymToKeycode(x11.Get(), XStringToKeysym(key));
    press.same_screen = True;
    press.time = CurrentTime;
    press.type = KeyPress;
    XSendEvent(x11.Get(), window, True, KeyPressMask, &event);
    press.type = KeyRelease;
    XSendEvent(x11.Get(), window, True, KeyReleaseMask, &event);
    XSync(x11.Get(), False);
    return true;
}
