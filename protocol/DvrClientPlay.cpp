// Remote playback: its start and end, the frames with their speed codes, pacing and flow control,
// and the play bar's commands with the start record.
#include "protocol/DvrClientPlay.h"

#include "protocol/DvrClient.h"

#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/FrameRecord.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

namespace {

constexpr DWORD kFramesPerCredit = 48;
constexpr DWORD kStartCredit = 93;

enum PlayMode { kStepBackward = 1, kBackward = 2, kForward = 3, kPause = 4, kStepForward = 7 };

bool IsBackward(int mode) {
    return mode == kStepBackward || mode == kBackward;
}

bool IsForward(int mode) {
    return mode == kForward || mode == kStepForward;
}

bool IsStep(int mode) {
    return mode == kStepBackward || mode == kStepForward;
}

// What a play command sends for its direction: the play request, the step request, and how many
// seconds after the clock time a start record resumes.
struct Direction {
    WORD play;
    WORD step;
    DWORD resumeAfterClock;
};
constexpr Direction kBackwardDirection{Msg::PLAY_BACKWARD, Msg::PLAY_PREV_STEP, 1};
constexpr Direction kForwardDirection{Msg::PLAY_FORWARD, Msg::PLAY_NEXT_STEP, 0};

const Direction& DirectionOf(int mode) {
    return IsBackward(mode) ? kBackwardDirection : kForwardDirection;
}

// The recorder's speed code to the speed state, as products from version 1.2 send them.
int SpeedOfCode(int code) {
    switch (code) {
    case 6:
        return -4;
    case 7:
        return -3;
    case 8:
        return -2;
    case 9:
        return -1;
    case 11:
        return 1;
    case 12:
        return 2;
    case 13:
        return 3;
    case 14:
        return 4;
    default:
        return 0;
    }
}

// Older products know two forward speeds.
int SpeedOfOlderCode(int code) {
    return code == 11 ? 1 : (code == 12 ? 2 : 0);
}

// Where the frame header lies in a played block: a block that does not begin with it begins with a
// frame record, which must carry its tag (else the offset is past the block) and may name the camera.
std::size_t FrameHeaderOffset(std::span<const BYTE> block, std::string& cameraName) {
    if (block.size() < kFrameRecordSize || ReadLE32(block.data()) == kFrameSyncWord) {
        return 0;
    }
    FrameRecord record{};
    std::memcpy(&record, block.data(), sizeof(record));
    if (!HasFrameRecordTag(record)) {
        return block.size();
    }
    cameraName = FrameRecordCameraName(record);
    return kFrameRecordSize;
}

// A played frame shows its camera's name, or its channel when the recorder names none.
void LabelPlayFrame(FrameDescriptor& descriptor, const std::string& cameraName, int channel) {
    if (!cameraName.empty()) {
        SetFrameLabel(descriptor, cameraName);
        return;
    }
    char label[8];
    std::snprintf(label, sizeof(label), "CH%d", channel + 1);
    SetFrameLabel(descriptor, label);
}

} // namespace

CDvrClientPlay::CDvrClientPlay(CDvrClient& client)
    : m_client(client),
      m_pacer(std::make_unique<CPlayPacer>([this](PacedPlayFrame& entry) { ReleasePlayFrame(entry); })),
      m_sender(std::make_unique<CPlaySender>([this](WORD id, const BYTE* body, DWORD length) {
          m_client.SendPacket(PacketHeader::Request(id, length), body, length);
          Trace("Send...%s\n", MessageName(id, MsgDir::Out));
      })) {}

// ---- The state at a glance

bool CDvrClientPlay::IsRemotePlay() const {
    std::lock_guard lock(m_lock);
    return m_state.remotePlay;
}

int CDvrClientPlay::GetPlayMode() const {
    std::lock_guard lock(m_lock);
    return m_state.playMode;
}

int CDvrClientPlay::GetSpeedState() const {
    std::lock_guard lock(m_lock);
    return m_state.speedState;
}

int CDvrClientPlay::GetStartState() const {
    std::lock_guard lock(m_lock);
    return m_state.startState;
}

void CDvrClientPlay::ResetStartState() {
    std::lock_guard lock(m_lock);
    m_state.startState = 0;
}

