#pragma once
// The length of the calling thread's turn on a core under the kernel's fair scheduler (its custom
// slice), its share of the core (its nice value) left as it is. A thread with a longer slice than the
// others keeps its share but no longer cuts in when it wakes, and every thread with the ordinary
// slice that wakes cuts in before it: work that wants a core at once (answering a click, reading the
// recorder) goes before work that only wants its share (decoding a picture). Needs no privilege;
// false, and nothing changed, on a kernel without custom slices or outside the fair policy.

#include <chrono>

// The turns the kernel takes: 0.1 ms to 100 ms. Any other is refused.
constexpr std::chrono::microseconds kShortestThreadSlice{100};
constexpr std::chrono::microseconds kLongestThreadSlice{100000};

bool SetThreadSlice(std::chrono::microseconds slice);
// A thread's custom slice (the calling thread's for 0, else the thread of that kernel id); zero when
// it has the kernel's ordinary one or none can be read.
std::chrono::microseconds GetThreadSlice(int thread = 0);
