#include "protocol/DvrClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

CDvrClient::CDvrClient(const DvrClientSeams& seams, const DvrClientTiming& timing) : m_seams(seams), m_timing(timing) {
    m_seams.host->ReportEvent(ClientEvent::ConnectionState, 1);
}

CDvrClient::~CDvrClient() {
    // A client dropped without Disconnect still leaves no thread behind. The play clock ends first:
    // a socket thread waiting for room on it goes on, and ends with the connection.
    m_play.StopClock();
    m_link.Abandon();
    // The sender's send in hand, if any, ended with the connection.
    m_play.StopSender();
    // The workers call back into the client (the decoders read its state through the video window):
    // they end here, while every member is still whole, not in the middle of member destruction.
    m_commands.StopMikeSender();
    m_media.ReleaseWorkers();
}

bool CDvrClient::Connect() {
    return m_link.StartConnect([this] { ConnectThreadProc(); });
}

void CDvrClient::ConnectThreadProc() {
    const auto failed = [this](LPARAM notice) {
        m_link.ConnectEnded();
        m_seams.host->PostConnectFailed(notice);
    };
    WSAStartup(0x0202);
    m_login.ForgetAcceptedHello();
    std::shared_ptr<CTcpConnection> conn = CTcpConnection::Create();
    if (!conn) {
        failed(kNoticeSocketFailed);
        return;
    }
    m_link.Adopt(conn); // from here Disconnect can cancel the attempt
    conn->SetKeepAlive(true, 3000, 2000);

    BYTE hello[kHelloRequestSize];
    m_login.MakeHelloRequest(hello);

    DWORD address = 0;
    int error = WSAEINVAL;
    if (InetPton4(m_login.GetAddressText(), &address)) {
        error = conn->Connect(address, static_cast<WORD>(m_login.GetPort()),
                              static_cast<int>(m_timing.connectTimeout.count()));
    }
    if (error != 0) {
        conn->Close();
        if (m_link.IsDisconnecting()) {
            // The operator cancelled the attempt: nothing failed, so nothing is logged or told.
            m_link.ConnectEnded();
            return;
        }
        m_seams.host->WriteLocalLog(2, 4, m_login.GetUserId(), m_login.GetAddressText());
        failed(error == WSAETIMEDOUT ? kNoticeConnectTimedOut : kNoticeConnectRefused);
        return;
    }
    if (!m_link.StartReceiving(conn, [this, conn] { SocketThreadProc(conn); })) {
        m_link.ConnectEnded();
        return;
    }
    const PacketHeader header = PacketHeader::Request(Msg::HELLO, sizeof hello);
    ::SendPacket(conn.get(), header, hello, sizeof hello);
    Trace("Send... HELLO\n");
    m_link.ConnectEnded();
}

void CDvrClient::Disconnect() {
    IClientHost& host = *m_seams.host;
    host.ReportEvent(ClientEvent::ConnectionState, 0);

    // A connect still under way is cancelled and waited for before anything else.
    m_link.CancelConnect();

    // Every activity that runs is stopped, so that a backup running beside live view is closed too;
    // live view asked for and not answered yet too, or the recorder would start it for no one; and a
    // camera moving for a PTZ direction still held, which nothing would stop after the connection.
    m_commands.StopHeldPtzMove();
    if (m_live.IsLive() || m_live.IsLiveAsked()) {
        m_live.SendLiveStop();
    }
    if (m_play.IsRemotePlay()) {
        m_play.SendPlayStop();
    }
    const bool backup = m_backup.IsBackup();
    if (backup) {
        m_backup.SendTransOff();
    }
    if (m_commands.IsListening()) {
        m_commands.SendAListenStop();
    }
    host.Report(ClientReport::ConnectionEnding, backup ? 1 : 0, 0);
    if (m_commands.StopMikeSender()) {
        host.ReportEvent(ClientEvent::TalkState, kTalkEnded);
    }
    if (m_seams.video != nullptr) {
        m_seams.video->ExitFullScreen();
    }

    m_search.ClearLatestRecords();

    // From here the socket thread handles nothing more; it reads on until the recorder closes, so the
    // wait ends as soon as the recorder has taken BYE48 and gone, and no later than disconnectWait
    // for one that stays.
    m_link.SayBye(m_timing.disconnectWait);
    m_link.EndReceiving();
    // Only now that the socket thread has ended can no frame, channel info or play acknowledgement
    // make new workers; whatever still runs (live view asked for but never confirmed, audio started
    // by a header) ends before the caller frees the client the decoders read through the video window.
    // The play clock drops what the ended playback left with it.
    m_play.WaitIdle(m_clientWaits.drainLimit);
    m_media.ReleaseWorkers();

    host.Report(ClientReport::ConnectionEnded, 0, 0);
    if (m_login.IsConnected()) {
        host.WriteLocalLog(2, 2, m_login.GetUserId(), m_login.GetAddressText());
    }
    m_login.SetLoggedOut();
    m_live.ForgetLiveAsked();
    m_play.ForgetPlayAsked();
    m_link.Reset();
}

