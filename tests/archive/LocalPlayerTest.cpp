// The local player over backup sets written by the download writer: its play-bar modes and speeds,
// forward, fast, reverse and step play, seeking, pacing by the frame times, the layouts it picks,
// continued sets, sound, and damaged or vanished files.

#include "archive/LocalPlayer.h"
#include "archive/RecordingScan.h"
#include "tests/archive/BackupSetMaker.h"
#include "tests/archive/PlayerTestHost.h"

#include <gtest/gtest.h>

using namespace backupmaker;
using namespace playertest;

namespace {

// Pairs a queued picture's channel with its frame time; the defaulted == lets whole vectors of
// them be compared in EXPECT_EQ.
struct Shown {
    int channel;
    DWORD time;
    bool operator==(const Shown&) const = default;
};

// Lets gtest print a mismatching Shown as "ch0@100" rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "ch" << s.channel << "@" << s.time;
}

// Copies channel and time from every queued frame at index `from` onward, so a test can check only
// the pictures of a later step; a `from` at or past the end gives an empty vector.
std::vector<Shown> ShownOf(const std::vector<Queued>& frames, std::size_t from = 0) {
    std::vector<Shown> shown;
    for (std::size_t i = from; i < frames.size(); ++i) {
        shown.push_back({frames[i].channel, frames[i].time});
    }
    return shown;
}

// Polls once a millisecond until the host reports its playback thread parked at the held frame. It
// gives up after 60 s and returns false, so the caller's ASSERT fails instead of the test hanging.
bool WaitUntilHeld(Host& host) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!host.IsHeldAtFrame()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Folder, play list and player for one test. The order is: write backups into `folder`, then Load,
// then Start or Play, then wait. `host` points into the Host that the player owns, so it is valid
// only while `player` lives.
class Rig {
public:
    // The play list of every backup in the folder, from t1 on.
    void Load(DWORD t1) {
        // Scans the download folder that WriteBackup filled, so Load must come after every backup
        // is written.
        const std::vector<RecordingSetEntry> sets = CRecordingScan::FindSets(folder.Download());
        CRecordingScan scan;
        nodes = scan.BuildPlayList(sets, LocalSearchKind::Time, t1, 0);
        // When no node holds t1, play starts from node 0.
        first = CRecordingScan::FindStartNode(nodes, t1).value_or(0);
    }
    // Makes and starts the player; with `hold` its thread waits until Release.
    void Start(bool hold = false) {
        // The pointer is taken before the move, because after it only the player owns the Host.
        auto owned = std::make_unique<Host>();
        host = owned.get();
        // HoldStart comes before the player is made, so the thread is stopped before it takes its
        // first step.
        if (hold) {
            host->HoldStart();
        }
        player = std::make_unique<CLocalPlayer>(std::move(owned), nodes, first);
        ASSERT_TRUE(player->Start());
    }
    // Starts and presses Play as the local search does; the thread is held until the press is
    // made, so it never runs ahead in the mode Start leaves (forward at speed 0).
    void Play() {
        Start(true);
        player->SetMode(kPlayForward);
        host->Release();
    }
    // Each wait runs the predicate through the host's own timed wait and returns false when it
    // expires.
    bool WaitForMode(int mode) {
        return host->WaitFor([&] { return player->GetMode() == mode; });
    }
    bool WaitForFrames(std::size_t count) {
        return host->WaitFor([&] { return host->frames.size() >= count; });
    }
    // Waits until the player pauses with `count` frames queued in all.
    void ExpectPausedWith(std::size_t count) {
        // Frames are awaited first, then the pause, because the end of the list is only detected
        // after the last frame is queued.
        ASSERT_TRUE(WaitForFrames(count));
        ASSERT_TRUE(WaitForMode(kPlayPause));
        // A paused player queues nothing more.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(host->FrameCount(), count);
    }
    // Only a started player needs tearing down; Stop ends the thread before Close.
    ~Rig() {
        if (player) {
            player->Stop();
            player->Close();
        }
    }

    TempFolder folder;
    std::vector<PlayListNode> nodes;
    std::size_t first = 0;
    Host* host = nullptr;
    std::unique_ptr<CLocalPlayer> player;
};

} // namespace

