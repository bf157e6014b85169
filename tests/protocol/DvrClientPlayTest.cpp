// Remote playback against a scripted recorder: its start and end, the play commands' bytes, speed
// codes, flow control and the resume target.
#include "protocol/ByteOrder.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "res/PlayModes.h"
#include "tests/protocol/ClientRig.h"
#include "tests/protocol/FrameBytes.h"

#include <atomic>
#include <functional>
#include <poll.h>
#include <thread>

using namespace rig;
using namespace framebytes;

namespace {

// Recorder times of today, 2026-12-10 09:00 UTC on: in milliseconds they no longer fit 32 bits.
constexpr DWORD kToday = 1796893200;

Bytes PlayBlock(int channel, DWORD time, WORD ms = 0, const char* name = nullptr, bool plain = false) {
    FrameShape f;
    f.channel = channel;
    f.time = time;
    f.milliseconds = ms;
    f.videoSize = 300;
    f.fill = BYTE(time);
    if (plain) {
        return MakeFrame(f);
    }
    RecordShape rec;
    rec.time = time;
    rec.cameraName = name != nullptr ? name : "";
    return MakeBlock(rec, f);
}

void SendPlay(ClientRig& r, const Bytes& block, unsigned speedCode = 11) {
    Header h;
    h.id = Msg::PLAY_DATA;
    h.speedCode = speedCode;
    ASSERT_TRUE(r.Send(h, block));
}

struct Sent {
    unsigned id;
    Bytes payload;
};

Sent Credit(DWORD n) {
    return {Msg::PLAY_STEP_DATA, BE32(n)};
}

Bytes StartRecord(DWORD mask, BYTE v11, DWORD time) {
    Bytes b(24, 0);
    WriteBE32(b.data(), mask);
    b[5] = v11;
    WriteBE32(b.data() + 16, time);
    return b;
}

// The operator's Play in the search frame: PLAY_ON_REQ with an hour of today on every channel.
void AskForPlayback(ClientRig& r) {
    Bytes range(24, 0);
    WriteBE32(range.data(), 0xFFFF);
    range[4] = 0x3F;
    WriteBE32(range.data() + 16, kToday);
    WriteBE32(range.data() + 20, kToday + 3600);
    ASSERT_GT(r.client->SendPacket(PacketHeader::Request(Msg::PLAY_ON_REQ, DWORD(range.size())), range.data(),
                                   DWORD(range.size())),
              0);
    EXPECT_EQ(r.Next().id, unsigned(Msg::PLAY_ON_REQ));
}

// The operator's request, acknowledged: the client stops live view and grants the first credit.
void AcknowledgedPlayback(ClientRig& r) {
    AskForPlayback(r);
    r.Send(Msg::PLAY_ON_ACK);
    EXPECT_EQ(r.Next().id, unsigned(Msg::LIVE_STOP));
    const ScriptedRecorder::Received credit = r.Next();
    EXPECT_EQ(credit.id, unsigned(Msg::PLAY_STEP_DATA));
    EXPECT_EQ(credit.payload, BE32(93));
    r.Sync();
}

// Starts playback (live view first, as the client has it after login) and reads the client's answer.
void StartPlayback(ClientRig& r) {
    r.StartLive();
    AcknowledgedPlayback(r);
}

void ExpectSent(ClientRig& r, const std::vector<Sent>& expected, const std::string& what) {
    for (const Sent& e : expected) {
        const ScriptedRecorder::Received got = r.Next();
        ASSERT_TRUE(got.ok) << what;
        EXPECT_EQ(got.id, e.id) << what;
        EXPECT_EQ(got.payload, e.payload) << what << " id " << e.id;
    }
    EXPECT_TRUE(r.Quiet(50)) << what;
}

std::vector<DWORD> QueuedTimes(ClientRig& r, int channel) {
    std::vector<DWORD> times;
    while (auto item = r.media.Decoder(channel)->queue.Take()) {
        times.push_back(item->descriptor.frame_time);
    }
    return times;
}

} // namespace

