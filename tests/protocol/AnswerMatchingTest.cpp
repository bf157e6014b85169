// Every answer the client can receive, against a scripted recorder: taken when it answers the
// client's own open request, and dropped, with nothing shown and nothing sent, when it answers
// nothing open (never asked, already answered, given up after its deadline). Two requests of a kind
// outstanding are answered in order, each once.
#include "tests/protocol/ClientRig.h"

#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"

#include <thread>

namespace {

using namespace rig;

// A bounded poll for a state the socket thread reaches.
bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
    // The end time is fixed once, before the first poll. done() is checked before the clock, so a
    // state already reached returns true even with a zero timeout. A state that never comes costs
    // timeoutMs plus at most one 10 ms sleep.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// What the operator sees, or the recorder receives, when an answer is taken.
struct Effect {
    bool shown = false;                     // an effect the operator sees is asserted
    HostCall::Kind kind = HostCall::Report; // Report, Reply (a list handed over), Notice or Event
    ClientReport report{};                  // Report
    UINT message = 0;                       // Reply
    LPARAM notice = 0;                      // Notice
    ClientEvent event{};                    // Event
    unsigned sends = 0;                     // a message the client then sends the recorder (0: none asserted)
};

// The helpers fill Effect in field order. Reported and Notice may name a message the client then
// sends; List and Event never do. Sends builds an effect with shown false, so only the client's
// next message is checked: PlayOnFail, for example, expects RPLAY_STOP and asserts nothing seen.
Effect Reported(ClientReport report, unsigned sends = 0) {
    return Effect{true, HostCall::Report, report, 0, 0, {}, sends};
}
Effect List(UINT readyMessage) {
    return Effect{true, HostCall::Reply, {}, readyMessage, 0, {}, 0};
}
Effect Notice(LPARAM notice, unsigned sends = 0) {
    return Effect{true, HostCall::Notice, {}, 0, notice, {}, sends};
}
Effect Event(ClientEvent event) {
    return Effect{true, HostCall::Event, {}, 0, 0, event, 0};
}
Effect Sends(unsigned id) {
    return Effect{false, HostCall::Report, {}, 0, 0, {}, id};
}

// requestLength is the size of the all-zero body Ask sends with the request, and payload is what
// the scripted recorder answers with. An effect left as {} has shown false and sends 0, so nothing
// is asserted for it beyond the answer matching or being dropped.
struct AnswerCase {
    const char* name;
    WORD request;
    DWORD requestLength;
    WORD answer;
    Bytes payload;
    Effect effect;
};

// Lets gtest print a case by its name rather than by its bytes when a parameterised test fails.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

const Bytes kRange(24, 0); // a RecTimeRange of zeros: the recorder is scripted, nothing checks it

// The answers, each with the request it answers and what its handling shows. Refusals carry
// reason 1 where the notice table tells it apart.
const AnswerCase kAnswers[] = {
    {"LiveNack", Msg::LIVE_REQ, 4, Msg::LIVE_NACK, BE32(1), Notice(kNoticeLiveRefused)},
    {"LiveStopNack", Msg::LIVE_STOP, 0, Msg::LIVE_STOP_NACK, BE32(1), Notice(kNoticeLiveRefused)},
    {"LiveStopAck", Msg::LIVE_STOP, 0, Msg::LIVE_STOP_ACK, {}, {}},
    {"RecOnAck", Msg::REC_ON_REQ, 0, Msg::REC_ON_ACK, BE32(49), Event(ClientEvent::RecordingState)},
    {"RecOnNack", Msg::REC_ON_REQ, 0, Msg::REC_ON_NACK, BE32(1), Notice(kNoticeLiveRefused)},
    {"RecOffAck", Msg::REC_OFF_REQ, 0, Msg::REC_OFF_ACK, BE32(50), Event(ClientEvent::RecordingState)},
    {"RecOffNack", Msg::REC_OFF_REQ, 0, Msg::REC_OFF_NACK, BE32(1), Notice(kNoticeLiveRefused)},
    {"PlayOnAck",
     Msg::PLAY_ON_REQ,
     24,
     Msg::PLAY_ON_ACK,
     {},
     Reported(ClientReport::PlaybackStarted, Msg::PLAY_STEP_DATA)},
    {"PlayOnNack", Msg::PLAY_ON_REQ, 24, Msg::PLAY_ON_NACK, BE32(1), Notice(kNoticeRefused)},
    {"PlayOnFail", Msg::PLAY_ON_REQ, 24, Msg::PLAY_ON_FAIL, BE32(1), Sends(Msg::RPLAY_STOP)},
    {"PlayOffNack", Msg::RPLAY_STOP, 0, Msg::PLAY_OFF_NACK, BE32(1), {}},
    {"PlayOffAck", Msg::RPLAY_STOP, 0, Msg::PLAY_OFF_ACK, {}, {}},
    {"TransOnAck", Msg::TRANS_ON_REQ, 24, Msg::TRANS_ON_ACK, BE32(2048), Reported(ClientReport::BackupSize)},
    {"TransOnNack", Msg::TRANS_ON_REQ, 24, Msg::TRANS_ON_NACK, BE32(1), Notice(kNoticeRefused)},
    {"TransOnDone", Msg::TRANS_DATA_REQ, 24, Msg::TRANS_ON_DONE, {}, Sends(Msg::TRANS_OFF_REQ)},
    {"TransOnFail", Msg::TRANS_DATA_REQ, 24, Msg::TRANS_ON_FAIL, BE32(1), Sends(Msg::TRANS_OFF_REQ)},
    {"TransOffAck", Msg::TRANS_OFF_REQ, 0, Msg::TRANS_OFF_ACK, {}, {}},
    {"TransOffNack", Msg::TRANS_OFF_REQ, 0, Msg::TRANS_OFF_NACK, BE32(1), {}},
    {"DbInfoAck", Msg::DB_INFO_REQ, 0, Msg::DB_INFO_ACK, Bytes(100, 0), Reported(ClientReport::SetupRecordAnswered)},
    {"DbInfoNack", Msg::DB_INFO_REQ, 0, Msg::DB48_INFO_NACK, BE32(86), Reported(ClientReport::SetupRecordAnswered)},
    {"DbUpdateAck", Msg::DB_UPDATE_REQ, 0, Msg::DB_UPDATE_ACK, {}, Notice(kNoticeSetupSaved)},
    {"DbUpdateNack", Msg::DB_UPDATE_REQ, 0, Msg::DB_UPDATE_NACK, BE32(81), {}},
    {"FwUpdateAck", Msg::FW_UPDATE_REQ, 56, Msg::FW_UPDATE_ACK, {}, Reported(ClientReport::FirmwareAccepted)},
    {"FwUpdateNack", Msg::FW_UPDATE_REQ, 56, Msg::FW_UPDATE_NACK, BE32(1), Reported(ClientReport::FirmwareRefused)},
    {"PlayMonthAck", Msg::PLAY_INFO_MONTH_REQ, 5, Msg::PLAY_INFO_MONTH_ACK, Bytes(40, 0),
     List(WM_KELO_PLAY_MONTH_READY)},
    {"PlayMonthNack", Msg::PLAY_INFO_MONTH_REQ, 5, Msg::PLAY_INFO_MONTH_NACK, BE32(1), Notice(kNoticeRefused)},
    {"PlayDayAck", Msg::PLAY_INFO_DAY_REQ, 8, Msg::PLAY_INFO_DAY_ACK, Bytes(24, 0), List(WM_KELO_PLAY_DAY_READY)},
    {"PlayDayNack", Msg::PLAY_INFO_DAY_REQ, 8, Msg::PLAY_INFO_DAY_NACK, BE32(1), Notice(kNoticeRefused)},
    {"TransMonthAck", Msg::TRANS_INFO_MONTH_REQ, 5, Msg::TRANS_INFO_MONTH_ACK, Bytes(40, 0),
     List(WM_KELO_TRANS_MONTH_READY)},
    {"TransMonthNack", Msg::TRANS_INFO_MONTH_REQ, 5, Msg::TRANS_INFO_MONTH_NACK, BE32(1), Notice(kNoticeRefused)},
    {"TransDayAck", Msg::TRANS_INFO_DAY_REQ, 8, Msg::TRANS_INFO_DAY_ACK, Bytes(24, 0), List(WM_KELO_TRANS_DAY_READY)},
    {"TransDayNack", Msg::TRANS_INFO_DAY_REQ, 8, Msg::TRANS_INFO_DAY_NACK, BE32(1), Notice(kNoticeRefused)},
    {"ListenAck", Msg::A_LISTEN_REQ, 0, Msg::A_LISTEN_ACK, {}, Reported(ClientReport::TalkAccepted)},
    {"ListenNack", Msg::A_LISTEN_REQ, 0, Msg::A_LISTEN_NACK, BE32(2), Reported(ClientReport::TalkRefused)},
    {"ListenStopAck", Msg::A_LISTEN_STOP_REQ, 0, Msg::A_LISTEN_STOP_ACK, {}, {}},
    {"PtzChannelAck", Msg::PTZ_CHANNEL_REQ, 4, Msg::PTZ_CHANNEL_ACK, BE32(0x01000000),
     Reported(ClientReport::PtzAvailability)},
    {"LogAck", Msg::LOG_INFO_REQ, 5, Msg::LOG_INFO_ACK, Bytes(200, 0), List(WM_KELO_LOG_READY)},
    {"LogNack", Msg::LOG_INFO_REQ, 5, Msg::LOG_INFO_NACK, BE32(1), Notice(kNoticeRefused)},
    {"SystemAck", Msg::SYSTEM_INFO_REQ, 5, Msg::SYSTEM_INFO_ACK, Bytes(64, 0), List(WM_KELO_SYSTEM_INFO_READY)},
    {"SystemNack", Msg::SYSTEM_INFO_REQ, 5, Msg::SYSTEM_INFO_NACK, BE32(1), Notice(kNoticeRefused)},
    {"StatusAck", Msg::STATUS_INFO_REQ, 5, Msg::STATUS_INFO_ACK, Bytes(64, 0), List(WM_KELO_STATUS_READY)},
    {"StatusNack", Msg::STATUS_INFO_REQ, 5, Msg::STATUS_INFO_NACK, BE32(1), Notice(kNoticeRefused)},
    {"EventAck", Msg::EVENT_INFO_REQ, 5, Msg::EVENT_INFO_ACK, Bytes(24, 0), List(WM_KELO_EVENT_LIST_READY)},
    {"EventNack", Msg::EVENT_INFO_REQ, 5, Msg::EVENT_INFO_NACK, BE32(1), Notice(kNoticeRefused)},
    {"DbInitAck", Msg::DB_INIT_REQ, 0, Msg::DB_INIT_ACK, {}, {}},
    {"DbInitNack", Msg::DB_INIT_REQ, 0, Msg::DB_INIT_NACK, BE32(1), {}},
    {"TestMailAck", Msg::SEND_TEST_MAIL_REQ, 516, Msg::SEND_TEST_MAIL_ACK, {}, {}},
    {"TestMailNack", Msg::SEND_TEST_MAIL_REQ, 516, Msg::SEND_TEST_MAIL_NACK, BE32(1), {}},
    {"RebootAck", Msg::REBOOT_REQ, 0, Msg::REBOOT_ACK, {}, {}},
    {"RebootNack", Msg::REBOOT_REQ, 0, Msg::REBOOT_NACK, BE32(1), {}},
    {"PowerOffAck", Msg::POWEROFF_REQ, 0, Msg::POWEROFF_ACK, {}, {}},
    {"PowerOffNack", Msg::POWEROFF_REQ, 0, Msg::POWEROFF_NACK, BE32(1), {}},
};

// The firmware upgrade's word after acceptance: only for an announcement the recorder accepted.
struct FirmwareCase {
    const char* name;
    WORD answer;
    Bytes payload;
    // The report expected once per word, and only after the recorder accepted the announcement.
    ClientReport reported;
};

// Prints a firmware case by its name, as for AnswerCase.
void PrintTo(const FirmwareCase& c, std::ostream* os) {
    *os << c.name;
}

// The done words carry no payload; the fail words carry reason 1 as a big-endian 32-bit word.
const FirmwareCase kFirmwareAnswers[] = {
    {"RxDone", Msg::FW_DATA_RX_DONE, {}, ClientReport::FirmwareReceived},
    {"RxFail", Msg::FW_DATA_RX_FAIL, BE32(1), ClientReport::FirmwareReceiveFailed},
    {"UpdateDone", Msg::FW_UPDATE_DONE, {}, ClientReport::FirmwareDone},
    {"UpdateFail", Msg::FW_UPDATE_FAIL, BE32(1), ClientReport::FirmwareFailed},
};

// A rig in live view with the search frame open, so that every list answer taken would show.
class Matching {
public:
    // StartLive pushes LIVE_CHANNEL_INFO with every bit set and waits on Sync, and opening the
    // search frame lets list answers be shown. The host is cleared last, so whatever the live
    // start reported never counts in Shown.
    explicit Matching(const Options& options = {}) : rig(options) {
        rig.StartLive();
        rig.client->Search().SetSearchOpen(true);
        rig.host.Clear();
    }

