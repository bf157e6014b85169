/*
 * Exercises CDownloadWriter, which takes backup frames queued by the socket thread and writes them
 * into sets of .idx, .vih and .vid files under a Download folder in saveLocation. It posts create,
 * progress and close messages to its owner and reports failures by error number. Each test builds
 * frame blocks from a Plan with the framebytes helpers and wraps them as queue items carrying a
 * message header. It queues them, then ends the backup with a TRANS_ON_DONE item, with Stop, or by
 * destroying the writer. RecordingOwner's WaitForEnd waits for the close message; the sets are
 * then read back through backupset::Read and compared block for block with what was sent.
 * DownloadWriterOptions fix the clock that names sets, let a test refuse or hold each allocation,
 * cap a set's size and index records, and set the progress interval.
 */
#include "protocol/DownloadWriter.h"
#include "protocol/ClientMessages.h"
#include "tests/protocol/BackupSetReader.h"
#include "tests/protocol/FrameBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace framebytes;

namespace {

using kelotest::TempDir;

// One posted message as the owner saw it; the lParam is not kept.
struct Message {
    UINT message;
    WPARAM wParam;
};

// Collects every posted message and failure under one mutex. Only PostWriterMessage notifies the
// condition, so the waits look for messages, and failures are read after the close message has
// arrived.
class RecordingOwner : public IDownloadWriterOwner {
public:
    void PostWriterMessage(UINT message, WPARAM wParam, LPARAM) override {
        std::lock_guard lock(m_lock);
        m_messages.push_back({message, wParam});
        m_changed.notify_all();
    }
    void OnDownloadFailed(int error) override {
        std::lock_guard lock(m_lock);
        m_failures.push_back(error);
    }
    // True once the latest message posted is WM_KELO_BACKUP_CLOSE. Anything posted after the close
    // would make the wait go on until its timeout.
    bool WaitForEnd(std::chrono::seconds timeout = 30s) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(
            lock, timeout, [&] { return !m_messages.empty() && m_messages.back().message == WM_KELO_BACKUP_CLOSE; });
    }
    // True once any message of that kind has been posted, at any place in the list.
    bool WaitForMessage(UINT message, std::chrono::seconds timeout = 30s) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, timeout, [&] {
            return std::any_of(m_messages.begin(), m_messages.end(),
                               [&](const Message& m) { return m.message == message; });
        });
    }
    // Returns a copy, so a test reads it without holding the lock while the writer thread keeps
    // posting.
    std::vector<Message> Messages() {
        std::lock_guard lock(m_lock);
        return m_messages;
    }
    std::vector<int> Failures() {
        std::lock_guard lock(m_lock);
        return m_failures;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    std::vector<int> m_failures;
};

struct Sent {
    std::vector<BYTE> block;
};

// One backup frame as the socket thread queues it.
std::unique_ptr<FrameItem> WriterItem(const std::vector<BYTE>& block) {
    FrameInfo info;
    // The first 192 bytes of a block are its record, as ExpectSameFrames also assumes. A block the
    // framebytes helpers built wrongly fails here rather than inside the writer.
    EXPECT_EQ(CheckFrame(block, 192, info), FrameCheck::Ok);
    FrameDescriptor descriptor;
    FillFrameDescriptor(info, descriptor);
    // The header follows the layout of the rig's messages: id 295 shifted left by 7 in the first
    // word, and the last-part bit 1<<30 with the size in the second. Only the low 16 bits of the
    // size are kept, so the blocks used here stay under 65536 bytes.
    const DWORD header[4] = {295u << 7, (1u << 30) | DWORD(block.size() & 0xFFFF), 0, 0};
    return MakeWriterItem(descriptor, header, block);
}

std::unique_ptr<FrameItem> EndItem(WORD id) {
    // Only the first header word is set, with the id shifted left by 7, and the item carries no
    // block. kIdTransOnDone ends the backup as the recorder's done word would.
    auto item = std::make_unique<FrameItem>();
    item->header[0] = DWORD(id) << 7;
    return item;
}

// time is in whole seconds, and a change of key starts a new segment. video is the frame's video
// size in bytes; eventType is stored per segment.
struct Plan {
    DWORD time;
    DWORD key;
    int channel;
    std::size_t video;
    BYTE eventType = 0;
};

