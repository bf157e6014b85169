// Full screen on a monitor: the video window leaves the main window for the monitor, comes back to
// where it was by the keys and by the arrange bar, pages on from the bar as the split buttons do,
// and calls the bar when the mouse nears the bottom edge.

#include "media/FullScreenVideoDlg.h"
#include "media/VideoOwner.h"
#include "platform/window/Dialog.h"
#include "protocol/ClientMessages.h"
#include "tests/platform/window/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests full-screen mode of the video dialog on a faked monitor set. The fixture registers a host
// dialog template, creates the video dialog as a child of that host, and gives it a one-monitor
// table and the main-window geometry. It also supplies a factory whose bars record every call into
// a shared BarLog. Tests then enter and leave full screen and check parent, rectangles, slot
// layout and bar calls. Keys go through the pre-translate walk, arrange commands are sent as
// WM_KELO_ARRANGE, and the mouse is moved over the bottom zone.
enum : UINT { IDD_FULL_HOST = 9141 };
const DialogTemplate kHostTemplate{.id = IDD_FULL_HOST, .x = 20, .y = 20, .cx = 928, .cy = 698, .style = WS_POPUP};
// Registered at namespace scope so the template exists before SetUp calls m_main.Create with
// IDD_FULL_HOST.
const DialogTemplateRegistration kHostRegistered(kHostTemplate);

// Client coordinates of the video window inside the host when windowed; its width is 868 - 53 =
// 815, which is why the exit check expects slot 15 to end at 815 - 2.
constexpr RECT kMainArea{53, 72, 868, 620};

// Records each split-button index in call order, so tests can check both the count and which
// buttons were reported.
class Owner : public IVideoOwner {
public:
    void ShowSplitButton(int index) override { buttons.push_back(index); }
    std::vector<int> buttons;
};

// Lives in the fixture, so its counts add up over every bar the factory makes during one test.
struct BarLog {
    int popUps = 0;
    RECT monitor{};
    BYTE alpha = 0;
    int shows = 0;
    int destroyed = 0;
};

class FakeBar : public IArrangeBar {
public:
    explicit FakeBar(BarLog& log) : m_log(log) {}
    void PopUp(const RECT& monitor, BYTE alpha) override {
        ++m_log.popUps;
        m_log.monitor = monitor;
        m_log.alpha = alpha;
    }
    // Only showing calls are counted; hiding leaves the count alone.
    void Show(bool show) override { m_log.shows += show ? 1 : 0; }
    // Centred along the bottom of the 1024 x 768 monitor, this 350 x 44 area spans x 337 to 687
    // and y 724 to 768, the zone the mouse tests aim at.
    RECT GetClientRect() const override { return RECT{0, 0, 350, 44}; }
    void Destroy() override { ++m_log.destroyed; }

private:
    BarLog& m_log;
};

// The work area is set equal to the monitor area, and cbSize is filled in as MONITORINFOEX
// requires.
MONITORINFOEX Monitor(RECT r) {
    MONITORINFOEX m{};
    m.cbSize = sizeof(MONITORINFOEX);
    m.rcMonitor = r;
    m.rcWork = r;
    return m;
}

// RECT has no equality operator, so each edge is compared.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FullScreenTest : public ::testing::Test {
protected:
    // The host must exist before the video dialog is created as its child. The bar factory and
    // monitor table are set before any test enters full screen.
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(m_main.Create(IDD_FULL_HOST, nullptr));
        video = std::make_unique<CFullScreenVideoDlg>(&owner);
        ASSERT_TRUE(video->Create(&m_main));
        video->Init(16);
        video->SetArrangeBarFactory([this](CWnd&) { return std::make_unique<FakeBar>(bar); });
        // Only entry 0 is filled; the other three stay zeroed, which the fallback test shows
        // resolve to the first monitor.
        MONITORINFOEX table[4] = {Monitor(RECT{0, 0, 1024, 768})};
        video->SetMonitorTable(table);
        video->SetGeometry(kMainArea.left, kMainArea.top, kMainArea.right, kMainArea.bottom, 1, RGB(150, 150, 150));
        video->SetAvailableMask(0xFFFF, false);
        ShowAndWait(m_main);
    }
    // The video dialog is destroyed before its host, and Flush drains what the destruction posted.
    void TearDown() override {
        video->DestroyWindow();
        video.reset();
        m_main.DestroyWindow();
        Flush();
    }
    RECT WindowInMain() {
        RECT r{};
        video->GetWindowRect(&r);
        m_main.ScreenToClient(&r);
        return r;
    }
    // Routes the key as a message loop would: pre-translation first, and a direct send only if
    // nothing there handled it.
    void KeyMessage(UINT message, WPARAM key) {
        MSG msg{};
        msg.hwnd = video->GetSafeHwnd();
        msg.message = message;
        msg.wParam = key;
        if (!CWnd::WalkPreTranslateTree(&msg)) {
            video->SendMessage(message, key, 0);
        }
        Flush();
    }

    CDialog m_main;
    Owner owner;
    BarLog bar;
    std::unique_ptr<CFullScreenVideoDlg> video;
};

