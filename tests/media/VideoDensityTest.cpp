// The video window on a screen of more pixels than the window counts (QT_SCALE_FACTOR, as on a 2x
// or 1.5x desktop), full screen and in the main window: each tile shows the picture scaled once, to
// the tile's own pixels on the screen, pixel for pixel what the scaler draws at that size, and not
// a picture of the window's size scaled again when painted.
//
// The density is the program's (KELO_TEST_DENSITY, set when the program is built, with the suite's
// name KELO_TEST_DENSITY_SUITE) and is given to Qt before the application starts.

#include "media/DecoderHost.h"
#include "media/FullScreenVideoDlg.h"
#include "media/PictureCopy.h"
#include "media/VideoOwner.h"
#include "platform/video/PictureScaler.h"
#include "platform/window/Dialog.h"
#include "tests/platform/window/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const double kDensity = std::atof(KELO_TEST_DENSITY);
const bool kScaleSet = qputenv("QT_SCALE_FACTOR", KELO_TEST_DENSITY);

enum : UINT { IDD_DENSITY_HOST = 9142, IDD_DENSITY_BAR = 9143 };
const DialogTemplate kHostTemplate{.id = IDD_DENSITY_HOST, .x = 20, .y = 20, .cx = 928, .cy = 698, .style = WS_POPUP};
const DialogTemplateRegistration kHostRegistered(kHostTemplate);
const DialogTemplate kBarTemplate{.id = IDD_DENSITY_BAR, .x = 0, .y = 0, .cx = 350, .cy = 44, .style = WS_POPUP};
const DialogTemplateRegistration kBarRegistered(kBarTemplate);

constexpr RECT kMainArea{53, 72, 868, 620};
constexpr int kPictureWidth = 704;
constexpr int kPictureHeight = 576;

// A bar that is a window of its own over the full-screen window, as the program's arrange bar is.
class PopUpBar : public IArrangeBar {
public:
    explicit PopUpBar(CWnd& owner) { m_dialog.Create(IDD_DENSITY_BAR, &owner); }
    void PopUp(const RECT&, BYTE) override {}
    void Show(bool) override {}
    RECT GetClientRect() const override { return RECT{0, 0, 350, 44}; }
    void Destroy() override { m_dialog.DestroyWindow(); }

private:
    CDialog m_dialog;
};

// A camera-like planar picture: fine diagonal detail in the luma, slow ramps in the chroma, so that a
// picture scaled twice differs from one scaled once in most of its pixels.
std::vector<BYTE> DetailedPicture() {
    const int w = kPictureWidth;
    const int h = kPictureHeight;
    std::vector<BYTE> p(std::size_t(w) * h * 3 / 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[std::size_t(y) * w + std::size_t(x)] = BYTE(16 + ((x * 37 + y * 23) % 97) * 2);
        }
    }
    BYTE* u = p.data() + std::size_t(w) * h;
    BYTE* v = u + std::size_t(w / 2) * (h / 2);
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            u[std::size_t(y) * (w / 2) + std::size_t(x)] = BYTE(64 + x / 3);
            v[std::size_t(y) * (w / 2) + std::size_t(x)] = BYTE(64 + y / 2);
        }
    }
    return p;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The slot's rectangle in the screen's pixels, each edge rounded.
QRect ScreenPixels(const RECT& r) {
    auto edge = [](LONG v) { return int(std::lround(double(v) * kDensity)); };
    return QRect(QPoint(edge(r.left), edge(r.top)), QPoint(edge(r.right) - 1, edge(r.bottom) - 1));
}

// The picture as the scaler draws it once at `size`.
QImage ScaledOnce(const std::vector<BYTE>& picture, QSize size) {
    std::vector<BYTE> bits(CPictureScaler::PaddedBytes(size.width(), size.height()) + CPictureScaler::kPaddedAlign);
    const auto address = reinterpret_cast<std::uintptr_t>(bits.data());
    const std::size_t skew =
        (CPictureScaler::kPaddedAlign - address % CPictureScaler::kPaddedAlign) % CPictureScaler::kPaddedAlign;
    QImage image(bits.data() + skew, size.width(), size.height(), CPictureScaler::PaddedStride(size.width()),
                 QImage::Format_RGB32);
    PictureSource source;
    source.data = picture.data();
    source.size = picture.size();
    source.width = kPictureWidth;
    source.height = kPictureHeight;
    source.format = PictureFormat::Yuv420;
    VideoTarget target;
    target.bits = image.bits();
    target.stride = int(image.bytesPerLine());
    target.width = size.width();
    target.height = size.height();
    CPictureScaler scaler;
    EXPECT_TRUE(scaler.Draw(source, target));
    return image.copy();
}