std::vector<BYTE> BlockFor(const Plan& p, int index) {
    RecordShape r;
    r.time = p.time;
    r.segmentKey = p.key;
    r.eventType = p.eventType;
    r.cameraName = "CAM" + std::to_string(p.channel + 1);
    FrameShape f;
    f.channel = p.channel;
    f.time = p.time;
    // milliseconds and fill follow the index, so every frame's bytes differ and a frame written
    // out of order or twice shows up in ExpectSameFrames. Every fifth frame carries a key mark.
    f.milliseconds = WORD(index % 1000);
    f.videoSize = p.video;
    // Every frame carries 2048 of audio, which is why each frame adds 2048 to its channel's byte
    // count in the first test.
    f.audioValue = 2048;
    f.audioPresent = true;
    f.keyMark = index % 5 == 0 ? 1 : 0;
    f.fill = BYTE(index);
    return MakeBlock(r, f);
}

DownloadWriterOptions Options(const TempDir& folder) {
    // The clock always answers 0x60000000, which the first set's name shows in hex: 60000000.idx.
    DownloadWriterOptions options;
    options.saveLocation = folder.Path();
    options.clock = [] { return DWORD(0x60000000); };
    return options;
}

// Runs a whole backup of the planned frames and returns the blocks sent.
std::vector<std::vector<BYTE>> Feed(CDownloadWriter& writer, const std::vector<Plan>& plan) {
    std::vector<std::vector<BYTE>> sent;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Each block is built with its own plan index and kept, so the caller compares the sets
        // with exactly what went in. A refused QueueFrame is reported with that index.
        sent.push_back(BlockFor(plan[i], int(i)));
        EXPECT_TRUE(writer.QueueFrame(WriterItem(sent.back()), 30s)) << i;
    }
    return sent;
}

// The frames of all sets, in order, compared with what was sent: nothing lost, nothing added.
void ExpectSameFrames(const std::vector<backupset::Set>& sets, const std::vector<std::vector<BYTE>>& sent) {
    std::size_t n = 0;
    for (const backupset::Set& set : sets) {
        for (const backupset::Frame& frame : set.frames) {
            ASSERT_LT(n, sent.size());
            const std::vector<BYTE>& block = sent[n];
            // The record is the block's first 192 bytes; the rest is the frame.
            std::vector<BYTE> record(block.begin(), block.begin() + 192);
            std::vector<BYTE> stored = frame.record;
            // The writer puts its links into bytes 32–35 and 44–47 of each stored record. Those
            // bytes are zeroed before the compare, so the records sent must hold zeros there.
            std::fill(stored.begin() + 32, stored.begin() + 36, 0); // the writer's two links
            std::fill(stored.begin() + 44, stored.begin() + 48, 0);
            EXPECT_EQ(stored, record) << "record " << n;
            // Both contents and length must agree, so a frame cut short or padded fails.
            EXPECT_TRUE(std::equal(frame.frame.begin(), frame.frame.end(), block.begin() + 192) &&
                        frame.frame.size() == block.size() - 192)
                << "frame " << n;
            ++n;
        }
    }
    // Counting across all sets in order means a frame lost at a split, or written to two sets,
    // fails here.
    EXPECT_EQ(n, sent.size());
}

std::vector<backupset::Set> ReadSets(const CDownloadWriter& writer) {
    // GetSetPaths gives one .idx path per set, and backupset::Read returns an empty string when
    // the set reads back whole.
    std::vector<backupset::Set> sets;
    for (const auto& path : writer.GetSetPaths()) {
        backupset::Set set;
        const std::string error = backupset::Read(path, set);
        EXPECT_EQ(error, "") << path;
        sets.push_back(std::move(set));
    }
    return sets;
}

} // namespace

