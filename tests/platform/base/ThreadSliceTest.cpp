// A thread's turn on a core: set and read back, its priority (nice value) and policy untouched, and
// refused without a change when it cannot be given.
#include "platform/base/ThreadSlice.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Seen {
    bool set = false;
    std::chrono::microseconds slice{0};
    std::chrono::microseconds sliceById{0};
    int nice = 0;
    int policy = -1;
    std::vector<bool> refusedSet;
    std::vector<std::chrono::microseconds> afterRefused;
};

TEST(ThreadSlice, ALongTurnIsReadBackKeepsTheThreadsPriorityAndPolicyAndAnOutOfRangeOneChangesNothing) {
    Seen seen;
    std::thread([&seen] {
        const auto self = id_t(::syscall(SYS_gettid));
        // A thread that lowered itself first: the turn must not put it back at the program's priority.
        ::setpriority(PRIO_PROCESS, self, 3);
        seen.set = SetThreadSlice(20ms);
        seen.slice = GetThreadSlice();
        seen.sliceById = GetThreadSlice(int(self));
        errno = 0;
        seen.nice = ::getpriority(PRIO_PROCESS, self);
        seen.policy = ::sched_getscheduler(0);
        // The kernel would quietly cut these to its range; they are refused instead.
        for (auto refused : {0us, -1us, 99us, 100001us, 500000us}) {
            seen.refusedSet.push_back(SetThreadSlice(refused));
            seen.afterRefused.push_back(GetThreadSlice());
        }
    }).join();
    if (!seen.set) {
        GTEST_SKIP() << "the kernel has no custom slices";
    }
    EXPECT_EQ(seen.slice, 20ms);
    EXPECT_EQ(seen.sliceById, 20ms);
    EXPECT_EQ(seen.nice, 3);
    EXPECT_EQ(seen.policy, SCHED_OTHER);
    for (std::size_t i = 0; i < seen.refusedSet.size(); ++i) {
        EXPECT_FALSE(seen.refusedSet[i]) << i;
        EXPECT_EQ(seen.afterRefused[i], 20ms) << i;
    }
}

} // namespace
