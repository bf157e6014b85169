// The ledger on its own, with a clock the test moves: which open request an answer belongs to, what
// is dropped, and when a request is given up.
#include "protocol/RequestLedger.h"
#include "protocol/MessageIds.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Match = CRequestLedger::Match;
using Clock = CRequestLedger::Clock;

// The tests below show how these two bounds are used: the first is how long a request may go with
// nothing heard before it is given up, and the second is the most its whole wait may last.
const CRequestLedger::Bounds kBounds{20s, 120s};

class RequestLedgerTest : public ::testing::Test {
protected:
    // Every helper passes the fixture's own `now`, so a test moves time only by adding to `now`,
    // never by waiting.
    void Enter(WORD request) { ledger.Enter(request, now, kBounds); }
    // `last` defaults to true, marking the final part of an answer; false marks one part of a
    // multi-part answer, which keeps its request open.
    Match Take(WORD answer, bool last = true) { return ledger.Take(answer, last, now); }
    std::vector<WORD> Expired() { return ledger.TakeExpired(now); }

    CRequestLedger ledger;
    Clock::time_point now = Clock::now();
};

// Push messages come back as Push with no request open at all, while answers that nothing asked
// for come back as Dropped.
TEST_F(RequestLedgerTest, PushesPassAndUnaskedAnswersAreDropped) {
    for (WORD push : {Msg::RIGHT_CHANGE, Msg::REC_STATUS, Msg::DB_CHANGE, Msg::LIVE_DATA, Msg::PLAY_DATA,
                      Msg::DVR_TIME_ACK, Msg::LIVE_CHANNEL_INFO, Msg::BYE48}) {
        EXPECT_EQ(Take(push), Match::Push) << push;
    }
    for (WORD answer : {Msg::DB_INFO_ACK, Msg::DB_UPDATE_ACK, Msg::PLAY_ON_FAIL, Msg::TRANS_ON_DONE,
                        Msg::FW_UPDATE_FAIL, Msg::FW_UPDATE_DONE, Msg::A_LISTEN_NACK, Msg::LIVE_STOP_NACK}) {
        EXPECT_EQ(Take(answer), Match::Dropped) << answer;
    }
}

// One answer ends its request, so the NACK that follows the ACK finds nothing open and is dropped.
TEST_F(RequestLedgerTest, AnAnswerEndsItsRequestAndASecondOneIsDropped) {
    Enter(Msg::DB_UPDATE_REQ);
    EXPECT_TRUE(ledger.IsOpen(Msg::DB_UPDATE_REQ));
    EXPECT_EQ(Take(Msg::DB_UPDATE_ACK), Match::Taken);
    EXPECT_FALSE(ledger.IsOpen(Msg::DB_UPDATE_REQ));
    EXPECT_EQ(Take(Msg::DB_UPDATE_NACK), Match::Dropped);
}

// The two parts (not last, then last) finish the older request only; the newer one stays open
// until the NACK ends it, after which nothing is left for the final ACK.
TEST_F(RequestLedgerTest, TwoOfAKindAreAnsweredOldestFirstEachOnce) {
    Enter(Msg::PLAY_INFO_DAY_REQ);
    Enter(Msg::PLAY_INFO_DAY_REQ);
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK, false), Match::Taken);
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK, true), Match::Taken);
    EXPECT_TRUE(ledger.IsOpen(Msg::PLAY_INFO_DAY_REQ));
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_NACK), Match::Taken);
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK), Match::Dropped);
}

// After the give-up, the old request still heads the line for its kind, so both parts of its late
// list are dropped before the new request's own list is taken.
TEST_F(RequestLedgerTest, ALateAnswerAfterAGiveUpIsDroppedAndTheNextRequestKeepsItsOwn) {
    Enter(Msg::PLAY_INFO_DAY_REQ); // day 10
    now += 20s;
    EXPECT_EQ(Expired(), std::vector<WORD>{Msg::PLAY_INFO_DAY_REQ});
    EXPECT_TRUE(Expired().empty()) << "a give-up is handed on once";
    Enter(Msg::PLAY_INFO_DAY_REQ); // day 11
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK, false), Match::Dropped) << "day 10's list, late";
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK, true), Match::Dropped);
    EXPECT_EQ(Take(Msg::PLAY_INFO_DAY_ACK, true), Match::Taken) << "day 11's own list";
}