TEST(ClientPlay, StartStopsLiveViewAndGrantsTheFirstCredit) {
    ClientRig r;
    StartPlayback(r);
    EXPECT_TRUE(r.client->Play().IsRemotePlay());
    EXPECT_FALSE(r.client->IsLive());
    EXPECT_EQ(r.client->Play().GetPlayMode(), kPlayForward);
    EXPECT_EQ(r.video.playSource.load(), 2);
    EXPECT_EQ(r.media.Decoder(0)->source, 2);
    EXPECT_TRUE(r.host.WaitFor(
        [](const HostCall& c) { return c.kind == HostCall::Report && c.report == ClientReport::PlaybackStarted; }));
    const std::size_t decoders = r.media.Decoders().size();
    AskForPlayback(r);
    r.Send(Msg::PLAY_ON_ACK); // a second acknowledgement changes nothing
    r.Sync();
    EXPECT_TRUE(r.Quiet(50));
    EXPECT_EQ(r.media.Decoders().size(), decoders);
}

std::size_t PlaybackDecoders(ClientRig& r) {
    std::size_t n = 0;
    for (const auto& decoder : r.media.Decoders()) {
        n += decoder->source == 2 ? 1 : 0;
    }
    return n;
}

std::size_t PlayStartedPosts(ClientRig& r) {
    std::size_t n = 0;
    for (const HostCall& c : r.host.CallsOf(HostCall::Report)) {
        n += c.report == ClientReport::PlaybackStarted ? 1 : 0;
    }
    return n;
}

// PLAY_ON_ACK stops live view and fills the tiles with recordings: it starts playback only as the
// answer to the operator's own PLAY_ON_REQ, once.
TEST(ClientPlay, AnAcknowledgementNobodyAskedForStartsNothing) {
    struct Case {
        const char* what;
        std::function<void(ClientRig&)> before;
    };
    const Case cases[] = {
        {"nothing asked", [](ClientRig&) {}},
        {"the request refused",
         [](ClientRig& r) {
             AskForPlayback(r);
             r.Send(Msg::PLAY_ON_NACK, BE32(86));
             r.Sync();
         }},
        {"the request answered and the playback stopped",
         [](ClientRig& r) {
             AskForPlayback(r);
             r.Send(Msg::PLAY_ON_ACK);
             EXPECT_EQ(r.Next().id, unsigned(Msg::LIVE_STOP));
             EXPECT_EQ(r.Next().payload, BE32(93));
             r.Sync();
             r.client->Play().SendPlayStop();
             EXPECT_EQ(r.Next().id, unsigned(Msg::RPLAY_STOP));
             r.client->Live().SendLiveReq();
             EXPECT_EQ(r.Next().id, unsigned(Msg::LIVE_REQ));
             r.StartLive();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientRig r;
        r.StartLive();
        c.before(r);
        const std::size_t decoders = PlaybackDecoders(r);
        const std::size_t started = PlayStartedPosts(r);
        r.Send(Msg::PLAY_ON_ACK);
        r.Sync();
        EXPECT_TRUE(r.Quiet(100)) << "live view stopped or credit granted";
        EXPECT_FALSE(r.client->Play().IsRemotePlay());
        EXPECT_TRUE(r.client->IsLive());
        EXPECT_EQ(r.video.playSource.load(), 1);
        EXPECT_EQ(PlaybackDecoders(r), decoders);
        EXPECT_EQ(PlayStartedPosts(r), started);

        // The operator's own request is answered as ever.
        AcknowledgedPlayback(r);
        EXPECT_TRUE(r.client->Play().IsRemotePlay());
        EXPECT_EQ(r.video.playSource.load(), 2);
    }
}

// A refusal answers the operator's request: during a playback a refused new request ends it, as the
// recorder has stopped it; one nobody asked for is no news and stops nothing.
TEST(ClientPlay, ARefusalNobodyAskedForStopsNoPlayback) {
    struct Case {
        const char* what;
        bool asked;
    };
    const Case cases[] = {{"another playback asked for and refused", true}, {"nothing asked", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientRig r;
        StartPlayback(r);
        if (c.asked) {
            AskForPlayback(r);
        }
        r.Send(Msg::PLAY_ON_NACK, BE32(83)); // nothing recorded in the range
        r.Sync();
        if (c.asked) {
            EXPECT_EQ(r.Next().id, unsigned(Msg::RPLAY_STOP));
            EXPECT_EQ(r.host.Notices().size(), 1u);
            continue;
        }
        EXPECT_TRUE(r.Quiet(100)) << "the playback was stopped";
        EXPECT_TRUE(r.client->Play().IsRemotePlay());
        EXPECT_TRUE(r.host.Notices().empty());
    }
}

TEST(ClientPlay, PlayCommandsSendTheirBytes) {
    ClientRig r;
    StartPlayback(r);
    r.client->Play().SetPlayMask(0x000F);
    r.video.visible = 0x00F0;
    const DWORD T = kToday;
    struct Step {
        int mode;
        DWORD clock;
        std::vector<Sent> sent;
        int startState;
    };
    const std::vector<Step> steps = {
        {4, T, {{Msg::PLAY_PAUSE, {}}}, 1},
        {3, T, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_FORWARD, StartRecord(0x000F, 1, T)}, Credit(93)}, 2},
        {4, T, {{Msg::PLAY_PAUSE, {}}}, 1},
        {2, T + 5, {{Msg::PLAY_BACKWARD, StartRecord(0x000F, 1, T + 6)}, Credit(93)}, 2},
        {7, T, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_NEXT_STEP, {}}, {Msg::PLAY_CH_CHANGE, BE32(0x00F0)}, Credit(1)}, 2},
        {1, T, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_PREV_STEP, {}}, {Msg::PLAY_CH_CHANGE, BE32(0x00F0)}, Credit(1)}, 2},
        {4, T, {{Msg::PLAY_PAUSE, {}}}, 1},
        // The start record keeps the channels chosen to play after a step showed other tiles.
        {7, T + 9, {{Msg::PLAY_FORWARD, StartRecord(0x000F, 1, T + 9)}, Credit(1)}, 2},
        {4, T, {{Msg::PLAY_PAUSE, {}}}, 1},
        {1, T + 9, {{Msg::PLAY_BACKWARD, StartRecord(0x000F, 1, T + 10)}, Credit(16)}, 2},
        {3, T, {{Msg::PLAY_FORWARD, {}}, Credit(93)}, 0},
        {2, T, {{Msg::PLAY_BACKWARD, {}}, Credit(93)}, 0},
        {5, T, {}, 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        r.client->Play().SetPlayClock(steps[i].clock);
        r.client->Play().PlayControl(steps[i].mode);
        ExpectSent(r, steps[i].sent, "step " + std::to_string(i) + " mode " + std::to_string(steps[i].mode));
        EXPECT_EQ(r.client->Play().GetStartState(), steps[i].startState) << i;
    }
}

