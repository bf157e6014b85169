// The screen stays on while the program runs: on a plain X desktop (no screen-saver service on the
// session bus), on a virtual X server of the test's own, the inhibitor holds the server's screen
// saver off from Inhibit until it is released or gone, and holds it once however often it is asked.
// The server shows a hold as it ends: it starts its count of idle time anew.

#include "app/ScreenSaverInhibitor.h"
#include "tests/support/EventWait.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/XScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Idle time the server counts under the hold before it is let go.
constexpr unsigned long kHeldIdleMs = 200;

TEST(ScreenSaverInhibitorTest, HoldsTheXScreenSaverOffOnceUntilReleasedOrGone) {
    if (!kelotest::InOwnXServer()) {
        kelotest::RunOnOwnXServer();
        return;
    }
    kelotest::OwnXServerApp();
    const std::string display = std::getenv("DISPLAY");
    ASSERT_TRUE(QueryScreenSaver(display).known) << "the server has no MIT-SCREEN-SAVER extension";
    const auto idle = [&] { return QueryScreenSaver(display).idleMs; };
    // Lets the server count idle time under the hold, lets go, and says whether the count started
    // anew (without a hold to let go of, it would only grow).
    const auto startsAnewOnLettingGo = [&](const std::function<void()>& letGo) {
        if (!kelotest::ProcessEventsUntil([&] { return idle() >= kHeldIdleMs; }, 30000)) {
            return false;
        }
        const unsigned long held = idle();
        letGo();
        return kelotest::ProcessEventsUntil([&] { return idle() < held; }, 10000);
    };

    {
        CScreenSaverInhibitor inhibitor;
        ASSERT_TRUE(inhibitor.Inhibit("KELO1000", "Watching recorder video"));
        ASSERT_TRUE(inhibitor.Inhibit("KELO1000", "Watching recorder video"));
        EXPECT_TRUE(startsAnewOnLettingGo([&] { inhibitor.Release(); }))
            << "one Release after two Inhibits left the screen saver held";
    }
    auto inhibitor = std::make_unique<CScreenSaverInhibitor>();
    ASSERT_TRUE(inhibitor->Inhibit("KELO1000", "Watching recorder video"));
    EXPECT_TRUE(startsAnewOnLettingGo([&] { inhibitor.reset(); })) << "the inhibitor's end left the screen saver held";
}

} // namespace
