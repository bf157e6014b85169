// The recordings scan over backup sets the download writer wrote: which sets are taken, how they are
// ordered and joined, the play list each search builds, and damaged sets refused cleanly.

#include "archive/RecordingScan.h"
#include "archive/BackupSet.h"
#include "archive/LocalIndexFile.h"
#include "tests/archive/BackupSetMaker.h"

#include <gtest/gtest.h>

#include <random>

using namespace backupmaker;

namespace {

// Builds an entry with only the path, the earliest start and the two stamps set; every other field
// keeps its default.
RecordingSetEntry Set(const char* name, DWORD earliest, DWORD header, DWORD trailer) {
    RecordingSetEntry s;
    s.idx_path = name;
    s.earliest_start = earliest;
    s.header_stamp = header;
    s.trailer_stamp = trailer;
    return s;
}

// Reduces the sets to their paths in order, so a whole ordering is compared in one EXPECT_EQ.
std::vector<std::string> Names(const std::vector<RecordingSetEntry>& sets) {
    std::vector<std::string> names;
    for (const RecordingSetEntry& s : sets) {
        names.push_back(s.idx_path);
    }
    return names;
}

// The time of the frame record a node's play offset names.
DWORD TimeAt(const PlayListNode& node, DWORD offset) {
    // Opens a fresh set on the node's index path each time; a failed open or read is a non-fatal
    // expectation, and the zero-initialised record then gives time 0, which matches none of the
    // times the tests expect.
    CBackupSet set;
    FrameRecord record{};
    EXPECT_TRUE(set.Open(node.IdxPath()));
    EXPECT_TRUE(set.ReadFrameRecord(offset, record));
    return record.frame_time;
}

} // namespace

// In the first case a's trailer stamp 77 equals b's header stamp 77; sorting by earliest gives
// a(10), c(20), b(30), and linking moves b up behind a, giving a, b, c, with a marked as
// continuing after and b as continuing before.
TEST(RecordingScanOrder, SortsByEarliestAndMovesEachContinuationBehindItsSet) {
    struct Case {
        const char* what;
        std::vector<RecordingSetEntry> sets;
        std::vector<std::string> order;
        std::vector<std::pair<bool, bool>> flags; // before, after
    };
    const std::vector<Case> cases = {
        {"a set sorting between is moved behind the continuation",
         {Set("b", 30, 77, 0), Set("c", 20, 0, 0), Set("a", 10, 0, 77)},
         {"a", "b", "c"},
         {{false, true}, {true, false}, {false, false}}},
        {"stamps of 0 never join, not even two zeros",
         {Set("y", 20, 0, 0), Set("x", 10, 0, 0)},
         {"x", "y"},
         {{false, false}, {false, false}}},
        {"a chain of three keeps its order",
         {Set("c", 30, 6, 0), Set("b", 25, 5, 6), Set("a", 10, 0, 5)},
         {"a", "b", "c"},
         {{false, true}, {true, true}, {true, false}}},
        {"a single set continues nothing", {Set("s", 10, 4, 4)}, {"s"}, {{false, false}}},
    };
    // Each case works on its own copy of the sets, because the three calls reorder and mark the
    // vector in place.
    for (const Case& c : cases) {
        std::vector<RecordingSetEntry> sets = c.sets;
        CRecordingScan::SortByEarliest(sets);
        CRecordingScan::LinkContinuations(sets);
        // Marking comes last, so the flags checked below belong to each set's final position.
        CRecordingScan::MarkContinuations(sets);
        EXPECT_EQ(Names(sets), c.order) << c.what;
        // The bound takes the smaller of the two sizes, so a wrong count shows up in the name
        // check above and never reads past the expected flags.
        for (std::size_t i = 0; i < sets.size() && i < c.flags.size(); ++i) {
            EXPECT_EQ(sets[i].continues_before, c.flags[i].first) << c.what << " set " << i;
            EXPECT_EQ(sets[i].continues_after, c.flags[i].second) << c.what << " set " << i;
        }
    }
}