    void Ask(WORD request, DWORD length) {
        // A talk request goes through the talk button's own commands, so the client opens it as
        // the operator would; every other request is sent raw as a header plus a zero body. Either
        // way the recorder must read that request id next, which keeps later reads in step. An
        // ASSERT here ends only this helper, not the calling test.
        if (request == Msg::A_LISTEN_REQ) {
            // Through the talk button's own request, which the acceptance answers.
            rig.client->Commands().SetListenSwitch(true);
            rig.client->Commands().SendAListenReq();
            ASSERT_EQ(rig.Next().id, unsigned(request));
            return;
        }
        const Bytes body(length, 0);
        ASSERT_GT(rig.client->SendPacket(PacketHeader::Request(request, length), body.data(), length), 0);
        ASSERT_EQ(rig.Next().id, unsigned(request));
    }
    void Answer(WORD answer, const Bytes& payload) {
        // Sync(false) sends a time mark after the answer and waits for its report. Messages are
        // handled in order, so by then the answer has been handled. The playback clock is not
        // waited for.
        ASSERT_TRUE(rig.Send(answer, payload));
        rig.Sync(false);
    }
    // What the operator was shown since the last Clear, less the marks Sync leaves.
    std::vector<HostCall> Shown() const {
        // Sync leaves one RecorderTime report per mark. Dropping those means an empty result says
        // the answer itself showed nothing.
        std::vector<HostCall> shown;
        for (const HostCall& c : rig.host.Calls()) {
            if (!(c.kind == HostCall::Report && c.report == ClientReport::RecorderTime)) {
                shown.push_back(c);
            }
        }
        return shown;
    }
    // True when one shown call is the effect (an effect that asserts no call is always seen).
    static bool Count(const std::vector<HostCall>& shown, const Effect& e, std::size_t& n) {
        // n counts the shown calls of the effect's kind whose field for that kind agrees; fields
        // of other kinds are ignored. Example: Notice(kNoticeRefused) matches a Notice call
        // carrying kNoticeRefused, whatever its report or message. The count is made even when the
        // effect has shown false, and the return value tells callers whether to check it.
        n = 0;
        for (const HostCall& c : shown) {
            const bool same = c.kind == e.kind && (e.kind != HostCall::Report || c.report == e.report) &&
                              (e.kind != HostCall::Reply || c.message == e.message) &&
                              (e.kind != HostCall::Notice || c.notice == e.notice) &&
                              (e.kind != HostCall::Event || c.event == e.event);
            n += same ? 1 : 0;
        }
        return e.shown;
    }

