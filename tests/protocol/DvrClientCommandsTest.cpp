// The recorder commands: each request's bytes on the wire and the handling of each answer.
#include "protocol/ByteOrder.h"
#include "protocol/IWorker.h"
#include "protocol/Packet.h"
#include "protocol/PacketHeader.h"
#include "protocol/ReasonCodes.h"
#include "tests/protocol/ClientRig.h"
#include "tests/support/DvrClientTestPeer.h"

#include <functional>

using namespace rig;

// Each request's header and payload are checked, then the listen switch is turned off to show that
// audio and listen requests are held back.
TEST(ClientCommands, EachRequestGoesOutWithItsBytes) {
    ClientRig r;
    // Starts live, so the client is connected and logged in before any command is sent.
    r.StartLive();
    // The audio-on and listen requests go out only while this switch is on; the last part of this
    // test shows nothing is sent when it is off.
    r.client->Commands().SetListenSwitch(true);
    struct Case {
        const char* name;
        std::function<void(CDvrClient&)> send;
        // The expected message id. Zero means the call must send nothing.
        unsigned id;
        // The header's first word, expected as a code shifted left seven bits; for example 282u <<
        // 7 is 36096. Audio on and audio off differ only by 8, as 0xB88 against 0xB80.
        std::uint32_t w0;
        Bytes payload;
    };
    // The cases run in order against one client and share its state. The zoom cases only give zoom
    // bytes because the "zoom mode" case before them switched the open dialog. Pan directions 0,
    // 1, 2 and 3 map to bytes 2, 3, 1 and 0. Direction 7 also gives 0. Preset 300 (0x012C) puts
    // its low byte 44 second and its high byte 1 last.
    const std::vector<Case> cases = {
        {"audio on", [](CDvrClient& c) { c.Commands().SendAudioOn(); }, Msg::AUDIO_ONOFF_REQ, 0xB88, {}},
        {"audio off", [](CDvrClient& c) { c.Commands().SendAudioOff(); }, Msg::AUDIO_ONOFF_REQ, 0xB80, {}},
        {"record on", [](CDvrClient& c) { c.Commands().SendRecOn(); }, Msg::REC_ON_REQ, 32u << 7, {}},
        {"record off", [](CDvrClient& c) { c.Commands().SendRecOff(); }, Msg::REC_OFF_REQ, 35u << 7, {}},
        {"listen", [](CDvrClient& c) { c.Commands().SendAListenReq(); }, Msg::A_LISTEN_REQ, 272u << 7, {}},
        {"reboot", [](CDvrClient& c) { c.Commands().SendRebootReq(); }, Msg::REBOOT_REQ, 342u << 7, {}},
        {"power off", [](CDvrClient& c) { c.Commands().SendPowerOffReq(); }, Msg::POWEROFF_REQ, 345u << 7, {}},
        {"ptz channel",
         [](CDvrClient& c) { c.Commands().SendPtzChannelReq(5, 1); },
         Msg::PTZ_CHANNEL_REQ,
         282u << 7,
         {5, 1, 0, 0}},
        {"ptz dialog",
         [](CDvrClient& c) { c.Commands().ShowPtzDlg(0, 2); },
         Msg::PTZ_CHANNEL_REQ,
         282u << 7,
         {2, 0, 0, 0}},
        {"pan 0",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 0); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {2, 0, 0, 0}},
        {"pan 1",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 1); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {3, 0, 0, 0}},
        {"pan 2",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 2); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {1, 0, 0, 0}},
        {"pan 3",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 3); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {0, 0, 0, 0}},
        {"pan 7",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 7); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {0, 0, 0, 0}},
        {"stop", [](CDvrClient& c) { c.Commands().SendPtzMove(true, 2); }, Msg::PTZ_MOVE_STOP, 285u << 7, {}},
        {"preset 300",
         [](CDvrClient& c) { c.Commands().SendPtzPreset(1, 300); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {9, 44, 0, 1}},
        {"zoom mode",
         [](CDvrClient& c) { c.Commands().ShowPtzDlg(1, 2); },
         0,
         0,
         {}}, // the open dialog changes mode only
        {"zoom 0",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 0); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {4, 0, 0, 0}},
        {"zoom 1",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 1); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {5, 0, 0, 0}},
        {"zoom 2",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 2); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {7, 0, 0, 0}},
        {"zoom 3",
         [](CDvrClient& c) { c.Commands().SendPtzMove(false, 3); },
         Msg::PTZ_MOVE_REQ,
         284u << 7,
         {6, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        c.send(*r.client);
        // A call that only changes client state must leave the wire quiet for the whole wait.
        if (c.id == 0) {
            EXPECT_TRUE(r.Quiet(50)) << c.name;
            continue;
        }
        // Next yields the oldest message the scripted recorder has not yet read, so each case sees
        // only what its own call sent.
        const ScriptedRecorder::Received got = r.Next();
        EXPECT_EQ(got.id, c.id) << c.name;
        EXPECT_EQ(got.w0, c.w0) << c.name;
        // The header's second word carries the payload length, so an empty payload expects 0 and
        // the PTZ cases expect 4.
        EXPECT_EQ(got.w1, std::uint32_t(c.payload.size())) << c.name;
        EXPECT_EQ(got.payload, c.payload) << c.name;
    }

    // With the listen switch off, neither audio nor two-way listening is asked for.
    r.client->Commands().SetListenSwitch(false);
    r.client->Commands().SendAudioOn();
    r.client->Commands().SendAListenReq();
    EXPECT_TRUE(r.Quiet(100));
}

