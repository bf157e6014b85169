// A Wayland session, as most Linux desktops run today: a compositor (weston, headless, with its
// desktop shell and its panel) that starts XWayland for X programs. The program is started as the
// session starts it (WAYLAND_DISPLAY and DISPLAY both set, no platform chosen) and must run through
// XWayland, where it places its windows itself: full screen covering the whole output above the
// panel, and the arrange bar at the foot of it.
// Weston gives X programs no input devices of their own here: clicks and keys are sent to the windows.
#include "tests/app/AppTestEnv.h"
#include "tests/e2e/ProcessSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 1024;
constexpr int kMainWidth = 928;
constexpr int kMainHeight = 698;
constexpr int kFullX = 872 + 17;
constexpr int kFullY = 379 + 17;
constexpr int kBarWidth = 350;
constexpr int kBarHeight = 44;

struct Place {
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
};

// Where a window is on the screen, as X knows it.
Place PlaceOf(const std::string& display, const std::string& window) {
    Place place;
    std::istringstream shell(XRun(display, "xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(shell, line);) {
        std::sscanf(line.c_str(), "X=%d", &place.x);
        std::sscanf(line.c_str(), "Y=%d", &place.y);
        std::sscanf(line.c_str(), "WIDTH=%d", &place.width);
        std::sscanf(line.c_str(), "HEIGHT=%d", &place.height);
    }
    return place;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = BinDir() + "/kelo1000";
        KELO_REQUIRE(::access("/usr/bin/weston", X_OK) == 0 && ::access("/usr/bin/Xwayland", X_OK) == 0,
                     "weston or XWayland is missing");
        KELO_REQUIRE(SimProcess::Available() && ::access(program.c_str(), X_OK) == 0 &&
                         std::system("command -v xdotool >/dev/null && command -v xprop >/dev/null") == 0,
                     "the simulator, the program, xdotool or xprop is missing");
        // XWayland's sockets live here, as every X server's.
        ::mkdir("/tmp/.X11-unix", 01777);
        // The compositor's socket lives in the run-time folder, and a socket's path has room for
        // about a hundred bytes: the folder is a short one of its own, not inside the test's
        // temporary folder, which may lie deep.
        char runtimeTemplate[] = "/tmp/kelo-wl-XXXXXX";
        ASSERT_NE(::mkdtemp(runtimeTemplate), nullptr);
        m_runtime = runtimeTemplate;
        const std::string runtime = m_runtime;
        m_socket = "kelo-wayland-" + std::to_string(::getpid());
        const std::string westonLog = (m_env.Root() / "weston.log").string();
        m_weston = SpawnWithEnv({"/usr/bin/weston", "--backend=headless-backend.so", "--xwayland",
                                 "--socket=" + m_socket, "--width=" + std::to_string(kOutputWidth),
                                 "--height=" + std::to_string(kOutputHeight), "--idle-time=0"},
                                {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, westonLog);
        ASSERT_GT(m_weston, 0);
        const std::regex listening(R"(xserver listening on display (:\d+))");
        std::smatch match;
        ASSERT_TRUE(WaitFor(
            [&] {
                const std::string log = Slurp(westonLog);
                if (!std::regex_search(log, match, listening)) {
                    return false;
                }
                m_display = match[1].str();
                return true;
            },
            30000))
            << Slurp(westonLog);

        ASSERT_TRUE(m_sim.Start({"--resolution", "cif", "--loop-seconds", "1"}));
        std::map<std::string, std::string> env = ClientEnvOn(m_display, m_sim.Port());
        // As a Wayland session starts a program: no platform chosen.
        env["QT_QPA_PLATFORM"] = "";
        env["WAYLAND_DISPLAY"] = m_socket;
        env["XDG_RUNTIME_DIR"] = runtime;
        env["XDG_SESSION_TYPE"] = "wayland";
        m_output = (m_env.Root() / "kelo1000.log").string();
        m_pid = SpawnWithEnv(program, env, m_output);
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(m_sim.WaitLog("sim: send LIVE_DATA", 120000)) << Slurp(m_output);
        // Its windows are X windows: it runs through XWayland.
        ASSERT_TRUE(
            WaitFor([&] { return !(m_main = WindowOfSize(m_display, kMainWidth, kMainHeight)).empty(); }, 60000))
            << "no main window on XWayland\n"
            << Slurp(m_output);
    }

    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            EXPECT_EQ(kelotest::WaitForExit(m_pid, kelotest::kProcessExitMs), 0) << Slurp(m_output);
        }
        if (m_weston > 0) {
            ::kill(m_weston, SIGTERM);
            kelotest::WaitForExit(m_weston, 10000);
        }
        if (!m_runtime.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_runtime, ignored);
        }
    }

    // A click at a point of a window. The compositor has no input devices, and XWayland's test
    // extension cannot drive a pointer without one: the click is sent to the window itself.
    void ClickIn(const std::string& window, int x, int y) const {
        ASSERT_TRUE(SendClick(m_display, std::stoul(window), x, y));
    }

    AppTestEnv m_env;
    SimProcess m_sim;
    std::string m_runtime;
    std::string m_socket;
    std::string m_display;
    std::string m_output;
    std::string m_main;
    pid_t m_weston = -1;
    pid_t m_pid = -1;
};

TEST_F(WaylandSessionTest, RunsThroughXWaylandWithFullScreenCoveringTheOutputAndTheBarAtItsFoot) {
    ClickIn(m_main, kFullX, kFullY);
    std::string full;
    ASSERT_TRUE(WaitFor([&] { return !(full = WindowOfSize(m_display, kOutputWidth, kOutputHeight)).empty(); }, 60000))
        << "Full did not cover the output";
    // Covering it from its corner, over the panel: the window asked the compositor for full screen.
    EXPECT_TRUE(WaitFor(
        [&] {
            const Place place = PlaceOf(m_display, full);
            return place.x == 0 && place.y == 0;
        },
        60000))
        << "full screen stands at (" << PlaceOf(m_display, full).x << "," << PlaceOf(m_display, full).y << ")";
    EXPECT_NE(XRun(m_display, "xprop -id " + full + " _NET_WM_STATE").find("_NET_WM_STATE_FULLSCREEN"),
              std::string::npos);
    std::string bar;
    ASSERT_TRUE(WaitFor([&] { return !(bar = WindowOfSize(m_display, kBarWidth, kBarHeight)).empty(); }, 60000))
        << "the arrange bar never showed";
    const Place barPlace = PlaceOf(m_display, bar);
    EXPECT_EQ(barPlace.x, (kOutputWidth - kBarWidth) / 2);
    EXPECT_EQ(barPlace.y, kOutputHeight - kBarHeight);
    // On a busy machine the compositor may hand the window the keyboard after the first key has gone
    // by: the key is pressed again while full screen stays, as an operator would.
    bool left = false;
    for (int press = 0; press < 6 && !left; ++press) {
        ASSERT_TRUE(SendKey(m_display, std::stoul(full), "Escape"));
        left = WaitFor([&] { return WindowOfSize(m_display, kOutputWidth, kOutputHeight).empty(); }, 10000);
    }
    EXPECT_TRUE(left) << "Escape did not leave full screen";
}

} // namespace
