#include "protocol/RequestLedger.h"

#include "protocol/MessageIds.h"

#include <algorithm>

namespace {

// What an answer message is to its request.
enum Role : int {
    Final,       // the whole answer, or a refusal: the request is over
    Fragment,    // a fragment of a reply; the one with the last-fragment bit ends the request
    Part,        // one of many parts that end with a final message (backup data)
    Accept,      // the request is accepted and the recorder works on it, without deadline
    Progress,    // the recorder's word on a request it works on
    End,         // the end of a request the recorder worked on (or of one it never accepted)
    FinalOrPush, // the answer while its request is open, else sent of the recorder's own accord
};

struct AnswerRule {
    WORD answer;
    WORD request;
    Role role;
};

// Every answer the client handles, with the request it answers. Ids not here are no answers.
constexpr AnswerRule kAnswers[] = {
    {Msg::LIVE_CHANNEL_INFO, Msg::LIVE_REQ, FinalOrPush},
    {Msg::LIVE_NACK, Msg::LIVE_REQ, Final},
    {Msg::LIVE_STOP_ACK, Msg::LIVE_STOP, Final},
    {Msg::LIVE_STOP_NACK, Msg::LIVE_STOP, Final},
    {Msg::REC_ON_ACK, Msg::REC_ON_REQ, Final},
    {Msg::REC_ON_NACK, Msg::REC_ON_REQ, Final},
    {Msg::REC_OFF_ACK, Msg::REC_OFF_REQ, Final},
    {Msg::REC_OFF_NACK, Msg::REC_OFF_REQ, Final},
    {Msg::PLAY_ON_ACK, Msg::PLAY_ON_REQ, Accept},
    {Msg::PLAY_ON_NACK, Msg::PLAY_ON_REQ, Final},
    {Msg::PLAY_ON_FAIL, Msg::PLAY_ON_REQ, End},
    {Msg::PLAY_ON_DONE, Msg::PLAY_ON_REQ, Progress}, // at an end of the recordings; play commands go on
    {Msg::PLAY_OFF_ACK, Msg::RPLAY_STOP, Final},
    {Msg::PLAY_OFF_NACK, Msg::RPLAY_STOP, Final},
    {Msg::TRANS_ON_ACK, Msg::TRANS_ON_REQ, Final},
    {Msg::TRANS_ON_NACK, Msg::TRANS_ON_REQ, Final},
    {Msg::TRANS_OFF_ACK, Msg::TRANS_OFF_REQ, Final},
    {Msg::TRANS_OFF_NACK, Msg::TRANS_OFF_REQ, Final},
    {Msg::TRANS_ON_DATA, Msg::TRANS_DATA_REQ, Part},
    {Msg::TRANS_ON_DONE, Msg::TRANS_DATA_REQ, Final},
    {Msg::TRANS_ON_FAIL, Msg::TRANS_DATA_REQ, Final},
    {Msg::DB_INFO_ACK, Msg::DB_INFO_REQ, Fragment},
    {Msg::DB48_INFO_NACK, Msg::DB_INFO_REQ, Final},
    {Msg::DB_UPDATE_ACK, Msg::DB_UPDATE_REQ, Final},
    {Msg::DB_UPDATE_NACK, Msg::DB_UPDATE_REQ, Final},
    {Msg::DVR_TIME_ACK, Msg::DVR_TIME_REQ, FinalOrPush}, // the recorder also tells its clock unasked
    {Msg::FW_UPDATE_ACK, Msg::FW_UPDATE_REQ, Accept},
    {Msg::FW_UPDATE_NACK, Msg::FW_UPDATE_REQ, Final},
    {Msg::FW_DATA_RX_DONE, Msg::FW_UPDATE_REQ, Progress},
    {Msg::FW_DATA_RX_FAIL, Msg::FW_UPDATE_REQ, End},
    {Msg::FW_UPDATE_DONE, Msg::FW_UPDATE_REQ, End},
    {Msg::FW_UPDATE_FAIL, Msg::FW_UPDATE_REQ, End},
    {Msg::PLAY_INFO_MONTH_ACK, Msg::PLAY_INFO_MONTH_REQ, Fragment},
    {Msg::PLAY_INFO_MONTH_NACK, Msg::PLAY_INFO_MONTH_REQ, Final},
    {Msg::PLAY_INFO_DAY_ACK, Msg::PLAY_INFO_DAY_REQ, Fragment},
    {Msg::PLAY_INFO_DAY_NACK, Msg::PLAY_INFO_DAY_REQ, Final},
    {Msg::TRANS_INFO_MONTH_ACK, Msg::TRANS_INFO_MONTH_REQ, Fragment},
    {Msg::TRANS_INFO_MONTH_NACK, Msg::TRANS_INFO_MONTH_REQ, Final},
    {Msg::TRANS_INFO_DAY_ACK, Msg::TRANS_INFO_DAY_REQ, Fragment},
    {Msg::TRANS_INFO_DAY_NACK, Msg::TRANS_INFO_DAY_REQ, Final},
    {Msg::A_LISTEN_ACK, Msg::A_LISTEN_REQ, Final},
    {Msg::A_LISTEN_NACK, Msg::A_LISTEN_REQ, Final},
    {Msg::A_LISTEN_STOP_ACK, Msg::A_LISTEN_STOP_REQ, Final},
    {Msg::PTZ_CHANNEL_ACK, Msg::PTZ_CHANNEL_REQ, Final},
    {Msg::LOG_INFO_ACK, Msg::LOG_INFO_REQ, Fragment},
    {Msg::LOG_INFO_NACK, Msg::LOG_INFO_REQ, Final},
    {Msg::SYSTEM_INFO_ACK, Msg::SYSTEM_INFO_REQ, Fragment},
    {Msg::SYSTEM_INFO_NACK, Msg::SYSTEM_INFO_REQ, Final},
    {Msg::STATUS_INFO_ACK, Msg::STATUS_INFO_REQ, Fragment},
    {Msg::STATUS_INFO_NACK, Msg::STATUS_INFO_REQ, Final},
    {Msg::EVENT_INFO_ACK, Msg::EVENT_INFO_REQ, Fragment},
    {Msg::EVENT_INFO_NACK, Msg::EVENT_INFO_REQ, Final},
    {Msg::DB_INIT_ACK, Msg::DB_INIT_REQ, Final},
    {Msg::DB_INIT_NACK, Msg::DB_INIT_REQ, Final},
    {Msg::SEND_TEST_MAIL_ACK, Msg::SEND_TEST_MAIL_REQ, Final},
    {Msg::SEND_TEST_MAIL_NACK, Msg::SEND_TEST_MAIL_REQ, Final},
    {Msg::REBOOT_ACK, Msg::REBOOT_REQ, Final},
    {Msg::REBOOT_NACK, Msg::REBOOT_REQ, Final},
    {Msg::POWEROFF_ACK, Msg::POWEROFF_REQ, Final},
    {Msg::POWEROFF_NACK, Msg::POWEROFF_REQ, Final},
};

// Requests that end what an earlier request started: the earlier one's answer is no longer awaited.
struct Withdrawal {
    WORD request;
    WORD withdraws;
};
constexpr Withdrawal kWithdrawals[] = {
    {Msg::LIVE_STOP, Msg::LIVE_REQ},
    {Msg::RPLAY_STOP, Msg::PLAY_ON_REQ},
    {Msg::TRANS_OFF_REQ, Msg::TRANS_DATA_REQ},
    {Msg::A_LISTEN_STOP_REQ, Msg::A_LISTEN_REQ},
};

// The requests whose missing answer the operator is told of (the client's no-answer handling).
constexpr WORD kToldRequests[] = {
    Msg::LIVE_REQ,          Msg::PLAY_ON_REQ,          Msg::TRANS_ON_REQ,       Msg::TRANS_DATA_REQ,
    Msg::DB_INFO_REQ,       Msg::DB_UPDATE_REQ,        Msg::FW_UPDATE_REQ,      Msg::PLAY_INFO_MONTH_REQ,
    Msg::PLAY_INFO_DAY_REQ, Msg::TRANS_INFO_MONTH_REQ, Msg::TRANS_INFO_DAY_REQ, Msg::LOG_INFO_REQ,
    Msg::SYSTEM_INFO_REQ,   Msg::STATUS_INFO_REQ,      Msg::EVENT_INFO_REQ,
};

const AnswerRule* RuleOf(WORD answer) {
    for (const AnswerRule& rule : kAnswers) {
        if (rule.answer == answer) {
            return &rule;
        }
    }
    return nullptr;
}

} // namespace

