/*
 * Exercises CFrameQueue, the bounded FIFO that passes FrameItems between threads, and
 * CReassemblyArea, the fixed-capacity buffer that gathers fragments into one block. Single-thread
 * tests pin down order, the count and byte bounds, refuse mode and the manual-reset event. Two
 * threaded tests run a producer against a consumer and check that every item arrives exactly once
 * and in order, once with batch TakeAll and once with Take plus WaitEvent. Item stamps each
 * frame's tag into frame_time so the order can be read back afterwards.
 */
#include "protocol/FrameQueue.h"
#include "protocol/FrameHeader.h"
#include "protocol/ReassemblyArea.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The byte count sets the payload size that counts against a byte bound; the payload is filled
// with the tag's low byte.
std::unique_ptr<FrameItem> Item(DWORD tag, std::size_t bytes = 8) {
    auto item = std::make_unique<FrameItem>();
    item->descriptor.frame_time = tag;
    item->data.assign(bytes, BYTE(tag));
    return item;
}

// Values run consecutively from first and wrap past 255; for example, Bytes(3, 254) gives 254,
// 255, 0. Fragments built from different starting values are therefore distinguishable in the
// equality check.
std::vector<BYTE> Bytes(std::size_t n, BYTE first) {
    std::vector<BYTE> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

} // namespace

TEST(FrameQueue, CountsItsItemsAndHandsThemOutOldestFirst) {
    CFrameQueue queue(8);
    EXPECT_EQ(queue.GetCount(), 0u);
    // Take on an empty queue returns null at once instead of blocking.
    EXPECT_EQ(queue.Take(), nullptr);
    for (DWORD i = 1; i <= 3; ++i) {
        ASSERT_TRUE(queue.Add(Item(i)));
    }
    EXPECT_EQ(queue.GetCount(), 3u);
    for (DWORD i = 1; i <= 3; ++i) {
        auto item = queue.Take();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->descriptor.frame_time, i);
    }
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.Take(), nullptr);
}

TEST(FrameQueue, RefusesItemsBeyondItsBounds) {
    CFrameQueue byCount(3);
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_TRUE(byCount.Add(Item(i)));
    }
    // The fourth item is refused and counted in GetRefusedCount, while the three items already
    // queued stay.
    EXPECT_FALSE(byCount.Add(Item(9)));
    EXPECT_EQ(byCount.GetCount(), 3u);
    EXPECT_EQ(byCount.GetRefusedCount(), 1u);

    // With a 1000-byte bound, 5000 bytes are still accepted into the empty queue, but 1 more byte
    // is refused. After the Take, 600 bytes fit, a second 600 would make 1200 and is refused, and
    // 400 brings the total to exactly 1000, which is accepted.
    CFrameQueue byBytes(100, 1000);
    ASSERT_TRUE(byBytes.Add(Item(1, 5000))); // one item always fits
    EXPECT_FALSE(byBytes.Add(Item(2, 1)));
    byBytes.Take();
    ASSERT_TRUE(byBytes.Add(Item(3, 600)));
    EXPECT_FALSE(byBytes.Add(Item(4, 600)));
    EXPECT_TRUE(byBytes.Add(Item(5, 400)));
    EXPECT_EQ(byBytes.GetBytes(), 1000u);
}

TEST(FrameQueue, RefusingAndClearingForTeardown) {
    CFrameQueue queue(8);
    ASSERT_TRUE(queue.Add(Item(1)));
    ASSERT_TRUE(queue.Add(Item(2)));
    queue.SetRefuse(true);
    EXPECT_FALSE(queue.Add(Item(3)));
    std::unique_ptr<FrameItem> kept = Item(4);
    // AddWait takes the item by reference and leaves it with the caller on failure, so the caller
    // can free it or retry.
    EXPECT_FALSE(queue.AddWait(kept, 5s)); // refusing does not wait
    EXPECT_NE(kept, nullptr);
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.GetBytes(), 0u);
}

TEST(FrameQueue, AddWaitGivesUpOnAFullQueueAndKeepsTheItem) {
    CFrameQueue queue(1);
    ASSERT_TRUE(queue.Add(Item(1)));
    std::unique_ptr<FrameItem> item = Item(2);
    // A queue of capacity 1 already holds an item, so AddWait waits about 20 ms and then gives up.
    EXPECT_FALSE(queue.AddWait(item, 20ms));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->descriptor.frame_time, 2u);
}

TEST(FrameQueue, EventIsManualReset) {
    CFrameQueue queue(8);
    EXPECT_FALSE(queue.WaitEvent(0ms));
    queue.Add(Item(1));
    EXPECT_TRUE(queue.WaitEvent(0ms));
    queue.Take();
    EXPECT_TRUE(queue.WaitEvent(0ms)); // taking does not reset it
    queue.ResetEvent();
    EXPECT_FALSE(queue.WaitEvent(0ms));
}