TEST(DownloadWriter, WritesAReadableSetWithItsIndex) {
    TempDir folder;
    RecordingOwner owner;
    // Segment 1 (key 10): two channels, two frames in one second, then a five-second gap.
    // Segment 2 (key 20) starts in the same second as the frame before it. Segment 3 is an event.
    // Each segment ends at its own last frame, not where the next one starts.
    const std::vector<Plan> plan = {
        {100, 10, 0, 3000}, {100, 10, 1, 2000}, {105, 10, 0, 1000},   {105, 20, 2, 500},
        {106, 20, 2, 700},  {106, 20, 2, 800},  {107, 30, 3, 900, 2}, {109, 30, 3, 100, 2},
    };
    std::vector<std::vector<BYTE>> sent;
    std::vector<std::filesystem::path> paths;
    ULONGLONG total = 0;
    {
        // The 4321 comes back as the wParam of WM_KELO_BACKUP_CREATE, and the 5 comes back as
        // GetShownSize. The writer lives only in this block, so its files are closed before they
        // are read.
        CDownloadWriter writer(owner, 4321, 5, 1, Options(folder));
        sent = Feed(writer, plan);
        ASSERT_TRUE(writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s));
        ASSERT_TRUE(owner.WaitForEnd());
        EXPECT_FALSE(writer.HasFailed());
        paths = writer.GetSetPaths();
        total = writer.GetTotalBytes();
        EXPECT_EQ(writer.GetShownSize(), 5u);
    }
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], folder.Path() / "Download" / "60000000.idx");
    backupset::Set set;
    ASSERT_EQ(backupset::Read(paths[0], set), "");
    ExpectSameFrames({set}, sent);

    // A set that is the whole backup links to no set before or after it, so every header stamp and
    // the trailer stamp are zero.
    for (DWORD stamp : set.headerStamp) {
        EXPECT_EQ(stamp, 0u);
    }
    EXPECT_EQ(set.trailerStamp, 0u);
    EXPECT_EQ(set.earliest, 100u);
    EXPECT_EQ(set.latest, 109u);
    EXPECT_EQ(set.frames[0].record[32], 64); // the first record links to itself

    // Keys 10, 20 and 30 make three segments, each running from its first frame's time to its last
    // frame's: 100–105, 105–106 and 107–109. A channel mask sets bit k for channel k. Segment 1
    // has channels 0 and 1, so 0x3; segment 2 has only channel 2, so 0x4; segment 3 has only
    // channel 3, so 0x8.
    ASSERT_EQ(set.segments.size(), 3u);
    const DWORD starts[] = {100, 105, 107};
    const DWORD ends[] = {105, 106, 109};
    const DWORD masks[] = {0x3, 0x4, 0x8};
    const BYTE events[] = {0, 0, 2};
    for (int k = 0; k < 3; ++k) {
        const backupset::Segment& s = set.segments[k];
        EXPECT_EQ(s.start, starts[k]) << k;
        EXPECT_EQ(s.end, ends[k]) << k;
        EXPECT_EQ(s.mask, masks[k]) << k;
        EXPECT_EQ(s.mask2, masks[k]) << k;
        EXPECT_EQ(s.one, 1u) << k;
        EXPECT_EQ(s.attributes[2], events[k]) << k; // each segment's own event type
    }
    // Each frame counts 40 + video + 2048 audio bytes to its channel. Channel 0 in segment 1 has
    // frames of 3000 and 1000. Channel 2 in segment 2 has three frames, so 3 × (40 + 2048) plus
    // 500 + 700 + 800.
    EXPECT_EQ(set.segments[0].channelBytes[0], (40u + 3000 + 2048) + (40u + 1000 + 2048));
    EXPECT_EQ(set.segments[0].channelBytes[1], 40u + 2000 + 2048);
    EXPECT_EQ(set.segments[1].channelBytes[2], 3 * (40u + 2048) + 500 + 700 + 800);

    // One entry per change of frame time, and one for the first frame of every segment.
    const std::vector<int> entryFrames = {0, 2, 3, 4, 6, 7};
    ASSERT_EQ(set.entries.size(), entryFrames.size());
    for (std::size_t i = 0; i < entryFrames.size(); ++i) {
        EXPECT_EQ(set.entries[i], set.frames[entryFrames[i]].vihOffset) << i;
    }
    // Segments start at frames 0, 3 and 6, which are entries 0, 2 and 4. Entries lie 8 bytes apart
    // from offset 0x400C0.
    const DWORD firstEntries[] = {0, 2, 4};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(set.segments[k].firstEntryOffset, 0x400C0u + 8 * firstEntries[k]) << k;
    }

    // CREATE comes first, carrying the 4321 from the constructor. The message before the last is
    // the final progress, the total in KiB (total >> 10).
    const std::vector<Message> messages = owner.Messages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages.front().message, WM_KELO_BACKUP_CREATE);
    EXPECT_EQ(messages.front().wParam, 4321u);
    EXPECT_EQ(messages[messages.size() - 2].message, WM_KELO_BACKUP_PROGRESS);
    EXPECT_EQ(messages[messages.size() - 2].wParam, WPARAM(total >> 10));
    ULONGLONG sentBytes = 0;
    for (const auto& block : sent) {
        sentBytes += block.size();
    }
    // The total counted is every block's full size, record included.
    EXPECT_EQ(total, sentBytes);
}

