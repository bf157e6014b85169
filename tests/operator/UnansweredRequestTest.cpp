// A recorder that never answers what the operator waits for, or never finishes the answer: the
// search frame's lists and the setup record. The operator is told that the recorder did not
// answer, and the frame or the Setup button works again. (The backup's size and data are in
// ArchiveBackupTest.)
#include "archive/PlayCalendarDlg.h"
#include "archive/RemoteSystemInfoDlg.h"
#include "res/TextIds.h"
#include "setup/SetupDlg.h"
#include "tests/operator/ArchiveOperatorSupport.h"

#include <chrono>

using namespace archiveop;
using namespace std::chrono_literals;

namespace {

constexpr UINT kLogTab = 432;
constexpr UINT kInfoTab = 433;
constexpr UINT kEventButton = 451;
constexpr UINT kCalendarButton = 452;

// The deadline of an answer in these tests. The program waits 20 s of silence, and 120 s in all while
// other messages (live video) keep coming; each case would take that long for nothing but the wait,
// so the client is given shorter ones (still long for a recorder on the same machine that does answer).
constexpr auto kShortDeadline = 10000ms;
// A bound the test does not mean to reach.
constexpr auto kNever = 600000ms;

class UnansweredRequestTest : public ArchiveOperatorTest {
protected:
    void SetUp() override {
        ArchiveOperatorTest::SetUp();
        clientTiming.answerDeadline = kShortDeadline;
        clientTiming.answerLimit = kShortDeadline;
    }
    bool WaitForNotice() {
        return WaitUntil([&] { return !boxTexts.empty(); }, 90000);
    }
    static std::vector<std::string> NoAnswer(UINT second) {
        return {Res(IDS_THE_RECORDER_DID_NOT_ANSWER), Res(second)};
    }
};

TEST(UnansweredRequestDefaults, AnAnswerIsAwaitedTwentySilentSecondsAndTwoMinutesInAll) {
    EXPECT_EQ(DvrClientTiming{}.answerDeadline, 20000ms);
    EXPECT_EQ(DvrClientTiming{}.answerLimit, 120000ms);
}

// ---- the search frame's lists

struct ListCase {
    const char* name;
    std::vector<std::string> fault; // the simulator's misbehaviour
    // The operator's clicks in the open frame that ask for the list.
    void (*ask)(CRemoteSearchDlg& frame);
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

void AskMonth(CRemoteSearchDlg& frame) {
    Press(*frame.Page(kSlotSearchMenu), kCalendarButton);
}

void AskDay(CRemoteSearchDlg& frame) {
    AskMonth(frame);
    CWnd* calendar = nullptr;
    if (WaitUntil([&] { return (calendar = frame.Page(kSlotPlayCalendar)) != nullptr; }, 60000)) {
        Press(*calendar, CPlayCalendarDlg::kIdFirstDay + 14); // the clock's day, which has recordings
    }
}

void AskEvents(CRemoteSearchDlg& frame) {
    Press(*frame.Page(kSlotSearchMenu), kEventButton);
}

void AskLog(CRemoteSearchDlg& frame) {
    Press(frame, kLogTab); // the Log tab's All page asks for the log
}

class UnansweredListTest : public UnansweredRequestTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(UnansweredListTest, TheOperatorIsToldAndTheFrameWorksAgain) {
    ASSERT_NO_FATAL_FAILURE(Connect(GetParam().fault));
    AnswerBoxes();
    bool told = false;
    bool busyAfter = true;
    bool infoOpened = false;
    HWND frameWindow = nullptr;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        frameWindow = frame.GetSafeHwnd();
        GetParam().ask(frame);
        told = WaitForNotice();
        busyAfter = frame.IsBusy();
        // Another tab opens: the frame no longer waits.
        Press(frame, kInfoTab);
        infoOpened = WaitPage<CRemoteSystemInfoDlg>(frame, kSlotSystemInfo) != nullptr;
    }));
    ASSERT_TRUE(told) << "the operator is never told";
    EXPECT_EQ(boxTexts, std::vector<std::vector<std::string>>{NoAnswer(IDS_PLEASE_TRY_AGAIN)});
    EXPECT_EQ(boxOwners, std::vector<HWND>{frameWindow}) << "the notice is not shown over the frame that asked";
    EXPECT_FALSE(busyAfter) << "\"Please wait\" stays";
    EXPECT_TRUE(infoOpened);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UnansweredListTest,
    ::testing::Values(ListCase{"CalendarMonth", {"--fault", "drop:PLAY_INFO_MONTH_REQ"}, AskMonth},
                      ListCase{"CalendarMonthNeverFinished", {"--fault", "no-last:PLAY_INFO_MONTH_ACK"}, AskMonth},
                      ListCase{"CalendarDay", {"--fault", "drop:PLAY_INFO_DAY_REQ"}, AskDay},
                      ListCase{"Events", {"--fault", "drop:EVENT_INFO_REQ"}, AskEvents},
                      ListCase{"Log", {"--fault", "drop:LOG_INFO_REQ"}, AskLog},
                      ListCase{"LogNeverFinished", {"--fault", "no-last:LOG_INFO_ACK"}, AskLog}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// An answer that comes after the operator was told it did not: the page it would open is not
// opened under the operator's hands.
TEST_F(UnansweredRequestTest, ALateListOpensNoPage) {
    Connect({"--fault", "delay:PLAY_INFO_MONTH_REQ:16000"});
    AnswerBoxes();
    bool told = false;
    bool calendarLate = true;
    ASSERT_TRUE(InSearchFrame([&](CRemoteSearchDlg& frame) {
        AskMonth(frame);
        told = WaitForNotice();
        if (!SimSaw("sim: send PLAY_INFO_MONTH_ACK")) {
            return;
        }
        // The answer is on its way: it would open the calendar as soon as it is read.
        calendarLate = WaitUntil([&] { return frame.Page(kSlotPlayCalendar) != nullptr; }, 5000);
    }));
    ASSERT_TRUE(told);
    EXPECT_FALSE(calendarLate);
}

// ---- the setup record

// Setup asks for the record once at a time. However the asking ends (no answer, a refusal, a record
// that fails its check), the operator is told and Setup asks again.
struct SetupReadCase {
    const char* name;
    std::vector<std::string> fault;
    UINT told; // the notice's first line
};

void PrintTo(const SetupReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupReadTest : public UnansweredRequestTest, public ::testing::WithParamInterface<SetupReadCase> {};

TEST_P(SetupReadTest, TheOperatorIsToldAndSetupAsksAgain) {
    ASSERT_NO_FATAL_FAILURE(Connect(GetParam().fault));
    AnswerBoxes();
    Click(IDC_RSETUP);
    ASSERT_TRUE(WaitForNotice()) << "the operator is never told";
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(boxTexts[0].front(), Res(GetParam().told));
    EXPECT_EQ(FindModal<CSetupDlg>(), nullptr);
    ASSERT_TRUE(Drain(*main));
    Click(IDC_RSETUP);
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv DB_INFO_REQ") == 2; }, 60000))
        << "Setup does nothing any more";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SetupReadTest,
    ::testing::Values(SetupReadCase{"NoAnswer", {"--fault", "drop:DB_INFO_REQ"}, IDS_THE_RECORDER_DID_NOT_ANSWER},
                      SetupReadCase{"Refused", {"--refuse", "DB48_INFO_NACK:86"}, IDS_REFUSED_THE_RECORDER_IS_BUSY},
                      SetupReadCase{"Damaged", {"--fault", "crc"}, IDS_SETUP_DATA_CHECK_FAILED}),
    [](const ::testing::TestParamInfo<SetupReadCase>& info) { return info.param.name; });

TEST_F(UnansweredRequestTest, AnUnansweredSaveSaysTheSetupMayNotBeSaved) {
    Connect({"--fault", "drop:DB_UPDATE_REQ"});
    AnswerBoxes();
    ModalScript script;
    script.Expect<CSetupDlg>([](CSetupDlg& frame) { Press(frame, IDOK); }, 60000);
    Click(IDC_RSETUP);
    ASSERT_TRUE(WaitUntil([&] { return script.Done(); }, 60000));
    ASSERT_TRUE(SimSaw("sim: recv DB_UPDATE_REQ"));
    ASSERT_TRUE(WaitForNotice()) << "the operator never learns whether the setup was saved";
    EXPECT_EQ(boxTexts, std::vector<std::vector<std::string>>{NoAnswer(IDS_THE_SETUP_MAY_NOT_BE_SAVED)});
    // Setup opens again.
    ModalScript again;
    again.Expect<CSetupDlg>([](CSetupDlg& frame) { Press(frame, IDCANCEL); }, 60000);
    Click(IDC_RSETUP);
    EXPECT_TRUE(WaitUntil([&] { return again.Done(); }, 60000));
}

// ---- a slow link

// A link of 8000 bytes a second that holds 64000 (eight seconds) of live video ahead of each answer,
// as a recorder's socket does on a slow line.
const std::vector<std::string> kSlowLink = {"--link-rate", "8000:64000"};

std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

TEST_F(UnansweredRequestTest, ASlowLinkThatDeliversOpensSetupWithoutANotice) {
    clientTiming.answerDeadline = 3000ms; // far shorter than the video ahead of the record
    clientTiming.answerLimit = kNever;
    Connect(kSlowLink);
    AnswerBoxes();
    ModalScript script;
    script.Expect<CSetupDlg>([](CSetupDlg& frame) { Press(frame, IDCANCEL); }, 300000);
    Click(IDC_RSETUP);
    ASSERT_TRUE(WaitUntil([&] { return script.Done() || !boxTexts.empty(); }, 300000));
    EXPECT_TRUE(boxTexts.empty()) << "a working slow link was called dead: " << boxTexts[0].front();
    EXPECT_TRUE(script.Done()) << "Setup never opened";
    EXPECT_TRUE(SimSaw("sim: send DB_INFO_ACK"));
}

// Which bound tells the operator: the recorder's silence, or the overall limit while it streams.
struct SilenceCase {
    const char* name;
    std::vector<std::string> options;
    std::chrono::milliseconds silence;
    std::chrono::milliseconds limit;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class UnansweredOnTheLinkTest : public UnansweredRequestTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(UnansweredOnTheLinkTest, ADroppedRequestIsToldAndSetupAsksAgain) {
    clientTiming.answerDeadline = GetParam().silence;
    clientTiming.answerLimit = GetParam().limit;
    Connect(With(GetParam().options, {"--fault", "drop:DB_INFO_REQ"}));
    AnswerBoxes();
    Click(IDC_RSETUP);
    ASSERT_TRUE(WaitUntil([&] { return !boxTexts.empty(); }, 300000)) << "the operator is never told";
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(boxTexts[0].front(), Res(IDS_THE_RECORDER_DID_NOT_ANSWER));
    EXPECT_EQ(FindModal<CSetupDlg>(), nullptr);
    ASSERT_TRUE(Drain(*main));
    Click(IDC_RSETUP);
    EXPECT_TRUE(WaitUntil([&] { return CountInLog("sim: recv DB_INFO_REQ") == 2; }, 60000));
}

INSTANTIATE_TEST_SUITE_P(Bounds, UnansweredOnTheLinkTest,
                         ::testing::Values(
                             // Video keeps coming over the slow link: only the overall limit can tell.
                             SilenceCase{"StreamingSlowly", kSlowLink, kNever, 15000ms},
                             // No camera, nothing streams: the silence tells, long before any limit.
                             SilenceCase{"Silent", {"--video-loss", "0xFFFF"}, 5000ms, kNever}),
                         [](const ::testing::TestParamInfo<SilenceCase>& info) { return info.param.name; });

// ---- live view asked for at the login

struct LiveCase {
    const char* name;
    std::vector<std::string> fault;
    UINT told;
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.name;
}

class UnansweredLiveTest : public UnansweredRequestTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(UnansweredLiveTest, TheOperatorIsToldWhyTheTilesStayDark) {
    StartLoginWith(With(GetParam().fault, {"--resolution", "cif", "--channels", "4"}));
    AnswerBoxes();
    ASSERT_TRUE(SimSaw("sim: recv LIVE_REQ"));
    ASSERT_TRUE(WaitForNotice()) << "the tiles stay dark and nothing is said";
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(boxTexts[0].front(), Res(GetParam().told));
    EXPECT_TRUE(main->IsConnected());
    EXPECT_FALSE(main->GetClient()->IsLive());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnansweredLiveTest,
    ::testing::Values(LiveCase{"NoAnswer", {"--fault", "drop:LIVE_REQ"}, IDS_THE_RECORDER_DID_NOT_ANSWER},
                      LiveCase{"RefusedForAnOtherReason", {"--refuse", "LIVE_NACK:3"}, IDS_REQUEST_REFUSED}),
    [](const ::testing::TestParamInfo<LiveCase>& info) { return info.param.name; });

} // namespace