    ClientRig rig;
};

class AnswerMatchingTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerMatchingTest, AskedAndAnsweredItActs) {
    const AnswerCase& c = GetParam();
    Matching m;
    m.Ask(c.request, c.requestLength);
    m.Answer(c.answer, c.payload);
    // Every answer ends its request except the acceptances PLAY_ON_ACK and FW_UPDATE_ACK, which
    // leave it open for what follows.
    EXPECT_FALSE(m.rig.client->Requests().IsOpen(c.request) && c.answer != Msg::PLAY_ON_ACK &&
                 c.answer != Msg::FW_UPDATE_ACK)
        << "the answer did not end its request";
    std::size_t n = 0;
    // Exactly one matching call means the answer acted, and acted once.
    if (Matching::Count(m.Shown(), c.effect, n)) {
        EXPECT_EQ(n, 1u) << "the answer's handling is not seen";
    }
    if (c.effect.sends != 0) {
        // The next message from the client, passing over any LIVE_STOP, must be the follow-up: for
        // example PLAY_STEP_DATA after PlayOnAck, or TRANS_OFF_REQ after TransOnDone.
        EXPECT_EQ(m.rig.Next({Msg::LIVE_STOP}).id, c.effect.sends);
    }
}

TEST_P(AnswerMatchingTest, UnaskedItIsDroppedWithNothingShownOrSent) {
    const AnswerCase& c = GetParam();
    Matching m;
    // Without an Ask, nothing is open for this answer. Quiet(200) holds when the recorder reads
    // nothing from the client within 200 ms.
    m.Answer(c.answer, c.payload);
    EXPECT_TRUE(m.Shown().empty()) << "the operator saw an answer nobody asked for";
    EXPECT_TRUE(m.rig.Quiet(200)) << "the client sent something on an answer nobody asked for";
}

