// Full screen where the user runs the program natively on Wayland (QT_QPA_PLATFORM=wayland): the
// video window and its arrange bar, in this process, under a headless weston started for the test.
// Full screen covers the output with the bar at its foot; leaving it brings the picture back into the
// main window, with no window of the program left behind. What the compositor shows is read from it:
// its scene (weston-debug) and its output's pixels (weston-screenshooter).
#include "app/ArrangeDlg.h"
#include "media/FullScreenVideoDlg.h"
#include "media/VideoOwner.h"
#include "platform/window/Dialog.h"
#include "protocol/ClientMessages.h"
#include "res/ResLibrary.h"
#include "tests/e2e/ArrangeBarPixels.h"
#include "tests/e2e/ProcessSupport.h"
#include "tests/platform/window/WidgetTestSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

enum : UINT { IDD_WAYLAND_HOST = 9142 };
constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 1024;
constexpr int kMainWidth = 928;
constexpr int kMainHeight = 698;
const DialogTemplate kHostTemplate{.id = IDD_WAYLAND_HOST, .cx = kMainWidth, .cy = kMainHeight, .style = WS_POPUP};
const DialogTemplateRegistration kHostRegistered(kHostTemplate);
// Where the main window holds its video window, and the grey between the tiles it draws.
constexpr RECT kVideoArea{53, 72, 868, 620};
constexpr COLORREF kTileGap = RGB(150, 150, 150);
// The share of the video area that shows the grey between 16 tiles: a few hundredths; none while the
// area is empty.
constexpr double kTilesShown = 0.005;

class Owner : public IVideoOwner {
public:
    void ShowSplitButton(int) override {}
};

struct View {
    std::string description;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A headless weston of the test's own; empty display when it could not start.
class Weston {
public:
    bool Start() {
        char folder[] = "/tmp/kelo-wl-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return false;
        }
        m_runtime = folder;
        m_socket = "kelo-wayland-" + std::to_string(::getpid());
        m_log = m_runtime + "/weston.log";
        m_pid = SpawnWithEnv({"/usr/bin/weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
                              "--socket=" + m_socket, "--width=" + std::to_string(kOutputWidth),
                              "--height=" + std::to_string(kOutputHeight), "--idle-time=0", "--debug"},
                             {{"XDG_RUNTIME_DIR", m_runtime}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, m_log);
        // No event loop runs yet: the socket is looked for every 50 ms.
        for (int tries = 0; m_pid > 0 && tries < 600; ++tries) {
            if (std::filesystem::exists(m_runtime + "/" + m_socket)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~Weston() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            kelotest::WaitForExit(m_pid, 10000);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
    }
    const std::string& Runtime() const { return m_runtime; }
    const std::string& Socket() const { return m_socket; }

    // The views of this process the compositor shows, from the top down.
    std::vector<View> Views() const {
        const std::string graph = Run("timeout 20 /usr/bin/weston-debug scene-graph");
        const std::regex view(R"((View \d+ \([^\n]*)\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
        std::vector<View> views;
        const std::string mine = "PID " + std::to_string(::getpid()) + ",";
        for (auto it = std::sregex_iterator(graph.begin(), graph.end(), view); it != std::sregex_iterator(); ++it) {
            if ((*it)[1].str().find(mine) == std::string::npos) {
                continue;
            }
            const int x = std::stoi((*it)[2].str());
            const int y = std::stoi((*it)[3].str());
            views.push_back({(*it)[1].str(), x, y, std::stoi((*it)[4].str()) - x, std::stoi((*it)[5].str()) - y});
        }
        return views;
    }
    // What the output shows now.
    QImage Screenshot() const {
        const std::filesystem::path folder = m_runtime + "/shots";
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        Run("cd " + folder.string() + " && timeout 20 /usr/bin/weston-screenshooter");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
        }
        return {};
    }

private:
    std::string Run(const std::string& command) const {
        const std::string line =
            "XDG_RUNTIME_DIR=" + m_runtime + " WAYLAND_DISPLAY=" + m_socket + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
                out.append(buffer, n);
            }
            ::pclose(pipe);
        }
        return out;
    }
    std::string m_runtime;
    std::string m_socket;
    std::string m_log;
    pid_t m_pid = -1;
};

MONITORINFOEX Output() {
    MONITORINFOEX m{};
    m.cbSize = sizeof(MONITORINFOEX);
    m.rcMonitor = RECT{0, 0, kOutputWidth, kOutputHeight};
    m.rcWork = m.rcMonitor;
    return m;
}

// The program's side, run in a child process of the test: it connects to the compositor and ends
// without a word to it (a connection the compositor breaks would end it with a failure instead). Each
// check says what went wrong on the error output; true when every check held.
class Session {
public:
    explicit Session(const Weston& weston) : m_weston(weston) {}