void CDvrClientPlay::PlayAsked(const BYTE* body, DWORD length) {
    // Where the request's start time lies in its time range (mask, types, reserved, start, end).
    constexpr DWORD kRangeStartOffset = 16;
    if (body != nullptr && length >= kRangeStartOffset + 4) {
        // Until the first picture comes, the clock on screen and a pause's resume point are where the
        // operator asked to start, not where an earlier playback stopped.
        std::lock_guard lock(m_lock);
        m_state.playClock = ReadBE32(body + kRangeStartOffset);
    }
    m_playAsked.store(true);
}

DWORD CDvrClientPlay::GetPlayClock() const {
    std::lock_guard lock(m_lock);
    return m_state.playClock;
}

void CDvrClientPlay::SetPlayClock(DWORD time) {
    std::lock_guard lock(m_lock);
    m_state.playClock = time;
}

ULONGLONG CDvrClientPlay::GetResumeTargetMs() const {
    std::lock_guard lock(m_lock);
    return m_state.resumeTargetMs;
}

int CDvrClientPlay::GetShownPlayMode() const {
    std::lock_guard lock(m_lock);
    return m_state.shownMode;
}

void CDvrClientPlay::SetPlayMask(DWORD mask) {
    std::lock_guard lock(m_lock);
    m_state.playChannelMask = mask;
}

DWORD CDvrClientPlay::GetPlayMask() const {
    std::lock_guard lock(m_lock);
    return m_state.playChannelMask;
}

void CDvrClientPlay::StopClock() {
    {
        std::lock_guard lock(m_lock);
        m_state.clockStopped = true;
        m_changed.notify_all();
    }
    m_pacer->Stop();
}

void CDvrClientPlay::StopSender() {
    m_sender->Stop();
}

bool CDvrClientPlay::WaitIdle(std::chrono::milliseconds limit) const {
    // A frame the clock hands on may post its credit: the sender is asked again after the clock.
    return m_sender->WaitIdle(limit) && m_pacer->WaitIdle(limit) && m_sender->WaitIdle(limit);
}

CDvrClientPlay::Pressed CDvrClientPlay::GetPressed() const {
    std::lock_guard lock(m_lock);
    if (m_sender->HasCommands()) {
        return {m_state.pressedMode, m_state.pressedMode == kPause};
    }
    return {m_state.playMode, m_state.startState == 1};
}

int CDvrClientPlay::GetPlayDirection() const {
    const bool v12 = m_client.Login().IsVersion12();
    std::lock_guard lock(m_lock);
    if (m_state.stepFlag) {
        return 0;
    }
    const int speed = m_state.speedState;
    if (v12) {
        return speed > 0 ? speed : (speed < 0 ? speed + 1 : 0);
    }
    switch (m_state.playMode) {
    case kForward:
        return speed == 1 || speed == 2 ? speed : 0;
    case kBackward:
        return -1;
    default:
        return 0;
    }
}

DWORD CDvrClientPlay::VisibleMask() const {
    return m_client.Video() != nullptr ? m_client.Video()->GetVisibleChannelMask() : 0xFFFF;
}

// ---- Requests

std::uint64_t CDvrClientPlay::PostLocked(WORD id, const BYTE* body, DWORD length) {
    return m_sender->Post(id, body, length);
}

void CDvrClientPlay::PostStepDataLocked(DWORD frames) {
    BYTE body[4];
    WriteBE32(body, frames);
    Trace("Send...PLAY_STEP_DATA...%d...\n", int(frames));
    PostLocked(Msg::PLAY_STEP_DATA, body, sizeof(body));
}

void CDvrClientPlay::PostStartRecordLocked(WORD id, DWORD time) {
    // Word 0 is the channels the operator chose to play, not the tiles that happen to be visible.
    std::array<BYTE, 24> record{};
    WriteBE32(record.data(), m_state.playChannelMask);
    record[5] = m_client.Login().IsVersion11() ? 1 : 0;
    WriteBE32(record.data() + 16, time);
    // Playback resumes at the record's time: frames before it are dropped until it is reached, and
    // what waits on the play clock belongs to the old place.
    m_state.resumeTargetMs = ULONGLONG(time) * 1000;
    StaleWaitingLocked();
    PostLocked(id, record.data(), DWORD(record.size()));
}