bool CRequestLedger::ExpectsAnswer(WORD requestId) {
    return std::any_of(std::begin(kAnswers), std::end(kAnswers),
                       [requestId](const AnswerRule& rule) { return rule.request == requestId; });
}

WORD CRequestLedger::RequestOf(WORD answerId) {
    const AnswerRule* rule = RuleOf(answerId);
    return rule != nullptr ? rule->request : 0;
}

bool CRequestLedger::IsToldWhenUnanswered(WORD requestId) {
    return std::find(std::begin(kToldRequests), std::end(kToldRequests), requestId) != std::end(kToldRequests);
}

void CRequestLedger::Enter(WORD requestId, Clock::time_point now, Bounds bounds) {
    std::lock_guard lock(m_lock);
    for (const Withdrawal& w : kWithdrawals) {
        if (w.request == requestId) {
            WithdrawLocked(w.withdraws, now);
        }
    }
    if (ExpectsAnswer(requestId)) {
        m_entries.push_back(Entry{requestId, State::Awaited, now, {}, bounds});
    }
    UpdateAnyTimed();
}

void CRequestLedger::Unenter(WORD requestId) {
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->request == requestId && it->state == State::Awaited) {
            m_entries.erase(std::next(it).base());
            break;
        }
    }
    UpdateAnyTimed();
}