// Before the first picture of a playback the play clock stands where the operator asked to start:
// the clock on screen shows it, and a pause resumes from it, not from 1970 or from where an earlier
// playback stopped.
TEST(ClientPlay, APauseBeforeTheFirstPictureResumesWhereTheOperatorAskedToStart) {
    const DWORD T = kToday;
    struct Case {
        const char* what;
        DWORD clockBefore; // the play clock when the operator asks
        int mode;          // pressed after the pause
        std::vector<Sent> sent;
    };
    const Case cases[] = {
        {"the first playback, Forward",
         0,
         3,
         {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_FORWARD, StartRecord(0xFFFF, 1, T)}, Credit(93)}},
        {"after an earlier playback of yesterday, Step back",
         T - 86400,
         1,
         {{Msg::PLAY_BACKWARD, StartRecord(0xFFFF, 1, T + 1)}, Credit(16)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientRig r;
        r.StartLive();
        r.client->Play().SetPlayMask(0xFFFF);
        r.client->Play().SetPlayClock(c.clockBefore);
        AcknowledgedPlayback(r);
        EXPECT_EQ(r.client->Play().GetPlayClock(), T);
        r.client->Play().PlayControl(4);
        ExpectSent(r, {{Msg::PLAY_PAUSE, {}}}, "pause");
        r.client->Play().PlayControl(c.mode);
        ExpectSent(r, c.sent, "resume");
    }
}

TEST(ClientPlay, OlderRecordersGetNoVersionFlagInTheStartRecord) {
    Options options;
    options.versionMinor = 0;
    ClientRig r(options);
    StartPlayback(r);
    r.client->Play().SetPlayMask(0x1);
    r.client->Play().PlayControl(4);
    r.client->Play().SetPlayClock(kToday);
    r.client->Play().PlayControl(3);
    ExpectSent(
        r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_PAUSE, {}}, {Msg::PLAY_FORWARD, StartRecord(1, 0, kToday)}, Credit(93)},
        "1.0");
}