// Unlike the list request above, this command is forgotten at its give-up, so the first ACK after
// the new request belongs to the new one.
TEST_F(RequestLedgerTest, ACommandNobodyWaitsOnIsForgottenAtItsGiveUp) {
    Enter(Msg::PTZ_CHANNEL_REQ);
    now += 20s;
    EXPECT_EQ(Expired(), std::vector<WORD>{Msg::PTZ_CHANNEL_REQ});
    Enter(Msg::PTZ_CHANNEL_REQ);
    EXPECT_EQ(Take(Msg::PTZ_CHANNEL_ACK), Match::Taken);
}

// Twenty seconds bring the give-up, and 120 more pass without a second report. By then the
// given-up request is gone, so the new request's ACK is Taken rather than dropped.
TEST_F(RequestLedgerTest, AGivenUpRequestIsForgottenOnceItsAnswerCanNoLongerCome) {
    Enter(Msg::DB_INFO_REQ);
    now += 20s;
    ASSERT_EQ(Expired().size(), 1u);
    now += 120s;
    EXPECT_TRUE(Expired().empty());
    Enter(Msg::DB_INFO_REQ);
    EXPECT_EQ(Take(Msg::DB_INFO_ACK), Match::Taken) << "a recorder that dropped the first one answers the second";
}

// This request's late ACK after its give-up is still Taken, but only once.
TEST_F(RequestLedgerTest, ALateSetupSaveAnswerIsStillTaken) {
    Enter(Msg::DB_UPDATE_REQ);
    now += 20s;
    ASSERT_EQ(Expired().size(), 1u);
    EXPECT_EQ(Take(Msg::DB_UPDATE_ACK), Match::Taken);
    EXPECT_EQ(Take(Msg::DB_UPDATE_ACK), Match::Dropped);
}

// Each Heard restarts the silence clock: after 5 × 19 = 95 s, another 19 s gives 114 s in all with
// 19 s silent, and 1 s more makes 20 s silent, well short of the 120 s limit.
TEST_F(RequestLedgerTest, TheSilenceClockRunsOnlyWhileNothingArrives) {
    Enter(Msg::DB_INFO_REQ);
    for (int i = 0; i < 5; ++i) { // 100 s of video ahead of the answer
        now += 19s;
        ledger.Heard(now);
        EXPECT_TRUE(Expired().empty()) << i;
    }
    now += 19s;
    EXPECT_TRUE(Expired().empty()) << "19 s silent, 114 s in all";
    now += 1s;
    EXPECT_EQ(Expired(), std::vector<WORD>{Msg::DB_INFO_REQ}) << "silent for 20 s";
}

// Hearing something each second keeps silence at 1 s, yet the total reaches 120 s on the last step
// and the request is given up.
TEST_F(RequestLedgerTest, AFlowingLinkStillGivesUpAtTheLimit) {
    Enter(Msg::DB_INFO_REQ);
    for (int i = 0; i < 119; ++i) {
        now += 1s;
        ledger.Heard(now);
        ASSERT_TRUE(Expired().empty()) << i;
    }
    now += 1s;
    ledger.Heard(now);
    EXPECT_EQ(Expired(), std::vector<WORD>{Msg::DB_INFO_REQ});
}