void CDvrClientPlay::StaleWaitingLocked() {
    ++m_state.serial;
    m_changed.notify_all();
}

void CDvrClientPlay::AwaitFrameLocked() {
    if (!m_state.remotePlay || m_state.stepFlag || m_state.atEnd) {
        m_frameDue.store(kNoFrameDue);
        return;
    }
    const auto due = std::chrono::steady_clock::now() + m_client.GetTiming().recvDeadline;
    m_frameDue.store(due.time_since_epoch().count());
}

bool CDvrClientPlay::IsFrameOverdue(std::chrono::steady_clock::time_point now) const {
    return now.time_since_epoch().count() >= m_frameDue.load();
}

void CDvrClientPlay::ReportPlayMode(int mode) {
    {
        std::lock_guard lock(m_lock);
        m_state.shownMode = mode;
    }
    m_client.Host().ReportEvent(ClientEvent::PlayMode, mode);
}

// ---- Start and end

bool CDvrClientPlay::RecvFn_PlayOnAck(const RecvMessage&) {
    // The acknowledgement stops live view and fills the tiles with recordings: the request ledger
    // passes it only as the answer to the operator's own open request.
    m_playAsked.store(false);
    if (IsRemotePlay()) {
        // A second acknowledgement would start a second set of decoders over the running ones.
        Trace("PLAY_ON_ACK... playback already runs\n");
        return true;
    }
    if (m_client.Live().IsLive()) {
        m_client.Live().SendLiveStop();
    }
    IClientHost& host = m_client.Host();
    if (m_client.Video() != nullptr) {
        m_client.Video()->SetAvailableMask(0, true);
    }
    m_client.Live().LayoutByChannelCount();
    host.ReportEvent(ClientEvent::PlaybackState, 1);
    m_client.Media().CreateDecoders(2);
    if (m_client.Video() != nullptr) {
        m_client.Video()->SetPlaySource(2);
    }
    m_playArea.Reset();
    m_client.PlaybackStarted();
    {
        std::lock_guard lock(m_lock);
        StaleWaitingLocked();
        m_state.stepFlag = false;
        m_state.speedState = 0;
        m_state.reanchor = true;
        m_state.flowFrames = 0;
        m_state.playMode = kForward;
        m_state.startState = 0;
        m_state.lastSpeedCode = -1;
        m_state.atEnd = false;
        PostStepDataLocked(kStartCredit);
    }
    // The play bar shows forward before anyone can see playback running and press another mode.
    ReportPlayMode(kForward);
    {
        std::lock_guard lock(m_lock);
        m_state.remotePlay = true;
        AwaitFrameLocked();
    }
    host.Report(ClientReport::PlaybackStarted, 0, 0);
    return true;
}

bool CDvrClientPlay::RecvFn_PlayOnNack(const RecvMessage& m) {
    // As the acknowledgement, the refusal reaches here only as the answer to the operator's own
    // request (the ledger drops one nobody asked for): it tells of the refusal.
    m_playAsked.store(false);
    m_client.PostRefusal(m);
    if (IsRemotePlay()) {
        m_client.Media().StopAudioOut();
        SendPlayStop();
    }
    m_client.Host().ClearSearchBusy();
    return true;
}

bool CDvrClientPlay::RecvFn_PlayOnFail(const RecvMessage& m) {
    // RPLAY_STOP ends the playback for the recorder too; live view follows it on the same socket. An
    // acknowledgement after the failure would start playback over that live view.
    m_playAsked.store(false);
    SendPlayStop();
    m_client.PostRefusal(m);
    m_client.Media().StopAudioOut();
    m_client.Live().SendLiveReq();
    return true;
}

bool CDvrClientPlay::RecvFn_PlayOnDone(const RecvMessage&) {
    // The end comes after the last frames, which may still wait for their time on the play clock.
    PacedPlayFrame entry;
    entry.done = true;
    {
        std::lock_guard lock(m_lock);
        entry.serial = m_state.serial;
    }
    HandPlayEntry(std::move(entry));
    return true;
}