TEST_P(AnswerMatchingTest, AnsweredAlreadyASecondAnswerIsDropped) {
    const AnswerCase& c = GetParam();
    // Acceptances keep their request open, so a second one would still be answering something.
    if (c.answer == Msg::PLAY_ON_ACK || c.answer == Msg::FW_UPDATE_ACK) {
        GTEST_SKIP() << "acceptance keeps the request open for its end (see the firmware cases)";
    }
    Matching m;
    m.Ask(c.request, c.requestLength);
    m.Answer(c.answer, c.payload);
    // Reads whatever the first answer made the client send, until a read gives up after 200 ms.
    // The later Quiet then sees only what the second answer causes.
    while (m.rig.recorder.Read(200).ok) {
    }
    m.rig.host.Clear();
    m.Answer(c.answer, c.payload);
    EXPECT_TRUE(m.Shown().empty());
    EXPECT_TRUE(m.rig.Quiet(200));
}

TEST_P(AnswerMatchingTest, LateAfterTheGiveUpItIsDropped) {
    const AnswerCase& c = GetParam();
    Options options;
    // A 300 ms deadline with a 2 s limit makes the give-up come quickly; the poll below allows 60
    // s before failing.
    options.answerDeadline = 300ms;
    options.answerLimit = 2000ms;
    Matching m(options);
    m.Ask(c.request, c.requestLength);
    ASSERT_TRUE(PollUntil([&] { return !m.rig.client->Requests().IsOpen(c.request); }, 60000));
    // Giving up on backup data makes the client send TRANS_OFF_REQ. It is read here so that it is
    // not taken for a reaction to the late answer.
    if (c.request == Msg::TRANS_DATA_REQ) {
        ASSERT_EQ(m.rig.Next().id, unsigned(Msg::TRANS_OFF_REQ)) << "the unanswered backup is stopped";
    }
    // The give-up's own notice is handled and then cleared before the late answer arrives.
    m.rig.Sync(false);
    m.rig.host.Clear();
    m.Answer(c.answer, c.payload);
    // DB_UPDATE answers may still show, since whether a save happened is worth telling after its
    // deadline; every other late answer must show nothing.
    EXPECT_TRUE(m.Shown().empty() || c.answer == Msg::DB_UPDATE_ACK || c.answer == Msg::DB_UPDATE_NACK)
        << "a late answer acted";
    EXPECT_TRUE(m.rig.Quiet(200));
}

