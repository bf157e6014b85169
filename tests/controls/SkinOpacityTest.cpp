/*
 * CSkinHelper::SetOpacity is checked at full and at half alpha: the window must become layered
 * with both the colour-key and alpha flags and get the matching opacity. The magenta half that
 * KeyedFace paints must fall outside the window's shape while the other half stays in, and a null
 * window must be accepted.
 */
#include "controls/SkinHelper.h"

#include "platform/gdi/DC.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndHost.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

bool PumpUntil(const std::function<bool()>& done) {
    return kelotest::ProcessEventsUntil(done, 20000);
}

// A top-level window whose left half is the transparent key colour.
class KeyedFace : public CWnd {
public:
    int paints = 0;
    // Fills the 40 by 20 window, with x 0 to 19 in magenta and x 20 to 39 in another colour;
    // paints counts the erases, so the test waits for one before checking the shape.
    BOOL OnEraseBkgnd(CDC* pDC) override {
        pDC->FillSolidRect(0, 0, 20, 20, RGB(0xFF, 0x00, 0xFF));
        pDC->FillSolidRect(20, 0, 20, 20, RGB(0x40, 0x60, 0x80));
        ++paints;
        return TRUE;
    }
};

TEST(SkinHelper, OpacityMakesTheWindowLayeredWithTheMagentaKey) {
    struct Case {
        BYTE alpha;
        double opacity;
    };
    // Alpha 128 gives a window opacity of 128/255, about 0.502, which is checked to within 0.01.
    for (Case c : {Case{255, 1.0}, Case{128, 128 / 255.0}}) {
        KeyedFace face;
        RECT rect{100, 100, 140, 120};
        ASSERT_TRUE(face.CreateEx(0, nullptr, "face", WS_POPUP, rect, nullptr, 0));
        CSkinHelper::SetOpacity(face, c.alpha);
        EXPECT_TRUE(face.GetExStyle() & WS_EX_LAYERED);
        face.ShowWindow(SW_SHOW);
        face.UpdateWindow();
        CWndHost* host = face.GetHost();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->LayeredFlags(), DWORD(LWA_COLORKEY | LWA_ALPHA));
        EXPECT_NEAR(host->windowOpacity(), c.opacity, 0.01);
        // Opaque or not, the magenta half is cut out of the window and the rest stays.
        ASSERT_TRUE(PumpUntil([&] { return face.paints > 0 && !host->InShape(QPoint(5, 5)); }))
            << face.paints << " paints";
        // (39, 19) is the window's bottom-right pixel, in the half that is kept.
        EXPECT_TRUE(host->InShape(QPoint(30, 5)));
        EXPECT_TRUE(host->InShape(QPoint(39, 19)));
        face.DestroyWindow();
    }
    CSkinHelper::SetOpacity(nullptr, 255); // no window: nothing happens
}

} // namespace
