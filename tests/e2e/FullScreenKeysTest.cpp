// Full screen on a guard station's desktop: the real program under a virtual X server, with no window
// manager and with one, driven with the X test extension as a mouse and a keyboard drive it. Full
// makes the full-screen window the one that receives the keyboard, and the arrange bar popping up over
// it never takes the keyboard away, so Escape and Enter bring the main window back; the bar stands
// over the full-screen window, where the mouse can reach it.
#include "tests/e2e/ArrangeBarPixels.h"
#include "tests/e2e/ClientOnDesktopTest.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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
// The share of the pad's pixels that may differ once full screen shows (a button lit as the pointer
// passes): full-screen pictures in its place differ nearly everywhere.
constexpr double kPadCovered = 0.2;
// The square at the screen's top left corner, outside the main window.
constexpr int kCorner = 40;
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
    ASSERT_TRUE(ClickIn(m_main, Px(kPanX), Px(kPanY)));
    std::string pad;
    ASSERT_TRUE(WaitFor([&] { return !(pad = WindowOfSize(Display(), Px(kPadWidth), Px(kPadHeight))).empty(); }, 60000))
        << "the pad did not open";
    int x = 0;
    int y = 0;
    std::sscanf(XRun(Display(), "xdotool getwindowgeometry --shell " + pad).c_str(), "WINDOW=%*d X=%d Y=%d", &x, &y);
    const auto padShown = [&] { return GrabScreen(Display(), x, y, Px(kPadWidth), Px(kPadHeight)); };
    ScreenArea before;
    // The pad as the operator sees it once it is drawn (it does not change while nothing touches it).
    ASSERT_TRUE(WaitFor(
        [&] {
            const ScreenArea now = padShown();
            const bool settled = !now.pixels.empty() && ShareDiffering(now, before) == 0;
            before = now;
            return settled;
        },
        60000));
    // The screen's corner, outside the main window, changes once full screen is drawn.
    const auto corner = [&] { return GrabScreen(Display(), 0, 0, Px(kCorner), Px(kCorner)); };
    const ScreenArea desktop = corner();
    ASSERT_FALSE(EnterFullScreen().empty()) << "Full did not cover the screen";
    // The pad stays where it was, over the full-screen pictures.
    double differing = 1;
    EXPECT_TRUE(WaitFor(
        [&] {
            return ShareDiffering(corner(), desktop) > kPadCovered &&
                   (differing = ShareDiffering(padShown(), before)) < kPadCovered;
        },
        60000))
        << "the pad's place shows " << differing << " of other pixels over full screen";
}

// Full screen and its bar at the scales of common screens, 2 for a 4K monitor.
INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenKeysTest,
                         ::testing::Values(Desktop{"NoWindowManager", nullptr}, Desktop{"Openbox", "/usr/bin/openbox"},
                                           Desktop{"NoWindowManagerAt2x", nullptr, 2},
                                           Desktop{"OpenboxAt2x", "/usr/bin/openbox", 2}),
                         DesktopName);

} // namespace