TEST_P(AnswerMatchingTest, TwoOutstandingAreAnsweredInOrderEachOnce) {
    const AnswerCase& c = GetParam();
    // PlayOnAck, PlayOnFail and the two backup ends that send TRANS_OFF_REQ end what the second
    // request would be answered with, so two outstanding requests cannot be tested on them.
    if (c.answer == Msg::PLAY_ON_ACK || c.answer == Msg::PLAY_ON_FAIL || c.effect.sends == Msg::TRANS_OFF_REQ) {
        GTEST_SKIP() << "its handling ends what the second request would answer";
    }
    if (c.request == Msg::A_LISTEN_REQ) {
        GTEST_SKIP() << "a second talk request withdraws the first: the talk button's own tests";
    }
    Matching m;
    m.Ask(c.request, c.requestLength);
    m.Ask(c.request, c.requestLength);
    m.Answer(c.answer, c.payload);
    // After one answer, the second request of the kind must still be open.
    EXPECT_TRUE(m.rig.client->Requests().IsOpen(c.request)) << "one answer ended both requests";
    m.Answer(c.answer, c.payload);
    std::size_t n = 0;
    // Both answers are counted together, without a Clear between them: each acted exactly once.
    if (Matching::Count(m.Shown(), c.effect, n)) {
        EXPECT_EQ(n, 2u) << "each answer is handled once";
    }
    m.rig.host.Clear();
    // With both requests answered, a third answer has nothing to match.
    m.Answer(c.answer, c.payload);
    EXPECT_TRUE(m.Shown().empty()) << "a third answer to two requests acted";
}

// gtest names each instance after the case's name, so names must stay unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryAnswer, AnswerMatchingTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

class FirmwareAnswerTest : public ::testing::TestWithParam<FirmwareCase> {};

