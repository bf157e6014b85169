// Full screen on a guard station's desktop: the real program under a virtual X server, with no window
// manager and with one, driven with the X test extension as a mouse and a keyboard drive it. Full
// makes the full-screen window the one that receives the keyboard, and the arrange bar popping up over
// it never takes the keyboard away, so Escape and Enter bring the main window back; the bar stands
// over the full-screen window, where the mouse can reach it.
#include "tests/e2e/ArrangeBarPixels.h"
#include "tests/e2e/ClientOnDesktopTest.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The Full button's centre in the main window.
constexpr int kFullX = 872 + 17;
constexpr int kFullY = 379 + 17;
// The bar's leave button (its last), centre within the bar.
constexpr int kLeaveButtonX = 310 + 17;
constexpr int kLeaveButtonY = 4 + 17;
// The Pan button, which opens the PTZ control pad, and the pad's size.
constexpr int kPanX = 238 + 18;
constexpr int kPanY = 25 + 16;
constexpr int kPadWidth = 147;
constexpr int kPadHeight = 171;
// The share of the pad's place that shows its navy body when the pad is there: most of it.
constexpr double kPadShown = 0.3;
// The square at the screen's top left corner, outside the main window, and the share of it that
// changes once full screen is drawn there.
constexpr int kCorner = 40;
constexpr double kDrawn = 0.2;
// How long the pointer rests on the bar while the bar must stay: longer than the bar's own show.
constexpr auto kRest = std::chrono::seconds(6);