TEST(DownloadWriter, ProgressIsPostedAtMostOnceAnIntervalAndWholeBeforeTheEnd) {
    // 200 frames of 16 channels; what the progress bar is told, by the interval between updates.
    std::vector<Plan> plan;
    // i / 16 puts 16 frames, one per channel, into each second.
    for (DWORD i = 0; i < 200; ++i) {
        plan.push_back({1796990400 + i / 16, 1, int(i % 16), 9000});
    }
    struct Case {
        std::chrono::milliseconds interval;
        std::size_t fewest; // progress messages
        std::size_t most;
    };
    const Case cases[] = {
        {std::chrono::milliseconds(0), plan.size(), plan.size()}, // every frame
        {std::chrono::hours(1), 2, 2},                            // the first frame, and the whole before the end
    };
    for (const Case& c : cases) {
        TempDir folder;
        RecordingOwner owner;
        ULONGLONG total = 0;
        {
            DownloadWriterOptions options = Options(folder);
            options.progressInterval = c.interval;
            CDownloadWriter writer(owner, 1800, 0, 0, options);
            Feed(writer, plan);
            ASSERT_TRUE(writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s));
            ASSERT_TRUE(owner.WaitForEnd());
            total = writer.GetTotalBytes();
        }
        std::vector<WPARAM> progress;
        for (const Message& m : owner.Messages()) {
            if (m.message == WM_KELO_BACKUP_PROGRESS) {
                progress.push_back(m.wParam);
            }
        }
        const std::string what = "interval " + std::to_string(c.interval.count()) + " ms";
        EXPECT_GE(progress.size(), c.fewest) << what;
        EXPECT_LE(progress.size(), c.most) << what;
        ASSERT_FALSE(progress.empty()) << what;
        // Progress never goes back, and its last value is the total in KiB, so the bar ends full
        // whatever the interval.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << what;
        EXPECT_EQ(progress.back(), WPARAM(total >> 10)) << what; // the bar reaches the end
        const std::vector<Message> messages = owner.Messages();
        EXPECT_EQ(messages.back().message, WM_KELO_BACKUP_CLOSE) << what;
    }
}

TEST(DownloadWriter, SplitsPastTheSizeLimitAndJoinsTheSetsByStamp) {
    TempDir folder;
    RecordingOwner owner;
    const std::vector<Plan> plan = {
        {200, 1, 0, 1000}, {200, 1, 1, 1000}, {201, 1, 0, 1000}, {202, 1, 1, 1000}, {202, 1, 0, 1000}};
    const ULONGLONG block = BlockFor(plan[0], 0).size();
    DownloadWriterOptions options = Options(folder); // every set gets the same clock second
    // The limit is twice the first block's size, and every block in the plan has the same video
    // size.
    options.splitSize = 2 * block;                   // exactly two blocks stay in one set
    std::vector<std::vector<BYTE>> sent;
    std::vector<backupset::Set> sets;
    {
        CDownloadWriter writer(owner, 1, 0, 0, options);
        sent = Feed(writer, plan);
        // Draining before Stop means every frame has been written; Stop then ends the backup as
        // the operator's stop does.
        ASSERT_TRUE(writer.WaitDrained(30s));
        writer.Stop();
        ASSERT_TRUE(owner.WaitForEnd());
        sets = ReadSets(writer);
    }
    ASSERT_EQ(sets.size(), 2u);
    ExpectSameFrames(sets, sent);
    // A set takes blocks until one passes the limit. Blocks 1 and 2 fit, block 3 crosses 2 × block
    // and still goes in, and block 4 opens the second set.
    EXPECT_EQ(sets[0].frames.size(), 3u); // the third block passes the limit, the fourth opens a set
    ASSERT_EQ(sets[1].frames.size(), 2u);
    // Names never collide, even within one second.
    EXPECT_EQ(sets[0].idxPath.filename(), "60000000.idx");
    EXPECT_EQ(sets[1].idxPath.filename(), "60000001.idx");
    // The first set's trailer stamp is nonzero, and every header stamp of the second set equals
    // it; this is how the sets are joined in order.
    EXPECT_NE(sets[0].trailerStamp, 0u);
    for (DWORD stamp : sets[1].headerStamp) {
        EXPECT_EQ(stamp, sets[0].trailerStamp);
    }
    EXPECT_EQ(sets[1].trailerStamp, 0u); // the user's stop
    EXPECT_EQ(sets[1].frames[0].record[32], 64);
    ASSERT_EQ(sets[1].segments.size(), 1u);
    // The split also cuts the segment. The first set's segment ends at 201, the time of its last
    // frame, and the second's starts at 202 with the fourth frame.
    EXPECT_EQ(sets[1].segments[0].start, 202u);
    ASSERT_FALSE(sets[0].segments.empty());
    EXPECT_EQ(sets[0].segments[0].end, 201u);
}

