// The monitoring screen stays on: with sixteen channels live on a plain X desktop (no desktop
// service on the session bus), the X server's screen saver does not start while the program runs,
// and starts again as the user set it up once the program has ended.
#include "tests/e2e/ClientOnDesktopTest.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The shortest timeout the server takes, so that a screen saver left running shows at once.
constexpr int kSaverSeconds = 1;

using ScreenSaverTest = ClientOnDesktopTest;

TEST_P(ScreenSaverTest, TheXScreenSaverStaysOffWhileLiveAndRunsAgainAfter) {
    // The setting outlives the program's connection only while some other client stays.
    const std::shared_ptr<void> held = HoldDisplay(Display());
    ASSERT_TRUE(held);
    ASSERT_TRUE(SetScreenSaverTimeout(Display(), kSaverSeconds));
    ASSERT_TRUE(QueryScreenSaver(Display()).known) << "the server has no MIT-SCREEN-SAVER extension";
    // Many times the timeout without any input: the screen must never blank.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8 * kSaverSeconds);
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_FALSE(QueryScreenSaver(Display()).on) << "the screen blanked with live video on it";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The user's own setting was left as it was: without the program the screen saver comes back.
    EndClient();
    EXPECT_TRUE(WaitFor([&] { return QueryScreenSaver(Display()).on; }, 60000))
        << "the screen saver did not start again once the program had ended";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenSaverTest, ::testing::Values(Desktop{"NoWindowManager", nullptr}),
                         DesktopName);

} // namespace