TEST(ClientPlay, SpeedCodesSetTheSpeedAndDirection) {
    struct Case {
        std::uint8_t minor;
        unsigned code;
        int speed;
        int direction;
    };
    const Case cases[] = {
        {2, 6, -4, -3}, {2, 7, -3, -2}, {2, 8, -2, -1}, {2, 9, -1, 0}, {2, 10, 0, 0},
        {2, 12, 2, 2},  {2, 13, 3, 3},  {2, 14, 4, 4},  {0, 12, 2, 2}, {0, 13, 0, 0},
    };
    for (const Case& c : cases) {
        Options options;
        options.versionMinor = c.minor;
        ClientRig r(options);
        StartPlayback(r);
        SendPlay(r, PlayBlock(0, kToday), c.code);
        r.Sync();
        EXPECT_EQ(r.client->Play().GetSpeedState(), c.speed) << "1." << int(c.minor) << " code " << c.code;
        EXPECT_EQ(r.client->Play().GetPlayDirection(), c.direction) << "1." << int(c.minor) << " code " << c.code;
        EXPECT_EQ(QueuedTimes(r, 0), std::vector<DWORD>{kToday});
    }
}

TEST(ClientPlay, EveryFortyEighthFrameReturnsCredit) {
    ClientRig r;
    StartPlayback(r);
    for (DWORD i = 0; i < 100; ++i) {
        SendPlay(r, PlayBlock(int(i % 4), kToday + i), 12);
    }
    r.Sync();
    ExpectSent(r, {Credit(48), Credit(48)}, "100 frames");
    // Paused (step mode): no credit is returned by frames.
    r.client->Play().PlayControl(4);
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}}, "pause");
    r.client->Play().PlayControl(7);
    ExpectSent(r,
               {{Msg::PLAY_FORWARD, StartRecord(r.client->Play().GetPlayMask(), 1, r.client->Play().GetPlayClock())},
                Credit(1)},
               "step");
    for (DWORD i = 0; i < 60; ++i) {
        SendPlay(r, PlayBlock(0, kToday + 100 + i), 12);
    }
    r.Sync();
    // The first frame reaches the step's target; the rest return no credit.
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_NEXT_STEP, {}}, {Msg::PLAY_CH_CHANGE, BE32(0xFFFF)}, Credit(1)},
               "stepped");
}

TEST(ClientPlay, ResumesExactlyAtTheStartRecordsTime) {
    ClientRig r;
    StartPlayback(r);
    const DWORD T = kToday;
    SendPlay(r, PlayBlock(1, T - 5), 12);
    r.Sync();
    EXPECT_EQ(r.client->Play().GetPlayClock(), T - 5);
    r.client->Play().PlayControl(4);
    r.client->Play().SetPlayClock(T);
    r.client->Play().PlayControl(3);
    r.Sync();
    EXPECT_EQ(r.client->Play().GetResumeTargetMs(), ULONGLONG(T) * 1000);
    QueuedTimes(r, 1);
    // Forward: frames before the target are dropped, the frame at it resumes playback.
    for (DWORD t : {T - 2, T - 1, T, T + 1}) {
        SendPlay(r, PlayBlock(1, t), 12);
    }
    r.Sync();
    EXPECT_EQ(QueuedTimes(r, 1), (std::vector<DWORD>{T, T + 1}));
    EXPECT_EQ(r.client->Play().GetStartState(), 0);
    // The pause stopped the speed; the recorder's code after Play sets it again, though unchanged.
    EXPECT_EQ(r.client->Play().GetSpeedState(), 2);

    // Backward from forward play: the target is approached from above.
    r.client->Play().PlayControl(4);
    r.client->Play().SetPlayClock(T + 10);
    r.client->Play().PlayControl(2);
    r.Sync();
    EXPECT_EQ(r.client->Play().GetResumeTargetMs(), ULONGLONG(T + 11) * 1000);
    for (DWORD t : {T + 14, T + 13, T + 12, T + 11, T + 10}) {
        SendPlay(r, PlayBlock(1, t), 8);
    }
    r.Sync();
    EXPECT_EQ(QueuedTimes(r, 1), (std::vector<DWORD>{T + 11, T + 10}));
}