// The player is never started, so SetMode only changes its state and the play bar. Forward presses
// step the speed 1 to 4 and wrap to 1. Reverse starts at -2 (shown as -1) and wraps from -4 back
// to -2. Pause reports speed 0 after reverse and 5 after forward. The button order is reverse,
// forward, pause.
TEST(LocalPlayerModes, EachPressStepsTheSpeedAndSetsThePlayBar) {
    auto owned = std::make_unique<Host>();
    Host* host = owned.get();
    CLocalPlayer player(std::move(owned), {PlayListNode{}}, 0);
    struct Step {
        int mode;
        int speed;
        int shownStep;
        int buttons[3];
    };
    const Step steps[] = {
        {kPlayForward, 1, 1, {0, 1, 0}},   {kPlayForward, 2, 2, {0, 1, 0}},     {kPlayForward, 3, 3, {0, 1, 0}},
        {kPlayForward, 4, 4, {0, 1, 0}},   {kPlayForward, 1, 1, {0, 1, 0}},     {kPlayReverse, -2, -1, {1, 0, 0}},
        {kPlayReverse, -3, -2, {1, 0, 0}}, {kPlayReverse, -4, -3, {1, 0, 0}},   {kPlayReverse, -2, -1, {1, 0, 0}},
        {kPlayPause, 0, 0, {0, 0, 1}},     {kPlayForward, 1, 1, {0, 1, 0}},     {kPlayPause, 5, 0, {0, 0, 1}},
        {kPlayForward, 1, 1, {0, 1, 0}},   {kPlayStepForward, 1, 1, {0, 1, 0}},
    };
    int n = 0;
    for (const Step& s : steps) {
        player.SetMode(s.mode);
        EXPECT_EQ(player.GetMode(), s.mode) << "step " << n;
        EXPECT_EQ(player.GetSpeed(), s.speed) << "step " << n;
        EXPECT_EQ(player.GetSpeedStep(), s.shownStep) << "step " << n;
        // The lock lives only for this iteration, so the next SetMode never waits on it.
        auto lock = host->Lock();
        EXPECT_EQ(std::vector<int>(host->buttons, host->buttons + 3), std::vector<int>(s.buttons, s.buttons + 3))
            << "step " << n;
        ++n;
    }
    // An unknown mode leaves the step-forward mode from the table's last row in place.
    player.SetMode(9);
    EXPECT_EQ(player.GetMode(), kPlayStepForward) << "an unknown mode changes nothing";
}