bool CRequestLedger::Withdraw(WORD requestId) {
    std::lock_guard lock(m_lock);
    const bool any = WithdrawLocked(requestId, Clock::now());
    UpdateAnyTimed();
    return any;
}

bool CRequestLedger::WithdrawLocked(WORD requestId, Clock::time_point now) {
    bool any = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->request != requestId || it->state == State::GivenUp || it->state == State::Withdrawn) {
            ++it;
            continue;
        }
        any = true;
        if (it->state == State::Awaited) {
            // The recorder answers it yet, in its turn: that answer is dropped, not taken for the
            // next request of the kind.
            it->state = State::Withdrawn;
            it->givenUpAt = now;
            ++it;
        } else {
            // Answered already: what more comes of it is no answer to anything open.
            it = m_entries.erase(it);
        }
    }
    return any;
}

CRequestLedger::Match CRequestLedger::Take(WORD messageId, bool lastFragment, Clock::time_point now) {
    const AnswerRule* rule = RuleOf(messageId);
    if (rule == nullptr) {
        return Match::Push;
    }
    std::lock_guard lock(m_lock);
    const Match match = TakeLocked(rule->request, rule->role, lastFragment, now);
    UpdateAnyTimed();
    return match;
}

CRequestLedger::Match CRequestLedger::TakeLocked(WORD request, int role, bool lastFragment, Clock::time_point now) {
    // The recorder answers in order: an answer belongs to the oldest request of its kind still
    // waiting for it. The word on accepted work (an upload received, a playback's end) belongs to
    // the oldest accepted one; an end with none accepted ends the oldest request not accepted.
    const auto oldest = [&](bool running) {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
            return e.request == request && (e.state == State::Running) == running;
        });
    };
    const bool aboutRunning = role == Progress || role == End;
    auto it = oldest(aboutRunning);
    if (it == m_entries.end() && role == End) {
        it = oldest(false);
    }
    if (it == m_entries.end()) {
        return role == FinalOrPush ? Match::Push : Match::Dropped;
    }
    const bool ends = role == Final || role == FinalOrPush || role == End || (role == Fragment && lastFragment);
    switch (it->state) {
    case State::GivenUp:
    case State::Withdrawn: {
        // The late answer of a request nobody waits for any more. A setup save's still tells the
        // truth the operator was only told might be missing.
        const bool keep = it->state == State::GivenUp && it->request == Msg::DB_UPDATE_REQ;
        const Match late = it->state == State::Withdrawn ? Match::Withdrawn : Match::Dropped;
        if (ends || role != Fragment) {
            m_entries.erase(it);
        }
        return keep ? Match::Taken : late;
    }
    case State::Running:
        if (ends) {
            m_entries.erase(it);
        }
        return Match::Taken;
    case State::Awaited:
    case State::Answering:
        if (ends) {
            m_entries.erase(it);
        } else if (role == Accept) {
            it->state = State::Running;
        } else if (role == Progress) {
            return Match::Dropped; // not reached: progress is matched to accepted work only
        } else {
            it->state = State::Answering;
            it->since = now;
        }
        return Match::Taken;
    }
    return Match::Dropped;
}

void CRequestLedger::Heard(Clock::time_point now) {
    if (!m_anyTimed.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard lock(m_lock);
    m_heard = std::max(m_heard, now);
}

std::vector<WORD> CRequestLedger::TakeExpired(Clock::time_point now) {
    std::vector<WORD> expired;
    if (!m_anyTimed.load(std::memory_order_relaxed)) {
        return expired;
    }
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry& e = *it;
        if (e.state == State::GivenUp || e.state == State::Withdrawn) {
            // A recorder that has not answered in this long dropped the request: its entry would
            // only take the answer of the next request of the kind.
            it = now >= e.givenUpAt + e.bounds.limit ? m_entries.erase(it) : std::next(it);
            continue;
        }
        if (e.state == State::Running) {
            ++it;
            continue;
        }
        const Clock::time_point silentDue = std::max(e.since, m_heard) + e.bounds.silence;
        const Clock::time_point due = std::min(silentDue, e.since + e.bounds.limit);
        if (now < due) {
            ++it;
            continue;
        }
        expired.push_back(e.request);
        if (IsToldWhenUnanswered(e.request)) {
            e.state = State::GivenUp;
            e.givenUpAt = now;
            ++it;
        } else {
            it = m_entries.erase(it);
        }
    }
    UpdateAnyTimed();
    return expired;
}

bool CRequestLedger::IsOpen(WORD requestId) const {
    std::lock_guard lock(m_lock);
    return std::any_of(m_entries.begin(), m_entries.end(), [requestId](const Entry& e) {
        return e.request == requestId && e.state != State::GivenUp && e.state != State::Withdrawn;
    });
}

void CRequestLedger::Clear() {
    std::lock_guard lock(m_lock);
    m_entries.clear();
    UpdateAnyTimed();
}

void CRequestLedger::UpdateAnyTimed() {
    m_anyTimed.store(!m_entries.empty(), std::memory_order_relaxed);
}
