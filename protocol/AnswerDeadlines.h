#pragma once
// The answers the operator waits for, each with the time by which it must have come. A request
// starts its wait when it is sent; every fragment of its answer moves the deadline on (a long reply
// still coming is not lost), the whole answer or a refusal ends it. A wait that runs out is handed
// to the socket thread once, which tells the operator; an answer that comes after that is late and
// is dropped, where taking it would open a page nobody waits for any more.
// Threads: any sender starts a wait; the socket thread takes the answers and the expired waits. All
// state is under m_lock.

#include "platform/base/WinTypes.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

// What an answer is awaited for; each has one wait at a time.
enum class AwaitedAnswer {
    SearchList, // a month, day, event, log or status list of the search frame
    BackupSize, // TRANS_ON_REQ: the size of a backup range
    BackupData, // TRANS_DATA_REQ: the backup's data, until TRANS_ON_DONE or TRANS_ON_FAIL
    SetupRead,  // DB_INFO_REQ: the setup record, which opens the setup frame
    SetupSave,  // DB_UPDATE_REQ: whether the recorder saved the setup
};

class CAnswerDeadlines {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kKinds = 5;

    // The wait a request starts, if it is one the operator waits for.
    static bool AwaitedBy(WORD requestId, AwaitedAnswer& kind);
    // Whether an answer that comes after its wait ran out is dropped (false: still worth telling).
    static bool DropsLateAnswer(AwaitedAnswer kind) { return kind != AwaitedAnswer::SetupSave; }

    // The request was sent: its answer is due within `deadline` (a late one of an earlier request
    // of the kind is no longer expected).
    void Start(AwaitedAnswer kind, Clock::time_point now, Clock::duration deadline);
    // A part of the answer came (`last`: the whole of it, or a refusal). False when the answer is a
    // late one that is to be dropped; its last part ends that too.
    bool Take(AwaitedAnswer kind, bool last, Clock::time_point now);
    // The wait ends without an answer (the operator stopped what waited).
    void Cancel(AwaitedAnswer kind);
    // The waits whose time ran out by `now`, each given once.
    std::vector<AwaitedAnswer> TakeExpired(Clock::time_point now);
    // Forgets every wait (a new connection).
    void Clear();
    bool IsWaiting(AwaitedAnswer kind) const;

private:
    enum class State { Idle, Waiting, Late };
    struct Wait {
        State state = State::Idle;
        Clock::time_point due{};
        Clock::duration deadline{};
    };
    Wait& Of(AwaitedAnswer kind) { return m_waits[std::size_t(kind)]; }
    const Wait& Of(AwaitedAnswer kind) const { return m_waits[std::size_t(kind)]; }
    void UpdateAny();

    mutable std::mutex m_lock;
    std::array<Wait, kKinds> m_waits{};
    // Whether any wait runs: the socket thread looks at the clock only then.
    std::atomic<bool> m_anyWaiting{false};
};
