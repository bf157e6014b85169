// The full-screen arrange bar: its buttons tell the owner synchronously, it stands at the bottom
// centre of the monitor as part of the full-screen window's picture, shows itself and hides itself
// on its timers, and a click that ends full screen may destroy it from inside its own click.
#include "app/ArrangeDlg.h"
#include "platform/window/WndHost.h"
#include "protocol/ClientMessages.h"
#include "tests/app/ShellDialogTestSupport.h"
#include "tests/e2e/ArrangeBarPixels.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace shelltest;

constexpr RECT kMonitor{1000, 0, 2920, 1080};

// Stands in for the video window: records the bar's messages and may act on them at once.
class OwnerStandIn : public CWnd {
public:
    // Full screen, as the video window is when it makes the bar: covering the monitor.
    bool Make() { return Create(nullptr, "video", WS_POPUP | WS_VISIBLE, CRect(kMonitor), nullptr, 0) != FALSE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KELO_ARRANGE) {
            ids.push_back(wParam);
            if (onArrange) {
                onArrange(wParam);
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> ids;
    std::function<void(WPARAM)> onArrange;
};

class ArrangeBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Make());
        bar = CArrangeDlg::Make(owner);
        ASSERT_NE(bar, nullptr);
        // Read before any event is handled: a slow machine may let the real timer fire in Flush.
        firstShowMs = Dlg().GetTimerInterval(CArrangeDlg::kFirstShowTimer);
        Flush();
    }
    void TearDown() override {
        bar.reset();
        owner.DestroyWindow();
        Flush();
    }
    CArrangeDlg& Dlg() { return *dynamic_cast<CArrangeDlg*>(CWnd::FromHandle(BarHandle())); }
    HWND BarHandle() {
        // The bar is the owner's only child until it pops up; afterwards found by its template id.
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* host = dynamic_cast<CWndHost*>(widget);
            if (host != nullptr && host->Handle() != nullptr && dynamic_cast<CArrangeDlg*>(host->Object()) != nullptr) {
                return host->Handle();
            }
        }
        return nullptr;
    }

    OwnerStandIn owner;
    std::unique_ptr<IArrangeBar> bar;
    UINT firstShowMs = 0; // the first-show timer as the bar was made
};

TEST_F(ArrangeBar, EachButtonTellsTheOwnerItsIdAndTheBarStays) {
    CArrangeDlg& dlg = Dlg();
    for (int k = 0; k < CArrangeDlg::kButtons; ++k) {
        Click(dlg.m_btn[std::size_t(k)]);
    }
    std::vector<WPARAM> expected;
    for (WPARAM id = 400; id <= 409; ++id) {
        expected.push_back(id);
    }
    EXPECT_EQ(owner.ids, expected);
    EXPECT_EQ(BarHandle(), dlg.GetSafeHwnd()); // neither hidden nor closed by a click
}

TEST_F(ArrangeBar, PopsUpAtTheBottomCentreOfTheMonitorAndHidesOnItsTimers) {
    CArrangeDlg& dlg = Dlg();
    EXPECT_EQ(firstShowMs, 100u);
    bar->PopUp(kMonitor, 150);
    RECT r{};
    dlg.GetWindowRect(&r);
    EXPECT_EQ(r.left, 1000 + (1920 - 350) / 2);
    EXPECT_EQ(r.top, 1080 - 44);
    EXPECT_EQ(r.right - r.left, 350);

    dlg.SendMessage(WM_TIMER, CArrangeDlg::kFirstShowTimer, 0);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetTimerInterval(CArrangeDlg::kFirstShowTimer), 0u);
    EXPECT_EQ(dlg.GetTimerInterval(CArrangeDlg::kHideTimer), 4000u);
    dlg.SendMessage(WM_TIMER, CArrangeDlg::kHideTimer, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetTimerInterval(CArrangeDlg::kHideTimer), 0u);

    // Each show starts the four seconds anew.
    bar->Show(true);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetTimerInterval(CArrangeDlg::kHideTimer), 4000u);
    bar->Show(false);
    EXPECT_FALSE(dlg.IsWindowVisible());
}

// The visible windows of the window system: what a window manager or a compositor places and stacks.
int ShownWindows() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return int(std::count_if(windows.begin(), windows.end(), [](const QWindow* w) { return w->isVisible(); }));
}

// The bar is part of the full-screen window: it shows in that window's own picture, over its bottom
// centre at the bar's opacity, and it is no window of its own that a window manager or a compositor
// could place elsewhere or stack beneath the full-screen window.
TEST_F(ArrangeBar, ShowsInTheFullScreenWindowsOwnPictureAndIsNoWindowOfItsOwn) {
    const int windowsBefore = ShownWindows();
    bar->PopUp(kMonitor, arrangebar::kAlpha);
    bar->Show(true);
    Flush();
    EXPECT_EQ(ShownWindows(), windowsBefore) << "the bar is a window of its own";

    // The full-screen window's picture from one row above the bar down to the bar's bottom.
    const QImage picture = owner.GetHost()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int left = (kMonitor.right - kMonitor.left - arrangebar::kWidth) / 2;
    const int top = kMonitor.bottom - kMonitor.top - arrangebar::kHeight - 1;
    ScreenArea area;
    area.width = arrangebar::kWidth;
    area.height = arrangebar::kHeight + 1;
    for (int y = top; y < top + area.height; ++y) {
        for (int x = left; x < left + area.width; ++x) {
            area.pixels.push_back(picture.pixel(x, y) & 0xFFFFFFu);
        }
    }
    EXPECT_GE(arrangebar::BodyShare(area, 1), arrangebar::kShown)
        << "the full-screen window's picture does not hold the bar";
}

TEST_F(ArrangeBar, StaysWhileThePointerRestsOnItAndHidesOnceItHasGone) {
    CArrangeDlg& dlg = Dlg();
    bar->PopUp(kMonitor, 150);
    bar->Show(true);
    RECT r{};
    dlg.GetWindowRect(&r);
    const struct {
        const char* where;
        QPoint pointer;
        bool stays;
    } cases[] = {
        {"on a button", QPoint(r.left + 310 + 17, r.top + 21), true},
        {"on the body at its corner", QPoint(r.left, r.top), true},
        {"just above it", QPoint(r.left + 100, r.top - 1), false},
        {"just right of it", QPoint(r.right, r.top + 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        bar->Show(true);
        QCursor::setPos(c.pointer);
        ASSERT_EQ(QCursor::pos(), c.pointer);
        dlg.SendMessage(WM_TIMER, CArrangeDlg::kHideTimer, 0);
        EXPECT_EQ(dlg.IsWindowVisible() != FALSE, c.stays);
        // Staying, it counts the four seconds again.
        EXPECT_EQ(dlg.GetTimerInterval(CArrangeDlg::kHideTimer), c.stays ? 4000u : 0u);
    }
}

TEST_F(ArrangeBar, TheOwnerMayDestroyTheBarFromInsideItsClick) {
    owner.onArrange = [&](WPARAM id) {
        if (id == CArrangeDlg::kIdLeave) {
            bar.reset(); // leaving full screen destroys the bar at once
        }
    };
    Click(Dlg().m_btn[9]);
    Flush();
    EXPECT_EQ(bar, nullptr);
    EXPECT_EQ(BarHandle(), nullptr);
    ASSERT_EQ(owner.ids.size(), 1u);
}

} // namespace
