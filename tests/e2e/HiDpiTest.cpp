// The real program on a screen of twice the usual pixel density (QT_SCALE_FACTOR=2), as on a 4K
// monitor: the windows are twice as large in screen pixels, and what the program draws itself (the
// tiles' on-screen text, the dialogs' texts) has that density, instead of a picture of half of it
// doubled, in which every 2 x 2 block of pixels is one colour. A notice's plate fits its text on
// such a screen as on a usual one.
#include "tests/app/AppTestEnv.h"
#include "tests/e2e/ProcessSupport.h"
#include "tests/support/NoticePlates.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int kScale = 2;

// The share of the 2 x 2 blocks inside `area` (screen pixels) whose pixels are not all one colour.
double MixedBlocks(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    int mixed = 0, blocks = 0;
    for (int y = inside.top() & ~1; y + 1 <= inside.bottom(); y += 2) {
        for (int x = inside.left() & ~1; x + 1 <= inside.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
            ++blocks;
        }
    }
    return blocks > 0 ? double(mixed) / blocks : 0.0;
}

uint32_t Big32(const std::string& bytes, std::size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// A window's pixels as xwd dumps them (a true-colour window of 32 bits per pixel); null otherwise.
QImage ReadXwd(const std::string& bytes) {
    if (bytes.size() < 100) {
        return QImage();
    }
    const uint32_t headerSize = Big32(bytes, 0);
    const uint32_t width = Big32(bytes, 16);
    const uint32_t height = Big32(bytes, 20);
    const uint32_t byteOrder = Big32(bytes, 28);
    const uint32_t bitsPerPixel = Big32(bytes, 44);
    const uint32_t bytesPerLine = Big32(bytes, 48);
    const uint32_t colours = Big32(bytes, 76);
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192 || bytesPerLine < width * 4 ||
        start + std::size_t(bytesPerLine) * height > bytes.size()) {
        return QImage();
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y) {
        const char* row = bytes.data() + start + std::size_t(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(row + 4 * x);
            // Least significant byte first: blue, green, red.
            const QRgb c = byteOrder == 0 ? qRgb(p[2], p[1], p[0]) : qRgb(p[1], p[2], p[3]);
            image.setPixel(int(x), int(y), c);
        }
    }
    return image;
}

// The program's window that `fits`, once it shows (the last one listed); empty after a minute without.
std::string WaitForWindow(const std::string& display, const std::function<bool(const TopWindow&)>& fits) {
    std::string id;
    WaitFor(
        [&] {
            for (const TopWindow& w : TopWindows(display)) {
                if (fits(w)) {
                    id = w.id;
                }
            }
            return !id.empty();
        },
        60000);
    return id;
}

TEST(HiDpi, TheTilesTextIsDrawnAtTheScreensDensity) {
    const std::string program = BinDir() + "/kelo1000";
    KELO_REQUIRE(XvfbProcess::Available() && SimProcess::Available() && ::access(program.c_str(), X_OK) == 0,
                 "Xvfb, the simulator or the program is missing");
    AppTestEnv env;
    XvfbProcess x;
    ASSERT_TRUE(x.Start());
    SimProcess sim;
    ASSERT_TRUE(sim.Start({"--resolution", "cif", "--loop-seconds", "1"}));

    const std::string shot = (env.Root() / "main-window-2x.png").string();
    const std::string output = (env.Root() / "kelo1000.log").string();
    std::map<std::string, std::string> clientEnv = ClientEnvOn(x.Display(), sim.Port());
    clientEnv["QT_SCALE_FACTOR"] = std::to_string(kScale);
    clientEnv["KELO_TEST_SCREENSHOT"] = shot;
    clientEnv["KELO_TEST_SCREENSHOT_DELAY_MS"] = "6000";
    clientEnv["KELO_TEST_QUIT_AFTER_SCREENSHOT"] = "1";
    const pid_t pid = SpawnWithEnv(program, clientEnv, output);
    ASSERT_GT(pid, 0);
    // It quits by itself after the picture; a sanitized build on a busy machine takes its time to
    // start and to end.
    EXPECT_EQ(kelotest::WaitForExit(pid, kelotest::kProcessExitMs), 0) << Slurp(output);
    EXPECT_TRUE(sim.WaitLog("sim: recv LIVE_REQ", 30000));

    const QImage picture(QString::fromStdString(shot));
    ASSERT_FALSE(picture.isNull()) << shot;
    EXPECT_EQ(picture.width(), 928 * kScale);
    EXPECT_EQ(picture.height(), 698 * kScale);
    // The first tile's top line of on-screen text (the tile starts at (53, 72) in the window's own
    // pixels). Its picture beneath is doubled; the text is not.
    const QRect topLine(53 * kScale, 72 * kScale, 200 * kScale, 22 * kScale);
    EXPECT_GT(MixedBlocks(picture, topLine), 0.02) << shot;
}