bool CDvrClientPlay::RecvFn_PlayChannelInfo(const RecvMessage&) {
    // The live area, not the playback one, whose half-gathered frame would be lost.
    m_client.Live().ResetLiveArea();
    return true;
}

bool CDvrClientPlay::RecvFn_PlayFlow(const RecvMessage&) {
    std::lock_guard lock(m_lock);
    if (m_state.startState == 2) {
        PostStepDataLocked(1);
    }
    return true;
}

bool CDvrClientPlay::RecvFn_PlayOffAck(const RecvMessage&) {
    return true;
}

bool CDvrClientPlay::RecvFn_PlayOffNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

void CDvrClientPlay::SendPlayStop() {
    m_client.Live().ResetLiveGeneration();
    std::uint64_t stop = 0;
    {
        // Whatever waits on the play clock is dropped, the play bar's commands not carried out yet
        // go, and no credit or step of this playback follows RPLAY_STOP: the send path lets no play
        // command pass after it.
        std::lock_guard lock(m_lock);
        m_state.remotePlay = false;
        StaleWaitingLocked();
        AwaitFrameLocked();
        m_sender->DropCommands();
        stop = PostLocked(Msg::RPLAY_STOP);
    }
    // What the caller sends next (live view again, BYE48) follows RPLAY_STOP on the wire.
    m_sender->WaitSent(stop);
    m_client.Media().StopAudioPlayerDrained();
    m_client.Media().StopDecoders();
    IClientHost& host = m_client.Host();
    host.ReportEvent(ClientEvent::PlaybackState, 0);
    host.ReportEvent(ClientEvent::ChannelLayout, 16);
    if (m_client.Video() != nullptr) {
        m_client.Video()->SetPlaySource(0);
        m_client.Video()->SetLayout(16);
        // The last played pictures would go on claiming to play: every tile shows the blank picture
        // until a new source draws into it.
        m_client.Video()->SetAvailableMask(0, true);
        m_client.Video()->DrawBlankExcept(0);
    }
    m_client.Media().ClearAudioStoppedMark();
}

// ---- Frames

bool CDvrClientPlay::PassResumeTargetLocked(ULONGLONG frameMs) const {
    const bool upward =
        m_state.directionMarker == 1 ||
        (m_state.directionMarker == 0 && (m_state.playMode == kForward || m_state.playMode == kStepForward));
    return upward ? frameMs >= m_state.resumeTargetMs : frameMs <= m_state.resumeTargetMs;
}

bool CDvrClientPlay::RecvFn_PlayData(const RecvMessage& m) {
    if (!IsRemotePlay()) {
        m_playArea.Reset();
        return true;
    }
    m_playArea.Append({m.data, m.length});
    if (!m_playArea.IsComplete()) {
        // The area is full and the frame's last fragment has not come: it can never be whole, and the
        // stream ends as a live one does.
        Trace("RecvFn_PlayData... no last fragment within %zu bytes\n", m_playArea.GetCapacity());
        return false;
    }
    if (!m.header.IsLastFragment()) {
        return true;
    }
    PlayWholeFrame(m.header);
    m_playArea.Reset();
    return true;
}

void CDvrClientPlay::PlayWholeFrame(const PacketHeader& header) {
    PacedPlayFrame entry;
    std::span<const BYTE> frame;
    if (!ReadPlayFrame(header, entry, frame)) {
        return;
    }
    const FrameContext context{m_client.Login().IsVersion12(), m_client.Login().ChannelCount(), VisibleMask()};
    bool mutesAudio = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_state.remotePlay) {
            return;
        }
        mutesAudio = TakePlayFrameLocked(entry, context);
    }
    if (mutesAudio) {
        m_client.Media().FlushAudio();
    }
    if (entry.hasFrame) {
        entry.frame.assign(frame.begin(), frame.end());
    }
    if (entry.hasFrame || entry.credit != 0) {
        HandPlayEntry(std::move(entry));
    }
}

