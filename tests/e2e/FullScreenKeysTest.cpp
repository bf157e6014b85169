// Full screen on a guard station's desktop: the real program under a virtual X server, with no window
// manager and with one, driven with the X test extension as a mouse and a keyboard drive it. Full
// makes the full-screen window the one that receives the keyboard, and the arrange bar popping up over
// it never takes the keyboard away, so Escape and Enter bring the main window back; the bar stands
// over the full-screen window, where the mouse can reach it.
#include "tests/e2e/ClientOnDesktopTest.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The Full button's centre in the main window.
constexpr int kFullX = 872 + 17;
constexpr int kFullY = 379 + 17;
// The arrange bar, which lies at the foot of the screen in the middle, over the strip that calls it.
constexpr int kBarWidth = 350;
constexpr int kBarHeight = 44;

// The bar's leave button (its last), centre within the bar.
constexpr int kLeaveButtonX = 310 + 17;
constexpr int kLeaveButtonY = 4 + 17;
// The bar's body is navy (0x1B2740) around its buttons, about a fifth of it; the video tiles and the
// grey between them never show that colour.
constexpr std::uint32_t kBarBody = 0x1B2740;
constexpr double kBarShown = 0.1;

class FullScreenKeysTest : public ClientOnDesktopTest {
protected:
    // The share of the pixels at the bar's place, the foot of the screen in the middle, that show the
    // bar's body.
    double BarShareOnScreen() const {
        const ScreenArea area = GrabScreen(Display(), Px(kScreenWidth - kBarWidth) / 2, Px(kScreenHeight - kBarHeight),
                                           Px(kBarWidth), Px(kBarHeight));
        if (area.pixels.empty()) {
            return 0;
        }
        return double(std::count(area.pixels.begin(), area.pixels.end(), kBarBody)) / double(area.pixels.size());
    }
    // Clicks Full; the window that then covers the screen, or "" when none did.
    std::string EnterFullScreen() {
        EXPECT_TRUE(ClickIn(m_main, Px(kFullX), Px(kFullY)));
        std::string full;
        WaitFor([&] { return !(full = WindowOfSize(Display(), Px(kScreenWidth), Px(kScreenHeight))).empty(); }, 60000);
        return full;
    }
    bool FullScreenShows() const { return !WindowOfSize(Display(), Px(kScreenWidth), Px(kScreenHeight)).empty(); }
    bool BarShows() const { return !WindowOfSize(Display(), Px(kBarWidth), Px(kBarHeight)).empty(); }
    // The bar has been on the screen and is hidden now.
    bool BarHidden() const {
        for (const TopWindow& w : TopWindows(Display(), false)) {
            if (w.width == Px(kBarWidth) && w.height == Px(kBarHeight)) {
                return !BarShows();
            }
        }
        return false;
    }
};

TEST_P(FullScreenKeysTest, EscapeAndEnterLeaveFullScreen) {
    ASSERT_FALSE(FullScreenShows());
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        const std::string full = EnterFullScreen();
        ASSERT_FALSE(full.empty()) << "Full did not cover the screen";
        // The full-screen window has the keyboard, not the main window behind it.
        EXPECT_TRUE(WaitFor([&] { return FocusWindow(Display()) == full; }, 60000))
            << "the focus is on " << FocusWindow(Display()) << ", the full-screen window is " << full;
        // The key goes where X sends it: to the window with the focus.
        XRun(Display(), std::string("xdotool key ") + key);
        EXPECT_TRUE(WaitFor([&] { return !FullScreenShows(); }, 60000)) << key << " did not leave full screen";
        if (FullScreenShows()) {
            break;
        }
    }
}

TEST_P(FullScreenKeysTest, EscapeLeavesFullScreenWhileTheArrangeBarShows) {
    ASSERT_FALSE(EnterFullScreen().empty()) << "Full did not cover the screen";
    // The bar shows by itself at first and hides a few seconds later; the pointer moving at the foot
    // of the screen calls it back.
    ASSERT_TRUE(WaitFor([&] { return BarHidden(); }, 60000)) << "the arrange bar never showed and hid";
    const std::string foot = std::to_string(Px(kScreenHeight - kBarHeight / 2));
    int step = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            XRun(Display(), "xdotool mousemove " + std::to_string(Px(kScreenWidth / 2) + step++ % 2) + " " + foot);
            return BarShows();
        },
        60000))
        << "the pointer at the foot did not call the bar";

    XRun(Display(), "xdotool key Escape");
    EXPECT_TRUE(WaitFor([&] { return !FullScreenShows(); }, 60000))
        << "Escape did not leave full screen; the focus is on " << FocusWindow(Display());
}

TEST_P(FullScreenKeysTest, TheArrangeBarShowsOverTheFullScreenWindowAndItsButtonLeaves) {
    ASSERT_FALSE(EnterFullScreen().empty()) << "Full did not cover the screen";
    ASSERT_TRUE(WaitFor([&] { return BarHidden(); }, 60000)) << "the arrange bar never showed and hid";
    // The pointer on the bar's leave button, at the foot of the screen, calls the bar back; what the
    // operator must then see there is the bar, not the full-screen picture it is mapped beneath.
    const int leaveX = Px((kScreenWidth - kBarWidth) / 2 + kLeaveButtonX);
    const int leaveY = Px(kScreenHeight - kBarHeight + kLeaveButtonY);
    int step = 0;
    double barShare = 0;
    WaitFor(
        [&] {
            XRun(Display(), "xdotool mousemove " + std::to_string(leaveX + step++ % 2) + " " + std::to_string(leaveY));
            return (barShare = BarShareOnScreen()) >= kBarShown;
        },
        60000);
    ASSERT_GE(barShare, kBarShown) << "the bar's place shows the full-screen picture, not the bar";
    XRun(Display(), "xdotool click 1");
    EXPECT_TRUE(WaitFor([&] { return !FullScreenShows(); }, 60000)) << "the bar's leave button did not leave";
}

// Full screen and its bar at the scales of common screens, 2 for a 4K monitor.
INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenKeysTest,
                         ::testing::Values(Desktop{"NoWindowManager", nullptr}, Desktop{"Openbox", "/usr/bin/openbox"},
                                           Desktop{"NoWindowManagerAt2x", nullptr, 2},
                                           Desktop{"OpenboxAt2x", "/usr/bin/openbox", 2}),
                         DesktopName);

} // namespace
