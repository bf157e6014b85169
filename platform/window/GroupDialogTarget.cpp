#include "platform/window/GroupDialogTarget.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace {

// The name weston's X window manager gives itself on its check window.
constexpr char kWestonWindowManager[] = "Weston WM";
// Room for any window manager's name; a longer one is not weston's.
constexpr long kNameLongs = 16;

Display* XDisplay() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->display() : nullptr;
}

// A property of a window as the bytes it holds, when it has the type and format asked for; empty
// otherwise. The property belongs to another program: its length is checked, never trusted.
std::string PropertyBytes(Display* display, Window window, const char* name, Atom type, int format) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, kNameLongs, False, type, &actualType, &actualFormat, &items,
                           &left, &data) != Success) {
        return {};
    }
    std::string bytes;
    if (data != nullptr && actualType == type && actualFormat == format) {
        // Xlib hands 32-bit items as longs.
        const std::size_t itemSize = format == 32 ? sizeof(long) : std::size_t(format / 8);
        bytes.assign(reinterpret_cast<const char*>(data), items * itemSize);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return bytes;
}

} // namespace

QWindow* GroupDialogTarget() {
    static QPointer<QWindow> root;
    if (root.isNull() && qGuiApp != nullptr) {
        Display* display = XDisplay();
        if (display != nullptr) {
            root = QWindow::fromWinId(WId(DefaultRootWindow(display)));
            static_cast<QObject*>(root.data())->setParent(qGuiApp);
        }
    }
    return root.data();
}

bool OnlyOwnerKeepsDialogAbove() {
    Display* display = XDisplay();
    if (display == nullptr) {
        return false;
    }
    // Read on each call: a window manager may come, go or be replaced while the program runs.
    const std::string check =
        PropertyBytes(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 32);
    if (check.size() != sizeof(long)) {
        return false;
    }
    long window = 0;
    std::memcpy(&window, check.data(), sizeof window);
    if (window == 0) {
        return false;
    }
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    return PropertyBytes(display, Window(window), "_NET_WM_NAME", utf8, 8) == kWestonWindowManager;
}
