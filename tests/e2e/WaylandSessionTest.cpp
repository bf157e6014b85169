// A Wayland session, as most Linux desktops run today: a compositor (weston, headless, with its
// desktop shell and its panel) that starts XWayland for X programs. The program is started as the
// session starts it (WAYLAND_DISPLAY and DISPLAY both set, no platform chosen) and must run through
// XWayland, where it places its windows itself: full screen covering the whole output above the
// panel, the arrange bar at the foot of it, a drop-list at its field and the PTZ pad where the program
// puts it. A frame that holds the main window (the local setup, the searches, a notice, the connect
// dialog) weston places itself, and keeps above the main window even at a click on the main window.
// Where a window stands is read from the compositor, which shows it: weston's X window manager does
// not always move a window's frame on the X screen where the compositor shows it. What that window
// manager hears from the program is read from the compositor's debug stream.
// Weston run headless gives X programs no input devices: clicks and keys are sent to the windows there.
// Where a test needs the compositor itself to see a click (it raises and activates what is clicked),
// weston runs as a window of a virtual X server instead, whose pointer the X test extension drives.
#include "tests/app/AppTestEnv.h"
#include "tests/e2e/ArrangeBarPixels.h"
#include "tests/e2e/ProcessSupport.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/SimProcess.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 1024;
constexpr int kMainWidth = 928;
constexpr int kMainHeight = 698;
constexpr int kFullX = 872 + 17;
constexpr int kFullY = 379 + 17;
constexpr int kBarWidth = arrangebar::kWidth;
constexpr int kBarHeight = arrangebar::kHeight;
// The buttons the operator opens windows with, centres within the main window.
constexpr int kPanX = 238 + 18;
constexpr int kPanY = 25 + 16;
constexpr int kLocalSetupX = 201 + 18;
constexpr int kLocalSetupY = 25 + 16;
constexpr int kLocalSearchX = 164 + 18;
constexpr int kLocalSearchY = 25 + 16;
constexpr int kRecorderSearchX = 90 + 18;
constexpr int kRecorderSearchY = 25 + 16;
constexpr int kConnectX = 53 + 18;
constexpr int kConnectY = 25 + 16;
// The windows they open, with the spots clicked in them.
constexpr int kPadWidth = 147;
constexpr int kPadHeight = 171;
constexpr int kSetupWidth = 618;
constexpr int kSetupHeight = 546;
// The search frames have the local setup's size and its Cancel button at the same place.
constexpr int kSetupCancelX = 501 + 48;
constexpr int kSetupCancelY = 516 + 11;
// The date format's field on the first page of the local setup, and its drop-list.
constexpr int kDateFormatX = 197 + 260;
constexpr int kDateFormatY = 83 + 38;
constexpr int kDropListWidth = 180;
constexpr int kDropListHeight = 73;
constexpr int kConnectWidth = 356;
constexpr int kConnectHeight = 182;
constexpr int kConnectCancelX = 244 + 50;
constexpr int kConnectCancelY = 148 + 13;
constexpr int kBoxWidth = 308;
constexpr int kBoxHeight = 136;
// Room for the rounding of a centre and the edge of the frame weston draws around a window.
constexpr int kSlack = 3;
// The arrange bar's button for one tile (its first), centre within the bar.
constexpr int kOneTileX = 4 + 17;
constexpr int kOneTileY = 4 + 17;
// The grey between the tiles, and the shares of the rows that show it at the middle of the output
// with many tiles (at least) and with one (at most).
constexpr unsigned kTileGap = 0x969696;
constexpr double kTilesEdges = 0.5;
constexpr double kOneTileEdges = 0.05;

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

// Where the program asked a window to stand, as its size hints tell the window manager; {-1, -1} when
// they tell no place.
Place AskedPlace(const std::string& display, const std::string& window) {
    Place place;
    const std::string hints = XRun(display, "xprop -id " + window + " WM_NORMAL_HINTS");
    const std::regex location(R"(specified location: (-?\d+), (-?\d+))");
    std::smatch match;
    if (std::regex_search(hints, match, location)) {
        place.x = std::stoi(match[1].str());
        place.y = std::stoi(match[2].str());
    }
    return place;
}

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "(" << place.x << "," << place.y << ")";
}