class KELO_TEST_DENSITY_SUITE : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaleSet);
        TestApp();
        ASSERT_TRUE(m_main.Create(IDD_DENSITY_HOST, nullptr));
        video = std::make_unique<CFullScreenVideoDlg>(&m_owner);
        ASSERT_TRUE(video->Create(&m_main));
        video->Init(16);
        video->SetOsdFlag(false);
        video->SetArrangeBarFactory([](CWnd& owner) { return std::make_unique<PopUpBar>(owner); });
        MONITORINFOEX table[CFullScreenVideoDlg::kMonitors] = {};
        table[0].cbSize = sizeof(MONITORINFOEX);
        table[0].rcMonitor = table[0].rcWork = RECT{0, 0, 960, 540};
        video->SetMonitorTable(table);
        video->SetGeometry(kMainArea.left, kMainArea.top, kMainArea.right, kMainArea.bottom, 1, RGB(150, 150, 150));
        video->SetAvailableMask(0xFFFF, false);
        ShowAndWait(m_main);
    }
    void TearDown() override {
        video->DestroyWindow();
        video.reset();
        m_main.DestroyWindow();
        Flush();
    }
    // Publishes the picture to every channel as the decoders do and waits until each is painted.
    void ShowEverywhere() {
        for (int ch = 0; ch < CVideoDlg::kChannels; ++ch) {
            DecodedPicture p;
            p.data = m_picture.data();
            p.size = m_picture.size();
            p.width = kPictureWidth;
            p.height = kPictureHeight;
            p.format = PictureFormat::Yuv420;
            p.arrival = std::chrono::steady_clock::now();
            const auto painted = video->Stats().Of(ch).painted.load();
            ASSERT_TRUE(video->PublishPicture(ch, p, m_scaler));
            if ((video->GetVisibleChannelMask() & (1u << ch)) != 0) {
                ASSERT_TRUE(PumpUntil([&] { return video->Stats().Of(ch).painted.load() > painted; })) << ch;
            }
        }
    }
    // Every pixel of the slot's tile on the screen against the picture scaled once to the tile.
    void ExpectScaledOnce(int slot) {
        Flush();
        const QImage screen = Grab(*video);
        const QRect pixels = ScreenPixels(video->GetSlotRect(slot));
        ASSERT_TRUE(screen.rect().contains(pixels)) << slot;
        const QImage reference = ScaledOnce(m_picture, pixels.size());
        int differing = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                differing += Distance(screen.pixel(pixels.left() + x, pixels.top() + y), reference.pixel(x, y)) > 6;
            }
        }
        EXPECT_EQ(differing, 0) << "slot " << slot << ", " << pixels.width() << " x " << pixels.height()
                                << " screen pixels, density " << kDensity;
    }

    struct Owner : IVideoOwner {
    } m_owner;
    CDialog m_main;
    std::unique_ptr<CFullScreenVideoDlg> video;
    CPictureScaler m_scaler;
    const std::vector<BYTE> m_picture = DetailedPicture();
};

TEST_F(KELO_TEST_DENSITY_SUITE, EachTileShowsThePictureScaledOnceToItsScreenPixelsInTheWindowAndFullScreen) {
    ShowEverywhere();
    // The first tile, one of an odd width and the last, in the main window and then full screen,
    // where the tiles are laid out anew and drawn again.
    for (int slot : {0, 1, 15}) {
        ExpectScaledOnce(slot);
    }
    video->EnterFullScreen(0);
    Flush();
    ASSERT_TRUE(video->IsFullScreen());
    ShowEverywhere();
    for (int slot : {0, 1, 15}) {
        ExpectScaledOnce(slot);
    }
    // A tile alone on the whole monitor: the picture enlarged once.
    video->SetLayout(0);
    ShowEverywhere();
    ExpectScaledOnce(video->FindTile(video->GetTileChannel(video->GetPage())));
}

} // namespace