bool CDvrClientPlay::ReadPlayFrame(const PacketHeader& header, PacedPlayFrame& entry,
                                   std::span<const BYTE>& frame) const {
    const std::span<const BYTE> block = m_playArea.Block();
    std::string cameraName;
    const std::size_t offset = FrameHeaderOffset(block, cameraName);
    FrameInfo info;
    if (CheckFrame(block, offset, info) != FrameCheck::Ok) {
        Trace("%04x\n", block.size() >= 4 ? unsigned(ReadLE32(block.data())) : 0u);
        return false;
    }
    frame = block.subspan(offset, info.frame_length);
    FillFrameDescriptor(info, entry.descriptor);
    entry.descriptor.generation = m_client.Live().GetLiveGeneration();
    LabelPlayFrame(entry.descriptor, cameraName, info.channel);
    entry.frameMs = ULONGLONG(info.frame_time) * 1000 + info.milliseconds;
    entry.info = info;
    entry.header = header;
    return true;
}

bool CDvrClientPlay::TakePlayFrameLocked(PacedPlayFrame& entry, const FrameContext& context) {
    // A whole frame: the recorder is sending. One that never sends one ends the connection, as
    // live view ends; the flow credit that frames return would never come back either.
    m_state.atEnd = false;
    AwaitFrameLocked();
    entry.credit = FlowCreditLocked();
    const bool mutesAudio =
        entry.info.video_size != 0 && FollowSpeedCodeLocked(int(entry.header.SpeedCode()), context.v12);
    entry.serial = m_state.serial;
    if (m_state.startState == 2) {
        ApproachResumeTargetLocked(entry.frameMs, context);
    }
    if (m_state.startState == 0) {
        entry.hasFrame = true;
        entry.paced = m_state.speedState == 1;
    }
    // While the play clock holds frames back, the credit goes with them, so that the recorder
    // sends no faster than they are shown.
    if (entry.credit != 0 && m_pacer->IsIdle()) {
        PostStepDataLocked(entry.credit);
        entry.credit = 0;
    }
    return mutesAudio;
}

DWORD CDvrClientPlay::FlowCreditLocked() {
    // Flow credit is returned as frames are played; none while paused or stepping.
    if (m_state.stepFlag || m_state.startState == 1 || ++m_state.flowFrames < int(kFramesPerCredit)) {
        return 0;
    }
    m_state.flowFrames = 0;
    return kFramesPerCredit;
}

bool CDvrClientPlay::FollowSpeedCodeLocked(int code, bool v12) {
    if (code == m_state.lastSpeedCode) {
        return false;
    }
    m_state.lastSpeedCode = code;
    m_state.speedState = v12 ? SpeedOfCode(code) : (m_state.playMode == kForward ? SpeedOfOlderCode(code) : 0);
    m_changed.notify_all(); // a frame waiting at the old speed waits no longer
    return m_state.speedState != 1;
}

void CDvrClientPlay::ApproachResumeTargetLocked(ULONGLONG frameMs, const FrameContext& context) {
    const bool stepMode = IsStep(m_state.playMode);
    if (PassResumeTargetLocked(frameMs)) {
        m_state.startState = 0;
        if (stepMode) {
            for (const StepPart part : kStepParts) {
                PostStepPartLocked(part, m_state.playMode, context.visible);
            }
        }
        return;
    }
    if (stepMode && --m_state.stepBudget <= 0) {
        PostStepDataLocked(DWORD(context.channels));
        m_state.stepBudget = context.channels;
    }
}

void CDvrClientPlay::HandPlayEntry(PacedPlayFrame entry) {
    // An entry that need not wait goes at once when nothing waits before it.
    if (!entry.paced && m_pacer->IsIdle()) {
        ReleasePlayFrame(entry);
        return;
    }
    m_pacer->Push(std::move(entry));
}

void CDvrClientPlay::ReleasePlayFrame(PacedPlayFrame& entry) {
    Lock lock(m_lock);
    // A frame whose playback ended, or that a pause, a step, a seek or a new start overtook, is not
    // shown and returns no credit: its serial is the one mark of that.
    if (entry.serial != m_state.serial || !m_state.remotePlay) {
        return;
    }
    if (entry.credit != 0) {
        PostStepDataLocked(entry.credit);
    }
    if (entry.done) {
        lock.unlock();
        PauseAtTheEnd(entry.serial);
        return;
    }
    if (!entry.hasFrame) {
        return;
    }
    m_state.playClock = entry.info.frame_time;
    const bool paced = entry.paced && m_state.speedState == 1;
    lock.unlock();
    if (entry.info.video_size != 0) {
        m_client.Media().QueueToDecoder(entry.descriptor, entry.header, entry.frame);
    }
    if (!paced) {
        return;
    }
    lock.lock();
    PaceFrame(lock, entry);
    lock.unlock();
    m_client.Media().QueueFrameAudio(entry.info, entry.frame, false);
}