TEST(DownloadWriter, RunsOutOfIndexSlotsIntoANewSet) {
    TempDir folder;
    RecordingOwner owner;
    std::vector<Plan> plan;
    // Seven keys with two frames each, at consecutive seconds, make seven segments. With three
    // index records a set, they fill sets of 3, 3 and 1.
    for (DWORD k = 0; k < 7; ++k) {
        plan.push_back({300 + 2 * k, 1000 + k, int(k % 4), 200});
        plan.push_back({301 + 2 * k, 1000 + k, int(k % 4), 200});
    }
    DownloadWriterOptions options = Options(folder);
    options.maxIndexRecords = 3;
    std::vector<std::vector<BYTE>> sent;
    std::vector<backupset::Set> sets;
    {
        CDownloadWriter writer(owner, 1, 0, 0, options);
        sent = Feed(writer, plan);
        ASSERT_TRUE(writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s));
        ASSERT_TRUE(owner.WaitForEnd());
        sets = ReadSets(writer);
    }
    ASSERT_EQ(sets.size(), 3u);
    ExpectSameFrames(sets, sent);
    EXPECT_EQ(sets[0].segments.size(), 3u);
    EXPECT_EQ(sets[1].segments.size(), 3u);
    EXPECT_EQ(sets[2].segments.size(), 1u);
    // Each set's first header stamp is its predecessor's trailer stamp, and the stamps differ, so
    // the chain has one order. The last set, ended by the done word, has trailer 0.
    EXPECT_EQ(sets[1].headerStamp[0], sets[0].trailerStamp);
    EXPECT_EQ(sets[2].headerStamp[0], sets[1].trailerStamp);
    EXPECT_NE(sets[0].trailerStamp, sets[1].trailerStamp);
    EXPECT_EQ(sets[2].trailerStamp, 0u);
}

TEST(DownloadWriter, NeverOverwritesAnEarlierSet) {
    TempDir folder;
    // An unrelated 14-byte file takes the .vid name that goes with the clock's first set name.
    std::filesystem::create_directories(folder.Path() / "Download");
    {
        std::ofstream earlier(folder.Path() / "Download" / "60000000.vid", std::ios::binary);
        earlier << "earlier backup";
    }
    RecordingOwner owner;
    std::vector<std::filesystem::path> paths;
    {
        CDownloadWriter writer(owner, 1, 0, 0, Options(folder));
        Feed(writer, {{1, 1, 0, 100}});
        writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s);
        ASSERT_TRUE(owner.WaitForEnd());
        paths = writer.GetSetPaths();
    }
    ASSERT_EQ(paths.size(), 1u);
    // The writer moves on to 60000001 rather than reuse the name. The earlier file keeps its 14
    // bytes ("earlier backup"), and no .idx is created beside it.
    EXPECT_EQ(paths[0].filename(), "60000001.idx");
    EXPECT_EQ(backupset::ReadFile(folder.Path() / "Download" / "60000000.vid").size(), 14u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Download" / "60000000.idx"));
}