    bool Run() {
        // The whole program runs on the compositor, as a user's QT_QPA_PLATFORM=wayland has it.
        ::setenv("XDG_RUNTIME_DIR", m_weston.Runtime().c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", m_weston.Socket().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::unsetenv("DISPLAY");
        TestApp();
        // The bar's real bitmaps: its body is what the output is looked at for.
        const char* bin = std::getenv("KELO_BIN_DIR");
        CResLibrary library;
        if (bin == nullptr || !library.LoadFrom(std::string(bin) + "/" + CResLibrary::kFileName)) {
            return Failed("the resource library did not load");
        }
        CResLibrary::SetCurrent(&library);
        return Open() && Check();
    }

private:
    bool Open() {
        if (!m_main.Create(IDD_WAYLAND_HOST, nullptr)) {
            return Failed("the main window was not made");
        }
        m_video = std::make_unique<CFullScreenVideoDlg>(&m_owner);
        if (!m_video->Create(&m_main)) {
            return Failed("the video window was not made");
        }
        m_video->Init(16);
        m_video->SetArrangeBarFactory([](CWnd& owner) { return CArrangeDlg::Make(owner); });
        MONITORINFOEX table[CFullScreenVideoDlg::kMonitors] = {Output()};
        m_video->SetMonitorTable(table);
        m_video->SetGeometry(kVideoArea.left, kVideoArea.top, kVideoArea.right, kVideoArea.bottom, 1, kTileGap);
        m_video->SetAvailableMask(0xFFFF, false);
        m_video->ShowWindow(SW_SHOW);
        m_main.ShowWindow(SW_SHOW);
        return true;
    }

    bool Check() {
        if (!Until([&] { return TilesInTheMainWindow() > kTilesShown; })) {
            return Failed("the main window does not show the tiles to begin with");
        }
        m_video->EnterFullScreen(0);
        if (!Until([&] { return !ViewOfSize(kOutputWidth, kOutputHeight).description.empty(); })) {
            return Failed("nothing of the program covers the output");
        }
        double share = 0;
        if (!Until([&] {
                // The bar hides itself after a while; the video window calls it again as the pointer would.
                m_video->PostMessage(WM_KELO_SHOW_ARRANGE_BAR);
                return (share = BarShare()) >= arrangebar::kShown;
            })) {
            return Failed("the output shows " + std::to_string(share) + " of the arrange bar's body at its place");
        }
        // Escape, as the operator presses it, through the window system's key event.
        QTest::keyClick(m_video->GetHost(), Qt::Key_Escape);
        if (m_video->IsFullScreen()) {
            return Failed("Escape did not leave full screen");
        }
        // One window of the program is left, the main window, and it shows the tiles again.
        if (!Until([&] {
                const std::vector<View> views = m_weston.Views();
                return views.size() == 1 && views.front().width == kMainWidth && views.front().height == kMainHeight;
            })) {
            return Failed("after full screen the program shows " + std::to_string(m_weston.Views().size()) +
                          " views, not its main window alone");
        }
        if (!Until([&] { return TilesInTheMainWindow() > kTilesShown; })) {
            return Failed("after full screen the main window's video area does not show the tiles");
        }
        return true;
    }

    static bool Failed(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        return false;
    }
    static bool Until(const std::function<bool()>& done) { return PumpUntil(done, 60000) || done(); }

    // The compositor's view of this process of a size; its description empty when there is none.
    View ViewOfSize(int width, int height) const {
        for (const View& v : m_weston.Views()) {
            if (v.width == width && v.height == height) {
                return v;
            }
        }
        return {};
    }
    // The share of the main window's video area, as the output shows it, in the grey between tiles.
    double TilesInTheMainWindow() const {
        const View main = ViewOfSize(kMainWidth, kMainHeight);
        const QImage shot = m_weston.Screenshot();
        if (main.description.empty() || shot.isNull()) {
            return 0;
        }
        int grey = 0;
        int looked = 0;
        for (int y = main.y + kVideoArea.top; y < main.y + kVideoArea.bottom && y < shot.height(); ++y) {
            for (int x = main.x + kVideoArea.left; x < main.x + kVideoArea.right && x < shot.width(); ++x) {
                grey += (shot.pixel(x, y) & 0xFFFFFF) == 0x969696 ? 1 : 0;
                ++looked;
            }
        }
        return looked > 0 ? double(grey) / looked : 0;
    }
    double BarShare() const {
        using namespace arrangebar;
        const QImage shot = m_weston.Screenshot();
        if (shot.width() != kOutputWidth || shot.height() != kOutputHeight) {
            return 0;
        }
        ScreenArea area;
        area.width = kWidth;
        area.height = kHeight + 1;
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                area.pixels.push_back(shot.pixel((kOutputWidth - kWidth) / 2 + x, kOutputHeight - kHeight - 1 + y) &
                                      0xFFFFFF);
            }
        }
        return BodyShare(area, 1);
    }

    const Weston& m_weston;
    Owner m_owner;
    CDialog m_main;
    std::unique_ptr<CFullScreenVideoDlg> m_video;
};

bool QtWaylandInstalled() {
    return std::system("ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1") == 0;
}

TEST(WaylandFullScreenTest, FullScreenShowsTheBarAndLeavingItBringsThePictureBackIntoTheMainWindow) {
    KELO_REQUIRE(::access("/usr/bin/weston", X_OK) == 0 && ::access("/usr/bin/weston-debug", X_OK) == 0 &&
                     ::access("/usr/bin/weston-screenshooter", X_OK) == 0 && QtWaylandInstalled(),
                 "weston or Qt's Wayland plugin (qt6-wayland) is missing");
    Weston weston;
    ASSERT_TRUE(weston.Start()) << "weston did not start";
    // The program's side ends at once when done, before the compositor it is connected to.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::_Exit(Session(weston).Run() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