// The play clock's thread: the frame just handed on is shown; the next one waits for its time, or
// for a change that ends the wait (a pause, a step, a stop, another speed).
void CDvrClientPlay::PaceFrame(Lock& lock, const PacedPlayFrame& entry) {
    const ULONGLONG frameMs = entry.frameMs;
    const auto now = std::chrono::steady_clock::now();
    if (m_state.reanchor || frameMs < m_anchorFrameMs) {
        m_state.reanchor = false;
        m_anchorFrameMs = frameMs >= 100 ? frameMs - 100 : 0;
        m_anchorTick = now;
    }
    const auto due = m_anchorTick + std::chrono::milliseconds(frameMs - m_anchorFrameMs);
    const auto giveUp = now + m_client.GetClientWaits().pacingCap;
    const bool interrupted = m_changed.wait_until(lock, std::min(due, giveUp), [&] {
        return entry.serial != m_state.serial || !m_state.remotePlay || m_state.speedState != 1 || m_state.clockStopped;
    });
    const bool onTime = !interrupted && due <= giveUp;
    // The frame is the next anchor; keeping its due tick (not the wake-up) keeps waits from drifting.
    m_anchorFrameMs = frameMs;
    m_anchorTick = onTime ? due : std::chrono::steady_clock::now();
}

void CDvrClientPlay::PauseAtTheEnd(unsigned serial) {
    {
        std::lock_guard lock(m_lock);
        if (serial != m_state.serial || !m_state.remotePlay) {
            return; // the operator moved on since
        }
        StaleWaitingLocked();
        m_state.stepFlag = true;
        m_state.speedState = 0;
        // A recorder at the end of the recording may answer a play command with silence: no whole
        // frame is awaited until one comes again.
        m_state.atEnd = true;
        AwaitFrameLocked();
        PostLocked(Msg::PLAY_PAUSE);
        // Nothing is left to resume: the next play command starts without a start record.
        m_state.startState = 0;
    }
    m_client.Media().FlushAudio();
    ReportPlayMode(kPause);
    if (m_client.Video() != nullptr) {
        m_client.Video()->Redraw();
    }
}

// ---- Play commands (UI thread, carried out on the sender's thread)

bool CDvrClientPlay::Command(const std::function<void()>& step) {
    {
        std::lock_guard lock(m_lock);
        if (m_sender->CommandDropped()) {
            return false; // the playback stopped under the command
        }
        step();
    }
    return m_sender->Pause(m_client.GetClientWaits().commandSleep);
}

void CDvrClientPlay::PlayControl(int mode) {
    if (mode != kStepBackward && mode != kBackward && mode != kForward && mode != kPause && mode != kStepForward) {
        return; // 5 and 6 send nothing
    }
    {
        std::lock_guard lock(m_lock);
        m_state.pressedMode = mode;
    }
    // The play bar shows the pressed mode at once, while the command waits for its turn.
    if (mode == kBackward || mode == kForward || mode == kPause) {
        ReportPlayMode(mode);
    }
    m_sender->Queue([this, mode] { RunCommand(mode); });
}

void CDvrClientPlay::RunCommand(int mode) {
    if (mode != kForward) {
        m_client.Media().FlushAudio();
    }
    const CommandStart start = BeginCommand();
    switch (mode) {
    case kStepBackward:
    case kStepForward:
        RunStepCommand(mode, start);
        break;
    case kBackward:
    case kForward:
        RunPlayCommand(mode, start);
        break;
    case kPause:
        Command([this] {
            HoldLocked();
            PostLocked(Msg::PLAY_PAUSE);
            m_state.startState = 1; // the next play command sends the start record
        });
        break;
    default:
        break;
    }
    // The recorder's time after the command, before the operator's next.
    const CDvrClient::ClientWaits& waits = m_client.GetClientWaits();
    m_sender->Pause(mode == kBackward || mode == kForward ? waits.playSleep : waits.otherSleep);
    if (m_client.Video() != nullptr) {
        m_client.Video()->Redraw();
    }
}