class FullScreenKeysTest : public ClientOnDesktopTest {
protected:
    // The share of the bar's body strip that shows the bar, at the foot of the screen in the middle.
    double BarShare() const {
        using namespace arrangebar;
        const ScreenArea area = GrabScreen(Display(), Px(kScreenWidth - kWidth) / 2, Px(kScreenHeight - kHeight) - 1,
                                           Px(kWidth), Px(kHeight) + 1);
        return BodyShare(area, GetParam().scale);
    }
    bool BarShows() const { return BarShare() >= arrangebar::kShown; }
    // Clicks Full; the window that then covers the screen, or "" when none did.
    std::string EnterFullScreen() {
        EXPECT_TRUE(ClickIn(m_main, Px(kFullX), Px(kFullY)));
        std::string full;
        WaitFor([&] { return !(full = WindowOfSize(Display(), Px(kScreenWidth), Px(kScreenHeight))).empty(); }, 60000);
        return full;
    }
    bool FullScreenShows() const { return !WindowOfSize(Display(), Px(kScreenWidth), Px(kScreenHeight)).empty(); }
    // The bar shows by itself at first and hides a few seconds later; true once it has done both.
    bool BarShowsAndHides() const {
        return WaitFor([&] { return BarShows(); }, 60000) && WaitFor([&] { return !BarShows(); }, 60000);
    }
    // Moves the pointer to a point of the screen, a pixel to and fro until the bar shows, and leaves it
    // there; true when the bar showed.
    bool PointerCallsTheBar(int x, int y) const {
        int step = 0;
        return WaitFor(
            [&] {
                XRun(Display(), "xdotool mousemove " + std::to_string(x + step++ % 2) + " " + std::to_string(y));
                return BarShows();
            },
            60000);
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
    ASSERT_TRUE(BarShowsAndHides()) << "the arrange bar never showed and hid";
    // The pointer moving at the foot of the screen calls the bar back.
    ASSERT_TRUE(PointerCallsTheBar(Px(kScreenWidth / 2), Px(kScreenHeight - arrangebar::kHeight / 2)))
        << "the pointer at the foot did not call the bar";

    XRun(Display(), "xdotool key Escape");
    EXPECT_TRUE(WaitFor([&] { return !FullScreenShows(); }, 60000))
        << "Escape did not leave full screen; the focus is on " << FocusWindow(Display());
}

TEST_P(FullScreenKeysTest, TheArrangeBarStaysUnderThePointerAndItsButtonLeaves) {
    ASSERT_FALSE(EnterFullScreen().empty()) << "Full did not cover the screen";
    ASSERT_TRUE(BarShowsAndHides()) << "the arrange bar never showed and hid";
    // The pointer on the bar's leave button, at the foot of the screen, calls the bar back; what the
    // operator must then see there is the bar over the full-screen picture.
    const int leaveX = Px((kScreenWidth - arrangebar::kWidth) / 2 + kLeaveButtonX);
    const int leaveY = Px(kScreenHeight - arrangebar::kHeight + kLeaveButtonY);
    ASSERT_TRUE(PointerCallsTheBar(leaveX, leaveY)) << "the bar's place shows the full-screen picture, not the bar";
    // The pointer rests on the bar, as a hand aiming at a button does: the bar stays all along, however
    // slowly the machine runs.
    const auto rested = std::chrono::steady_clock::now() + kRest;
    double share = 1;
    while (std::chrono::steady_clock::now() < rested && (share = BarShare()) >= arrangebar::kShown) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GE(share, arrangebar::kShown) << "the bar went from under the resting pointer";
    XRun(Display(), "xdotool click 1");
    EXPECT_TRUE(WaitFor([&] { return !FullScreenShows(); }, 60000)) << "the bar's leave button did not leave";
}

TEST_P(FullScreenKeysTest, AnOpenPtzPadStaysOverFullScreen) {
    // On a busy machine the first click may reach the main window before it takes clicks: Pan is
    // clicked again while no pad shows, as an operator would.
    std::string pad;
    for (int click = 0; click < 6 && pad.empty(); ++click) {
        ASSERT_TRUE(ClickIn(m_main, Px(kPanX), Px(kPanY)));
        WaitFor([&] { return !(pad = WindowOfSize(Display(), Px(kPadWidth), Px(kPadHeight))).empty(); }, 10000);
    }
    ASSERT_FALSE(pad.empty()) << "the pad did not open";
    // Where the pad stands on the screen, inside the frame a window manager may have put around it.
    int x = -1;
    int y = -1;
    std::istringstream info(XRun(Display(), "xwininfo -id " + pad));
    for (std::string line; std::getline(info, line);) {
        std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
        std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
    }
    ASSERT_TRUE(x >= 0 && y >= 0) << "the pad stands nowhere";
    // The share of the pad's place that shows the pad's navy body (the pictures never show it).
    const auto padShare = [&] {
        const ScreenArea area = GrabScreen(Display(), x, y, Px(kPadWidth), Px(kPadHeight));
        return area.pixels.empty() ? 0.0
                                   : double(std::count(area.pixels.begin(), area.pixels.end(), arrangebar::kBody)) /
                                         double(area.pixels.size());
    };
    double share = 0;
    ASSERT_TRUE(WaitFor([&] { return (share = padShare()) >= kPadShown; }, 60000))
        << "the pad's place shows " << share << " of its body";
    // The screen's corner, outside the main window, changes once full screen is drawn.
    const auto corner = [&] { return GrabScreen(Display(), 0, 0, Px(kCorner), Px(kCorner)); };
    const ScreenArea desktop = corner();
    ASSERT_FALSE(EnterFullScreen().empty()) << "Full did not cover the screen";
    ASSERT_TRUE(WaitFor([&] { return ShareDiffering(corner(), desktop) > kDrawn; }, 60000))
        << "full screen was never drawn";
    // The pad stays, over the full-screen pictures.
    EXPECT_TRUE(WaitFor([&] { return (share = padShare()) >= kPadShown; }, 60000))
        << "full screen covers the pad: its place shows " << share << " of its body";
}

// Full screen and its bar at the scales of common screens, 2 for a 4K monitor.
INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenKeysTest,
                         ::testing::Values(Desktop{"NoWindowManager", nullptr}, Desktop{"Openbox", "/usr/bin/openbox"},
                                           Desktop{"NoWindowManagerAt2x", nullptr, 2},
                                           Desktop{"OpenboxAt2x", "/usr/bin/openbox", 2}),
                         DesktopName);

} // namespace