// Each answer is fed to one client, and its notices, its reports, the last report's wParam and,
// where given, the recording flag are compared with the table.
TEST(ClientCommands, AnswersAreHandledByTheirTable) {
    struct Case {
        const char* name;
        unsigned id;
        Bytes payload;
        std::vector<LPARAM> notices;
        std::vector<ClientReport> reports;
        WPARAM wParam; // of the last report
        int recording; // -1: not looked at
    };
    const std::vector<Case> cases = {
        {"rec on 49", Msg::REC_ON_ACK, BE32(49), {}, {}, 0, 1},
        {"rec on 51", Msg::REC_ON_ACK, BE32(51), {}, {}, 0, 1},
        {"rec on 50", Msg::REC_ON_ACK, BE32(50), {}, {}, 0, 0},
        {"rec off 50", Msg::REC_OFF_ACK, BE32(50), {}, {}, 0, 0},
        {"rec on short", Msg::REC_ON_ACK, Bytes{0, 0}, {}, {}, 0, -1},
        {"rec on nack 65", Msg::REC_ON_NACK, BE32(65), {kNoticeLiveNotAllowedNow}, {}, 0, -1},
        {"rec off nack 66", Msg::REC_OFF_NACK, BE32(66), {kNoticeLivePlaybackRunning}, {}, 0, -1},
        {"ptz yes", Msg::PTZ_CHANNEL_ACK, Bytes{1, 0, 0, 0}, {}, {ClientReport::PtzAvailability}, 2, -1},
        {"ptz no", Msg::PTZ_CHANNEL_ACK, Bytes{0, 0, 0, 0}, {}, {ClientReport::PtzAvailability}, 1, -1},
        {"listen ack not asked for", Msg::A_LISTEN_ACK, {}, {}, {}, 0, -1},
        {"listen nack 1", Msg::A_LISTEN_NACK, BE32(1), {kNoticeRefused}, {}, 0, -1},
        {"listen nack 2",
         Msg::A_LISTEN_NACK,
         BE32(2),
         {kNoticeRefusedWrongRequest},
         {ClientReport::TalkRefused},
         0,
         -1},
        {"listen nack 54", Msg::A_LISTEN_NACK, BE32(54), {kNoticeTalkInUse}, {}, 0, -1},
        {"listen nack 55", Msg::A_LISTEN_NACK, BE32(55), {kNoticeTalkUnavailable}, {ClientReport::TalkRefused}, 0, -1},
        {"listen nack 98", Msg::A_LISTEN_NACK, BE32(98), {kNoticeRefusedDiskError}, {ClientReport::TalkRefused}, 0, -1},
        {"listen stop ack", Msg::A_LISTEN_STOP_ACK, {}, {}, {}, 0, -1},
        {"reboot ack", Msg::REBOOT_ACK, {}, {}, {}, 0, -1},
        {"reboot nack", Msg::REBOOT_NACK, BE32(2), {kNoticeRefusedWrongRequest}, {}, 0, -1},
        {"power off ack", Msg::POWEROFF_ACK, {}, {}, {}, 0, -1},
        {"power off nack", Msg::POWEROFF_NACK, BE32(1), {kNoticeRefused}, {}, 0, -1},
        {"test mail ack", Msg::SEND_TEST_MAIL_ACK, {}, {}, {}, 0, -1},
        {"test mail nack", Msg::SEND_TEST_MAIL_NACK, BE32(1), {kNoticeRefused}, {}, 0, -1},
        {"test mail nack 2", Msg::SEND_TEST_MAIL_NACK, BE32(2), {}, {}, 0, -1},
        {"fw ack", Msg::FW_UPDATE_ACK, {}, {}, {ClientReport::FirmwareAccepted}, 0, -1},
        {"fw nack", Msg::FW_UPDATE_NACK, BE32(17), {}, {ClientReport::FirmwareRefused}, 17, -1},
        {"fw rx done", Msg::FW_DATA_RX_DONE, {}, {}, {ClientReport::FirmwareReceived}, 0, -1},
        {"fw rx fail", Msg::FW_DATA_RX_FAIL, BE32(18), {}, {ClientReport::FirmwareReceiveFailed}, 18, -1},
        {"fw done", Msg::FW_UPDATE_DONE, {}, {}, {ClientReport::FirmwareDone}, 0, -1},
        {"fw fail", Msg::FW_UPDATE_FAIL, BE32(1), {}, {ClientReport::FirmwareFailed}, 1, -1},
    };
    // One rig serves every case, so the host log, the recording flag and the pending requests are
    // reset at the top of each pass.
    ClientRig r;
    for (const Case& c : cases) {
        r.host.Clear();
        // For example, "rec on 50" expects 0, so it starts with recording at 1, and the REC_ON_ACK
        // carrying 50 must clear it. Cases with -1 start at 0 and are not checked.
        DvrClientTestPeer::Recording(*r.client).store(BYTE(c.recording == 0 ? 1 : 0));
        // Clears the requests the client remembers, so an answer counts as asked for only through
        // the next line.
        DvrClientTestPeer::ForgetRequests(*r.client);
        // The listen acceptance case is deliberately left unasked; the table expects it to start
        // nothing.
        if (std::string(c.name) != "listen ack not asked for") {
            r.Asked(c.id, c.id == Msg::FW_DATA_RX_DONE);
        }
        // The same reason code gives different notices for different messages. A 2 refusing a
        // reboot gives kNoticeRefusedWrongRequest, while a 2 refusing a test mail gives no notice.
        r.Send(c.id, c.payload);
        // Waits until the client has handled the answer, so the host log is complete before it is
        // read.
        r.Sync();
        EXPECT_EQ(r.host.Notices(), c.notices) << c.name;
        std::vector<ClientReport> reports;
        WPARAM lastWParam = 0;
        for (const HostCall& p : r.host.CallsOf(HostCall::Report)) {
            // RecorderTime reports are left out, so only the reports the answer itself makes are
            // compared.
            if (p.report != ClientReport::RecorderTime) {
                reports.push_back(p.report);
                // Keeps the wParam of the last kept report, or 0 when there is none. For example,
                // "fw nack" with BE32(17) leaves 17, and "ptz yes" with first byte 1 leaves 2.
                lastWParam = p.wParam;
            }
        }
        EXPECT_EQ(reports, c.reports) << c.name;
        EXPECT_EQ(lastWParam, c.wParam) << c.name;
        if (c.recording >= 0) {
            EXPECT_EQ(r.client->Commands().IsRecording(), c.recording) << c.name;
        }
    }
    // After every answer has been handled, the client must still have sent nothing.
    EXPECT_TRUE(r.Quiet(50)); // no answer makes the client send anything
}