// The download writer takes everything queued at once while the socket thread adds. Here the consumer
// takes by TakeAll alone and waits by yielding, so nothing but the queue's own lock orders the two
// threads: under the race check any access TakeAll makes outside that lock is reported on every run.
TEST(FrameQueue, TakeAllAgainstAProducerHandsOverEveryItemInOrder) {
    // 64 slots against 20000 items keeps the producer blocking in AddWait. A batch can hold at
    // most 64 items, so at least 313 batches are needed.
    CFrameQueue queue(64);
    constexpr DWORD kItems = 20000;
    std::atomic<DWORD> added{0};
    std::thread producer([&] {
        for (DWORD i = 0; i < kItems; ++i) {
            std::unique_ptr<FrameItem> item = Item(i, 64);
            // On failure the producer stops short, so added falls below kItems and the test fails
            // instead of hanging; the consumer is bounded by the deadline.
            if (!queue.AddWait(item, 30s)) {
                break;
            }
            ++added;
        }
    });
    std::vector<DWORD> taken;
    std::vector<std::unique_ptr<FrameItem>> batch;
    std::size_t batches = 0;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (taken.size() < kItems && std::chrono::steady_clock::now() < deadline) {
        batch.clear();
        queue.TakeAll(batch);
        if (batch.empty()) {
            std::this_thread::yield();
            continue;
        }
        ++batches;
        for (const std::unique_ptr<FrameItem>& item : batch) {
            taken.push_back(item->descriptor.frame_time);
        }
    }
    producer.join();
    EXPECT_EQ(added.load(), kItems);
    ASSERT_EQ(taken.size(), std::size_t(kItems));
    for (DWORD i = 0; i < kItems; ++i) {
        ASSERT_EQ(taken[i], i);
    }
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.GetBytes(), 0u);
    EXPECT_GT(batches, 1u);
}

// The consumer takes until the producer has ended and the queue is empty, whatever the producer met,
// so a producer that fails ends the test instead of leaving the consumer waiting for items that never
// come; the checks follow once both sides are done.
TEST(FrameQueue, ProducerWaitsForASlowConsumerAndNothingIsLost) {
    CFrameQueue queue(4);
    constexpr DWORD kItems = 2000;
    std::atomic<bool> producerDone{false};
    std::atomic<DWORD> added{0};
    std::thread producer([&] {
        for (DWORD i = 0; i < kItems; ++i) {
            std::unique_ptr<FrameItem> item = Item(i);
            if (!queue.AddWait(item, 30s)) {
                break;
            }
            ++added;
        }
        producerDone = true;
    });
    std::vector<DWORD> taken;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        // The event is reset before producerDone and Take are read. An Add after this point sets
        // the event again, so WaitEvent returns at once; resetting after Take could wipe the
        // signal of an item added in between and cost a full second.
        queue.ResetEvent();
        // ended is read before Take. If the producer had already finished and Take finds nothing,
        // no item can still arrive, so breaking loses nothing.
        const bool ended = producerDone.load();
        std::unique_ptr<FrameItem> item = queue.Take();
        if (item) {
            taken.push_back(item->descriptor.frame_time);
            continue;
        }
        if (ended) {
            break;
        }
        // The one-second bound limits any missed signal to a delay rather than a hang.
        queue.WaitEvent(1s);
    }
    producer.join();
    EXPECT_EQ(added.load(), kItems);
    ASSERT_EQ(taken.size(), std::size_t(kItems));
    for (DWORD i = 0; i < kItems; ++i) {
        ASSERT_EQ(taken[i], i);
    }
    // Waiting in AddWait on a full queue is expected not to count as a refusal.
    EXPECT_EQ(queue.GetRefusedCount(), 0u);
}

TEST(ReassemblyArea, GathersFragmentsIntoOneBlock) {
    // 300 + 500 + 200 bytes fill the 1000-byte capacity exactly, which makes the block complete.
    CReassemblyArea area(1000);
    const std::vector<BYTE> a = Bytes(300, 0), b = Bytes(500, 44), c = Bytes(200, 99);
    area.Append(a);
    // Reserve lets the caller write straight into the area, and Commit then advances the fill by
    // the bytes written.
    std::span<BYTE> target = area.Reserve(b.size());
    std::copy(b.begin(), b.end(), target.begin());
    area.Commit(b.size());
    area.Append(c);
    ASSERT_TRUE(area.IsComplete());
    ASSERT_EQ(area.GetFill(), 1000u);
    std::vector<BYTE> all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_TRUE(std::equal(all.begin(), all.end(), area.Block().begin()));
}

TEST(ReassemblyArea, DiscardsABlockThatWouldOverrunItUntilReset) {
    CReassemblyArea area(1000);
    area.Append(Bytes(600, 1));
    // 600 + 600 = 1200 exceeds 1000, so the fill drops to 0 instead of being clipped.
    area.Append(Bytes(600, 2)); // does not fit: the whole block goes
    EXPECT_FALSE(area.IsComplete());
    EXPECT_EQ(area.GetFill(), 0u);
    // The area stays in the discarded state, ignoring further fragments, until Reset.
    area.Append(Bytes(10, 3)); // still the same block
    EXPECT_FALSE(area.IsComplete());
    EXPECT_EQ(area.GetFill(), 0u);
    area.Reset();
    area.Append(Bytes(1000, 4)); // exactly the capacity
    EXPECT_TRUE(area.IsComplete());
    EXPECT_EQ(area.GetFill(), 1000u);
}

TEST(ReassemblyArea, ManyFragmentsWithoutAnEndNeverGrowIt) {
    CReassemblyArea area(kFrameAreaSize);
    const std::vector<BYTE> fragment = Bytes(65535, 0);
    // 40 × 65535 = 2,621,400 bytes arrive with no last fragment; the fill must stay within the
    // capacity after every append.
    for (int i = 0; i < 40; ++i) { // 2.6 MB without a last fragment
        area.Append(fragment);
        ASSERT_LE(area.GetFill(), area.GetCapacity());
    }
    EXPECT_FALSE(area.IsComplete());
}