// A guard-station PC whose administrator sets umask 077 keeps its recordings private; a team that
// shares them by group (umask 002) gets group-writable files. The writer imposes no mode of its own.
TEST(DownloadWriter, TheSetAndItsFolderTakeTheirModesFromTheUmask) {
    struct Case {
        mode_t umask, file, folder;
    };
    // Files are expected at 0666 and folders at 0777, less the umask; for example, umask 022 gives
    // 0644 and 0755.
    const Case cases[] = {{077, 0600, 0700}, {002, 0664, 0775}, {022, 0644, 0755}};
    for (const Case& c : cases) {
        TempDir folder;
        RecordingOwner owner;
        // umask is process-wide. It is restored only after the writer has been destroyed, so every
        // file the writer created was made under the case's mask.
        const mode_t saved = ::umask(c.umask);
        std::vector<std::filesystem::path> paths;
        {
            CDownloadWriter writer(owner, 1, 0, 0, Options(folder));
            Feed(writer, {{1, 1, 0, 100}, {2, 1, 1, 200}});
            writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s);
            EXPECT_TRUE(owner.WaitForEnd());
            paths = writer.GetSetPaths();
        }
        ::umask(saved);
        const auto download = folder.Path() / "Download";
        ASSERT_TRUE(std::filesystem::is_directory(download));
        struct stat info {};
        ASSERT_EQ(::stat(download.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.folder) << "umask " << std::oct << c.umask;
        ASSERT_EQ(paths.size(), 1u);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(download)) {
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.file) << entry.path() << " umask " << std::oct << c.umask;
            ++files;
        }
        // Every entry in Download is counted, so a leftover file would also fail the test.
        EXPECT_EQ(files, 3) << "the .idx, .vih and .vid files of one set";
    }
}

TEST(DownloadWriter, FullDiskEndsTheBackupWithAClosedSet) {
    TempDir folder;
    RecordingOwner owner;
    // Each allocation asks the hook for delta more bytes. The hook refuses with ENOSPC when delta
    // exceeds what is left, and otherwise takes delta from the budget.
    std::atomic<LONGLONG> freeBytes = 0x40100 + 3 * 64 + 64 * 3 + 64 * 1024;
    DownloadWriterOptions options = Options(folder);
    options.allocationHook = [&freeBytes](LONGLONG delta) {
        if (delta > freeBytes.load()) {
            return ENOSPC;
        }
        freeBytes -= delta;
        return 0;
    };
    std::vector<Plan> plan;
    for (DWORD i = 0; i < 40; ++i) {
        // The key changes every 10 frames, so the written frames hold (written + 9) / 10 segments.
        plan.push_back({400 + i, 1 + i / 10, int(i % 4), 6000});
    }
    std::vector<std::vector<BYTE>> sent;
    std::vector<backupset::Set> sets;
    {
        CDownloadWriter writer(owner, 1, 0, 0, options);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            sent.push_back(BlockFor(plan[i], int(i)));
            // Once the writer has failed it refuses frames, which ends the feed loop.
            if (!writer.QueueFrame(WriterItem(sent.back()), 30s)) {
                break;
            }
        }
        ASSERT_TRUE(owner.WaitForEnd());
        EXPECT_TRUE(writer.HasFailed());
        EXPECT_EQ(writer.GetError(), ENOSPC);
        // Even with a 10 ms wait, a failed writer takes nothing more.
        EXPECT_FALSE(writer.QueueFrame(WriterItem(sent[0]), 10ms));
        sets = ReadSets(writer);
    }
    // The owner hears of the failure exactly once, with ENOSPC.
    EXPECT_EQ(owner.Failures(), std::vector<int>{ENOSPC});
    ASSERT_EQ(sets.size(), 1u);
    const std::size_t written = sets[0].frames.size();
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, plan.size());
    sent.resize(written);
    // The first frame that did not fit, and every frame after it, is absent from the set; the
    // frames before it are compared whole.
    ExpectSameFrames(sets, sent); // every frame up to the full disk, whole
    EXPECT_EQ(sets[0].segments.size(), (written + 9) / 10);
    EXPECT_EQ(sets[0].trailerStamp, 0u);
}