TEST(ClientPlay, StepBackwardRefillsItsBudgetUntilTheTarget) {
    Options options;
    options.channels = 4;
    ClientRig r(options);
    StartPlayback(r);
    r.video.visible = 0x3;
    r.client->Play().PlayControl(4);
    const DWORD T = kToday;
    r.client->Play().SetPlayClock(T);
    r.client->Play().PlayControl(1);
    r.Next(); // pause
    r.Next(); // backward with the start record
    ExpectSent(r, {Credit(4)}, "budget");
    for (DWORD t = T + 10; t > T + 1; --t) { // nine frames above the target
        SendPlay(r, PlayBlock(0, t), 10);
    }
    r.Sync();
    ExpectSent(r, {Credit(4), Credit(4)}, "refills");
    SendPlay(r, PlayBlock(0, T + 1), 10); // the target: one step back from here
    r.Sync();
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_PREV_STEP, {}}, {Msg::PLAY_CH_CHANGE, BE32(0x3)}, Credit(1)},
               "at the target");
    EXPECT_EQ(QueuedTimes(r, 0), std::vector<DWORD>{T + 1});
}

TEST(ClientPlay, FramesWaitForTheirTimeOnThePlayClockAndAPauseDropsThoseWaiting) {
    ClientRig r;
    StartPlayback(r);
    // Normal speed (code 11), 25 pictures a second for four seconds: each waits for its time, and
    // the next is due within a frame's time of the one shown, so whatever a pause failed to mark
    // stale would be shown within the moment the test looks.
    constexpr DWORD kFrames = 100;
    constexpr DWORD kFrameMs = 40;
    for (DWORD i = 0; i < kFrames; ++i) {
        const DWORD ms = i * kFrameMs;
        SendPlay(r, PlayBlock(0, kToday + ms / 1000, WORD(ms % 1000)), 11);
    }
    // An answer behind the frames is handled while most of them still wait.
    r.Sync(false);
    // The play clock shows the first frame at once, on its own thread: a slow machine may not have run it yet.
    auto& queue = r.media.Decoder(0)->queue;
    ASSERT_TRUE(Eventually([&] { return queue.GetCount() >= 1; }));
    const std::size_t shownBeforePause = queue.GetCount();
    EXPECT_LT(shownBeforePause, std::size_t(kFrames) / 2);
    EXPECT_EQ(r.client->Play().GetSpeedState(), 1);
    // A pause overtakes them: the ones still waiting are not shown, and no credit they carry leaves.
    r.client->Play().PlayControl(kPlayPause);
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}}, "pause");
    r.Sync();
    // Room for the pictures the clock shows on a busy machine before the sender's thread carries
    // the pause out: a second of them. The frames that wait are three seconds' worth.
    constexpr std::size_t kLatePictures = 25;
    const std::vector<DWORD> shown = QueuedTimes(r, 0);
    EXPECT_LE(shown.size(), shownBeforePause + kLatePictures)
        << shown.size() - shownBeforePause << " pictures shown after the pause";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], kToday + DWORD(i * kFrameMs / 1000)); // in order, none skipped before the pause
    }
}

// A recorder that stops reading holds every send of the client. A play command neither keeps the
// UI thread waiting for it nor keeps the socket thread from the recorder's frames meanwhile: it
// waits on the play sender's thread, which holds no lock the socket thread needs.
TEST(ClientPlay, APlayCommandTheRecorderDoesNotTakeHoldsNeitherTheUiNorTheSocketThread) {
    ClientRig r;
    StartPlayback(r);
    // Another sender fills the connection with more than the socket buffers take, in one send that
    // lasts until the recorder reads.
    constexpr int kFillMessages = 1024;
    const Bytes chunk(kMaxPayloadLength, 0x5A);
    Bytes fill;
    for (int i = 0; i < kFillMessages; ++i) {
        const Bytes message = ScriptedRecorder::Message(Msg::PTZ_MOVE_REQ, chunk);
        fill.insert(fill.end(), message.begin(), message.end());
    }
    const std::shared_ptr<CTcpConnection> held = r.client->GetConnection();
    ASSERT_TRUE(held);
    std::thread filler([&] { held->Send(fill.data(), fill.size(), 120000); });
    // The fill's first bytes reached the recorder: from here the fill holds the connection.
    pollfd readable{r.recorder.Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, 20000), 1);

    std::atomic<bool> returned{false};
    std::thread ui([&] {
        r.client->Play().PlayControl(kPlayPause);
        returned.store(true);
    });
    EXPECT_TRUE(Eventually([&] { return returned.load(); })) << "the UI thread waits for the recorder";
    // The recorder's frames and answers are handled meanwhile.
    SendPlay(r, PlayBlock(0, kToday), 11);
    r.Sync(false);
    // The operator plays on while the pause still waits: the play bar counts the press at once (it
    // lets only a paused playback play on from the paused picture), and the command waits its turn.
    EXPECT_EQ(r.client->Play().GetPressed().mode, kPlayPause);
    EXPECT_TRUE(r.client->Play().GetPressed().startPending);
    r.client->Play().SetPlayClock(kToday);
    r.client->Play().PlayControl(kPlayForward);
    EXPECT_EQ(r.client->Play().GetPressed().mode, kPlayForward);
    EXPECT_FALSE(r.client->Play().GetPressed().startPending);

    // The recorder reads again: the fill, then the pause, then Forward from the paused picture.
    for (int i = 0; i < kFillMessages; ++i) {
        ASSERT_EQ(r.Next().id, unsigned(Msg::PTZ_MOVE_REQ)) << i;
    }
    ExpectSent(r,
               {{Msg::PLAY_PAUSE, {}},
                {Msg::PLAY_PAUSE, {}},
                {Msg::PLAY_FORWARD, StartRecord(r.client->Play().GetPlayMask(), 1, kToday)},
                Credit(93)},
               "pause, then forward");
    ui.join();
    filler.join();
}

