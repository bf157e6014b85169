#pragma once
// Remote playback's sender: the one thread that sends the play requests (the play bar's commands,
// the flow credit, RPLAY_STOP) and carries out the play bar's commands with the pauses the recorder
// is given between them. So the UI thread never sleeps on a command, no thread sends while it holds
// the play lock, and the socket thread never waits for a recorder that stops reading, but for the
// RPLAY_STOP it sends itself (WaitSent).
// Order: requests leave in the order they were posted; the play state posts under its own lock, so
// that is the order of its changes. A command runs step by step (each step changes the play state
// and posts its requests) and waits out its pause after each; a request posted during a pause
// leaves at once, ahead of the command's next step, since it was decided before that step changed
// anything. Commands run one after the other, in the order they were queued.
// Threads: any thread posts; the UI thread queues commands; the sender's own thread sends and runs
// the commands (Pause is called from inside one); a stop drops the commands not yet carried out.
// m_lock guards the queues and the counts and is never held while sending or running a command;
// m_changed wakes every wait on them.

#include "platform/base/WinTypes.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CPlaySender {
public:
    using Send = std::function<void(WORD id, const BYTE* body, DWORD length)>;
    using Command = std::function<void()>;
    // The longest body of a play request: the start record.
    static constexpr DWORD kMaxBody = 24;

    // `send` runs on the sender's thread for every request, in order.
    explicit CPlaySender(Send send);
    ~CPlaySender();
    CPlaySender(const CPlaySender&) = delete;
    CPlaySender& operator=(const CPlaySender&) = delete;

    // Any thread: the request leaves as soon as the sender gets to it. Returns its ticket for
    // WaitSent. A body longer than kMaxBody is not posted (ticket 0).
    std::uint64_t Post(WORD id, const BYTE* body = nullptr, DWORD length = 0);
    // UI thread: the command runs on the sender's thread after those queued before it.
    void Queue(Command command);
    // Commands not yet carried out are dropped; the one running ends its pause at once and is told
    // by CommandDropped. Called under the play lock, so that the running command's next step sees it.
    void DropCommands();
    // Inside a command's step: whether the commands were dropped since the command began.
    bool CommandDropped() const;
    // The sender's thread, inside a command: waits `pause`, sending what is posted meanwhile. False
    // when the commands were dropped or the sender stops: the command goes no further.
    bool Pause(std::chrono::milliseconds pause);
    // Whether a command waits or runs.
    bool HasCommands() const;
    // Waits until the request of `ticket` has left (or the sender stopped). Never on the sender's thread.
    void WaitSent(std::uint64_t ticket) const;
    // Waits until nothing is posted, queued, sent or run, or the time is over; true when idle.
    bool WaitIdle(std::chrono::milliseconds limit) const;
    // Ends the thread after the request or command in hand; what is still queued is dropped.
    void Stop();

private:
    struct Request {
        WORD id = 0;
        DWORD length = 0;
        std::array<BYTE, kMaxBody> body{};
        std::uint64_t ticket = 0;
    };

    void Run();
    // With m_lock held (in `lock`): sends the oldest request, letting go of the lock meanwhile.
    void SendOldest(std::unique_lock<std::mutex>& lock);
    bool IsIdleLocked() const;

    const Send m_send;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::deque<Request> m_requests;
    std::deque<Command> m_commands;
    std::uint64_t m_posted = 0; // the last ticket given
    std::uint64_t m_sent = 0;   // the last ticket sent (or dropped by a stop)
    unsigned m_drops = 0;       // how often commands were dropped
    unsigned m_dropsAtCommand = 0;
    bool m_running = false; // a command runs
    bool m_sending = false;
    bool m_stop = false;
    std::thread m_thread;
};