bool Near(const Place& place, int x, int y) {
    return std::abs(place.x - x) <= kSlack && std::abs(place.y - y) <= kSlack;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELO_REQUIRE(Prerequisites(), "weston, XWayland, the simulator, the program, xdotool or xprop is missing");
        StartSession({"--backend=headless-backend.so"}, {{"DISPLAY", ""}});
    }

    static bool Prerequisites() {
        return ::access("/usr/bin/weston", X_OK) == 0 && ::access("/usr/bin/weston-debug", X_OK) == 0 &&
               ::access("/usr/bin/Xwayland", X_OK) == 0 && SimProcess::Available() &&
               ::access((BinDir() + "/kelo1000").c_str(), X_OK) == 0 &&
               std::system("command -v xdotool >/dev/null && command -v xprop >/dev/null") == 0;
    }

    // Starts weston on a backend (with the environment it needs), XWayland with it, the simulator and
    // the program as a Wayland session starts it.
    void StartSession(const std::vector<std::string>& backend, const std::map<std::string, std::string>& backendEnv) {
        const std::string program = BinDir() + "/kelo1000";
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
        std::vector<std::string> weston = {"/usr/bin/weston", "--xwayland", "--socket=" + m_socket,
                                           "--width=" + std::to_string(kOutputWidth),
                                           "--height=" + std::to_string(kOutputHeight), "--idle-time=0",
                                           // Draws what the output shows, for the screenshots.
                                           "--use-pixman",
                                           // Lets weston-debug read where the compositor shows the
                                           // windows, and weston-screenshooter take the output's pixels.
                                           "--debug"};
        weston.insert(weston.begin() + 1, backend.begin(), backend.end());
        std::map<std::string, std::string> westonEnv = backendEnv;
        westonEnv["XDG_RUNTIME_DIR"] = runtime;
        westonEnv["WAYLAND_DISPLAY"] = "";
        m_weston = SpawnWithEnv(weston, westonEnv, westonLog);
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
        // What weston's X window manager hears of the program's windows, in order.
        m_wmLog = (m_env.Root() / "xwm.log").string();
        m_wmTrace = SpawnWithEnv(std::vector<std::string>{"/usr/bin/weston-debug", "xwm-wm-x11"},
                                 {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", m_socket}}, m_wmLog);
        ASSERT_GT(m_wmTrace, 0);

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
        if (m_wmTrace > 0) {
            ::kill(m_wmTrace, SIGTERM);
            kelotest::WaitForExit(m_wmTrace, 10000);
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

    // Where the compositor shows the program's window of this size on the output: the place of its view
    // inside the frame weston's X window manager draws around a window it manages (an equal margin on
    // every side; none around a window it leaves alone). {-1, -1} while it shows none.
    Place ShownPlace(int width, int height) const {
        const std::string graph = XRun(m_display, "XDG_RUNTIME_DIR=" + m_runtime + " WAYLAND_DISPLAY=" + m_socket +
                                                      " timeout 20 /usr/bin/weston-debug scene-graph");
        const std::regex view(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
        for (auto it = std::sregex_iterator(graph.begin(), graph.end(), view); it != std::sregex_iterator(); ++it) {
            const int left = std::stoi((*it)[1].str());
            const int top = std::stoi((*it)[2].str());
            const int margin = std::stoi((*it)[3].str()) - left - width;
            if (margin >= 0 && margin % 2 == 0 && margin <= 128 && std::stoi((*it)[4].str()) - top - height == margin) {
                return Place{left + margin / 2, top + margin / 2, width, height};
            }
        }
        return {};
    }

    // What the output shows now, as the compositor draws it; a null image when it cannot be taken.
    QImage Screenshot() const {
        const std::filesystem::path folder = m_env.Root() / "shots";
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        XRun(m_display, "cd " + folder.string() + " && XDG_RUNTIME_DIR=" + m_runtime + " WAYLAND_DISPLAY=" + m_socket +
                            " timeout 20 /usr/bin/weston-screenshooter");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
        }
        return {};
    }

    // The share of the arrange bar's body strip that the output shows, at the foot in the middle.
    double BarShare() const {
        using namespace arrangebar;
        const QImage shot = Screenshot();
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

    // The share of the output's rows above the arrange bar in which tiles meet at the middle of the
    // output (the grey between them there): nearly all with 4, 16 tiles; with one, only the rows of
    // the grey frame around the picture.
    double TileEdgesAtTheMiddle() const {
        const QImage shot = Screenshot();
        if (shot.width() != kOutputWidth || shot.height() != kOutputHeight) {
            return -1;
        }
        const int above = kOutputHeight - 2 * kBarHeight;
        int rows = 0;
        for (int y = 0; y < above; ++y) {
            for (int x = kOutputWidth / 2 - kSlack; x <= kOutputWidth / 2 + kSlack; ++x) {
                if ((shot.pixel(x, y) & 0xFFFFFF) == kTileGap) {
                    ++rows;
                    break;
                }
            }
        }
        return double(rows) / above;
    }

    // The view the compositor shows on top at a point of the output: its description and where it
    // stands; an empty description when none.
    std::pair<std::string, Place> TopViewAt(int x, int y) const {
        const std::string graph = XRun(m_display, "XDG_RUNTIME_DIR=" + m_runtime + " WAYLAND_DISPLAY=" + m_socket +
                                                      " timeout 20 /usr/bin/weston-debug scene-graph");
        // Layers and their views are listed from the top down.
        const std::regex view(R"((View \d+ \([^\n]*)\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
        for (auto it = std::sregex_iterator(graph.begin(), graph.end(), view); it != std::sregex_iterator(); ++it) {
            const Place place{std::stoi((*it)[2].str()), std::stoi((*it)[3].str()),
                              std::stoi((*it)[4].str()) - std::stoi((*it)[2].str()),
                              std::stoi((*it)[5].str()) - std::stoi((*it)[3].str())};
            const bool cursor = (*it)[1].str().find("wl_pointer-cursor") != std::string::npos;
            if (!cursor && x >= place.x && y >= place.y && x < place.x + place.width && y < place.y + place.height) {
                return {(*it)[1].str(), place};
            }
        }
        return {};
    }

    // The compositor shows a window of this size whole on the output, and on top of every other window
    // at its middle, after a while.
    ::testing::AssertionResult ShownOnTop(int width, int height) const {
        Place place;
        std::pair<std::string, Place> top;
        const bool onTop = WaitFor(
            [&] {
                place = ShownPlace(width, height);
                if (place.x < 0 || place.y < 0 || place.x + width > kOutputWidth || place.y + height > kOutputHeight) {
                    return false;
                }
                top = TopViewAt(place.x + width / 2, place.y + height / 2);
                const int margin = top.second.width - width;
                return margin >= 0 && top.second.height - height == margin && top.second.x + margin / 2 == place.x &&
                       top.second.y + margin / 2 == place.y;
            },
            20000);
        if (onTop) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "shown at " << place << "; on top at its middle: " << top.first << " at " << top.second;
    }

    // Waits for the compositor to show a window of this size; its place, or {-1, -1}.
    Place WaitShown(int width, int height) const {
        Place place;
        WaitFor([&] { return (place = ShownPlace(width, height)).x >= 0; }, 60000);
        return place;
    }

    // The compositor shows a window of this size at a place (within kSlack) after a while.
    ::testing::AssertionResult ShownAt(int width, int height, int x, int y) const {
        Place place;
        if (WaitFor([&] { return Near(place = ShownPlace(width, height), x, y); }, 20000)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "shown at " << place << ", not at (" << x << "," << y << ")";
    }

    // How many configure requests (a move, a resize or a restack) weston's X window manager had of a
    // window before its map request; -1 when it heard of no map of it. weston answers such a request
    // of a window not yet mapped by moving the window to its place inside the frame to come, and may
    // then show the window there, at the output's corner.
    int ConfiguresBeforeMap(const std::string& window) const {
        int configures = -1;
        WaitFor(
            [&] {
                std::istringstream log(Slurp(m_wmLog));
                int seen = 0;
                for (std::string line; std::getline(log, line);) {
                    if (line.find("XCB_MAP_REQUEST (window " + window + ",") != std::string::npos) {
                        configures = seen;
                        return true;
                    }
                    seen += line.find("XCB_CONFIGURE_REQUEST (window " + window + ")") != std::string::npos ? 1 : 0;
                }
                return false;
            },
            60000);
        return configures;
    }

    AppTestEnv m_env;
    SimProcess m_sim;
    std::string m_runtime;
    std::string m_socket;
    std::string m_display;
    std::string m_output;
    std::string m_main;
    std::string m_wmLog;
    pid_t m_weston = -1;
    pid_t m_wmTrace = -1;
    pid_t m_pid = -1;
};

TEST_F(WaylandSessionTest, RunsThroughXWaylandWithEveryWindowWhereTheProgramPutsIt) {
    // On a busy machine the first click may reach the window before it takes clicks: Full is clicked
    // again while nothing covers the output, as an operator would.
    std::string full;
    for (int click = 0; click < 6 && full.empty(); ++click) {
        ClickIn(m_main, kFullX, kFullY);
        WaitFor([&] { return !(full = WindowOfSize(m_display, kOutputWidth, kOutputHeight)).empty(); }, 10000);
    }
    ASSERT_FALSE(full.empty()) << "Full did not cover the output";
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
    {
        SCOPED_TRACE("the arrange bar");
        const int barX = (kOutputWidth - kBarWidth) / 2;
        const int barY = kOutputHeight - kBarHeight;
        // The compositor shows the full-screen window on top of everything at the bar's place...
        std::pair<std::string, Place> top;
        EXPECT_TRUE(WaitFor(
            [&] {
                top = TopViewAt(barX + kBarWidth / 2, barY + kBarHeight / 2);
                return top.first.find("top-level window 'kelo1000'") != std::string::npos && top.second.x == 0 &&
                       top.second.y == 0 && top.second.width == kOutputWidth && top.second.height == kOutputHeight;
            },
            60000))
            << "on top at the bar's place: " << top.first << " at " << top.second;
        // ...and the bar over its pictures. The pointer moving at the foot calls the bar (it hides
        // itself a few seconds after each call).
        double share = 0;
        EXPECT_TRUE(WaitFor(
            [&] {
                SendMotion(m_display, std::stoul(full), kOutputWidth / 2, kOutputHeight - kBarHeight / 2);
                return (share = BarShare()) >= arrangebar::kShown;
            },
            60000))
            << "the output shows " << share << " of the bar's body at its place";
        // A click on its first button shows one tile over the whole output.
        ASSERT_GT(TileEdgesAtTheMiddle(), kTilesEdges) << "full screen shows no tiles meeting at the middle";
        // On a busy machine the bar may have hidden itself again before the click: the pointer calls it
        // back first, and the button is clicked again while the layout stays, as an operator would.
        bool oneTile = false;
        for (int click = 0; click < 6 && !oneTile; ++click) {
            SendMotion(m_display, std::stoul(full), barX + kOneTileX, barY + kOneTileY);
            ClickIn(full, barX + kOneTileX, barY + kOneTileY);
            oneTile = WaitFor([&] { return TileEdgesAtTheMiddle() < kOneTileEdges; }, 10000);
        }
        EXPECT_TRUE(oneTile) << "the bar's one-tile button did not change the layout ";
    }
    // On a busy machine the compositor may hand the window the keyboard after the first key has gone
    // by: the key is pressed again while full screen stays, as an operator would.
    bool left = false;
    for (int press = 0; press < 6 && !left; ++press) {
        ASSERT_TRUE(SendKey(m_display, std::stoul(full), "Escape"));
        left = WaitFor([&] { return WindowOfSize(m_display, kOutputWidth, kOutputHeight).empty(); }, 10000);
    }
    EXPECT_TRUE(left) << "Escape did not leave full screen";

    const Place main = WaitShown(kMainWidth, kMainHeight);
    ASSERT_GE(main.x, 0) << "the compositor does not show the main window";
    {
        SCOPED_TRACE("the PTZ pad");
        ClickIn(m_main, kPanX, kPanY);
        std::string pad;
        ASSERT_TRUE(WaitFor([&] { return !(pad = WindowOfSize(m_display, kPadWidth, kPadHeight)).empty(); }, 60000))
            << "the pad did not open";
        const Place asked = AskedPlace(m_display, pad);
        ASSERT_GE(asked.x, 0) << "the program put the pad nowhere";
        EXPECT_TRUE(ShownAt(kPadWidth, kPadHeight, asked.x, asked.y));
    }
    {
        SCOPED_TRACE("the local setup and a drop-list of it");
        ClickIn(m_main, kLocalSetupX, kLocalSetupY);
        std::string setup;
        ASSERT_TRUE(
            WaitFor([&] { return !(setup = WindowOfSize(m_display, kSetupWidth, kSetupHeight)).empty(); }, 60000))
            << "the local setup did not open";
        // It holds the main window: weston keeps it above the main window, and places it itself.
        EXPECT_TRUE(ShownOnTop(kSetupWidth, kSetupHeight)) << "the local setup is not seen";
        const Place setupShown = WaitShown(kSetupWidth, kSetupHeight);
        ClickIn(setup, kDateFormatX, kDateFormatY);
        ASSERT_TRUE(WaitFor([&] { return !WindowOfSize(m_display, kDropListWidth, kDropListHeight).empty(); }, 60000))
            << "the drop-list did not open";
        // Opened at the click on its field: just below the point, across it.
        EXPECT_TRUE(ShownAt(kDropListWidth, kDropListHeight, setupShown.x + kDateFormatX - kDropListWidth / 2,
                            setupShown.y + kDateFormatY))
            << "the drop-list is not at its field, which is at (" << setupShown.x + kDateFormatX << ","
            << setupShown.y + kDateFormatY << ")";
        ClickIn(setup, kSetupCancelX, kSetupCancelY);
        ASSERT_TRUE(WaitFor([&] { return WindowOfSize(m_display, kSetupWidth, kSetupHeight).empty(); }, 60000))
            << "the local setup did not close";
    }
    {
        SCOPED_TRACE("the connect dialog");
        // Connected at start-up: the first click disconnects, the second asks where to connect.
        ClickIn(m_main, kConnectX, kConnectY);
        ASSERT_TRUE(m_sim.WaitLog("sim: session ends", 60000)) << "the program did not disconnect";
        // The program says the connection ended, in a box of its own.
        std::string box;
        ASSERT_TRUE(WaitFor([&] { return !(box = WindowOfSize(m_display, kBoxWidth, kBoxHeight)).empty(); }, 60000))
            << "no box told the connection ended";
        EXPECT_TRUE(ShownOnTop(kBoxWidth, kBoxHeight)) << "the box is not seen";
        EXPECT_EQ(ConfiguresBeforeMap(box), 0) << "the window manager was asked to move the box before it was mapped";
        ASSERT_TRUE(SendKey(m_display, std::stoul(box), "Escape"));
        ASSERT_TRUE(WaitFor([&] { return WindowOfSize(m_display, kBoxWidth, kBoxHeight).empty(); }, 60000))
            << "the box did not close";
        ClickIn(m_main, kConnectX, kConnectY);
        std::string connect;
        ASSERT_TRUE(
            WaitFor([&] { return !(connect = WindowOfSize(m_display, kConnectWidth, kConnectHeight)).empty(); }, 60000))
            << "the connect dialog did not open";
        EXPECT_TRUE(ShownOnTop(kConnectWidth, kConnectHeight)) << "the connect dialog is not seen";
        ClickIn(connect, kConnectCancelX, kConnectCancelY);
        ASSERT_TRUE(WaitFor([&] { return WindowOfSize(m_display, kConnectWidth, kConnectHeight).empty(); }, 60000))
            << "the connect dialog did not close";
    }
}

// The session with weston as a window of a virtual X server, whose pointer moves and clicks as an
// operator's hand: the compositor raises and activates the window it is clicked on.
class WaylandSessionWithPointerTest : public WaylandSessionTest {
protected:
    // Where the pointer waits after a click, away from the program's windows.
    static constexpr int kRestX = kOutputWidth - 8;
    static constexpr int kRestY = kOutputHeight - 8;
    // The most the pointer's picture stands off the pointer's point.
    static constexpr int kCursorSize = 64;

    void SetUp() override {
        KELO_REQUIRE(Prerequisites() && XvfbProcess::Available(),
                     "weston, XWayland, Xvfb, the simulator, the program, xdotool or xprop is missing");
        m_host.SetScreen(kOutputWidth, kOutputHeight);
        ASSERT_TRUE(m_host.Start());
        StartSession({"--backend=x11-backend.so"}, {{"DISPLAY", m_host.Display()}});
    }

    // A click of the pointer at a point of the output, then the pointer's rest away from it; true once
    // the compositor has taken both. Weston's window covers the X server's screen and moves weston's
    // pointer by the X pointer's moves: the pointer is pushed into the far corners first, where the
    // output's edges stop it, so that both pointers start from the same point.
    bool PointerClick(int x, int y) const {
        const auto point = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
        XRun(m_host.Display(), "xdotool mousemove " + point(kOutputWidth - 1, kOutputHeight - 1) + " mousemove " +
                                   point(0, 0) + " mousemove " + point(x, y) + " click 1 mousemove " +
                                   point(kRestX, kRestY));
        // The compositor takes the X server's events in order: the pointer's picture at its rest tells
        // the click went before.
        return WaitFor(
            [&] {
                const std::string graph =
                    XRun(m_display, "XDG_RUNTIME_DIR=" + m_runtime + " WAYLAND_DISPLAY=" + m_socket +
                                        " timeout 20 /usr/bin/weston-debug scene-graph");
                const std::regex cursor(R"(wl_pointer-cursor[^\n]*\n\s*position: \((-?\d+), (-?\d+)\))");
                std::smatch match;
                if (!std::regex_search(graph, match, cursor)) {
                    return false;
                }
                const int left = std::stoi(match[1].str());
                const int top = std::stoi(match[2].str());
                return std::abs(left - kRestX) < kCursorSize && std::abs(top - kRestY) < kCursorSize;
            },
            60000);
    }

    XvfbProcess m_host;
};

TEST_F(WaylandSessionWithPointerTest, AFrameThatHoldsTheMainWindowStaysOnTopAtAClickOnTheMainWindow) {
    const Place main = WaitShown(kMainWidth, kMainHeight);
    ASSERT_GE(main.x, 0) << "the compositor does not show the main window";
    const struct {
        const char* name;
        int buttonX;
        int buttonY;
    } frames[] = {{"the local setup", kLocalSetupX, kLocalSetupY},
                  {"the local search", kLocalSearchX, kLocalSearchY},
                  {"the recorder's search", kRecorderSearchX, kRecorderSearchY}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.name);
        // On a busy machine the first click may reach the window before it takes clicks: the button is
        // clicked again while no frame opened, as an operator would.
        std::string window;
        for (int click = 0; click < 6 && window.empty(); ++click) {
            ASSERT_TRUE(PointerClick(main.x + frame.buttonX, main.y + frame.buttonY))
                << "the compositor did not take the click";
            WaitFor([&] { return !(window = WindowOfSize(m_display, kSetupWidth, kSetupHeight)).empty(); }, 10000);
        }
        ASSERT_FALSE(window.empty()) << "the frame did not open";
        ASSERT_TRUE(ShownOnTop(kSetupWidth, kSetupHeight));
        const Place shown = ShownPlace(kSetupWidth, kSetupHeight);
        // A corner of the main window that the frame, with the border weston draws around it, leaves
        // free: the frame is narrower than the main window by more than that border on both sides.
        const int inset = 24;
        const int border = 64;
        int spotX = main.x + inset;
        int spotY = main.y + kMainHeight - inset;
        if (spotX >= shown.x - border && spotX < shown.x + kSetupWidth + border) {
            spotX = main.x + kMainWidth - inset;
        }
        ASSERT_TRUE(PointerClick(spotX, spotY)) << "the compositor did not take the click";
        EXPECT_TRUE(ShownOnTop(kSetupWidth, kSetupHeight)) << "the click on the main window covered the frame";
        EXPECT_TRUE(WaitFor([&] { return XRun(m_display, "xdotool getwindowfocus") == window + "\n"; }, 20000))
            << "the keyboard left the frame for " << XRun(m_display, "xdotool getwindowfocus");
        // The frame still takes the operator's clicks: its Cancel button closes it.
        ASSERT_TRUE(PointerClick(shown.x + kSetupCancelX, shown.y + kSetupCancelY))
            << "the compositor did not take the click";
        ASSERT_TRUE(WaitFor([&] { return WindowOfSize(m_display, kSetupWidth, kSetupHeight).empty(); }, 60000))
            << "the frame did not close at a click on its Cancel button";
    }
}

} // namespace