int CDvrClient::SendPacket(const PacketHeader& header, const void* body, DWORD length) {
    const WORD id = header.Id();
    // Entered before the request leaves, so that an answer as quick as the send finds it.
    const bool expects = CRequestLedger::ExpectsAnswer(id);
    m_requests.Enter(id, std::chrono::steady_clock::now(),
                     CRequestLedger::Bounds{m_timing.answerDeadline, m_timing.answerLimit});
    const bool playAsked = id == Msg::PLAY_ON_REQ;
    if (playAsked) {
        m_play.PlayAsked(static_cast<const BYTE*>(body), length);
    }
    const int sent = m_link.Send(header, body, length);
    if (expects && sent <= 0) {
        m_requests.Unenter(id);
    }
    if (playAsked && sent <= 0) {
        m_play.ForgetPlayAsked();
    }
    return sent;
}

namespace {

bool IsSearchListRequest(WORD requestId) {
    switch (requestId) {
    case Msg::PLAY_INFO_MONTH_REQ:
    case Msg::PLAY_INFO_DAY_REQ:
    case Msg::TRANS_INFO_MONTH_REQ:
    case Msg::TRANS_INFO_DAY_REQ:
    case Msg::EVENT_INFO_REQ:
    case Msg::LOG_INFO_REQ:
    case Msg::SYSTEM_INFO_REQ:
    case Msg::STATUS_INFO_REQ:
        return true;
    default:
        return false;
    }
}

} // namespace

void CDvrClient::AnswerTimedOut(WORD requestId) {
    IClientHost& host = *m_seams.host;
    Trace("%s... no answer in time\n", MessageName(requestId, MsgDir::Out));
    if (IsSearchListRequest(requestId) || requestId == Msg::TRANS_ON_REQ) {
        if (requestId != Msg::TRANS_ON_REQ) {
            m_search.ResetSearchReply(); // a part gathered so far is not the start of the next reply
        }
        if (!m_search.IsSearchOpen()) {
            return; // the frame that asked is gone: nobody waits
        }
        host.ClearSearchBusy();
        if (requestId == Msg::TRANS_ON_REQ) {
            host.Report(ClientReport::BackupSizeUnanswered, 0, 0);
        }
        host.PostNotice(kNoticeNoAnswer, NoticeSubject::Search);
        return;
    }
    switch (requestId) {
    case Msg::TRANS_DATA_REQ:
        // The backup cannot go on without its data: it is ended as a finished one is, so that the
        // file set is closed and the progress popup goes.
        m_backup.SendTransOff();
        host.PostNotice(kNoticeNoAnswerBackupStopped, NoticeSubject::General);
        return;
    case Msg::DB_INFO_REQ:
        m_setup.ForgetPartialRecord();
        // The main window's wait for the record ends; there is no record to open the frame with.
        host.Report(ClientReport::SetupRecordAnswered, 0, 0);
        host.PostNotice(kNoticeNoAnswer, NoticeSubject::General);
        return;
    case Msg::DB_UPDATE_REQ:
        host.PostNotice(kNoticeNoAnswerSetupNotSaved, NoticeSubject::General);
        return;
    case Msg::PLAY_ON_REQ:
        // Live view goes on; the search frame that asked waits no longer.
        m_play.ForgetPlayAsked();
        host.ClearSearchBusy();
        host.PostNotice(kNoticeNoAnswer, NoticeSubject::General);
        return;
    case Msg::LIVE_REQ:
        m_live.ForgetLiveAsked();
        host.PostNotice(kNoticeNoAnswer, NoticeSubject::General);
        return;
    case Msg::FW_UPDATE_REQ:
        // The dialog ends the announced image as unanswered and offers Close.
        host.Report(ClientReport::FirmwareUnanswered, 0, 0);
        host.PostNotice(kNoticeNoAnswer, NoticeSubject::Firmware);
        return;
    default:
        return; // a command nobody waits on: only traced
    }
}
