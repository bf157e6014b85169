// The deadlines of the answers the operator waits for, on a clock the test moves: a reply still
// coming in parts is not given up, a wait runs out once, and what comes after it is dropped where
// it would open a page nobody waits for.
#include "protocol/AnswerDeadlines.h"
#include "protocol/MessageIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CAnswerDeadlines::Clock;

const Clock::time_point t0 = Clock::time_point{} + 1000h;

TEST(AnswerDeadlinesTest, RequestsTheOperatorWaitsForStartTheirWait) {
    const struct {
        WORD request;
        AwaitedAnswer kind;
    } awaited[] = {
        {Msg::PLAY_INFO_MONTH_REQ, AwaitedAnswer::SearchList}, {Msg::PLAY_INFO_DAY_REQ, AwaitedAnswer::SearchList},
        {Msg::EVENT_INFO_REQ, AwaitedAnswer::SearchList},      {Msg::LOG_INFO_REQ, AwaitedAnswer::SearchList},
        {Msg::TRANS_ON_REQ, AwaitedAnswer::BackupSize},        {Msg::TRANS_DATA_REQ, AwaitedAnswer::BackupData},
        {Msg::DB_INFO_REQ, AwaitedAnswer::SetupRead},          {Msg::DB_UPDATE_REQ, AwaitedAnswer::SetupSave},
    };
    for (const auto& a : awaited) {
        AwaitedAnswer kind{};
        EXPECT_TRUE(CAnswerDeadlines::AwaitedBy(a.request, kind)) << a.request;
        EXPECT_EQ(kind, a.kind) << a.request;
    }
    // Requests nobody waits on a page for: live view, PTZ moves, goodbye.
    for (WORD request : {Msg::LIVE_REQ, Msg::PTZ_MOVE_REQ, Msg::TRANS_OFF_REQ, Msg::CAPA_CAL_CANCEL}) {
        AwaitedAnswer kind{};
        EXPECT_FALSE(CAnswerDeadlines::AwaitedBy(request, kind)) << request;
    }
}

TEST(AnswerDeadlinesTest, EachPartOfAnAnswerMovesTheDeadlineOnAndTheWholeEndsIt) {
    CAnswerDeadlines d;
    d.Start(AwaitedAnswer::SearchList, t0, 20s);
    EXPECT_TRUE(d.TakeExpired(t0 + 19s).empty());
    // A long list arrives in parts, the last one 50 s after the request: never given up.
    for (int part = 1; part <= 3; ++part) {
        EXPECT_TRUE(d.Take(AwaitedAnswer::SearchList, false, t0 + part * 15s));
        EXPECT_TRUE(d.TakeExpired(t0 + part * 15s + 19s).empty()) << part;
    }
    EXPECT_TRUE(d.Take(AwaitedAnswer::SearchList, true, t0 + 50s));
    EXPECT_FALSE(d.IsWaiting(AwaitedAnswer::SearchList));
    EXPECT_TRUE(d.TakeExpired(t0 + 1h).empty());
}

TEST(AnswerDeadlinesTest, AWaitRunsOutOnceAndALateAnswerIsDroppedUnlessItStillTellsSomething) {
    CAnswerDeadlines d;
    d.Start(AwaitedAnswer::SearchList, t0, 20s);
    d.Start(AwaitedAnswer::SetupSave, t0 + 5s, 20s);
    EXPECT_EQ(d.TakeExpired(t0 + 20s), std::vector<AwaitedAnswer>{AwaitedAnswer::SearchList});
    EXPECT_EQ(d.TakeExpired(t0 + 25s), std::vector<AwaitedAnswer>{AwaitedAnswer::SetupSave});
    EXPECT_TRUE(d.TakeExpired(t0 + 60s).empty()) << "each wait is given once";
    // The late list is dropped to its last part; the next one is taken again.
    EXPECT_FALSE(d.Take(AwaitedAnswer::SearchList, false, t0 + 30s));
    EXPECT_FALSE(d.Take(AwaitedAnswer::SearchList, true, t0 + 31s));
    EXPECT_TRUE(d.Take(AwaitedAnswer::SearchList, true, t0 + 32s));
    // Whether the setup was saved is still worth telling.
    EXPECT_TRUE(d.Take(AwaitedAnswer::SetupSave, true, t0 + 40s));
    // A new request waits for its own answer.
    d.Start(AwaitedAnswer::SearchList, t0 + 100s, 20s);
    EXPECT_TRUE(d.Take(AwaitedAnswer::SearchList, true, t0 + 101s));
}

TEST(AnswerDeadlinesTest, ACancelledOrClearedWaitNeverRunsOut) {
    CAnswerDeadlines d;
    d.Start(AwaitedAnswer::BackupData, t0, 20s);
    d.Cancel(AwaitedAnswer::BackupData);
    d.Start(AwaitedAnswer::SetupRead, t0, 20s);
    d.Clear();
    EXPECT_TRUE(d.TakeExpired(t0 + 1h).empty());
    EXPECT_TRUE(d.Take(AwaitedAnswer::SetupRead, true, t0 + 1h)) << "an answer nobody waited for is taken";
}

} // namespace