TEST(ClientPlay, TheEndOfTheRecordingPausesAfterTheFramesBeforeIt) {
    ClientRig r;
    StartPlayback(r);
    // Normal speed, a second of recorder time apart: the play clock holds the last ones back.
    constexpr DWORD kFrames = 4;
    for (DWORD i = 0; i < kFrames; ++i) {
        SendPlay(r, PlayBlock(0, kToday + i), 11);
    }
    r.Send(Msg::PLAY_ON_DONE);
    // The pause leaves once the last frame was shown, not ahead of the frames still on the clock.
    const ScriptedRecorder::Received pause = r.Next();
    EXPECT_EQ(pause.id, unsigned(Msg::PLAY_PAUSE));
    EXPECT_EQ(r.media.Decoder(0)->queue.GetCount(), std::size_t(kFrames))
        << "PLAY_PAUSE left before the frames before it were shown";
    EXPECT_TRUE(r.Quiet(50));
    r.Sync();
    EXPECT_EQ(QueuedTimes(r, 0), (std::vector<DWORD>{kToday, kToday + 1, kToday + 2, kToday + 3}));
    EXPECT_EQ(r.client->Play().GetStartState(), 0);
    EXPECT_EQ(r.client->Play().GetPlayClock(), kToday + 3);
}

TEST(ClientPlay, NoCreditLeavesAfterAPauseUntilPlaybackMovesOn) {
    ClientRig r;
    StartPlayback(r);
    // Normal speed, a second of recorder time apart: the play clock holds nearly all of them back,
    // the 48th with the credit it returns once shown.
    for (DWORD i = 0; i < 60; ++i) {
        SendPlay(r, PlayBlock(0, kToday + i), 11);
    }
    r.Sync(false);
    r.client->Play().PlayControl(kPlayPause);
    // Credit returned before the pause is the recorder's due (a slow machine may get that far).
    const ScriptedRecorder::Received pause = r.Next({Msg::PLAY_STEP_DATA});
    EXPECT_EQ(pause.id, unsigned(Msg::PLAY_PAUSE));
    // The frames the pause dropped return none, now or later.
    r.Sync();
    EXPECT_TRUE(r.Quiet(300)) << "the client sent more after PLAY_PAUSE";
    r.client->Play().SetPlayClock(kToday);
    r.client->Play().PlayControl(kPlayForward);
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_FORWARD, StartRecord(0, 1, kToday)}, Credit(93)}, "forward");
}