TEST_F(FullScreenTest, WithOneMonitorIndexZeroCoversItAndExitReturnsToTheSavedPlace) {
    video->EnterFullScreen(0);
    Flush();
    ASSERT_TRUE(video->IsFullScreen());
    EXPECT_EQ(video->GetParent(), nullptr);
    RECT r{};
    video->GetWindowRect(&r);
    EXPECT_TRUE(SameRect(r, RECT{0, 0, 1024, 768}));
    // The layout is laid out again over the whole monitor: the last 16-tile slot ends 2 from the edge.
    EXPECT_EQ(video->GetSlotRect(15).right, 1024 - 2);
    EXPECT_EQ(bar.popUps, 1);
    EXPECT_TRUE(SameRect(bar.monitor, RECT{0, 0, 1024, 768}));
    EXPECT_EQ(bar.alpha, 150);
    // A second enter changes nothing.
    video->EnterFullScreen(0);
    EXPECT_EQ(bar.popUps, 1);

    video->ExitFullScreen();
    Flush();
    EXPECT_FALSE(video->IsFullScreen());
    EXPECT_EQ(video->GetParent(), &m_main);
    EXPECT_TRUE(SameRect(WindowInMain(), kMainArea));
    // Back in the 815-wide main area, the same slot ends at 813.
    EXPECT_EQ(video->GetSlotRect(15).right, 815 - 2);
    EXPECT_EQ(bar.destroyed, 1);
}

TEST_F(FullScreenTest, EnterOrEscapePressedOrReleasedComesBackAndAltF4DoesNothing) {
    struct Case {
        UINT message;
        WPARAM key;
        bool leaves;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_RETURN, true}, {WM_KEYDOWN, VK_ESCAPE, true}, {WM_KEYUP, VK_RETURN, true},
        {WM_KEYUP, VK_ESCAPE, true},   {WM_SYSKEYDOWN, VK_F4, false}, {WM_KEYDOWN, 'A', false},
    };
    for (const Case& c : cases) {
        // Each case ends with ExitFullScreen, so the next one enters from the windowed state.
        video->EnterFullScreen(0);
        ASSERT_TRUE(video->IsFullScreen());
        KeyMessage(c.message, c.key);
        // Enter and Escape leave on both press and release, while Alt+F4 and an ordinary letter
        // leave the dialog full screen.
        EXPECT_EQ(!video->IsFullScreen(), c.leaves) << c.message << " " << c.key;
        EXPECT_TRUE(video->IsWindow());
        video->ExitFullScreen();
    }
    // Closing the top-level window while full screen closes nothing.
    video->EnterFullScreen(0);
    video->SendMessage(WM_CLOSE);
    Flush();
    EXPECT_TRUE(video->IsWindow());
    EXPECT_TRUE(video->IsFullScreen());
}

TEST_F(FullScreenTest, TheArrangeBarChoosesLayoutsPagesOnAndLeaves) {
    video->SetSingleView(false);
    video->EnterFullScreen(0);
    // Button 401 maps to layout 1 by LayoutOfArrangeButton, and 407 maps to layout 13.
    video->SendMessage(WM_KELO_ARRANGE, 401); // 4 tiles
    EXPECT_EQ(video->GetLayout(), 1);
    EXPECT_EQ(video->GetArrangeLayout(), 1);
    EXPECT_EQ(video->GetPage(), 0);
    video->SendMessage(WM_KELO_ARRANGE, 401); // the same again pages on
    EXPECT_EQ(video->GetPage(), 1);
    video->SendMessage(WM_KELO_ARRANGE, 407); // 13 tiles
    EXPECT_EQ(video->GetLayout(), 13);
    // Three reports come from the three arrange commands; the first is split button 1 and the last
    // is split button 7.
    ASSERT_EQ(owner.buttons.size(), 3u);
    EXPECT_EQ(owner.buttons[0], 1);
    EXPECT_EQ(owner.buttons[2], 7);
    EXPECT_TRUE(video->IsFullScreen());
    // Button 409 has no layout (LayoutOfArrangeButton gives -1), and it leaves full screen and
    // destroys the bar.
    video->SendMessage(WM_KELO_ARRANGE, 409); // the way back
    EXPECT_FALSE(video->IsFullScreen());
    EXPECT_EQ(owner.buttons.back(), 7);
    EXPECT_EQ(bar.destroyed, 1);
}

