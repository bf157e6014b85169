#pragma once
// The X server read through Xlib, where the command-line tools cannot say it: what the screen shows
// (the pixels a user sees, whichever window they belong to) and the state of its screen saver.
// Programs that use it compile tests/support/XScreen.cpp and link X11::X11 and X11::Xss.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A rectangle of the screen as it shows now, as 0xRRGGBB values row by row; empty when it cannot be
// read.
struct ScreenArea {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

ScreenArea GrabScreen(const std::string& display, int x, int y, int width, int height);

// The share (0-1) of the pixels of `a` that differ from the same pixels of `b`; 1 when the sizes differ.
double ShareDiffering(const ScreenArea& a, const ScreenArea& b);

// A connection held open until the object is dropped: an X server resets its settings (the screen
// saver's timeout among them) when its last client leaves. Null when the display cannot be opened.
std::shared_ptr<void> HoldDisplay(const std::string& display);

// Sets the server's screen saver to start after `seconds` without input (blanking); false when the
// display cannot be opened.
bool SetScreenSaverTimeout(const std::string& display, int seconds);

struct ScreenSaverState {
    bool known = false; // the server answered
    bool on = false;    // the screen saver runs now
    // The time since the server last saw input, as its screen saver counts it (in milliseconds).
    unsigned long idleMs = 0;
};
ScreenSaverState QueryScreenSaver(const std::string& display);

// A click of the first button, and a key press and release, sent to a window as X events of their own
// (XSendEvent): for servers whose test extension cannot drive the pointer, such as XWayland under a
// compositor without input devices. `x` and `y` are in the window; `key` is a key name ("Escape").
bool SendClick(const std::string& display, unsigned long window, int x, int y);
// The pointer moving to a point of a window, sent the same way.
bool SendMotion(const std::string& display, unsigned long window, int x, int y);
bool SendKey(const std::string& display, unsigned long window, const char* key);