namespace {

// How many talk starts the client has asked the main window for.
int TalkStarts(ClientRig& r) {
    // Syncs first, so reports from answers already sent are in the host log before counting.
    r.Sync();
    int n = 0;
    for (const HostCall& p : r.host.CallsOf(HostCall::Report)) {
        n += p.report == ClientReport::TalkAccepted ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ClientCommands, ListenAcceptanceStartsTalkOnlyAsTheAnswerToTheOperatorsOwnRequest) {
    ClientRig r;
    r.client->Commands().SetListenSwitch(true);
    // The steps share one client, so each step's outcome depends on the steps before it.
    auto talkStarts = [&] { return TalkStarts(r); };
    struct Step {
        const char* what;
        bool ask;        // the operator asks first
        unsigned answer; // then the recorder sends this
        Bytes payload;
        int starts; // talk starts it makes
    };
    // The second acceptance starts nothing because the first one used up the request. After a
    // refusal, the request is gone too.
    const Step steps[] = {
        {"an acceptance nobody asked for", false, Msg::A_LISTEN_ACK, {}, 0},
        {"the answer to the operator's request", true, Msg::A_LISTEN_ACK, {}, 1},
        {"a second acceptance of the same request", false, Msg::A_LISTEN_ACK, {}, 0},
        {"a refusal", true, Msg::A_LISTEN_NACK, BE32(54), 0},
        {"an acceptance after the refusal", false, Msg::A_LISTEN_ACK, {}, 0},
    };
    for (const Step& step : steps) {
        r.host.Clear();
        if (step.ask) {
            r.client->Commands().SendAListenReq();
            EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_REQ)) << step.what;
        }
        r.Send(step.answer, step.payload);
        EXPECT_EQ(talkStarts(), step.starts) << step.what;
        EXPECT_EQ(r.client->Commands().IsListening(), step.starts > 0) << step.what;
        // Resets listening, so the next step's IsListening check reflects only that step's answer.
        r.client->Commands().SetListening(false);
    }
    // An account that may not talk is not switched to talk, even when the request went out.
    DvrClientTestPeer::EditHello(*r.client, [](HelloInfo& hello) { hello.account = 1; });
    r.host.Clear();
    r.client->Commands().SendAListenReq();
    EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_REQ));
    r.Send(Msg::A_LISTEN_ACK, {});
    EXPECT_EQ(talkStarts(), 0);
    EXPECT_FALSE(r.client->Commands().IsListening());
    // The acceptance for an account that may not talk also sends nothing back.
    EXPECT_TRUE(r.Quiet(50));
}

