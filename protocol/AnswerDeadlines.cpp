/*
 * Maps each request the operator waits for to one wait slot per kind and moves that slot between
 * Idle, Waiting and Late. Start arms a slot, each fragment taken moves its due time on, and the
 * last fragment or Cancel ends it. TakeExpired turns overdue Waiting slots into Late and returns
 * them. A late answer is then dropped or kept as DropsLateAnswer says. Every state change is made
 * under m_lock and followed by UpdateAny, so the atomic flag lets TakeExpired skip the lock and
 * the clock while nothing waits.
 */
#include "protocol/AnswerDeadlines.h"

#include "protocol/MessageIds.h"

// All eight listing requests share the SearchList slot, so a new list request restarts the one
// wait. For any other id the result is false and kind is left unchanged.
bool CAnswerDeadlines::AwaitedBy(WORD requestId, AwaitedAnswer& kind) {
    switch (requestId) {
    case Msg::PLAY_INFO_MONTH_REQ:
    case Msg::PLAY_INFO_DAY_REQ:
    case Msg::TRANS_INFO_MONTH_REQ:
    case Msg::TRANS_INFO_DAY_REQ:
    case Msg::EVENT_INFO_REQ:
    case Msg::LOG_INFO_REQ:
    case Msg::SYSTEM_INFO_REQ:
    case Msg::STATUS_INFO_REQ:
        kind = AwaitedAnswer::SearchList;
        return true;
    case Msg::TRANS_ON_REQ:
        kind = AwaitedAnswer::BackupSize;
        return true;
    case Msg::TRANS_DATA_REQ:
        kind = AwaitedAnswer::BackupData;
        return true;
    case Msg::DB_INFO_REQ:
        kind = AwaitedAnswer::SetupRead;
        return true;
    case Msg::DB_UPDATE_REQ:
        kind = AwaitedAnswer::SetupSave;
        return true;
    default:
        return false;
    }
}

// Overwrites whatever state the slot had, Late included. The deadline is kept so Take can extend
// the wait by the same length.
void CAnswerDeadlines::Start(AwaitedAnswer kind, Clock::time_point now, Clock::duration deadline) {
    std::lock_guard lock(m_lock);
    Wait& w = Of(kind);
    w.state = State::Waiting;
    w.deadline = deadline;
    w.due = now + deadline;
    UpdateAny();
}

// A fragment of a Waiting answer moves the due time on: with a 5 s deadline, a fragment at t=12 s
// makes it due at 17 s. A Late answer returns false unless its kind keeps late answers, and its
// last part returns the slot to Idle.
bool CAnswerDeadlines::Take(AwaitedAnswer kind, bool last, Clock::time_point now) {
    std::lock_guard lock(m_lock);
    Wait& w = Of(kind);
    switch (w.state) {
    case State::Idle:
        return true; // nobody waits, nobody was told: taken as it always was
    case State::Waiting:
        if (last) {
            w.state = State::Idle;
        } else {
            w.due = now + w.deadline;
        }
        UpdateAny();
        return true;
    case State::Late:
        if (last) {
            w.state = State::Idle;
        }
        // A late SetupSave answer still returns true, since that kind is never dropped.
        return !DropsLateAnswer(kind);
    }
    return true;
}

void CAnswerDeadlines::Cancel(AwaitedAnswer kind) {
    std::lock_guard lock(m_lock);
    Of(kind).state = State::Idle;
    UpdateAny();
}

// The flag is read without the lock, so a wait started at the same moment may only be seen on a
// later call. Each expired wait is marked Late, which keeps it from being returned twice.
std::vector<AwaitedAnswer> CAnswerDeadlines::TakeExpired(Clock::time_point now) {
    std::vector<AwaitedAnswer> expired;
    if (!m_anyWaiting.load(std::memory_order_relaxed)) {
        return expired;
    }
    std::lock_guard lock(m_lock);
    for (std::size_t i = 0; i < kKinds; ++i) {
        Wait& w = m_waits[i];
        if (w.state == State::Waiting && now >= w.due) {
            w.state = State::Late;
            expired.push_back(AwaitedAnswer(i));
        }
    }
    UpdateAny();
    return expired;
}

void CAnswerDeadlines::Clear() {
    std::lock_guard lock(m_lock);
    m_waits = {};
    UpdateAny();
}

bool CAnswerDeadlines::IsWaiting(AwaitedAnswer kind) const {
    std::lock_guard lock(m_lock);
    return Of(kind).state == State::Waiting;
}

// Only Waiting counts, so Late waits do not make the socket thread look at the clock. Callers hold
// m_lock.
void CAnswerDeadlines::UpdateAny() {
    bool any = false;
    for (const Wait& w : m_waits) {
        any = any || w.state == State::Waiting;
    }
    m_anyWaiting.store(any, std::memory_order_relaxed);
}
