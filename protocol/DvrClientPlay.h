#pragma once
// Remote playback: its start and end, the frames with their speed codes, pacing and flow control,
// and the play bar's commands with the start record.
// Threads, and who touches what:
// - the UI thread: presses the play bar (PlayControl hands the command to the sender and returns
//   at once), stops playback, sets the search frame's play channel mask and the clock time the
//   operator set; any thread reads the state through the getters;
// - the socket thread: the recorder's answers and frames (the handlers); it gathers a frame in
//   m_playArea, its own, and hands each frame to the play clock;
// - the play clock's thread (CPlayPacer): shows each frame at its time, returns the flow credit and
//   pauses at the end of the recording; the pacing anchor (m_anchorFrameMs, m_anchorTick) is its own;
// - the sender's thread (CPlaySender): carries out the play bar's commands step by step, waiting
//   out the recorder's pauses between them, and sends every play request. It is the only thread
//   that sends them: the others post them.
// Everything else is the play state, and m_lock guards it all: a thread changes it and posts the
// request that goes with the change under the lock, so the requests leave in the order of the
// changes; no thread sends, sleeps or waits for the recorder while it holds the lock (the play
// clock waits for a frame's time on m_changed, which lets it go). m_changed wakes that wait when
// the state changes under it. m_state.serial marks the frames on the play clock: a new playback, its
// stop, a pause, a step, a seek and the end of the recording bump it, and an entry of an older
// serial is dropped with its credit when the clock comes to it, never shown.
// m_frameDue is when the running playback's recorder must have sent a whole frame by; the socket
// thread reads it without the lock, every writer holds the lock.

#include "platform/base/WinTypes.h"
#include "protocol/FrameHeader.h"
#include "protocol/PlayPacer.h"
#include "protocol/PlaySender.h"
#include "protocol/ReassemblyArea.h"
#include "protocol/RecvMessage.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>

class CDvrClient;

class CDvrClientPlay {
public:
    explicit CDvrClientPlay(CDvrClient& client);
    CDvrClientPlay(const CDvrClientPlay&) = delete;
    CDvrClientPlay& operator=(const CDvrClientPlay&) = delete;
    friend struct DvrClientTestPeer;

    bool IsRemotePlay() const;
    // UI thread: a press of the play bar; its command is carried out on the sender's thread.
    void PlayControl(int mode);
    // The play bar's view: the mode and whether a start record is pending as the operator's latest
    // press leaves them, counted from the press while its command waits or runs.
    struct Pressed {
        int mode = 0;
        bool startPending = false;
    };
    Pressed GetPressed() const;
    int GetPlayDirection() const;
    void SendPlayStop();
    int GetPlayMode() const;
    int GetSpeedState() const;
    int GetStartState() const;
    // Live view stops: no start record is pending.
    void ResetStartState();
    DWORD GetPlayClock() const;
    // The clock window's time, when the user moved it (the start record carries it).
    void SetPlayClock(DWORD time);
    ULONGLONG GetResumeTargetMs() const;
    // The play mode last reported for the play bar: the start's report from the socket thread and a
    // press's from the UI thread may reach the window in either order, and the later one counts.
    int GetShownPlayMode() const;
    // The play channel mask: the search frame's channel selection, word 0 of the start record.
    void SetPlayMask(DWORD mask);
    DWORD GetPlayMask() const;
    // Waits until the sender and the play clock have done what they hold (each at most `limit`).
    bool WaitIdle(std::chrono::milliseconds limit) const;
    // Ends the play clock; then, once the connection is closed, the sender.
    void StopClock();
    void StopSender();
    // PLAY_ON_REQ (its time range in `body`) is on its way, from any thread: its acknowledgement may
    // start playback, and the play clock stands at the range's start until the first picture.
    void PlayAsked(const BYTE* body, DWORD length);
    // No acknowledgement is awaited any more (the request did not leave, or the connection ends).
    void ForgetPlayAsked() { m_playAsked.store(false); }
    // Socket thread: playback runs, not held by the operator, and no whole frame has come by the
    // deadline (from its start, its last move or its last whole frame).
    bool IsFrameOverdue(std::chrono::steady_clock::time_point now) const;

    // ---- Handlers (socket thread)
    bool RecvFn_PlayChannelInfo(const RecvMessage& m);
    bool RecvFn_PlayOnAck(const RecvMessage& m);
    bool RecvFn_PlayOnNack(const RecvMessage& m);
    bool RecvFn_PlayOffAck(const RecvMessage& m);
    bool RecvFn_PlayOffNack(const RecvMessage& m);
    bool RecvFn_PlayFlow(const RecvMessage& m);
    bool RecvFn_PlayData(const RecvMessage& m);
    bool RecvFn_PlayOnFail(const RecvMessage& m);
    bool RecvFn_PlayOnDone(const RecvMessage& m);

private:
    using Lock = std::unique_lock<std::mutex>;

    // With m_lock held: one play-group request to the sender, after those posted before it.
    std::uint64_t PostLocked(WORD id, const BYTE* body = nullptr, DWORD length = 0);
    void PostStepDataLocked(DWORD frames);
    void PostStartRecordLocked(WORD id, DWORD time);
    // With m_lock held: what waits on the play clock is stale, and its wait ends.
    void StaleWaitingLocked();
    // With m_lock held: while playback runs and the operator holds it neither paused nor stepping,
    // a whole frame is due within the receive deadline from now; otherwise none is awaited.
    void AwaitFrameLocked();
    // What a play command finds as it begins: the mode before it, whether a start record is pending,
    // and the clock time a start record would carry.
    struct CommandStart {
        int previous = 0;
        bool startPending = false;
        DWORD clock = 0;
    };
    // A step from a pause, request by request, in their order on the wire.
    enum class StepPart { Pause, Step, Channels, OneFrame };
    static constexpr std::array kStepParts{StepPart::Pause, StepPart::Step, StepPart::Channels, StepPart::OneFrame};