TEST(RecordingScanFind, TakesSetsByTheirVidTagIgnoringCaseBeyondFiveCharacters) {
    TempFolder folder;
    std::vector<std::filesystem::path> idx;
    // Four one-set backups, one second of channel 0 each, starting at 1000, 1100, 1200 and 1300.
    for (DWORD b = 0; b < 4; ++b) {
        const auto paths = WriteBackup(folder.Path(), 0x100 + 0x10 * b, Seconds(1000 + 100 * b, 2, {0}));
        ASSERT_EQ(paths.size(), 1u);
        idx.push_back(paths[0]);
    }
    // Overwrites the first 16 bytes of the set's .vid; each literal below is 8 characters, 7
    // written zeros and its terminator, so the copy stays inside it.
    auto retag = [](const std::filesystem::path& idxPath, const char* tag) {
        std::vector<BYTE> vid = ReadAll(Sibling(idxPath, "vid"));
        std::memcpy(vid.data(), tag, 16);
        WriteAll(Sibling(idxPath, "vid"), vid);
    };
    retag(idx[1], "KELO1999\0\0\0\0\0\0\0");
    retag(idx[2], "kelo2040\0\0\0\0\0\0\0");
    // The fourth set loses its .vid altogether; like the second, it is expected to be left out of
    // the scan.
    std::filesystem::remove(Sibling(idx[3], "vid"));

    const std::vector<RecordingSetEntry> sets = CRecordingScan::FindSets(folder.Download());
    // Only the untouched set and the upper-case retagged one remain, ordered by their earliest
    // start.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].idx_path, idx[0].string());
    EXPECT_EQ(sets[1].idx_path, idx[1].string());
    EXPECT_EQ(sets[0].earliest_start, 1000u);
    EXPECT_EQ(sets[1].earliest_start, 1100u);
}

TEST(RecordingScanFind, JoinsTheSetsOfASplitBackup) {
    TempFolder folder;
    // The final argument makes WriteBackup split eight seconds into more than one set here, as the
    // assertion below requires.
    const auto paths = WriteBackup(folder.Path(), 0x200, Seconds(5000, 8, {0}), 3);
    ASSERT_GE(paths.size(), 2u);
    const std::vector<RecordingSetEntry> sets = CRecordingScan::FindSets(folder.Download());
    ASSERT_EQ(sets.size(), paths.size());
    EXPECT_FALSE(sets.front().continues_before);
    EXPECT_TRUE(sets.front().continues_after);
    EXPECT_TRUE(sets.back().continues_before);
    EXPECT_FALSE(sets.back().continues_after);

    CRecordingScan scan;
    // A search at 5000 yields one node per set in this backup, and each node carries its set's
    // join flags.
    const std::vector<PlayListNode> nodes = scan.BuildPlayList(sets, LocalSearchKind::Time, 5000, 0);
    ASSERT_EQ(nodes.size(), sets.size());
    EXPECT_TRUE(nodes.front().continues_after);
    EXPECT_TRUE(nodes.back().continues_before);
    EXPECT_FALSE(nodes.front().continues_before);
}

TEST(RecordingScanFind, ASetWithoutItsTrailerContinuesInNoOtherSet) {
    // A backup cut off before its .idx was closed ends in data: the bytes where a trailer's stamp
    // would lie may equal the next set's header stamp, but without the trailer's magic they are
    // no stamp, and the sets are not joined.
    TempFolder folder;
    const auto paths = WriteBackup(folder.Path(), 0x200, Seconds(5000, 12, {0}), 2);
    // At least three sets are needed so that the second and third can still be checked as joined
    // after the first loses its trailer.
    ASSERT_GE(paths.size(), 3u);
    // The last 64 bytes of the first .idx are its trailer; offset 16 inside it holds the magic, so
    // only the magic changes and the stamp bytes stay as written.
    std::vector<BYTE> idx = ReadAll(paths.front());
    ASSERT_GT(idx.size(), 64u);
    PutLe32(idx, idx.size() - 64 + 16, 0x12345678); // not the trailer magic 0x19720505
    WriteAll(paths.front(), idx);

    const std::vector<RecordingSetEntry> sets = CRecordingScan::FindSets(folder.Download());
    ASSERT_EQ(sets.size(), paths.size());
    // Without the magic, the trailer stamp reads as 0, and a 0 stamp never joins, as the ordering
    // cases show.
    EXPECT_EQ(sets.front().trailer_stamp, 0u);
    EXPECT_FALSE(sets.front().continues_after);
    EXPECT_FALSE(sets[1].continues_before);
    EXPECT_TRUE(sets[1].continues_after) << "the closed sets stay joined";
}

