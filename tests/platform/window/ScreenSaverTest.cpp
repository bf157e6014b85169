// The X server's own screen saver held off and let go again, through the display Qt opened on a
// virtual X server of the test's own. The server shows at once whether a hold was in place: letting
// go of the last hold starts its count of idle time anew, so that the screen saver does not start
// the moment it may.

#include "platform/window/ScreenSaver.h"
#include "tests/support/EventWait.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/XScreen.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Idle time the server counts under the hold before it is let go.
constexpr unsigned long kHeldIdleMs = 200;

TEST(ScreenSaverHoldTest, TheServersScreenSaverIsHeldOffUntilItIsLetGo) {
    if (!kelotest::InOwnXServer()) {
        kelotest::RunOnOwnXServer();
        return;
    }
    QGuiApplication& app = kelotest::OwnXServerApp();
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 != nullptr && x11->display() != nullptr);
    const std::string display = std::getenv("DISPLAY");
    ASSERT_TRUE(QueryScreenSaver(display).known) << "the server has no MIT-SCREEN-SAVER extension";
    const auto idle = [&] { return QueryScreenSaver(display).idleMs; };

    // Held, the server goes on counting idle time; nothing moves on this server.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
    ASSERT_TRUE(kelotest::ProcessEventsUntil([&] { return idle() >= kHeldIdleMs; }, 30000));
    const unsigned long held = idle();

    // Without a hold to let go of, the count would only grow.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0));
    EXPECT_TRUE(kelotest::ProcessEventsUntil([&] { return idle() < held; }, 10000))
        << "letting go did not start the idle count anew: the screen saver was not held";
}

} // namespace