// Three seconds of two channels each. Channel 0 is named, and channel 1 has no name and a 200-byte
// picture, so its label falls back to the 1-based "CH2".
TEST(LocalPlayerPlay, ForwardQueuesEveryFrameInOrderThenPausesAtTheEnd) {
    Rig rig;
    std::vector<Frame> frames;
    for (DWORD s = 0; s < 3; ++s) {
        Frame named;
        named.time = 100 + s;
        named.channel = 0;
        named.name = "GATE";
        Frame plain = named;
        plain.channel = 1;
        plain.name.clear();
        plain.video = 200;
        frames.push_back(named);
        frames.push_back(plain);
    }
    WriteBackup(rig.folder.Path(), 0x100, frames);
    rig.Load(100);
    rig.Play();
    rig.ExpectPausedWith(6);

    const std::vector<Queued> queued = rig.host->Frames();
    EXPECT_EQ(ShownOf(queued), (std::vector<Shown>{{0, 100}, {1, 100}, {0, 101}, {1, 101}, {0, 102}, {1, 102}}));
    for (const Queued& q : queued) {
        EXPECT_EQ(q.label, q.channel == 0 ? "GATE" : "CH2");
        // Generation 1 throughout: a single start with no seek or new set.
        EXPECT_EQ(q.generation, 1u);
        EXPECT_EQ(q.bytes, (q.channel == 0 ? 64u : 200u) + 72u) << "the picture and 72 bytes";
    }
    // Speed 5 marks a pause reached from forward play; the play clock stays on the last frame's
    // time, 102.
    EXPECT_EQ(rig.player->GetSpeed(), 5) << "paused after forward play";
    EXPECT_EQ(rig.player->GetPlayClock(), 102u);
    {
        auto lock = rig.host->Lock();
        EXPECT_EQ(rig.host->playSource, 3);
        EXPECT_TRUE(rig.host->clock);
        EXPECT_EQ(rig.host->clockTime, 102u);
        EXPECT_EQ(rig.host->logs, std::vector<DWORD>{1});
    }

    // Stop undoes the playback state. The second log entry is written, all 16 decoders are
    // stopped, the clock and play bar are switched off, and the 16-way split is restored once.
    rig.player->Stop();
    auto lock = rig.host->Lock();
    EXPECT_EQ(rig.host->logs, (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(rig.host->playSource, 0);
    EXPECT_EQ(rig.host->decodersStopped, 16);
    EXPECT_FALSE(rig.host->clock);
    EXPECT_FALSE(rig.host->playBarEnabled);
    EXPECT_EQ(rig.host->sixteenSplits, 1);
    EXPECT_FALSE(rig.player->IsThreadRunning());
}

// Frames at 100, 101, 102, 115 and 116 s. Each pair in `expected` bounds the tick distance between
// consecutive queued frames, with two or three ticks of slack.
TEST(LocalPlayerPlay, PacesByTheFrameTimesAndBridgesLongGaps) {
    Rig rig;
    std::vector<Frame> frames;
    for (DWORD t : {100, 101, 102, 115, 116}) {
        Frame f;
        f.time = t;
        frames.push_back(f);
    }
    WriteBackup(rig.folder.Path(), 0x100, frames);
    rig.Load(100);
    rig.Play();
    ASSERT_NO_FATAL_FAILURE(rig.ExpectPausedWith(5));
    const std::vector<Queued> q = rig.host->Frames();
    ASSERT_EQ(q.size(), 5u);
    // The first frame is due 100 ms after the clock is based; a 13-second gap is waited out for 3 s.
    const LONGLONG expected[4][2] = {{100, 102}, {1000, 1002}, {1000, 1002}, {3000, 3003}};
    for (std::size_t i = 0; i < 4; ++i) {
        const LONGLONG gap = LONGLONG(q[i + 1].tick - q[i].tick);
        EXPECT_GE(gap, expected[i][0]) << i;
        EXPECT_LE(gap, expected[i][1]) << i;
    }
}

// Twelve seconds of one channel. Each extra Forward press keeps fewer, more widely spaced key
// frames: two presses keep every second one from 100, three keep 102, 106 and 110, and four keep
// 104 and 110.
TEST(LocalPlayerPlay, FastForwardQueuesThinnedKeyFramesOnly) {
    struct Case {
        int presses;
        std::vector<DWORD> times;
    };
    const Case cases[] = {
        {2, {100, 102, 104, 106, 108, 110}},
        {3, {102, 106, 110}},
        {4, {104, 110}},
    };
    for (const Case& c : cases) {
        Rig rig;
        WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 12, {0}, 1, 2));
        rig.Load(100);
        // All presses are made while the thread is held, so it starts directly at the final speed.
        rig.Start(true);
        for (int i = 0; i < c.presses; ++i) {
            rig.player->SetMode(kPlayForward);
        }
        // Start leaves the speed at 0, so the speed equals the number of presses.
        EXPECT_EQ(rig.player->GetSpeed(), c.presses);
        rig.host->Release();
        rig.ExpectPausedWith(c.times.size());
        std::vector<DWORD> times;
        for (const Queued& q : rig.host->Frames()) {
            EXPECT_TRUE(q.key);
            times.push_back(q.time);
        }
        EXPECT_EQ(times, c.times) << "speed " << c.presses;
    }
}

// Set 0x100 holds 100-102 and set 0x200 holds 200-203. Starting in the second set, reverse shows
// only its key frames 202 and 200, then every frame of the earlier set in descending order.
TEST(LocalPlayerPlay, ReversePlaysKeyFramesBackIntoThePreviousSet) {
    Rig rig;
    WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 3, {0}));
    WriteBackup(rig.folder.Path(), 0x200, Seconds(200, 4, {0}, 1, 2));
    rig.Load(200);
    ASSERT_EQ(rig.first, 1u);
    rig.Start(true);
    rig.player->SetMode(kPlayReverse);
    rig.host->Release();
    rig.ExpectPausedWith(5);
    const std::vector<Queued> q = rig.host->Frames();
    EXPECT_EQ(ShownOf(q), (std::vector<Shown>{{0, 202}, {0, 200}, {0, 102}, {0, 101}, {0, 100}}));
    EXPECT_EQ(q[2].generation, q[0].generation + 1) << "the earlier set is not joined: a new start";
    EXPECT_EQ(rig.player->GetSpeed(), 0) << "paused after reverse play";
    // Reverse ends paused, at speed 0, in the first node.
    EXPECT_EQ(rig.player->GetCurrentNode(), 0u);
}

