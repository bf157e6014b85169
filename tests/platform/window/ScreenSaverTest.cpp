// The X server's own screen saver held off and let go again, on a virtual X server of the test's own
// through the display Qt opened there (the check runs in a child of the test, on Qt's X platform).
// The server shows at once whether a hold was in place: letting go of the last hold starts its count
// of idle time anew, so that the screen saver does not start the moment it may.

#include "platform/window/ScreenSaver.h"
#include "tests/e2e/ProcessSupport.h"
#include "tests/support/EventWait.h"
#include "tests/support/Prerequisite.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kChildVariable = "KELO_SCREEN_SAVER_CHILD";
// Idle time the server counts under the hold before it is let go.
constexpr unsigned long kHeldIdleMs = 200;

bool InChild() {
    return std::getenv(kChildVariable) != nullptr;
}

// The time since the server last saw input, as it counts it for its screen saver.
unsigned long IdleMs(Display* display) {
    const std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
    if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info.get())) {
        return 0;
    }
    return info->idle;
}

TEST(ScreenSaverHoldTest, TheServersScreenSaverIsHeldOffUntilItIsLetGo) {
    if (!InChild()) {
        KELO_REQUIRE(XvfbProcess::Available(), "Xvfb is missing");
        XvfbProcess x;
        x.SetScreen(320, 240);
        ASSERT_TRUE(x.Start());
        const std::string log = ::testing::TempDir() + "screen-saver-" + std::to_string(::getpid()) + ".log";
        const pid_t child = SpawnWithEnv("/proc/self/exe",
                                         {{kChildVariable, "1"},
                                          {"GTEST_FILTER", "ScreenSaverHoldTest.*"},
                                          {"DISPLAY", x.Display()},
                                          {"QT_QPA_PLATFORM", "xcb"},
                                          // The X keyboard library hands strndup unterminated names, which the
                                          // strict string checks of the test runs take for overflows.
                                          {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0"}},
                                         log);
        ASSERT_GT(child, 0);
        EXPECT_EQ(kelotest::WaitForExit(child, 60000), 0) << Slurp(log);
        std::filesystem::remove(log);
        return;
    }
    static int argc = 1;
    static char name[] = "screen-saver-test";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    Display* program = x11->display();
    ASSERT_NE(program, nullptr);
    const std::unique_ptr<Display, int (*)(Display*)> observer(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(observer);

    // Held, the server goes on counting idle time; nothing moves on this server.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
    ASSERT_TRUE(kelotest::ProcessEventsUntil([&] { return IdleMs(observer.get()) >= kHeldIdleMs; }, 30000));
    const unsigned long held = IdleMs(observer.get());

    // Without a hold to let go of, the count would only grow.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0));
    EXPECT_TRUE(kelotest::ProcessEventsUntil([&] { return IdleMs(observer.get()) < held; }, 10000))
        << "letting go did not start the idle count anew: the screen saver was not held";
}

} // namespace