// Each partial answer restarts both clocks: ten parts 19 s apart span 190 s, past the 120 s limit,
// without a give-up; only a 20 s silence ends it, and the part after that is dropped.
TEST_F(RequestLedgerTest, EachPartOfAnAnswerStartsItsClocksAgain) {
    Enter(Msg::LOG_INFO_REQ);
    for (int i = 0; i < 10; ++i) {
        now += 19s;
        EXPECT_EQ(Take(Msg::LOG_INFO_ACK, false), Match::Taken);
        EXPECT_TRUE(Expired().empty());
    }
    now += 20s;
    EXPECT_EQ(Expired(), std::vector<WORD>{Msg::LOG_INFO_REQ});
    EXPECT_EQ(Take(Msg::LOG_INFO_ACK, false), Match::Dropped);
}

// Once the ACK accepts the request, ten minutes pass without a give-up, and the request stays open
// through FW_DATA_RX_DONE until FW_UPDATE_DONE ends it.
TEST_F(RequestLedgerTest, AnAcceptedRequestRunsWithoutDeadlineUntilItsEnd) {
    Enter(Msg::FW_UPDATE_REQ);
    EXPECT_EQ(Take(Msg::FW_UPDATE_ACK), Match::Taken);
    now += 10min; // the image goes out and is written
    EXPECT_TRUE(Expired().empty());
    EXPECT_EQ(Take(Msg::FW_DATA_RX_DONE), Match::Taken);
    EXPECT_EQ(Take(Msg::FW_UPDATE_DONE), Match::Taken);
    EXPECT_EQ(Take(Msg::FW_UPDATE_FAIL), Match::Dropped);
}

// Withdraw returns true only while there is a request to withdraw. The withdrawn request keeps its
// place, so the first ACK is reported as Withdrawn and the second goes to the new request.
TEST_F(RequestLedgerTest, WithdrawnBeforeItsAnswerTheAnswerIsDroppedInItsTurn) {
    Enter(Msg::A_LISTEN_REQ);
    EXPECT_TRUE(ledger.Withdraw(Msg::A_LISTEN_REQ));
    EXPECT_FALSE(ledger.Withdraw(Msg::A_LISTEN_REQ));
    Enter(Msg::A_LISTEN_REQ);
    EXPECT_EQ(Take(Msg::A_LISTEN_ACK), Match::Withdrawn) << "the withdrawn request's answer";
    EXPECT_EQ(Take(Msg::A_LISTEN_ACK), Match::Taken);
}

// Entering RPLAY_STOP withdraws the running playback, so its PLAY_ON_DONE is dropped; entering
// TRANS_OFF_REQ likewise drops the rest of the transfer's data and its TRANS_ON_DONE.
TEST_F(RequestLedgerTest, AStopRequestWithdrawsWhatItStops) {
    Enter(Msg::PLAY_ON_REQ);
    EXPECT_EQ(Take(Msg::PLAY_ON_ACK), Match::Taken);
    Enter(Msg::RPLAY_STOP);
    EXPECT_EQ(Take(Msg::PLAY_ON_DONE), Match::Dropped) << "the playback was stopped";
    EXPECT_EQ(Take(Msg::PLAY_OFF_ACK), Match::Taken);
    Enter(Msg::TRANS_DATA_REQ);
    EXPECT_EQ(Take(Msg::TRANS_ON_DATA, false), Match::Taken);
    Enter(Msg::TRANS_OFF_REQ);
    EXPECT_EQ(Take(Msg::TRANS_ON_DATA, true), Match::Dropped);
    EXPECT_EQ(Take(Msg::TRANS_ON_DONE), Match::Dropped);
}

// Unenter takes back one entered request, and Clear removes every open one, so neither answer
// finds a request.
TEST_F(RequestLedgerTest, ARequestNeverSentIsNotAwaited) {
    Enter(Msg::REC_ON_REQ);
    ledger.Unenter(Msg::REC_ON_REQ);
    EXPECT_EQ(Take(Msg::REC_ON_ACK), Match::Dropped);
    Enter(Msg::LIVE_REQ);
    ledger.Clear();
    EXPECT_EQ(Take(Msg::LIVE_NACK), Match::Dropped);
}

} // namespace