// A running playback whose frames never come whole ends as a live stream does: the connection
// closes with the closed notice. Held by the operator, or paused at the end of the recording, it
// receives nothing, and waits as long as it takes.
TEST(ClientPlay, APlaybackWithoutAWholeFrameWithinTheDeadlineEndsTheConnection) {
    constexpr auto kDeadline = 1000ms;
    struct Case {
        const char* what;
        std::function<void(ClientRig&)> first;         // once, after the start
        std::function<void(ClientRig&, DWORD i)> send; // then five times a deadline, for three deadlines
        bool ends;
    };
    const auto none = [](ClientRig&) {};
    const auto silent = [](ClientRig&, DWORD) {};
    const Case cases[] = {
        {"frames cut short", none,
         [](ClientRig& r, DWORD i) {
             Bytes block = PlayBlock(0, kToday + i);
             block.resize(block.size() - 30);
             SendPlay(r, block, 11);
         },
         true},
        {"fragments without the last", none,
         [](ClientRig& r, DWORD i) {
             Header h;
             h.id = Msg::PLAY_DATA;
             h.speedCode = 11;
             h.last = false;
             r.Send(h, PlayBlock(0, kToday + i));
         },
         true},
        {"nothing at all", none, silent, true},
        // A frame larger than the gathering area can never be whole, whatever the operator does.
        {"paused, and fragments without the last beyond the gathering area",
         [](ClientRig& r) {
             r.client->Play().PlayControl(kPlayPause);
             EXPECT_EQ(r.Next().id, unsigned(Msg::PLAY_PAUSE));
         },
         [](ClientRig& r, DWORD) {
             Header h;
             h.id = Msg::PLAY_DATA;
             h.last = false;
             for (int k = 0; k < 4; ++k) {
                 r.Send(h, Bytes(60000, 0x5A));
             }
         },
         true},
        {"whole frames", none, [](ClientRig& r, DWORD i) { SendPlay(r, PlayBlock(0, kToday + i), 12); }, false},
        {"paused", [](ClientRig& r) { r.client->Play().PlayControl(kPlayPause); }, silent, false},
        {"a step asked for",
         [](ClientRig& r) {
             r.client->Play().PlayControl(kPlayPause);
             r.client->Play().PlayControl(kPlayStepForward);
         },
         silent, false},
        {"the end of the recording", [](ClientRig& r) { r.Send(Msg::PLAY_ON_DONE); }, silent, false},
        // The recorder has nothing further to send: silence is its answer, not a fault.
        {"Forward pressed at the end of the recording",
         [](ClientRig& r) {
             r.Send(Msg::PLAY_ON_DONE);
             EXPECT_EQ(r.Next().id, unsigned(Msg::PLAY_PAUSE)); // the client pauses at the end
             r.client->Play().PlayControl(kPlayForward);
         },
         silent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.recvDeadline = kDeadline;
        ClientRig r(options);
        StartPlayback(r);
        c.first(r);
        const auto until = std::chrono::steady_clock::now() + 3 * kDeadline;
        for (DWORD i = 0;
             std::chrono::steady_clock::now() < until && !r.host.WaitForNotice(kNoticeConnectionClosed, 0ms); ++i) {
            c.send(r, i);
            std::this_thread::sleep_for(kDeadline / 5);
        }
        if (c.ends) {
            EXPECT_TRUE(r.host.WaitForNotice(kNoticeConnectionClosed));
            // The client returned no credit for what never came whole, and closed the connection.
            EXPECT_FALSE(r.Next({}, 5000).ok);
            continue;
        }
        EXPECT_FALSE(r.host.WaitForNotice(kNoticeConnectionClosed, 0ms));
        EXPECT_TRUE(r.client->Play().IsRemotePlay());
        r.Sync();
    }
}

TEST(ClientPlay, TheStartRecordCarriesTheChannelsChosenInTheSearch) {
    struct Case {
        std::uint8_t channels;
        DWORD chosen;  // the search frame's selection
        DWORD visible; // the tiles the video window shows
    };
    const Case cases[] = {{16, 0x000F, 0xFFFF}, {8, 0x00FF, 0x01FF}};
    for (const Case& c : cases) {
        Options options;
        options.channels = c.channels;
        ClientRig r(options);
        r.video.visible = c.visible;
        // The search frame closes as Play is pressed, before the recorder acknowledges.
        r.client->Play().SetPlayMask(c.chosen);
        StartPlayback(r);
        SendPlay(r, PlayBlock(0, kToday), 11);
        r.Sync();
        const std::string what = std::to_string(c.channels) + " channels";
        r.client->Play().PlayControl(kPlayPause);
        r.client->Play().PlayControl(kPlayForward);
        ExpectSent(r,
                   {{Msg::PLAY_PAUSE, {}},
                    {Msg::PLAY_PAUSE, {}},
                    {Msg::PLAY_FORWARD, StartRecord(c.chosen, 1, kToday)},
                    Credit(93)},
                   what + " forward");
        r.client->Play().PlayControl(kPlayPause);
        r.client->Play().PlayControl(kPlayReverse);
        ExpectSent(r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_BACKWARD, StartRecord(c.chosen, 1, kToday + 1)}, Credit(93)},
                   what + " backward");
    }
}