// Bits 0 and 1 of visibleMask make only channels 0 and 1 count, so channel 2's pictures are never
// shown. A step forward begins at 100 in channel order; a step back begins at the last second,
// highest channel first.
TEST(LocalPlayerPlay, StepsShowOneFramePerVisibleChannel) {
    struct Case {
        int mode;
        std::vector<Shown> first;
        std::vector<Shown> second;
    };
    const Case cases[] = {
        {kPlayStepForward, {{0, 100}, {1, 100}}, {{0, 101}, {1, 101}}},
        {kPlayStepBack, {{1, 102}, {0, 102}}, {{1, 101}, {0, 101}}},
    };
    for (const Case& c : cases) {
        Rig rig;
        WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 3, {0, 1, 2}));
        rig.Load(100);
        rig.Start(true);
        rig.host->visibleMask = 0x3;
        // Pausing first makes the step start from a paused player.
        rig.player->SetMode(kPlayPause);
        rig.player->SetMode(c.mode);
        rig.host->Release();
        rig.ExpectPausedWith(2);
        EXPECT_EQ(ShownOf(rig.host->Frames()), c.first) << "mode " << c.mode;
        rig.player->SetMode(c.mode);
        rig.ExpectPausedWith(4);
        EXPECT_EQ(ShownOf(rig.host->Frames(), 2), c.second) << "mode " << c.mode;
    }
}

// A step pressed while the step before it is still showing its pictures, with a pause between them
// that the playback thread did not get to see: the new step shows its own pictures, every time.
TEST(LocalPlayerPlay, EveryStepShowsAPictureHoweverQuicklyThePressesCome) {
    // A step back starts at the segment's end: a step forward after it would find the end at once.
    const std::pair<int, int> presses[] = {
        {kPlayStepForward, kPlayStepForward}, {kPlayStepForward, kPlayStepBack}, {kPlayStepBack, kPlayStepBack}};
    // The race depends on timing, so the three press pairs are each repeated five times.
    for (int round = 0; round < 15; ++round) {
        const auto [first, second] = presses[round % 3];
        SCOPED_TRACE(testing::Message() << "round " << round << ": mode " << first << " then " << second);
        Rig rig;
        WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 4, {0, 1, 2}));
        rig.Load(101);
        rig.Start(true);
        rig.host->visibleMask = 0x7;
        rig.player->SetMode(kPlayPause);
        // The first step's first picture holds the thread while the operator pauses and steps again.
        rig.host->HoldAtFrame(1);
        rig.player->SetMode(first);
        rig.host->Release();
        // Exactly one frame means the first step has begun; WaitUntilHeld then confirms that the
        // thread is parked before the presses.
        ASSERT_TRUE(rig.host->WaitFor([&] { return rig.host->frames.size() == 1; }));
        ASSERT_TRUE(WaitUntilHeld(*rig.host));
        rig.player->SetMode(kPlayPause);
        rig.player->SetMode(second);
        rig.host->Release();
        // The second step shows a picture of each of the three channels, then pauses.
        rig.ExpectPausedWith(4);
        // Stops at the first failing round instead of repeating the same failure in every later
        // round.
        if (HasFailure()) {
            return;
        }
    }
}