// Fixture: one backup of three five-second segments on channel 0 starting at 100, 105 and 110, the
// middle one with event type 2, and a second backup of three seconds on channel 1 starting at 200.
class RecordingScanBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // Three segments of five seconds on channel 0 (the second an event), then a later backup.
        std::vector<Frame> frames = Seconds(100, 5, {0}, 1);
        std::vector<Frame> event = Seconds(105, 5, {0}, 2);
        for (Frame& f : event) {
            f.eventType = 2;
        }
        frames.insert(frames.end(), event.begin(), event.end());
        const std::vector<Frame> third = Seconds(110, 5, {0}, 3);
        frames.insert(frames.end(), third.begin(), third.end());
        ASSERT_EQ(WriteBackup(folder.Path(), 0x300, frames).size(), 1u);
        ASSERT_EQ(WriteBackup(folder.Path(), 0x400, Seconds(200, 3, {1})).size(), 1u);
        sets = CRecordingScan::FindSets(folder.Download());
        ASSERT_EQ(sets.size(), 2u);
    }

    std::vector<PlayListNode> Build(LocalSearchKind kind, DWORD t1, DWORD t2) {
        CRecordingScan scan;
        return scan.BuildPlayList(sets, kind, t1, t2);
    }

    TempFolder folder;
    std::vector<RecordingSetEntry> sets;
};

TEST_F(RecordingScanBuild, ATimeAloneListsEverySegmentAndStartsAtThatTime) {
    // A single time lists every segment of both sets; only the segment that holds 107 starts
    // playing at that time, and the others play from their first record.
    const std::vector<PlayListNode> nodes = Build(LocalSearchKind::Time, 107, 0);
    ASSERT_EQ(nodes.size(), 4u);
    const DWORD starts[4] = {100, 105, 110, 200};
    const DWORD ends[4] = {104, 109, 114, 202}; // each segment's last frame
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(nodes[i].segment_start, starts[i]) << i;
        EXPECT_EQ(nodes[i].segment_end, ends[i]) << i;
        EXPECT_EQ(nodes[i].range_kind, DWORD(kRangeWhole)) << i;
    }
    EXPECT_EQ(nodes[0].play_offset, nodes[0].segment_first_offset);
    EXPECT_EQ(nodes[1].play_time, 107u);
    EXPECT_EQ(TimeAt(nodes[1], nodes[1].play_offset), 107u);
    EXPECT_EQ(nodes[1].segment_end_offset, nodes[2].segment_first_offset);
    // The second backup recorded only channel 1, so its mask is bit 1, 0x2.
    EXPECT_EQ(nodes[3].channel_mask, 0x2u);
    EXPECT_EQ(CRecordingScan::FindStartNode(nodes, 107), std::optional<std::size_t>(1));
    // Between the two backups playback starts at the first segment that ends after the time.
    EXPECT_EQ(CRecordingScan::FindStartNode(Build(LocalSearchKind::Time, 150, 0), 150), std::optional<std::size_t>(3));
    EXPECT_EQ(CRecordingScan::FindStartNode(Build(LocalSearchKind::Time, 300, 0), 300), std::nullopt);
}

