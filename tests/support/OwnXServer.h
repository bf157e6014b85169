#pragma once
// A test that needs a real X server: it runs again in a child process on a virtual X server of its
// own, on Qt's X platform, and passes when the child does. The test's body reads
//     if (!kelotest::InOwnXServer()) { kelotest::RunOnOwnXServer(); return; }
// and goes on in the child, where DISPLAY names that server (tests/support/XScreen.h reads it).

#include "tests/e2e/ProcessSupport.h"
#include "tests/support/Prerequisite.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelotest {

inline constexpr const char* kOwnXServerVariable = "KELO_OWN_X_SERVER_CHILD";

inline bool InOwnXServer() {
    return std::getenv(kOwnXServerVariable) != nullptr;
}

inline void RunOnOwnXServer() {
    KELO_REQUIRE(XvfbProcess::Available(), "Xvfb is missing");
    XvfbProcess x;
    x.SetScreen(320, 240);
    ASSERT_TRUE(x.Start());
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string log = ::testing::TempDir() + "own-x-server-" + std::to_string(::getpid()) + ".log";
    const pid_t child = SpawnWithEnv("/proc/self/exe",
                                     {{kOwnXServerVariable, "1"},
                                      {"GTEST_FILTER", std::string(info->test_suite_name()) + "." + info->name()},
                                      {"DISPLAY", x.Display()},
                                      {"QT_QPA_PLATFORM", "xcb"},
                                      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                                      // The X keyboard library hands strndup unterminated names, which the
                                      // strict string checks of the test runs take for overflows.
                                      {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0"}},
                                     log);
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitForExit(child, 60000), 0) << Slurp(log);
    std::filesystem::remove(log);
}

// In the child: the application object, on that server, made once.
inline QGuiApplication& OwnXServerApp() {
    static int argc = 1;
    static char name[] = "own-x-server-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

} // namespace kelotest