// Holds the writer at its first reservation until the test has queued its frames, so that the
// writer takes them all in one go.
class WriterGate {
public:
    // Blocks the caller, here the writer thread inside the allocation hook, until Open is called.
    // Once open, the gate never closes again.
    void WaitOpen() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_open; });
    }
    void Open() {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(DownloadWriter, AFullDiskAmongFramesTakenTogetherKeepsEveryFrameBeforeIt) {
    // Ten frames a second, so that many frames go out with one write; the disk holds about 24 of
    // them, and room for more than one file's step ahead at first.
    std::vector<Plan> plan;
    for (DWORD i = 0; i < 40; ++i) {
        // i / 10 puts ten frames in each second, and the key changes every 20 frames, so the set
        // holds (written + 19) / 20 segments.
        plan.push_back({400 + i / 10, 1 + i / 20, int(i % 4), 60000});
    }
    constexpr LONGLONG kDisk = 0x40100 + 3 * 64 + 64 * 3 + 1536 * 1024;
    struct Case {
        const char* name;
        bool together; // every frame queued before the writer takes any
    };
    std::size_t writtenBefore = 0;
    // "One at a time" opens the gate first and waits for each frame to drain. "All together" keeps
    // the gate shut while every frame is queued, so the writer takes them in one go. The gate
    // opens after the loop in both cases.
    for (const Case c : {Case{"one at a time", false}, Case{"all taken together", true}}) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        RecordingOwner owner;
        WriterGate gate;
        std::atomic<LONGLONG> freeBytes = kDisk;
        DownloadWriterOptions options = Options(folder);
        options.allocationHook = [&](LONGLONG delta) {
            gate.WaitOpen();
            if (delta > freeBytes.load()) {
                return ENOSPC;
            }
            freeBytes -= delta;
            return 0;
        };
        std::vector<std::vector<BYTE>> sent;
        std::vector<backupset::Set> sets;
        {
            CDownloadWriter writer(owner, 1, 0, 0, options);
            if (!c.together) {
                gate.Open();
            }
            for (std::size_t i = 0; i < plan.size(); ++i) {
                sent.push_back(BlockFor(plan[i], int(i)));
                if (!writer.QueueFrame(WriterItem(sent.back()), 30s)) {
                    break;
                }
                if (!c.together) {
                    writer.WaitDrained(30s);
                }
            }
            gate.Open();
            ASSERT_TRUE(owner.WaitForEnd());
            EXPECT_EQ(writer.GetError(), ENOSPC);
            sets = ReadSets(writer);
        }
        // What is left on the disk is less than one block, so the writer filled it up to the last
        // frame that fit.
        EXPECT_LT(freeBytes.load(), LONGLONG(sent[0].size())) << "frames fill the disk up to the last one that fits";
        ASSERT_EQ(sets.size(), 1u);
        const std::size_t written = sets[0].frames.size();
        EXPECT_GT(written, 10u);
        EXPECT_LT(written, plan.size());
        if (writtenBefore != 0) {
            // Both ways of feeding must leave the same number of frames. Taking frames together
            // must neither lose a frame that would have fit nor keep part of one that did not.
            EXPECT_EQ(written, writtenBefore) << "the disk holds the same frames however they were taken";
        }
        writtenBefore = written;
        sent.resize(written);
        ExpectSameFrames(sets, sent);
        EXPECT_EQ(sets[0].segments.size(), (written + 19) / 20);
        EXPECT_EQ(sets[0].trailerStamp, 0u);
    }
}

// Files that may grow only so far: a write beyond the limit fails (EFBIG) after its room was taken,
// as a failing disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        // SIGXFSZ is ignored so that a write past RLIMIT_FSIZE fails with EFBIG instead of ending
        // the process. Only the soft limit changes, and it holds for the whole process while the
        // object lives.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // Not copyable, so the saved limit and handler are restored only once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

TEST(DownloadWriter, AFailedWriteOfFramesTakenTogetherLeavesTheSetAtItsLastWholeFrames) {
    std::vector<Plan> plan;
    for (DWORD i = 0; i < 60; ++i) {
        plan.push_back({400 + i / 6, 1 + i / 30, int(i % 4), 6000});
    }
    TempDir folder;
    RecordingOwner owner;
    WriterGate gate;
    DownloadWriterOptions options = Options(folder);
    // After the gate opens, the hook grants every allocation, so the only failure left is the
    // write itself running into the file size limit.
    options.allocationHook = [&](LONGLONG) {
        gate.WaitOpen();
        return 0;
    };
    std::vector<std::vector<BYTE>> sent;
    std::vector<backupset::Set> sets;
    {
        // Set before the writer exists, so the writer thread's writes are limited from the very
        // first.
        const FileSizeLimit limit(300 * 1024); // the .vid reaches it at its 38th frame
        CDownloadWriter writer(owner, 1, 0, 0, options);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            sent.push_back(BlockFor(plan[i], int(i)));
            ASSERT_TRUE(writer.QueueFrame(WriterItem(sent.back()), 30s));
        }
        gate.Open();
        ASSERT_TRUE(owner.WaitForEnd());
        EXPECT_EQ(writer.GetError(), EFBIG);
        sets = ReadSets(writer);
    }
    EXPECT_EQ(owner.Failures(), std::vector<int>{EFBIG});
    ASSERT_EQ(sets.size(), 1u);
    const std::size_t written = sets[0].frames.size();
    EXPECT_GT(written, 0u);
    // The .vid holds each frame without its 192-byte record. With 64 bytes before the frames and a
    // 64-byte trailer, the written frames must fit in 300 KiB.
    EXPECT_LE(64 + written * sent[0].size() - written * 192 + 64, 300u * 1024) << "within the limit, with the trailer";
    sent.resize(written);
    ExpectSameFrames(sets, sent); // whole frames only, nothing of the failed write
    // Six frames a second give one entry per second, (written + 5) / 6; the key changes every 30
    // frames.
    EXPECT_EQ(sets[0].entries.size(), (written + 5) / 6);
    EXPECT_EQ(sets[0].segments.size(), (written + 29) / 30);
    EXPECT_EQ(sets[0].trailerStamp, 0u);
}