// Two ten-second sets, 100-109 and 200-209, give 20 frames; the range start follows the node that
// played last.
TEST(LocalPlayerPlay, SeekingGoesToTheFirstFrameAtTheTargetInAnyNode) {
    Rig rig;
    WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 10, {0}));
    WriteBackup(rig.folder.Path(), 0x200, Seconds(200, 10, {0}));
    rig.Load(100);
    rig.Play();
    rig.ExpectPausedWith(20);
    EXPECT_EQ(rig.player->GetRangeStart(), 200u) << "the range of the node played last";

    // Paused after forward play, a released slider steps to the target (as the main window asks).
    struct Case {
        DWORD target;
        DWORD shown;
    };
    // A target that falls in the gap between sets, 150, lands on the next recorded frame, 200.
    const Case cases[] = {{105, 105}, {203, 203}, {150, 200}};
    std::size_t count = 20;
    DWORD generation = rig.host->Frames().back().generation;
    for (const Case& c : cases) {
        rig.player->Seek(c.target);
        // Speed 5 means the pause came from forward play, so a step forward shows the target.
        // Otherwise a step back is used.
        rig.player->SetMode(rig.player->GetSpeed() == 5 ? kPlayStepForward : kPlayStepBack);
        rig.ExpectPausedWith(count + 1);
        const Queued q = rig.host->Frames().back();
        EXPECT_EQ(q.time, c.shown) << "target " << c.target;
        // Every seek begins a new generation.
        EXPECT_GT(q.generation, generation) << "target " << c.target;
        generation = q.generation;
        ++count;
    }

    // A target beyond the recordings leaves the player paused at the end.
    rig.player->Seek(999);
    rig.player->SetMode(kPlayStepForward);
    ASSERT_TRUE(
        rig.host->WaitFor([&] { return rig.player->GetSeekState() == 0 && rig.player->GetMode() == kPlayPause; }));
    EXPECT_EQ(rig.host->FrameCount(), count);

    // Forward play goes on from a target.
    rig.player->Seek(107);
    rig.player->SetMode(kPlayForward);
    rig.ExpectPausedWith(count + 13);
    const std::vector<Queued> q = rig.host->Frames();
    EXPECT_EQ(q[count].time, 107u);
    EXPECT_EQ(q[count + 3].time, 200u);
    EXPECT_EQ(q.back().time, 209u);
}

// Segments with highest channels 3, 8, 9 and 9 (0-based) give 2+2, 2, 2 and 2+2 seconds, for 12
// frames in all.
TEST(LocalPlayerPlay, TheLayoutFollowsTheHighestChannelOfEachSegment) {
    Rig rig;
    WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 2, {0, 3}));
    WriteBackup(rig.folder.Path(), 0x200, Seconds(200, 2, {8}));
    WriteBackup(rig.folder.Path(), 0x300, Seconds(300, 2, {9}));
    WriteBackup(rig.folder.Path(), 0x400, Seconds(400, 2, {2, 9}));
    rig.Load(100);
    rig.Play();
    rig.ExpectPausedWith(12);
    auto lock = rig.host->Lock();
    // 4 tiles up to channel 4, 9 tiles up to channel 9, 16 above; the same highest channel again
    // keeps the layout.
    EXPECT_EQ(rig.host->layouts, (std::vector<int>{1, 6, 14}));
    EXPECT_EQ(rig.host->splitButtons, (std::vector<int>{-1, 1, -1, 5, -1, 8, -1}));
    // 0x204 sets bits 2 and 9: the channels of the last segment.
    EXPECT_EQ(rig.host->availableMask, 0x204);
}

TEST(LocalPlayerPlay, ContinuedSetsPlayOnWithoutANewStart) {
    // With `split` set, one backup is written as at least two files. Otherwise there are two
    // backups, 100-102 and 103-105, with no gap between them.
    for (const bool split : {true, false}) {
        Rig rig;
        if (split) {
            ASSERT_GE(WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 6, {0}), 2).size(), 2u);
        } else {
            WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 3, {0}));
            WriteBackup(rig.folder.Path(), 0x200, Seconds(103, 3, {0}));
        }
        rig.Load(100);
        rig.Play();
        rig.ExpectPausedWith(6);
        const std::vector<Queued> q = rig.host->Frames();
        EXPECT_EQ(ShownOf(q).back(), (Shown{0, 105}));
        const DWORD generations = q.back().generation - q.front().generation;
        // A split backup plays on in the same generation; a second backup is a new start, so the
        // generation rises by one and the range starts at 103.
        EXPECT_EQ(generations, split ? 0u : 1u) << (split ? "split backup" : "two backups");
        EXPECT_EQ(rig.player->GetRangeStart(), split ? 100u : 103u);
    }
}

