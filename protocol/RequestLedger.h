#pragma once
// What the client asked the recorder and still awaits. Every request that expects an answer is
// entered as it is sent; every message of the recorder that answers a request is matched here
// before its handler runs. The recorder answers in order on one stream, so an answer belongs to the
// oldest open request of its kind. An answer that matches nothing open (never asked, already
// answered, withdrawn, or given up after its deadline) is dropped: it opens no window, tells the
// operator nothing and sends nothing. What the recorder sends of its own accord (rights, clock,
// setup changes, recording state, live and playback data) is not an answer and passes.
//
// Deadlines. A request's answer clock runs only while the recorder is silent: it is due `silence`
// after the later of the request (or the answer's last part) and the last bytes heard from the
// recorder. A link that keeps delivering (video ahead of the answer on a slow line) therefore never
// runs out that clock; it is bounded by `limit` from the request (or the answer's last part)
// instead, so a recorder that drops the request while it streams is still given up. Once a request
// has its first answer and the recorder is working on it (a playback that runs, a firmware image
// being sent and written), its end has no deadline.
//
// Threads: any sender enters and withdraws; the socket thread matches answers, marks what it heard
// and takes the expired requests; the UI thread may ask what is open. All state is under m_lock.

#include "platform/base/WinTypes.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

class CRequestLedger {
public:
    using Clock = std::chrono::steady_clock;

    // How long an answer may take: silent, and in all.
    struct Bounds {
        Clock::duration silence{};
        Clock::duration limit{};
    };

    // What a recorder message is to the ledger.
    enum class Match {
        Push,      // no answer: sent of the recorder's own accord, handled as always
        Taken,     // the answer (or a part of it) to an open request: handled
        Dropped,   // answers nothing open: not handled
        Withdrawn, // answers a request the operator withdrew: not handled, but what it started may
                   // have to be ended on the recorder (a late acceptance of talk)
    };

    // Whether the request expects an answer the ledger matches.
    static bool ExpectsAnswer(WORD requestId);
    // The request an answer answers; 0 for a message that answers none.
    static WORD RequestOf(WORD answerId);
    // Whether the operator is told when the request's answer does not come (and its late answer is
    // then dropped, where taking it would act on a wait the operator was told had ended).
    static bool IsToldWhenUnanswered(WORD requestId);

    // The request is about to be sent: its answer is awaited from `now`. Requests that end what an
    // earlier one started (RPLAY_STOP, TRANS_OFF_REQ, A_LISTEN_STOP_REQ) withdraw that one here.
    void Enter(WORD requestId, Clock::time_point now, Bounds bounds);
    // The request could not be sent: its newest entry goes.
    void Unenter(WORD requestId);
    // The operator no longer waits for the open requests of this kind: their answers, when they
    // come, are dropped and traced. False when none was open.
    bool Withdraw(WORD requestId);

    // Matches a recorder message (socket thread). `lastFragment`: the header's last-fragment bit.
    Match Take(WORD messageId, bool lastFragment, Clock::time_point now);
    // Bytes came from the recorder, or the socket thread finished a message: the link is not silent.
    void Heard(Clock::time_point now);
    // The requests given up by `now`, oldest first, each given once.
    std::vector<WORD> TakeExpired(Clock::time_point now);

    bool IsOpen(WORD requestId) const;
    // Forgets everything (a new connection).
    void Clear();

private:
    enum class State {
        Awaited,   // nothing of the answer yet; deadline runs
        Answering, // parts of the answer came; deadline runs from the last
        Running,   // the recorder works on it; no deadline, ended by its final answer
        GivenUp,   // deadline passed, the operator was told; its answer is dropped
        Withdrawn, // the operator no longer waits; its answer is dropped
    };
    struct Entry {
        WORD request = 0;
        State state = State::Awaited;
        Clock::time_point since{}; // the request, or the answer's last part
        Clock::time_point givenUpAt{};
        Bounds bounds{};
    };

    bool WithdrawLocked(WORD requestId, Clock::time_point now);
    Match TakeLocked(WORD request, int role, bool lastFragment, Clock::time_point now);
    void UpdateAnyTimed();

    mutable std::mutex m_lock;
    std::deque<Entry> m_entries;
    Clock::time_point m_heard{};
    // Whether any entry has a deadline or is kept after its give-up: the socket thread looks at the
    // clock only then.
    std::atomic<bool> m_anyTimed{false};
};