TEST_F(FullScreenTest, SplitButtonsStandForTheirLayouts) {
    // Several layouts share one split button; for example, layouts 3 and 4 both map to button 3,
    // and layouts 7 to 10 map to button 6.
    const int buttons[15] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 6, 6, 7, 7, 7, 8};
    for (int layout = 0; layout < 15; ++layout) {
        EXPECT_EQ(CFullScreenVideoDlg::SplitButtonOf(layout), buttons[layout]) << layout;
    }
    const int layouts[] = {0, 1, 2, 3, 5, 6, 7, 13, 14};
    for (int id = 400; id <= 408; ++id) {
        EXPECT_EQ(CFullScreenVideoDlg::LayoutOfArrangeButton(id), layouts[id - 400]);
    }
    EXPECT_EQ(CFullScreenVideoDlg::LayoutOfArrangeButton(409), -1);
}

TEST_F(FullScreenTest, AnEmptyMonitorRecordFallsBackToTheFirstMonitor) {
    MONITORINFOEX table[4] = {Monitor(RECT{0, 0, 1024, 768}), Monitor(RECT{1024, 0, 2944, 1080})};
    video->SetMonitorTable(table);
    // Index 2 is an empty record and 7 lies past the table, and both resolve to the first monitor.
    EXPECT_TRUE(SameRect(video->MonitorRect(1), RECT{1024, 0, 2944, 1080}));
    EXPECT_TRUE(SameRect(video->MonitorRect(2), RECT{0, 0, 1024, 768}));
    EXPECT_TRUE(SameRect(video->MonitorRect(7), RECT{0, 0, 1024, 768}));
    MONITORINFOEX copy[4] = {};
    video->GetMonitorTable(copy);
    EXPECT_TRUE(SameRect(copy[1].rcMonitor, RECT{1024, 0, 2944, 1080}));
    MONITORINFOEX none[4] = {};
    // With every record empty, MonitorRect still returns a rectangle of positive width.
    video->SetMonitorTable(none);
    const RECT screen = video->MonitorRect(0);
    EXPECT_GT(screen.right - screen.left, 0);
}

TEST_F(FullScreenTest, TheMouseNearTheBottomEdgeCallsTheBar) {
    video->EnterFullScreen(0);
    ShowAndWait(*video);
    MoveTo(*video, 512, 300); // the middle: nothing
    Flush();
    EXPECT_EQ(bar.shows, 0);
    // x 512 lies inside 337 to 687 and y 760 inside 724 to 768.
    MoveTo(*video, 512, 760); // within 350 x 44 centred along the bottom
    ASSERT_TRUE(PumpUntil([&] { return bar.shows > 0; }));
    const int shows = bar.shows;
    // x 100 lies left of 337, so the bar's show count must not change.
    MoveTo(*video, 100, 760); // along the bottom, but left of the zone
    Flush();
    EXPECT_EQ(bar.shows, shows);
}

TEST_F(FullScreenTest, TheMouseOverAWindowStandingInTheZoneCallsTheBarToo) {
    video->EnterFullScreen(0);
    ShowAndWait(*video);
    // The bar stands inside the full-screen window over the zone: the mouse moving over it (or a
    // button of it) keeps calling it, as the mouse moving in the zone does.
    CWnd inZone;
    ASSERT_TRUE(inZone.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(337, 724, 687, 768), video.get(), 1));
    CWnd outside;
    // Spans x 0 to 300, entirely left of the zone's start at 337.
    ASSERT_TRUE(outside.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 724, 300, 768), video.get(), 2));
    Flush();
    MoveTo(outside, 150, 20);
    Flush();
    EXPECT_EQ(bar.shows, 0);
    MoveTo(inZone, 175, 20);
    ASSERT_TRUE(PumpUntil([&] { return bar.shows > 0; }));
    const int shows = bar.shows;
    // A second move over the same child must call the bar again, not only the first one.
    MoveTo(inZone, 176, 21);
    EXPECT_TRUE(PumpUntil([&] { return bar.shows > shows; })) << "a second move over the bar did not call it again";
}

} // namespace
