#include "platform/base/ThreadSlice.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The kernel's scheduling attributes record (sched_setattr(2)); the C library has no declaration.
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime; // the custom slice, in nanoseconds, under the fair policies
    std::uint64_t deadline;
    std::uint64_t period;
};

bool ReadAttr(int thread, SchedAttr& attr) {
#ifdef SYS_sched_getattr
    attr = SchedAttr{};
    return ::syscall(SYS_sched_getattr, thread, &attr, sizeof attr, 0) == 0;
#else
    (void)thread;
    (void)attr;
    return false;
#endif
}

} // namespace

bool SetThreadSlice(std::chrono::microseconds slice) {
#ifdef SYS_sched_setattr
    SchedAttr attr{};
    // The kernel would cut a turn outside its range to the range without a word.
    if (slice < kShortestThreadSlice || slice > kLongestThreadSlice || !ReadAttr(0, attr) ||
        (attr.policy != SCHED_OTHER && attr.policy != SCHED_BATCH)) {
        return false;
    }
    // Policy and nice value are written back as they were read.
    attr.size = sizeof attr;
    attr.flags = 0;
    attr.runtime = std::uint64_t(std::chrono::nanoseconds(slice).count());
    return ::syscall(SYS_sched_setattr, 0, &attr, 0) == 0 && GetThreadSlice() == slice;
#else
    (void)slice;
    return false;
#endif
}

std::chrono::microseconds GetThreadSlice(int thread) {
    SchedAttr attr{};
    if (!ReadAttr(thread, attr)) {
        return std::chrono::microseconds(0);
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(attr.runtime));
}