TEST(DownloadWriter, AFolderThatCannotBeCreatedFailsAtOnce) {
    TempDir folder;
    {
        // A file named Download stands where the folder should be created.
        std::ofstream blocker(folder.Path() / "Download"); // a file where the folder should be
    }
    RecordingOwner owner;
    CDownloadWriter writer(owner, 1, 0, 0, Options(folder));
    // The writer fails without any frame: the close message comes, the owner hears of one failure,
    // and no set exists.
    ASSERT_TRUE(owner.WaitForEnd());
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(owner.Failures().size(), 1u);
    EXPECT_TRUE(writer.GetSetPaths().empty());
    EXPECT_FALSE(writer.QueueFrame(WriterItem(BlockFor({1, 1, 0, 10}, 0)), 10ms));
}

TEST(DownloadWriter, DestroyingARunningWriterClosesItsSet) {
    TempDir folder;
    RecordingOwner owner;
    {
        CDownloadWriter writer(owner, 1, 0, 0, Options(folder));
        Feed(writer, {{1, 1, 0, 100}, {2, 1, 0, 100}, {3, 2, 1, 100}});
        // The first progress message means at least one frame was written before the destructor
        // runs.
        ASSERT_TRUE(owner.WaitForMessage(WM_KELO_BACKUP_PROGRESS));
    } // whatever was still queued is dropped; what was written is closed
    std::vector<std::filesystem::path> sets;
    // The sets are found by counting .idx files in Download, since the destroyed writer can no
    // longer be asked.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Download")) {
        if (entry.path().extension() == ".idx") {
            sets.push_back(entry.path());
        }
    }
    ASSERT_EQ(sets.size(), 1u);
    backupset::Set set;
    EXPECT_EQ(backupset::Read(sets[0], set), "");
    EXPECT_GE(set.frames.size(), 1u);
    EXPECT_EQ(set.trailerStamp, 0u);
}

// A backup that saved no frame ends without a set: the files it created are gone, whether the
// recorder said it was done, the operator stopped it, or the writer was destroyed.
TEST(DownloadWriter, ABackupThatSavedNoFrameLeavesNoFiles) {
    enum class End { Done, Stop, Destroyed };
    for (End end : {End::Done, End::Stop, End::Destroyed}) {
        SCOPED_TRACE(int(end));
        TempDir folder;
        RecordingOwner owner;
        {
            CDownloadWriter writer(owner, 1, 0, 0, Options(folder));
            // The writer creates its set before any frame arrives.
            const auto giveUp = std::chrono::steady_clock::now() + 30s;
            while (writer.GetSetPaths().empty() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_FALSE(writer.GetSetPaths().empty());
            if (end == End::Done) {
                ASSERT_TRUE(writer.QueueFrame(EndItem(CDownloadWriter::kIdTransOnDone), 30s));
            } else if (end == End::Stop) {
                writer.Stop();
            }
            // A destroyed writer is not waited on, so its destructor must remove the files itself.
            if (end != End::Destroyed) {
                ASSERT_TRUE(owner.WaitForEnd());
                EXPECT_TRUE(writer.GetSetPaths().empty());
                EXPECT_FALSE(writer.HasFailed());
            }
        }
        std::vector<std::string> left;
        std::error_code ec;
        // The error_code overload yields no entries when Download does not exist, rather than
        // throwing. gtest evaluates the streamed message with left.front() only when the
        // expectation fails, which means only when left is not empty.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Download", ec)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << left.front();
    }
}