// A pause between two recordings of one backup: each segment ends at its own last frame, and a time
// in the pause plays from the next recording on. Sets written when a segment was closed with the
// next one's first frame time read the same.
TEST(RecordingScanPause, APauseBetweenRecordingsIsNoRecording) {
    const struct {
        const char* what;
        bool oldClosingTimes;
    } cases[] = {{"as written", false}, {"closed at the next segment's start", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // Thirty seconds on four channels from 3900, last frame 3929, then ten seconds of channel
        // 2 from 14986, last frame 14995.
        std::vector<Frame> frames = Seconds(3900, 30, {0, 1, 2, 3}, 1);
        const std::vector<Frame> later = Seconds(14986, 10, {2}, 2);
        frames.insert(frames.end(), later.begin(), later.end());
        const std::vector<std::filesystem::path> written = WriteBackup(folder.Path(), 0x500, frames);
        ASSERT_EQ(written.size(), 1u);
        if (c.oldClosingTimes) {
            std::vector<BYTE> idx = ReadAll(written[0]);
            // Stamps 14986, the later recording's first second, at offset 28 of the first index
            // record, so the first segment reads as closed at the next one's start.
            PutLe32(idx, kIdxRecordsOffset + 28, 14986);
            WriteAll(written[0], idx);
        }
        IndexFileContents contents;
        ASSERT_TRUE(ReadIndexFile(written[0], contents));
        ASSERT_EQ(contents.segments.size(), 2u);
        // In both cases the index reader reports 3929, the first segment's last frame.
        EXPECT_EQ(contents.segments[0].end, 3929u) << "the day timeline's bar";
        EXPECT_EQ(contents.segments[1].end, 14995u);

        const std::vector<RecordingSetEntry> sets = CRecordingScan::FindSets(folder.Download());
        CRecordingScan scan;
        const std::vector<PlayListNode> nodes = scan.BuildPlayList(sets, LocalSearchKind::Time, 9000, 0);
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_EQ(nodes[0].segment_end, 3929u);
        EXPECT_EQ(nodes[0].play_offset, nodes[0].segment_first_offset) << "the pause is in no segment";
        // 9000 falls in the pause, so playback starts at node 1, the later recording, which plays
        // from 14986 with channel 2 alone (mask 0x4).
        EXPECT_EQ(CRecordingScan::FindStartNode(nodes, 9000), std::optional<std::size_t>(1));
        EXPECT_EQ(nodes[1].play_time, 14986u);
        EXPECT_EQ(nodes[1].channel_mask, 0x4u);
    }
}

TEST_F(RecordingScanBuild, AnEventListsOnlyItsOwnSegment) {
    // With a second time, a Time search lists only the segment from 105 to 109; an end one second
    // later, 110, finds no segment at all.
    const std::vector<PlayListNode> nodes = Build(LocalSearchKind::Time, 105, 109);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].segment_start, 105u);
    EXPECT_EQ(nodes[0].play_time, 105u);
    EXPECT_EQ(TimeAt(nodes[0], nodes[0].play_offset), 105u);
    EXPECT_TRUE(Build(LocalSearchKind::Time, 105, 110).empty());
}

TEST_F(RecordingScanBuild, ARangeMarksWhereItStartsAndEnds) {
    struct Case {
        DWORD t1, t2;
        std::vector<DWORD> kinds;
        std::vector<DWORD> playTimes;
    };
    const std::vector<Case> cases = {
        // start in the first segment, end in the third
        {102, 112, {kRangeStartsAt, kRangeInside, kRangeEndsAt}, {102, 105, 113}},
        // start and end in one segment: one node, played to the segment's end
        {101, 103, {kRangeStartsAt}, {101}},
        // an end beyond the recordings: the last segment of the last set ends the range
        {106, 500, {kRangeStartsAt, kRangeInside, kRangeEndsAt}, {106, 110, 202}},
    };
    for (const Case& c : cases) {
        // Each range node is checked for where in the range its segment lies and where its
        // playback starts.
        const std::vector<PlayListNode> nodes = Build(LocalSearchKind::Range, c.t1, c.t2);
        ASSERT_EQ(nodes.size(), c.kinds.size()) << c.t1 << "-" << c.t2;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].range_kind, c.kinds[i]) << c.t1 << "-" << c.t2 << " node " << i;
            EXPECT_EQ(nodes[i].play_time, c.playTimes[i]) << c.t1 << "-" << c.t2 << " node " << i;
        }
    }
    const std::vector<PlayListNode> nodes = Build(LocalSearchKind::Range, 102, 112);
    EXPECT_EQ(TimeAt(nodes[0], nodes[0].play_offset), 102u);
    EXPECT_EQ(TimeAt(nodes[2], nodes[2].play_offset), 113u); // the first frame after the end
    const std::vector<PlayListNode> open = Build(LocalSearchKind::Range, 106, 500);
    // With an end past every recording, the last node points at its segment's end offset, and its
    // play time is that segment's last frame, 202.
    EXPECT_EQ(open.back().play_offset, open.back().segment_end_offset);
}