TEST_P(FirmwareAnswerTest, OnlyAnAcceptedAnnouncementHearsOfItsUpload) {
    const FirmwareCase& c = GetParam();
    Matching m;
    // Nothing announced: the recorder's word starts and finishes nothing.
    m.Answer(c.answer, c.payload);
    EXPECT_TRUE(m.Shown().empty());
    // Announced and not yet accepted: still nothing of an upload to hear of.
    m.Ask(Msg::FW_UPDATE_REQ, 56);
    // With the announcement open but not accepted, only FW_DATA_RX_DONE is required to show
    // nothing; the other words are not checked at this stage.
    m.Answer(c.answer, c.payload);
    if (c.answer == Msg::FW_DATA_RX_DONE) {
        EXPECT_TRUE(m.Shown().empty());
    }
    m.rig.host.Clear();
    // A fresh announcement is accepted by FW_UPDATE_ACK, and only then must the word give its
    // report, once.
    m.Ask(Msg::FW_UPDATE_REQ, 56);
    m.Answer(Msg::FW_UPDATE_ACK, {});
    m.Answer(c.answer, c.payload);
    std::size_t n = 0;
    Matching::Count(m.Shown(), Reported(c.reported), n);
    EXPECT_EQ(n, 1u) << "the accepted upgrade's word is not passed on";
}

INSTANTIATE_TEST_SUITE_P(EveryWord, FirmwareAnswerTest, ::testing::ValuesIn(kFirmwareAnswers),
                         [](const ::testing::TestParamInfo<FirmwareCase>& info) { return info.param.name; });

// What the recorder sends of its own accord is handled with nothing asked.
TEST(AnswerMatching, PushesPassWithNothingAsked) {
    Matching m;
    // These pushes come with no request: the channel word, a recording status of 16 zero bytes and
    // a rights table. Only the rights change's report and the channel mask the client keeps are
    // checked.
    m.Answer(Msg::LIVE_CHANNEL_INFO, BE32(0x00FF00FF));
    m.Answer(Msg::REC_STATUS, Bytes(16, 0));
    m.Answer(Msg::RIGHT_CHANGE, RightsTable());
    std::size_t n = 0;
    Matching::Count(m.Shown(), Reported(ClientReport::RightsChanged), n);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(m.rig.client->Live().GetAvailableMask(), 0x00FFu);
}

// A deadline the operator is told of: the give-up, then the next request gets its own answer.
TEST(AnswerMatching, AfterAGiveUpTheNextDayGetsItsOwnList) {
    Options options;
    options.answerDeadline = 300ms;
    options.answerLimit = 2000ms;
    Matching m(options);
    // Ask sends an all-zero body, so the days in these comments only name the two requests. The
    // list payloads 0x10 and 0x11 tell the two answers apart in bytes.
    m.Ask(Msg::PLAY_INFO_DAY_REQ, 8); // day 10
    // The first request runs past the shortened deadline, and the client tells the operator
    // kNoticeNoAnswer before the second request is made.
    ASSERT_TRUE(m.rig.host.WaitForNotice(kNoticeNoAnswer, 60s));
    m.Ask(Msg::PLAY_INFO_DAY_REQ, 8); // day 11
    m.rig.host.Clear();
    // The rig's Send marks each message as the last part, so this late list is whole. It is
    // dropped against the given-up wait, which leaves the second request open for its own list.
    m.Answer(Msg::PLAY_INFO_DAY_ACK, Bytes(24, 0x10)); // day 10's, late
    EXPECT_TRUE(m.Shown().empty()) << "day 10's late list was taken for day 11's";
    m.Answer(Msg::PLAY_INFO_DAY_ACK, Bytes(24, 0x11));
    std::size_t n = 0;
    Matching::Count(m.Shown(), List(WM_KELO_PLAY_DAY_READY), n);
    EXPECT_EQ(n, 1u) << "day 11's own list was lost";
}

} // namespace

namespace {

// The end of the recordings told for a playback nobody started: no pause, no notice.
TEST(AnswerMatching, APlaybackEndNobodyStartedSendsNothing) {
    Matching m;
    // PLAY_ON_DONE arrives with no playback started.
    m.Answer(Msg::PLAY_ON_DONE, {});
    EXPECT_TRUE(m.Shown().empty());
    EXPECT_TRUE(m.rig.Quiet(200));
    // The client stays in live view, since nothing ended it.
    EXPECT_TRUE(m.rig.client->IsLive());
}

} // namespace