TEST(HiDpi, TheConnectDialogsTextIsDrawnAtTheScreensDensityAndClicksLandOnItsButtons) {
    const std::string program = BinDir() + "/kelo1000";
    KELO_REQUIRE(XvfbProcess::Available() && ::access(program.c_str(), X_OK) == 0 &&
                     ::access("/usr/bin/xwd", X_OK) == 0 && ::access("/usr/bin/xdotool", X_OK) == 0,
                 "Xvfb, xwd, xdotool or the program is missing");
    AppTestEnv env;
    XvfbProcess x;
    ASSERT_TRUE(x.Start());
    // No recorder to answer: the connect dialog stays open in front of the main window.
    std::map<std::string, std::string> clientEnv = ClientEnvOn(x.Display(), 1);
    clientEnv["KELO_TEST_CONNECT"] = "";
    clientEnv["QT_SCALE_FACTOR"] = std::to_string(kScale);
    const std::string output = (env.Root() / "kelo1000.log").string();
    const pid_t pid = SpawnWithEnv(program, clientEnv, output);
    ASSERT_GT(pid, 0);
    const std::string dialog =
        WaitForWindow(x.Display(), [](const TopWindow& w) { return w.width > 0 && w.width < 928 * kScale; });
    ASSERT_FALSE(dialog.empty()) << Slurp(output);
    // Time for the dialog's first paint.
    QImage face;
    WaitFor(
        [&] {
            const std::filesystem::path dump = env.Root() / "dialog.xwd";
            XRun(x.Display(), "xwd -silent -id " + dialog + " -out " + dump.string());
            face = ReadXwd(Slurp(dump));
            return !face.isNull() && MixedBlocks(face, face.rect()) > 0.01;
        },
        30000);
    ASSERT_FALSE(face.isNull());
    EXPECT_GT(MixedBlocks(face, face.rect()), 0.01);

    // A click lands where the operator sees the button: Cancel, at (244, 148) and 100 x 27 in the
    // dialog's own pixels, closes the dialog.
    XRun(x.Display(), "xdotool mousemove --window " + dialog + " " + std::to_string((244 + 50) * kScale) + " " +
                          std::to_string((148 + 13) * kScale) + " click 1");
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : TopWindows(x.Display())) {
                if (w.id == dialog) {
                    return false;
                }
            }
            return true;
        },
        30000))
        << "Cancel did not close the dialog";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(kelotest::WaitForExit(pid, kelotest::kProcessExitMs), 0) << Slurp(output);
}

class NoticeOnScreen : public ::testing::TestWithParam<int> {};

// The login goes to a port where nothing listens: the notice that the connection failed comes up,
// and its plate, as the screen shows it, runs past the text by the same few pixels at either end.
TEST_P(NoticeOnScreen, ThePlateFitsTheTextOfTheNotice) {
    const int scale = GetParam();
    const std::string program = BinDir() + "/kelo1000";
    KELO_REQUIRE(XvfbProcess::Available() && ::access(program.c_str(), X_OK) == 0 &&
                     ::access("/usr/bin/xwd", X_OK) == 0 && ::access("/usr/bin/xdotool", X_OK) == 0,
                 "Xvfb, xwd, xdotool or the program is missing");
    AppTestEnv env;
    XvfbProcess x;
    ASSERT_TRUE(x.Start());
    std::map<std::string, std::string> clientEnv = ClientEnvOn(x.Display(), 1);
    clientEnv["QT_SCALE_FACTOR"] = std::to_string(scale);
    const std::string output = (env.Root() / "kelo1000.log").string();
    const pid_t pid = SpawnWithEnv(program, clientEnv, output);
    ASSERT_GT(pid, 0);
    const std::string box = WaitForWindow(
        x.Display(), [scale](const TopWindow& w) { return w.width == 308 * scale && w.height == 136 * scale; });
    ASSERT_FALSE(box.empty()) << Slurp(output);
    std::vector<kelotest::NoticePlate> plates;
    WaitFor(
        [&] {
            const std::filesystem::path dump = env.Root() / "notice.xwd";
            XRun(x.Display(), "xwd -silent -id " + box + " -out " + dump.string());
            const QImage face = ReadXwd(Slurp(dump));
            plates = face.isNull() ? std::vector<kelotest::NoticePlate>{} : kelotest::NoticePlates(face, scale);
            return plates.size() == 1 && !plates[0].ink.isNull();
        },
        30000);
    ASSERT_EQ(plates.size(), 1u) << "one line: the connection failed";
    std::string why;
    EXPECT_TRUE(kelotest::PlateFitsText(plates[0], scale, why)) << why;
    ::kill(pid, SIGTERM);
    EXPECT_EQ(kelotest::WaitForExit(pid, kelotest::kProcessExitMs), 0) << Slurp(output);
}

INSTANTIATE_TEST_SUITE_P(Density, NoticeOnScreen, ::testing::Values(1, kScale),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

} // namespace