TEST_F(RecordingScanBuild, DamagedSetsAddNothingAndTheOthersStillPlay) {
    const std::filesystem::path idx = sets[0].idx_path;
    const std::vector<BYTE> original = ReadAll(idx);
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    // Each damage is applied to a fresh copy of the original index, so the cases never add up;
    // each one must drop the whole first set and leave only the segment at 200.
    const std::vector<Case> cases = {
        {"index cut short", [](std::vector<BYTE>& b) { b.resize(0x1000); }},
        {"record count beyond the slots", [](std::vector<BYTE>& b) { PutLe32(b, 0x40 + 32, 5000); }},
        {"record count beyond the records", [](std::vector<BYTE>& b) { PutLe32(b, 0x40 + 32, 4); }},
        {"header magic", [](std::vector<BYTE>& b) { PutLe32(b, 16, 0x12345678); }},
        {"entry outside the frame records", [](std::vector<BYTE>& b) { PutLe32(b, 0x400C0, 0x7FFFFFF0); }},
        {"entry between two records", [](std::vector<BYTE>& b) { PutLe32(b, 0x400C0, 64 + 100); }},
        {"first entry outside the entry list", [](std::vector<BYTE>& b) { PutLe32(b, 0xC0 + 32, 0x10); }},
        {"segments out of order", [](std::vector<BYTE>& b) { PutLe32(b, 0xC0 + 256 + 32, 0x400C0); }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = original;
        c.damage(damaged);
        WriteAll(idx, damaged);
        const std::vector<PlayListNode> nodes = Build(LocalSearchKind::Time, 100, 0);
        ASSERT_EQ(nodes.size(), 1u) << c.what;
        EXPECT_EQ(nodes[0].segment_start, 200u) << c.what;
    }
    // The original index is written back, and the first set again gives three of the four nodes.
    WriteAll(idx, original);
    EXPECT_EQ(Build(LocalSearchKind::Time, 100, 0).size(), 4u);
}

// A segment whose frame records are unreadable (random bytes over its part of the .vih) has no
// picture to play: it is left out of the play list, the segments around it are not. One unreadable
// frame leaves the rest of its segment to play.
TEST_F(RecordingScanBuild, SegmentsWithoutAReadableFrameAreLeftOut) {
    const std::vector<PlayListNode> whole = Build(LocalSearchKind::Time, 100, 0);
    ASSERT_EQ(whole.size(), 4u);
    // The frame records of the first set, whose offsets the play list nodes of the undamaged build
    // give.
    const std::filesystem::path vih = Sibling(sets[0].idx_path, ".vih");
    const std::vector<BYTE> original = ReadAll(vih);
    struct Case {
        const char* what;
        std::vector<std::size_t> damaged; // the segments of the first set whose records are overwritten
        DWORD records;                    // how many of each one's first records; 0 for all of them
        std::vector<DWORD> starts;        // the segments played afterwards
    };
    const Case cases[] = {
        {"the first segment", {0}, 0, {105, 110, 200}},
        {"the middle segment", {1}, 0, {100, 110, 200}},
        {"every segment of the set", {0, 1, 2}, 0, {200}},
        {"the first frame of the first segment", {0}, 1, {100, 105, 110, 200}},
    };
    // A fixed seed writes the same bytes on every run, so a failing case can be repeated.
    std::mt19937 random(11);
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = original;
        for (std::size_t k : c.damaged) {
            ASSERT_LE(whole[k].segment_end_offset, damaged.size()) << c.what;
            // With records 0 the whole record range of the segment is overwritten; with 1, only
            // its first record of kFrameRecordSize bytes.
            const DWORD end = c.records == 0 ? whole[k].segment_end_offset
                                             : whole[k].segment_first_offset + c.records * DWORD(kFrameRecordSize);
            ASSERT_LE(end, whole[k].segment_end_offset) << c.what;
            for (DWORD at = whole[k].segment_first_offset; at < end; ++at) {
                damaged[at] = BYTE(random());
            }
        }
        WriteAll(vih, damaged);
        std::vector<DWORD> starts;
        for (const PlayListNode& node : Build(LocalSearchKind::Time, 100, 0)) {
            starts.push_back(node.segment_start);
        }
        EXPECT_EQ(starts, c.starts) << c.what;
    }
    // The original .vih is written back and checked to give all four segments again, so the damage
    // does not outlast the test.
    WriteAll(vih, original);
    EXPECT_EQ(Build(LocalSearchKind::Time, 100, 0).size(), 4u);
}