// The stop for a held direction goes once, and only while a move is held.
TEST(ClientCommands, AHeldDirectionIsStoppedOnce) {
    ClientRig r;
    // No move is held, so there is nothing to stop.
    r.client->Commands().StopHeldPtzMove();
    EXPECT_TRUE(r.Quiet(50)) << "nothing moves: nothing to stop";
    r.client->Commands().SendPtzMove(false, 0);
    EXPECT_EQ(r.Next().id, unsigned(Msg::PTZ_MOVE_REQ));
    EXPECT_TRUE(r.client->Commands().IsPtzMoving());
    r.client->Commands().StopHeldPtzMove();
    EXPECT_EQ(r.Next().id, unsigned(Msg::PTZ_MOVE_STOP));
    EXPECT_FALSE(r.client->Commands().IsPtzMoving());
    // Sends nothing. The next line's check proves it, because Next would otherwise return this
    // stop instead of the move request.
    r.client->Commands().StopHeldPtzMove();
    // Let go by the operator: no second stop at the connection's end.
    r.client->Commands().SendPtzMove(false, 1);
    EXPECT_EQ(r.Next().id, unsigned(Msg::PTZ_MOVE_REQ));
    // The operator's own stop clears the held move, so the StopHeldPtzMove that follows finds
    // nothing to stop.
    r.client->Commands().SendPtzMove(true, 1);
    EXPECT_EQ(r.Next().id, unsigned(Msg::PTZ_MOVE_STOP));
    r.client->Commands().StopHeldPtzMove();
    EXPECT_TRUE(r.Quiet(50));
}