TEST(ClientPlay, NothingOfAStoppedPlaybackGoesAfterItsStop) {
    ClientRig r;
    StartPlayback(r);
    r.client->Play().PlayControl(kPlayPause);
    r.client->Play().SetPlayClock(kToday);
    r.client->Play().PlayControl(kPlayStepForward);
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}, {Msg::PLAY_FORWARD, StartRecord(0, 1, kToday)}, Credit(1)}, "step");
    r.client->Play().SendPlayStop();
    EXPECT_EQ(r.Next().id, unsigned(Msg::RPLAY_STOP));
    // The recorder's answers to the step still come: its flow hint and the frame at the step's target.
    r.Send(Msg::PLAY_FLOW);
    SendPlay(r, PlayBlock(0, kToday), 10);
    r.Sync();
    EXPECT_TRUE(r.Quiet(300)) << "the client sent more after RPLAY_STOP";
}

TEST(ClientPlay, NothingGoesAfterTheGoodbye) {
    Options options;
    options.disconnectWait = 1000ms; // the program's own: the client keeps the socket while it waits
    ClientRig r(options);
    StartPlayback(r);
    // The recorder fails the playback and the operator disconnects at once: the client goes back to
    // live view and says goodbye, in whichever order the two threads get there.
    r.Send(Msg::PLAY_ON_FAIL, BE32(86));
    EXPECT_EQ(r.Next().id, unsigned(Msg::RPLAY_STOP));
    // A PTZ pad held down meanwhile sends on the connection it holds, past the client's own gate.
    const std::shared_ptr<CTcpConnection> held = r.client->GetConnection();
    std::atomic<bool> released{false};
    std::thread pad([&] {
        const BYTE body[4] = {1, 0, 0, 0};
        while (!released.load()) {
            SendPacket(held.get(), PacketHeader::Request(Msg::PTZ_MOVE_REQ, sizeof body), body, sizeof body);
            std::this_thread::sleep_for(5ms);
        }
    });
    r.client->Disconnect();
    released.store(true);
    pad.join();
    std::vector<unsigned> after;
    for (ScriptedRecorder::Received m = r.recorder.Read(300); m.ok; m = r.recorder.Read(300)) {
        after.push_back(m.id);
    }
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), unsigned(Msg::BYE48)) << after.size() << " messages after RPLAY_STOP";
}

TEST(ClientPlay, LabelsComeFromTheFrameRecord) {
    ClientRig r;
    StartPlayback(r);
    SendPlay(r, PlayBlock(2, kToday, 0, "Garage"), 12);
    SendPlay(r, PlayBlock(2, kToday + 1), 12);                   // a record without a name
    SendPlay(r, PlayBlock(2, kToday + 2, 0, nullptr, true), 12); // no record at all
    Bytes wrongTag = PlayBlock(2, kToday + 3, 0, "X");
    wrongTag[0] = 'K';
    SendPlay(r, wrongTag, 12);
    r.Sync();
    std::vector<std::string> labels;
    while (auto item = r.media.Decoder(2)->queue.Take()) {
        labels.push_back(item->descriptor.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Garage", "CH3", "CH3"}));
}

TEST(ClientPlay, DoneFailAndStop) {
    ClientRig r;
    StartPlayback(r);
    r.Send(Msg::PLAY_ON_DONE);
    ExpectSent(r, {{Msg::PLAY_PAUSE, {}}}, "done");
    EXPECT_EQ(r.client->Play().GetStartState(), 0);

    r.Send(Msg::PLAY_ON_FAIL, BE32(86));
    EXPECT_EQ(r.Next().id, unsigned(Msg::RPLAY_STOP));
    const ScriptedRecorder::Received live = r.Next();
    EXPECT_EQ(live.id, unsigned(Msg::LIVE_REQ)); // back to live view
    EXPECT_TRUE(r.host.WaitForNotice(kNoticeRefusedBusy));
    r.Sync();
    EXPECT_FALSE(r.client->Play().IsRemotePlay());
    EXPECT_EQ(r.video.playSource.load(), 1);
    for (const auto& decoder : r.media.Decoders()) {
        if (decoder->source == 2) {
            EXPECT_TRUE(decoder->stopped.load());
        }
    }
}