TEST(BackupSetRead, FramesAreCheckedAgainstTheirFiles) {
    TempFolder folder;
    // Three seconds of channels 0 and 1 give six frame records of 192 bytes each, starting at
    // offset 64, with both channels in the mask (0x3).
    const auto paths = WriteBackup(folder.Path(), 0x500, Seconds(100, 3, {0, 1}));
    ASSERT_EQ(paths.size(), 1u);
    CBackupSet set;
    ASSERT_TRUE(set.Open(paths[0].string()));
    std::vector<BackupSegment> segments;
    ASSERT_TRUE(set.LoadSegments(segments));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].channel_mask, 0x3u);
    EXPECT_EQ(segments[0].first_record, 64u);
    EXPECT_EQ(segments[0].end_record, 64u + 6 * 192);

    BackupFrame frame;
    // The second record holds channel 1 of the first second, so the frames of one second follow
    // one another by channel.
    ASSERT_TRUE(set.ReadFrame(64 + 192, frame));
    EXPECT_EQ(frame.info.channel, 1);
    EXPECT_EQ(DWORD(frame.record.frame_time), 100u);
    // An offset at the end of the records, or one that does not fall on a record boundary, is
    // refused.
    EXPECT_FALSE(set.ReadFrame(64 + 6 * 192, frame)) << "behind the last record";
    EXPECT_FALSE(set.ReadFrame(64 + 10, frame)) << "inside a record";
    // The buffer is prefilled with 0xEE, so a trailing 0 shows the read wrote zeros past the
    // frame's data and did not leave the buffer untouched.
    std::vector<BYTE> bytes(4096, 0xEE);
    ASSERT_TRUE(set.ReadFrameBytes(frame.record.vid_offset, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes.back(), 0) << "bytes behind the data read as zero";

    // A frame whose header claims more than the .vid holds is refused.
    set.Close();
    const std::filesystem::path vid = Sibling(paths[0], "vid");
    std::vector<BYTE> damaged = ReadAll(vid);
    // Bytes 10 and 11 of the first frame's header in the .vid are set to 0xFF, so that header
    // claims more data than the file holds.
    damaged[64 + 10] = 0xFF;
    damaged[64 + 11] = 0xFF;
    WriteAll(vid, damaged);
    ASSERT_TRUE(set.Open(paths[0].string()));
    EXPECT_FALSE(set.ReadFrame(64, frame));
    // Only the damaged frame is refused; the next record still reads.
    EXPECT_TRUE(set.ReadFrame(64 + 192, frame));
}