// Each frame carries 2048 bytes of audio. Channel 0 selected alone plays it, and -1 selects none.
TEST(LocalPlayerPlay, PlaysTheSoundOfTheChannelShownAlone) {
    for (const int selected : {0, -1}) {
        Rig rig;
        std::vector<Frame> frames = Seconds(100, 3, {0});
        for (Frame& f : frames) {
            f.audio = 2048;
        }
        WriteBackup(rig.folder.Path(), 0x100, frames);
        rig.Load(100);
        rig.Start(true);
        rig.host->selectedChannel = selected;
        rig.player->SetMode(kPlayForward);
        rig.host->Release();
        rig.ExpectPausedWith(3);
        auto lock = rig.host->Lock();
        EXPECT_EQ(rig.host->selectedAudio, 0);
        if (selected == 0) {
            // One 512-byte block is played per frame.
            EXPECT_EQ(rig.host->audioBlocks, (std::vector<std::size_t>{512, 512, 512}));
            EXPECT_EQ(rig.player->GetChannelAudioState(0), 2);
            EXPECT_EQ(rig.player->GetChannelAudioState(1), 0);
            EXPECT_FALSE(rig.host->audioClosed.load());
        } else {
            EXPECT_TRUE(rig.host->audioBlocks.empty());
            EXPECT_TRUE(rig.host->audioClosed.load());
            // With no channel selected the audio player is closed and is not made again for every
            // frame.
            EXPECT_LE(rig.host->audioPlayers, 1) << "the closed player is not made again for every frame";
        }
    }
}

// Two cases: a damaged sync word, and a missing picture file.
TEST(LocalPlayerPlay, DamagedFramesAreSkippedAndVanishedFilesEndThePlayback) {
    {
        Rig rig;
        const auto paths = WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 4, {0}));
        rig.Load(100);
        const auto vid = Sibling(paths[0], "vid");
        std::vector<BYTE> bytes = ReadAll(vid);
        // The third frame's header lies two frames behind the file header.
        const std::size_t length = BlockOf(Seconds(100, 1, {0})[0]).size() - 192;
        bytes[64 + 2 * length] = 0; // its sync word
        WriteAll(vid, bytes);
        rig.Play();
        rig.ExpectPausedWith(3);
        // The frame at 102 with the broken sync is skipped, and play continues at 103.
        EXPECT_EQ(ShownOf(rig.host->Frames()), (std::vector<Shown>{{0, 100}, {0, 101}, {0, 103}}));
    }
    {
        Rig rig;
        const auto paths = WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 4, {0}));
        rig.Load(100);
        std::filesystem::remove(Sibling(paths[0], "vid"));
        rig.Play();
        // A missing picture file still writes both log entries and ends the thread without queuing
        // a frame.
        ASSERT_TRUE(rig.host->WaitFor([&] { return rig.host->logs.size() == 2; }));
        ASSERT_TRUE(rig.host->WaitFor([&] { return !rig.player->IsThreadRunning(); }));
        auto lock = rig.host->Lock();
        EXPECT_TRUE(rig.host->frames.empty());
        EXPECT_EQ(rig.host->playSource, 0);
    }
}

// The decoder backlog of 50 is above the ten frames at which fast play waits, so nothing is ever
// queued.
TEST(LocalPlayerPlay, StopEndsAFastPlayWaitingForADecoderThatTakesNothing) {
    Rig rig;
    WriteBackup(rig.folder.Path(), 0x100, Seconds(100, 5, {0}));
    rig.Load(100);
    rig.Start(true);
    rig.host->decoderBacklog = 50;
    rig.player->SetMode(kPlayForward);
    rig.player->SetMode(kPlayForward); // fast: waits while a decoder holds more than ten frames
    rig.host->Release();
    const ULONGLONG before = rig.host->Now();
    // Over 1000 host milliseconds pass with the thread still waiting.
    ASSERT_TRUE(rig.host->WaitFor([&] { return rig.host->Now() > before + 1000; })) << "the player waits";
    EXPECT_EQ(rig.host->FrameCount(), 0u);
    // Stop must end the thread even while it is blocked in that wait.
    rig.player->Stop();
    EXPECT_FALSE(rig.player->IsThreadRunning());
}