// A talk request the operator took back before its answer: the answer starts nothing. An acceptance
// is answered with A_LISTEN_STOP_REQ (the recorder would listen for nobody), a refusal is dropped
// unsaid. Answers come in order, so a new request's own answer still starts talk after the answer
// of the one taken back. The face shows the request as asked while it is out, and as ended once
// it is taken back.
TEST(ClientCommands, ATalkRequestTakenBackStartsNothingWhenItsAnswerComes) {
    ClientRig r;
    r.client->Commands().SetListenSwitch(true);
    auto talkStarts = [&] { return TalkStarts(r); };
    // Collects the TalkState event values in the order they were raised. Each request then
    // withdrawal adds kTalkAsked followed by kTalkEnded.
    auto talkFaces = [&] {
        r.Sync();
        std::vector<int> faces;
        for (const HostCall& e : r.host.CallsOf(HostCall::Event)) {
            if (e.event == ClientEvent::TalkState) {
                faces.push_back(e.value);
            }
        }
        return faces;
    };
    // With no request out, withdrawing returns false.
    EXPECT_FALSE(r.client->Commands().WithdrawAListenReq()) << "nothing to take back";

    struct Case {
        const char* what;
        unsigned answer;
        Bytes payload;
        bool stopSent;
    };
    const Case cases[] = {
        {"accepted late", Msg::A_LISTEN_ACK, {}, true},
        {"refused late", Msg::A_LISTEN_NACK, BE32(54), false},
        {"refused late: talk in use", Msg::A_LISTEN_NACK, BE32(53), false},
    };
    // Each pass sends a request, takes it back at once, then lets the late answer arrive. The host
    // log is cleared per pass, so the faces and notices are that pass's own.
    for (const Case& c : cases) {
        r.host.Clear();
        r.client->Commands().SendAListenReq();
        EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_REQ)) << c.what;
        EXPECT_TRUE(r.client->Commands().IsListenAsked()) << c.what;
        EXPECT_TRUE(r.client->Commands().WithdrawAListenReq()) << c.what;
        EXPECT_FALSE(r.client->Commands().IsListenAsked()) << c.what;
        EXPECT_EQ(talkFaces(), (std::vector<int>{kTalkAsked, kTalkEnded})) << c.what;
        // The answer arrives after the withdrawal. Only an acceptance makes the client answer,
        // with a stop request; a refusal raises no notice.
        r.Send(c.answer, c.payload);
        if (c.stopSent) {
            EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_STOP_REQ)) << c.what;
        }
        EXPECT_TRUE(r.Quiet(50)) << c.what;
        EXPECT_EQ(talkStarts(), 0) << c.what;
        EXPECT_TRUE(r.host.Notices().empty()) << c.what;
        // The late answer adds no face: the ones shown are still just the asked and ended pair.
        EXPECT_EQ(talkFaces(), (std::vector<int>{kTalkAsked, kTalkEnded})) << c.what;
        EXPECT_FALSE(r.client->Commands().IsListening()) << c.what;
    }

    // Taken back, asked again, then both answers: the first is the withdrawn request's. The recorder
    // is not told to stop listening then, since the newer request's acceptance relies on it.
    r.host.Clear();
    r.client->Commands().SendAListenReq();
    EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_REQ));
    // Withdraws the first request, then asks again before either answer has arrived, so two
    // requests are out in order.
    r.client->Commands().WithdrawAListenReq();
    r.client->Commands().SendAListenReq();
    EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_REQ));
    // This acceptance belongs to the withdrawn request. It starts nothing, and no stop is sent
    // because the newer request is still waiting.
    r.Send(Msg::A_LISTEN_ACK, {});
    EXPECT_TRUE(r.Quiet(50)) << "no stop under the newer request";
    EXPECT_EQ(talkStarts(), 0);
    // The second acceptance answers the live request, so talk starts once.
    r.Send(Msg::A_LISTEN_ACK, {});
    EXPECT_EQ(talkStarts(), 1);
    EXPECT_TRUE(r.client->Commands().IsListening());
    EXPECT_TRUE(r.Quiet(50));
}

// Stands for the microphone sender: the talk buffer it was sending when told to stop goes out
// before Stop returns, as a real sender's last one does.
class LastWordSender : public IWorker {
public:
    // Shares the client's connection so its packet goes down the same socket as the client's own
    // requests.
    explicit LastWordSender(std::shared_ptr<CTcpConnection> connection) : m_connection(std::move(connection)) {}
    void Stop() override {
        // A 2048-byte buffer of zeros, sent as one TALK_DATA packet from inside Stop, so the
        // packet leaves before Stop returns.
        const std::vector<BYTE> body(2048, 0);
        SendPacket(m_connection.get(), PacketHeader::Request(Msg::TALK_DATA, DWORD(body.size()), true), body.data(),
                   DWORD(body.size()));
    }

private:
    std::shared_ptr<CTcpConnection> m_connection;
};

TEST(ClientCommands, StoppingTalkEndsTheSenderBeforeTheRecorderIsTold) {
    ClientRig r;
    r.client->Commands().SetListenSwitch(true);
    // The client takes ownership of the sender, and the connection the sender writes to is the
    // client's own.
    r.client->Commands().SetMikeSender(std::make_unique<LastWordSender>(r.client->GetConnection()));
    // Sets listening directly, so stopping needs no request and acceptance round trip first.
    r.client->Commands().SetListening(true);
    r.client->Commands().SendAListenStop();
    // TALK_DATA must arrive before A_LISTEN_STOP_REQ. This order shows the sender's Stop ran
    // before the stop request was sent.
    EXPECT_EQ(r.Next().id, unsigned(Msg::TALK_DATA));
    EXPECT_EQ(r.Next().id, unsigned(Msg::A_LISTEN_STOP_REQ));
    EXPECT_TRUE(r.Quiet(50));
    EXPECT_FALSE(r.client->Commands().IsListening());
    // Stopping talk also releases the sender, not just its activity.
    EXPECT_FALSE(r.client->Commands().HasMikeSender());
}