CDvrClientPlay::CommandStart CDvrClientPlay::BeginCommand() {
    std::lock_guard lock(m_lock);
    m_state.reanchor = true;
    return {m_state.playMode, m_state.startState == 1, m_state.playClock};
}

bool CDvrClientPlay::RunSteps(std::initializer_list<std::function<void()>> steps) {
    for (const std::function<void()>& step : steps) {
        if (!Command(step)) {
            return false;
        }
    }
    return true;
}

void CDvrClientPlay::EnterModeLocked(int mode, int previous) {
    if (IsBackward(mode)) {
        m_state.directionMarker = IsForward(previous) ? 2 : 0;
    } else {
        m_state.directionMarker = IsBackward(previous) ? 1 : 0;
    }
    m_state.playMode = mode;
}

// A pause or a step stops the play clock first: what waits on it is dropped, not shown. Held by the
// operator, playback legitimately receives nothing.
void CDvrClientPlay::HoldLocked() {
    m_state.stepFlag = true;
    m_state.speedState = 0;
    StaleWaitingLocked();
    AwaitFrameLocked();
}

void CDvrClientPlay::PostResumeLocked(int mode, DWORD clock) {
    const Direction& direction = DirectionOf(mode);
    PostStartRecordLocked(direction.play, clock + direction.resumeAfterClock);
    m_state.startState = 2;
}

void CDvrClientPlay::PostStepPartLocked(StepPart part, int mode, DWORD visible) {
    switch (part) {
    case StepPart::Pause:
        PostLocked(Msg::PLAY_PAUSE);
        return;
    case StepPart::Step:
        PostLocked(DirectionOf(mode).step);
        return;
    case StepPart::Channels: {
        BYTE mask[4];
        WriteBE32(mask, visible);
        PostLocked(Msg::PLAY_CH_CHANGE, mask, sizeof(mask));
        return;
    }
    case StepPart::OneFrame:
        PostStepDataLocked(1);
        return;
    }
}

void CDvrClientPlay::RunStepCommand(int mode, const CommandStart& start) {
    if (start.startPending) {
        // The start record, then frames until the resume point, where the step is taken
        // (ApproachResumeTargetLocked); backward, a whole round of channels at a time.
        const bool back = IsBackward(mode);
        const int frames = back ? m_client.Login().ChannelCount() : 1;
        RunSteps({[&] {
                      EnterModeLocked(mode, start.previous);
                      HoldLocked();
                      PostResumeLocked(mode, start.clock);
                  },
                  [&] {
                      PostStepDataLocked(DWORD(frames));
                      if (back) {
                          m_state.stepBudget = frames;
                      }
                  }});
        return;
    }
    // From a pause, the recorder is given its pause after each request of the step.
    const DWORD visible = VisibleMask();
    for (const StepPart part : kStepParts) {
        const bool carriedOn = Command([&] {
            if (part == StepPart::Pause) {
                EnterModeLocked(mode, start.previous);
                HoldLocked();
            }
            PostStepPartLocked(part, mode, visible);
        });
        if (!carriedOn) {
            return;
        }
    }
}

void CDvrClientPlay::RunPlayCommand(int mode, const CommandStart& start) {
    if (mode == kForward && start.startPending && !Command([this] { PostLocked(Msg::PLAY_PAUSE); })) {
        return;
    }
    RunSteps({[&] { PlayLocked(mode, start); },
              [&] {
                  PostStepDataLocked(kStartCredit);
                  if (mode == kForward) {
                      m_state.lastSpeedCode = -1; // the first frame's speed code is news
                  }
              }});
}

void CDvrClientPlay::PlayLocked(int mode, const CommandStart& start) {
    EnterModeLocked(mode, start.previous);
    m_state.stepFlag = false;
    AwaitFrameLocked();
    if (start.startPending) {
        PostResumeLocked(mode, start.clock);
        return;
    }
    m_state.speedState = 0;
    PostLocked(DirectionOf(mode).play);
    m_state.startState = 0;
}