    // The sender's thread: one play command, step by step.
    void RunCommand(int mode);
    // The sender's thread: the next paced frame takes a new anchor; what the command starts from.
    CommandStart BeginCommand();
    void RunStepCommand(int mode, const CommandStart& start);
    // Backward or forward.
    void RunPlayCommand(int mode, const CommandStart& start);
    // The steps in order, until a stop drops the command (false then).
    bool RunSteps(std::initializer_list<std::function<void()>> steps);
    // With m_lock held: playback turns to `mode`, the direction marker telling from which side the
    // resume point is approached when the direction turns.
    void EnterModeLocked(int mode, int previous);
    // With m_lock held: the operator holds playback (a pause or a step).
    void HoldLocked();
    // With m_lock held: playback runs backward or forward, from the start record when one is pending.
    void PlayLocked(int mode, const CommandStart& start);
    // With m_lock held: the start record that resumes playback in `mode`'s direction at `clock`.
    void PostResumeLocked(int mode, DWORD clock);
    // With m_lock held: one request of a step from a pause in `mode`'s direction.
    void PostStepPartLocked(StepPart part, int mode, DWORD visible);
    // The sender's thread: one step of a play command under the lock, then the pause the recorder
    // is given before the operator's next request. False, doing nothing, once a stop dropped the
    // command.
    bool Command(const std::function<void()>& step);
    void ReportPlayMode(int mode);
    bool PassResumeTargetLocked(ULONGLONG frameMs) const;
    // What a played frame's handling reads from the login and the video window before m_lock is taken.
    struct FrameContext {
        bool v12 = false;
        int channels = 0;
        DWORD visible = 0;
    };
    // Socket thread: the whole frame gathered in m_playArea goes on to the play clock with the credit
    // it returns, or is dropped.
    void PlayWholeFrame(const PacketHeader& header);
    // Socket thread: reads the whole frame in m_playArea into `entry`, all but its bytes, which `frame`
    // is set to; false, traced, when it does not check.
    bool ReadPlayFrame(const PacketHeader& header, PacedPlayFrame& entry, std::span<const BYTE>& frame) const;
    // With m_lock held, while playback runs: what the frame in `entry` does to the play state, and
    // whether it is shown and paced, and returns credit. True when its speed mutes the audio.
    bool TakePlayFrameLocked(PacedPlayFrame& entry, const FrameContext& context);
    // With m_lock held: the credit a frame played returns (0 but every kFramesPerCredit-th).
    DWORD FlowCreditLocked();
    // With m_lock held: the speed follows the recorder's code; true when a new one mutes the audio.
    bool FollowSpeedCodeLocked(int code, bool v12);
    // With m_lock held: a frame after a start record. Frames before the resume point are dropped;
    // reaching it resumes playback, or takes the step the operator resumed into. Until then a step
    // asks for a round of channels more whenever its budget is spent.
    void ApproachResumeTargetLocked(ULONGLONG frameMs, const FrameContext& context);
    // The play clock's thread: waits, with m_lock held, until the frame just shown is due.
    void PaceFrame(Lock& lock, const PacedPlayFrame& entry);
    // Socket thread: a playback entry goes to the play clock, or is released at once when it need
    // not wait and nothing waits before it.
    void HandPlayEntry(PacedPlayFrame entry);
    // The play clock's thread (or the socket thread, see HandPlayEntry): credit, frame, pacing.
    void ReleasePlayFrame(PacedPlayFrame& entry);
    // The play clock's thread: the recorder played to the end, and everything before it was shown.
    void PauseAtTheEnd(unsigned serial);
    // The video window's visible channels (all sixteen without a window).
    DWORD VisibleMask() const;

    CDvrClient& m_client;
    // Socket thread: the frame being gathered.
    CReassemblyArea m_playArea{kFrameAreaSize};

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    // The play state: m_lock guards all of it.
    struct PlayState {
        bool remotePlay = false;
        int playMode = 3;
        int shownMode = 3;
        int speedState = 0;
        int startState = 0;      // 0 playing, 1 start record pending (paused), 2 start record sent
        int directionMarker = 0; // 1 from backward to forward, 2 from forward to backward
        bool reanchor = false;   // the next paced frame takes a new anchor
        bool stepFlag = false;   // paused or stepping: no pacing, no flow credit
        bool atEnd = false;      // paused at the recording's end, no whole frame since
        int stepBudget = 0;
        int flowFrames = 0; // frames since the last flow credit
        int lastSpeedCode = -1;
        ULONGLONG resumeTargetMs = 0;
        DWORD playChannelMask = 0;
        DWORD playClock = 0;
        unsigned serial = 0;
        int pressedMode = 3; // the latest press (GetPressed)
        bool clockStopped = false;
    };
    PlayState m_state;
    // The steady clock's count by which a whole frame must come; kNoFrameDue while none is awaited.
    static constexpr std::chrono::steady_clock::rep kNoFrameDue = std::chrono::steady_clock::duration::max().count();
    std::atomic<std::chrono::steady_clock::rep> m_frameDue{kNoFrameDue};
    // Set as PLAY_ON_REQ leaves, taken by its acknowledgement or refusal.
    std::atomic<bool> m_playAsked{false};

    ULONGLONG m_anchorFrameMs = 0; // the play clock's thread
    std::chrono::steady_clock::time_point m_anchorTick{};

    // Remote playback's clock and sender (last: their threads call into everything above, and end
    // first).
    std::unique_ptr<CPlayPacer> m_pacer;
    std::unique_ptr<CPlaySender> m_sender;
};
