/*
 * Serves one client connection as a simulated recorder. Run reads header and payload pairs,
 * records each in the journal, checks it against the protocol rules and the expected order, and
 * dispatches it to a handler that queues replies on the session's CSimSender. Live frames, backup
 * transfers and the control-file reader each run on their own thread and share the sender. Live
 * state is guarded by m_liveLock, and a generation counter makes frames of a replaced request be
 * dropped. Configured faults and refusals change the replies. A BYE48, a refused login or a reboot
 * ends the session after queued replies are flushed, and the destructor stops every thread before
 * it closes the socket.
 */
#include "sim/SimSession.h"

#include "sim/RequestCheck.h"
#include "sim/SimRandom.h"
#include "sim/StreamLibrary.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace ksim {

namespace {

// Payload size of HELLO48_ACK. HelloReply writes at most up to byte 711, since the last time word
// starts at 688 + 5 * 4 = 708.
constexpr size_t kHelloSize = 768;
// Upper bound on DB_INFO_ACK fragments; a smaller configured fragment size still wins.
constexpr size_t kSetupFragment = 2500;
// 64 MiB ceiling on a firmware image, checked before each FW_DATA append.
constexpr size_t kFirmwareLimit = 64u << 20;
// Refusal reasons this recorder uses for requests it cannot serve.
constexpr uint32_t kReasonFailed = 1;
constexpr uint32_t kReasonNothingFound = 83;
constexpr uint32_t kReasonBadRecord = 81;

// Reads up to the first zero byte, or all size bytes when there is none. For example, a 16-byte
// slot with no zero gives 16 characters.
std::string SlotText(const uint8_t* p, size_t size) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size));
}

// zlib CRC-32 of the bytes from offset to the end; offset must not exceed the size.
uint32_t Crc(const Bytes& data, size_t offset = 0) {
    return uint32_t(crc32(0L, data.data() + offset, uInt(data.size() - offset)));
}

} // namespace

// The live thread starts at once but waits until a live request sets a non-zero mask.
CSimSession::CSimSession(CSimRecorder& recorder, int fd, const std::atomic<bool>& serverStop)
    : m_recorder(recorder), m_config(recorder.Config()), m_fd(fd), m_serverStop(serverStop) {
    m_sender = std::make_unique<CSimSender>(fd, m_config, recorder.Journal());
    m_liveThread = std::thread([this] { LiveLoop(); });
}

// The order matters. Close ends reads, the control thread is joined, and playback and backup stop.
// The live thread is then woken both by its own flag and by the sender's Stop before the join. The
// sender is freed before the descriptor is closed, so its thread can no longer write to a reused
// descriptor.
CSimSession::~CSimSession() {
    Close();
    m_controlStop = true;
    if (m_controlThread.joinable())
        m_controlThread.join();
    StopPlayback();
    StopBackup();
    {
        std::lock_guard lock(m_liveLock);
        m_liveStop = true;
        m_liveChanged.notify_all();
    }
    m_sender->Stop(); // wakes a live thread waiting on a full queue
    if (m_liveThread.joinable())
        m_liveThread.join();
    m_sender.reset();
    ::close(m_fd);
}

// A shutdown rather than a close keeps the descriptor valid for the threads still using it; the
// close happens only in the destructor.
void CSimSession::Close() {
    m_closing = true;
    ::shutdown(m_fd, SHUT_RDWR);
}

void CSimSession::Inject(Bytes raw) {
    m_sender->SendRaw(std::move(raw));
}

// A payload longer than kMaxPayload is cut so that the header length matches what is written.
// Build is bypassed, so no payload faults apply.
void CSimSession::InjectMessage(uint16_t id, Bytes payload, bool last) {
    OutMessage m;
    m.header.id = id;
    m.header.length = uint32_t(std::min(payload.size(), kMaxPayload));
    m.header.last = last;
    payload.resize(m.header.length);
    m.payload = std::move(payload);
    m.endOfItem = true;
    m_sender->SendItem(OutItem{std::move(m)});
}

// Returns false on close, server stop, end of stream or a socket error; bytes already read stay in
// data.
bool CSimSession::ReadExact(uint8_t* data, size_t size) {
    while (size > 0) {
        if (m_closing || m_serverStop)
            return false;
        // Once the sender has failed (the client closed with our data unread, so its kernel reset the
        // connection) the requests it sent before closing are still read, as a recorder would: a BYE48
        // followed at once by the close is still seen. Only what is already here is read then.
        const bool draining = m_sender->Broken();
        pollfd p{m_fd, POLLIN, 0};
        // Draining polls without waiting. Otherwise the 100 ms poll lets the loop notice m_closing
        // and m_serverStop.
        const int r = ::poll(&p, 1, draining ? 0 : 100);
        if (r == 0 && draining)
            return false;
        if (r == 0)
            continue;
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        const ssize_t n = ::recv(m_fd, data, PacedSize(size), 0);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
        WaitForPace(size_t(n));
    }
    return true;
}

// For example, a readPace of 8000 bytes per second gives reads of at most 400 bytes. A pace below
// 20 still reads one byte at a time.
size_t CSimSession::PacedSize(size_t size) const {
    if (m_config.readPace <= 0)
        return size;
    // A twentieth of a second's worth at a time, so the bytes come in evenly.
    return std::min(size, size_t(std::max<int64_t>(1, m_config.readPace / 20)));
}

// For example, 400 bytes at 8000 per second wait 50 ms. The wait is made of sleeps of at most 50
// ms, so a close is noticed during it.
void CSimSession::WaitForPace(size_t received) {
    if (m_config.readPace <= 0)
        return;
    // Each receive takes its own time at the pace: a quiet moment earns no burst afterwards.
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(int64_t(uint64_t(received) * 1000000 / uint64_t(m_config.readPace)));
    while (!m_closing && !m_serverStop && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            due - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
}

void CSimSession::LogDetail(const WireHeader& h, const Bytes& payload, int64_t receivedMs) const {
    // What tests of a separate simulator process need beyond the message names: the time range a
    // request asks for, and when each talk message arrived.
    const bool range = h.id == msg::PLAY_ON_REQ || h.id == msg::TRANS_ON_REQ || h.id == msg::TRANS_DATA_REQ;
    // The end second sits in bytes 20..23, so a shorter payload is not logged as a range.
    if (range && payload.size() >= 24) {
        std::fprintf(stderr, "sim: range %s mask=%08x types=%02x start=%u end=%u\n", MessageName(h.id, true).c_str(),
                     GetBe32(&payload[0]), unsigned(payload[4]), GetBe32(&payload[16]), GetBe32(&payload[20]));
    } else if (h.id == msg::TALK_DATA) {
        std::fprintf(stderr, "sim: talk at %lld ms\n", static_cast<long long>(receivedMs));
    }
}

// Each message is checked against the login, upload and listening state left by the messages
// before it.
void CSimSession::Run() {
    m_recorder.Journal().AddSession();
    uint8_t head[kHeaderSize];
    while (ReadExact(head, kHeaderSize)) {
        const WireHeader h = DecodeHeader(head);
        Bytes payload(h.length);
        if (!ReadExact(payload.data(), payload.size()))
            break;
        const int64_t receivedMs = m_recorder.Clock().NowMs();
        if (m_config.verbose) {
            std::fprintf(stderr, "sim: recv %s len=%u%s%s\n", MessageName(h.id, true).c_str(), h.length,
                         h.last ? " last" : "", h.audioOn ? " audio" : "");
            LogDetail(h, payload, receivedMs);
        }
        m_recorder.Journal().AddReceived(h, payload, receivedMs);
        // Lenient mode skips both the rule check and the order check.
        const std::string what =
            m_config.lenient ? std::string() : CRequestCheck::Check(h, payload, {m_loggedIn, m_uploading, m_listening});
        if (!what.empty()) {
            // Reject returns false when it has ended the session, and the loop then stops reading.
            if (!Reject(h, what))
                break;
            continue;
        }
        // An order violation is only logged and counted; the message is not dispatched and gets no
        // reply.
        const std::string order = m_config.lenient ? std::string() : m_order.Take(h.id);
        if (!order.empty()) {
            RejectOrder(h, order);
            continue;
        }
        Dispatch(h, payload);
        // After BYE48 nothing more is dispatched; LingerAfterBye only records and counts whatever
        // still arrives.
        if (m_byeReceived) {
            LingerAfterBye();
            break;
        }
    }
    if (m_config.verbose)
        std::fprintf(stderr, "sim: session ends\n");
}

// Waits up to 2 s for queued replies, then for the optional delay, then closes, whether or not the
// flush completed.
void CSimSession::EndAfterFlush(int delayMs) {
    m_sender->Flush(2000);
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    Close();
}

// A rejected HELLO gets BYE48 and ends the session. A rejected FW_DATA during an upload ends the
// upload with FW_DATA_RX_FAIL. Otherwise, after login, the request's refusal is sent with
// kReasonBadRecord for DB_UPDATE_REQ and kReasonFailed for the rest. A request with no refusal id,
// or one that arrives before login, closes the connection.
bool CSimSession::Reject(const WireHeader& h, const std::string& what) {
    const std::string name = MessageName(h.id, true);
    std::fprintf(stderr, "protocol-violation %s %s\n", name.c_str(), what.c_str());
    m_recorder.CountViolation();
    if (h.id == msg::HELLO) {
        m_sender->Send(msg::BYE48, Be32Payload(m_config.loginFailReason));
        EndAfterFlush(0);
        return false;
    }
    if (h.id == msg::FW_DATA && m_uploading) {
        m_uploading = false;
        m_sender->Send(msg::FW_DATA_RX_FAIL, Be32Payload(kReasonFailed));
        return true;
    }
    const uint16_t refusal = m_loggedIn ? RefusalFor(h.id) : 0;
    if (refusal == 0) {
        // Nothing a recorder could answer with: it drops the client.
        EndAfterFlush(0);
        return false;
    }
    m_sender->Send(refusal, Be32Payload(h.id == msg::DB_UPDATE_REQ ? kReasonBadRecord : kReasonFailed));
    return true;
}

void CSimSession::RejectOrder(const WireHeader& h, const std::string& what) {
    std::fprintf(stderr, "protocol-violation %s %s\n", MessageName(h.id, true).c_str(), what.c_str());
    m_recorder.CountViolation();
}

// Reads for at most byeLingerMs after the flush, and each message read is recorded and counted as
// an order violation. The linger ends on timeout, a poll error or a failed read, and the session
// is closed in every case.
void CSimSession::LingerAfterBye() {
    m_sender->Flush(2000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_config.byeLingerMs);
    uint8_t head[kHeaderSize];
    while (!m_closing && !m_serverStop) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !ReadExact(head, kHeaderSize))
            break;
        const WireHeader h = DecodeHeader(head);
        Bytes payload(h.length);
        if (!ReadExact(payload.data(), payload.size()))
            break;
        if (m_config.verbose)
            std::fprintf(stderr, "sim: recv %s len=%u\n", MessageName(h.id, true).c_str(), h.length);
        m_recorder.Journal().AddReceived(h, payload, m_recorder.Clock().NowMs());
        RejectOrder(h, "after BYE48");
    }
    Close();
}

// True only when the request has a refusal id and the config names that refusal; the caller's
// handler is then skipped.
bool CSimSession::Refused(uint16_t request) {
    const uint16_t refusal = RefusalFor(request);
    const SimRefusal* r = refusal ? m_config.FindRefusal(refusal) : nullptr;
    if (!r)
        return false;
    SendRefusal(*r);
    return true;
}

// With extra set, the payload is 12 bytes of big-endian words: reason, extra1, extra2.
void CSimSession::SendRefusal(const SimRefusal& r) {
    Bytes payload = Be32Payload(r.reason);
    if (r.extra) {
        payload.resize(12);
        PutBe32(&payload[4], r.extra1);
        PutBe32(&payload[8], r.extra2);
    }
    m_sender->Send(r.refusalId, std::move(payload));
}

// Drop and Delay faults act on incoming ids before anything else, HELLO included. A delay blocks
// the reader thread for its whole length.
void CSimSession::Dispatch(const WireHeader& h, const Bytes& payload) {
    if (m_config.FindFault(FaultKind::Drop, h.id))
        return;
    if (const SimFault* delay = m_config.FindFault(FaultKind::Delay, h.id))
        std::this_thread::sleep_for(std::chrono::milliseconds(delay->value));
    if (h.id == msg::HELLO) {
        OnHello(payload);
        return;
    }
    if (!m_loggedIn)
        return; // a recorder serves nothing before the login
    switch (h.id) {
    case msg::BYE48:
        // The client is leaving: the recorder stops what it serves and closes the connection.
        StopLive();
        StopPlayback();
        StopBackup();
        m_byeReceived = true;
        break;
    case msg::LIVE_REQ:
        if (!Refused(h.id))
            OnLiveReq(payload);
        break;
    case msg::LIVE_STOP:
        if (!Refused(h.id))
            OnLiveStop();
        break;
    // The audio state comes from this request's own header bit, not from its payload.
    case msg::AUDIO_ONOFF_REQ:
        m_sender->SetAudio(h.audioOn, m_listeningChannel);
        break;
    case msg::REC_ON_REQ:
    case msg::REC_OFF_REQ:
        if (!Refused(h.id))
            OnRecord(h.id == msg::REC_ON_REQ);
        break;
    case msg::PLAY_PREV_STEP:
    case msg::PLAY_BACKWARD:
    case msg::PLAY_FORWARD:
    case msg::PLAY_PAUSE:
    case msg::PLAY_NEXT_STEP:
    case msg::PLAY_STEP_DATA:
    case msg::PLAY_CH_CHANGE:
        OnPlayCommand(h.id, payload);
        break;
    case msg::PLAY_ON_REQ:
        if (!Refused(h.id))
            OnPlayOn(payload);
        break;
    case msg::RPLAY_STOP:
        if (!Refused(h.id)) {
            StopPlayback();
            m_sender->Send(msg::PLAY_OFF_ACK);
        }
        break;
    case msg::TRANS_ON_REQ:
        if (!Refused(h.id))
            OnTransOn(payload);
        break;
    case msg::TRANS_OFF_REQ:
        if (!Refused(h.id))
            OnTransOff();
        break;
    case msg::TRANS_DATA_REQ:
        OnTransData(payload);
        break;
    case msg::CAPA_CAL_CANCEL:
        break; // sizes are computed at once: nothing is pending
    case msg::DB_INFO_REQ:
        if (!Refused(h.id))
            OnDbInfo();
        break;
    case msg::DB_UPDATE_REQ:
        if (!Refused(h.id))
            OnDbUpdate(payload);
        break;
    case msg::DB_INIT_REQ:
        if (!Refused(h.id))
            OnDbInit();
        break;
    case msg::DVR_TIME_REQ:
        m_sender->Send(msg::DVR_TIME_ACK, Be32Payload(m_recorder.Clock().NowSeconds()));
        break;
    case msg::FW_UPDATE_REQ:
        if (!Refused(h.id))
            OnFwUpdate(payload);
        break;
    case msg::FW_DATA:
        OnFwData(h, payload);
        break;
    case msg::PLAY_INFO_MONTH_REQ:
        OnList(h.id, msg::PLAY_INFO_MONTH_ACK, msg::PLAY_INFO_MONTH_NACK, m_recorder.Archive().MonthRecords());
        break;
    case msg::TRANS_INFO_MONTH_REQ:
        OnList(h.id, msg::TRANS_INFO_MONTH_ACK, msg::TRANS_INFO_MONTH_NACK, m_recorder.Archive().MonthRecords());
        break;
    case msg::PLAY_INFO_DAY_REQ:
        OnDayList(h.id, msg::PLAY_INFO_DAY_ACK, msg::PLAY_INFO_DAY_NACK, payload);
        break;
    case msg::TRANS_INFO_DAY_REQ:
        OnDayList(h.id, msg::TRANS_INFO_DAY_ACK, msg::TRANS_INFO_DAY_NACK, payload);
        break;
    case msg::EVENT_INFO_REQ:
        OnList(h.id, msg::EVENT_INFO_ACK, msg::EVENT_INFO_NACK, m_recorder.Archive().EventRecords());
        break;
    case msg::LOG_INFO_REQ:
        OnList(h.id, msg::LOG_INFO_ACK, msg::LOG_INFO_NACK, m_recorder.Archive().LogRecords());
        break;
    case msg::STATUS_INFO_REQ:
        OnList(h.id, msg::STATUS_INFO_ACK, msg::STATUS_INFO_NACK, m_recorder.Archive().StatusRecord());
        break;
    case msg::SYSTEM_INFO_REQ: {
        const char text[] = "KELO1000 recorder simulator";
        // sizeof counts the terminating zero, so the record ends with a zero byte.
        OnList(h.id, msg::SYSTEM_INFO_ACK, msg::SYSTEM_INFO_NACK, Bytes(text, text + sizeof(text)));
        break;
    }
    case msg::SEND_TEST_MAIL_REQ:
        if (Refused(h.id))
            break;
        // The request is accepted only when its payload is exactly the size of one e-mail setup
        // block.
        if (payload.size() == CSetupRecord::kEmailSize)
            m_sender->Send(msg::SEND_TEST_MAIL_ACK);
        else
            m_sender->Send(msg::SEND_TEST_MAIL_NACK, Be32Payload(kReasonFailed));
        break;
    case msg::REBOOT_REQ:
    case msg::POWEROFF_REQ:
        if (Refused(h.id))
            break;
        // The recorder goes away once it has answered; the simulator takes the next client.
        StopLive();
        StopPlayback();
        StopBackup();
        m_sender->Send(h.id == msg::REBOOT_REQ ? msg::REBOOT_ACK : msg::POWEROFF_ACK);
        EndAfterFlush(200);
        break;
    case msg::A_LISTEN_REQ:
        if (Refused(h.id))
            break;
        m_listening = true;
        m_sender->Send(msg::A_LISTEN_ACK);
        break;
    case msg::TALK_DATA: {
        // Well formed means exactly 2048 bytes whose first 1536 are all zero.
        const bool wellFormed = payload.size() == 2048 &&
                                std::all_of(payload.begin(), payload.begin() + 1536, [](uint8_t b) { return b == 0; });
        m_recorder.CountTalk(wellFormed);
        break;
    }
    case msg::A_LISTEN_STOP_REQ:
        m_listening = false;
        m_sender->Send(msg::A_LISTEN_STOP_ACK);
        break;
    case msg::PTZ_CHANNEL_REQ: {
        // An empty payload asks about channel −1.
        const int channel = payload.empty() ? -1 : payload[0];
        Bytes ack(4, 0);
        ack[0] = m_recorder.Setup().HasPtz(channel) ? 1 : 0;
        m_sender->Send(msg::PTZ_CHANNEL_ACK, std::move(ack));
        break;
    }
    case msg::PTZ_MOVE_REQ:
    case msg::PTZ_MOVE_STOP:
        break; // kept in the journal; a camera would move
    default:
        break;
    }
}

// The reply holds header bytes 0..15, six part names at 32-byte steps from offset 48, and six
// big-endian times from offset 688. Part i gets firmwareTime + i * 86400, one day apart.
Bytes CSimSession::HelloReply() const {
    Bytes b(kHelloSize, 0);
    b[0] = m_config.protocolMajor;
    b[1] = m_config.protocolMinor;
    b[2] = m_config.product;
    b[3] = m_config.productMajor;
    b[4] = m_config.productMinor;
    b[5] = m_config.frontVersion;
    b[6] = uint8_t(m_config.channels);
    b[7] = m_config.helloAccount;
    std::memcpy(&b[8], m_config.mac.data(), 6);
    b[14] = m_config.subProductMajor;
    b[15] = m_config.subProductMinor;
    // The client shows part 0 as the loader, 2 as the kernel, 5 as the program, 3 as the files and
    // 4 as the web pages; part 1 (the front panel) it does not offer.
    static const char* const kParts[6] = {"BOOT", "FRONT", "KERNEL", "FILESYSTEM", "WEB", "APPLICATION"};
    for (size_t i = 0; i < 6; ++i) {
        std::memcpy(&b[48 + i * 32], kParts[i], std::strlen(kParts[i]));
        PutBe32(&b[688 + i * 4], m_config.firmwareTime + uint32_t(i) * 86400);
    }
    return b;
}

// The two big-endian words at 0 and 4 follow the recorder's recording flag; the rest of the 16
// bytes stay zero.
Bytes CSimSession::RecStatus() const {
    Bytes b(16, 0);
    const bool on = m_recorder.Recording();
    PutBe32(&b[0], on ? 49 : 50);
    PutBe32(&b[4], on ? 0 : 6); // recording mode: below 6 = recording
    return b;
}

// A HELLO after login is ignored. A configured BYE48 refusal refuses every login before the
// payload is even checked. The 32-byte payload holds a 16-byte user slot and a 16-byte password
// slot. An unknown account gets loginFailReason, and a known account that may not connect gets 37.
void CSimSession::OnHello(const Bytes& payload) {
    if (m_loggedIn)
        return;
    if (const SimRefusal* r = m_config.FindRefusal(msg::BYE48)) {
        SendRefusal(*r);
        EndAfterFlush(0);
        return;
    }
    if (payload.size() != 32) {
        m_sender->Send(msg::BYE48, Be32Payload(m_config.loginFailReason));
        EndAfterFlush(0);
        return;
    }
    const std::string user = SlotText(payload.data(), 16);
    const std::string password = SlotText(payload.data() + 16, 16);
    const CSetupRecord setup = m_recorder.Setup();
    const int account = setup.FindAccount(user, password);
    if (account < 0 || !setup.MayConnect(account)) {
        m_sender->Send(msg::BYE48, Be32Payload(account < 0 ? m_config.loginFailReason : 37));
        EndAfterFlush(0);
        return;
    }
    // m_loggedIn is set before the pushes so that later requests are dispatched.
    m_loggedIn = true;
    m_sender->Send(msg::HELLO48_ACK, HelloReply());
    SendLoginPushes();
    // Each Garbage fault adds value random bytes after the pushes. The generator is seeded from
    // the configured seed, so a given seed gives the same bytes on every run.
    for (const auto& f : m_config.faults) {
        if (f.kind != FaultKind::Garbage)
            continue;
        CSimRandom rnd(m_config.seed ^ 0x6A5BA6Eull);
        Bytes junk(size_t(f.value));
        for (auto& byte : junk)
            byte = uint8_t(rnd.Next());
        m_sender->SendRaw(std::move(junk));
    }
    // Each Unasked fault sends an empty message with the fault's id.
    for (const auto& f : m_config.faults) {
        if (f.kind == FaultKind::Unasked)
            m_sender->Send(f.id, Bytes());
    }
    // The control thread starts at most once per session. Creating the file first makes the end
    // position readable even when the file did not exist.
    if (!m_config.controlPath.empty() && !m_controlThread.joinable()) {
        // Only what is written from now on is for this client.
        std::ofstream(m_config.controlPath, std::ios::app).close();
        std::ifstream file(m_config.controlPath, std::ios::ate);
        const std::streamoff from = file ? std::streamoff(file.tellg()) : 0;
        m_controlThread = std::thread([this, from] { ControlLoop(from); });
    }
    // A Bye fault sends BYE48 with value as its reason. A value2 of 0 or more closes the session
    // after that many milliseconds; a negative value2 leaves it open.
    for (const auto& f : m_config.faults) {
        if (f.kind != FaultKind::Bye)
            continue;
        m_sender->Send(msg::BYE48, Be32Payload(uint32_t(f.value)));
        if (f.value2 >= 0)
            EndAfterFlush(int(f.value2));
    }
}

// Reopens the file every 20 ms and reads from the last position. A partial last line waits in
// pending until its newline arrives; for example, reading "LIVE_STOP\nDVR" sends one line and
// keeps "DVR".
void CSimSession::ControlLoop(std::streamoff from) {
    std::string pending;
    while (!m_controlStop && !m_closing && !m_serverStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream file(m_config.controlPath, std::ios::binary);
        // A round in which the file cannot be opened or positioned is skipped without losing
        // pending text.
        if (!file.seekg(from))
            continue;
        const std::string added((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        from += std::streamoff(added.size());
        pending += added;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            SendControlLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

// A line is a message name followed by numbers, and each number becomes one big-endian 32-bit
// word. strtoull with base 0 accepts decimal, 0x hex and leading-zero octal, so "DVR_TIME_ACK 1
// 0x10" gives the 8-byte payload 00000001 00000010. An unknown name, a word that is not wholly a
// number, or a value above 32 bits drops the whole line.
void CSimSession::SendControlLine(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    if (!(in >> name))
        return;
    const uint16_t id = ParseMessageId(name);
    Bytes payload;
    std::string word;
    bool good = id != 0;
    while (good && in >> word) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(word.c_str(), &end, 0);
        good = end != nullptr && *end == '\0' && v <= 0xFFFFFFFFull;
        payload.resize(payload.size() + 4);
        PutBe32(&payload[payload.size() - 4], uint32_t(v));
    }
    if (!good) {
        std::fprintf(stderr, "sim: control line not understood: %s\n", line.c_str());
        return;
    }
    if (m_config.verbose)
        std::fprintf(stderr, "sim: control %s\n", MessageName(id, false).c_str());
    // Send goes through Build, so payload faults for that id apply.
    m_sender->Send(id, std::move(payload));
}

void CSimSession::SendLoginPushes() {
    // The client learns its rights only from RIGHT_CHANGE, and answers the hello at once with
    // LIVE_REQ, so all of these go out before anything else is read.
    const CSetupRecord setup = m_recorder.Setup();
    m_sender->Send(msg::RIGHT_CHANGE, setup.RightsTable());
    // Each DB_CHANGE carries the next counter value; the login push gives the first one.
    m_sender->Send(msg::DB_CHANGE, setup.DbChange(++m_dbChangeCounter, m_listeningChannel));
    m_sender->Send(msg::SYS_ETC_INFO, CSetupRecord::SysEtcInfo());
    m_sender->Send(msg::SYS_ETC_INFO_EX, CSetupRecord::SysEtcInfoEx());
    m_sender->Send(msg::DST_INFO, CSetupRecord::DstInfo());
    m_sender->Send(msg::REC_STATUS, RecStatus());
    m_sender->Send(msg::MESSAGE_257, Message257());
}

Bytes CSimSession::Message257() {
    // Three words that the client reads past; this recorder fills them with a running count so
    // that a client that took them for something would show it.
    Bytes b(12, 0);
    PutBe32(&b[0], ++m_message257Count);
    PutBe32(&b[4], 0x2570000u);
    PutBe32(&b[8], 0x2570001u);
    return b;
}

// Sends DB_CHANGE before RIGHT_CHANGE, the reverse of the login order.
void CSimSession::PushSetupChanges() {
    const CSetupRecord setup = m_recorder.Setup();
    m_sender->Send(msg::DB_CHANGE, setup.DbChange(++m_dbChangeCounter, m_listeningChannel));
    m_sender->Send(msg::RIGHT_CHANGE, setup.RightsTable());
}

// ---- live ----

void CSimSession::OnLiveReq(const Bytes& payload) {
    // A payload shorter than 4 bytes requests no channels, and only the low 16 bits of the word
    // are kept.
    const uint32_t requested = payload.size() >= 4 ? GetBe32(payload.data()) : 0;
    StartLive(uint16_t(requested));
}

// For example, 8 served channels give 0x00FF. With videoLoss 0x0004 the cameras are 0x00FB, and a
// request of 0x0105 then streams only 0x0001.
void CSimSession::StartLive(uint16_t requested) {
    const int channels = m_config.ServedChannels();
    const uint16_t cameras = uint16_t(((1u << channels) - 1) & ~m_config.videoLoss);
    const uint16_t streamed = requested & cameras;
    std::lock_guard lock(m_liveLock);
    m_liveMask = streamed;
    // The new generation makes the sender skip queued frames of the old request and makes the live
    // loop stop its current round.
    ++m_liveGeneration;
    m_liveFrame.fill(0); // every channel starts again with an IDR
    m_sender->SetLiveGeneration(m_liveGeneration);
    OutItem info =
        m_sender->Build(msg::LIVE_CHANNEL_INFO, Be32Payload(uint32_t(cameras) | uint32_t(streamed) << 16), kMaxPayload);
    for (auto& m : info)
        m.liveGeneration = m_liveGeneration;
    // Through the bulk queue, so that it stays in order with the frames around it.
    std::atomic<bool> never{false};
    // never stays false, so this returns only when the item is queued or the sender stops. It runs
    // under m_liveLock, which holds the live loop back meanwhile.
    m_sender->SendBulk(std::move(info), never);
    m_liveChanged.notify_all();
}

// A zero mask sends the live loop back to waiting.
void CSimSession::StopLive() {
    std::lock_guard lock(m_liveLock);
    m_liveMask = 0;
    ++m_liveGeneration;
    m_sender->SetLiveGeneration(m_liveGeneration);
    m_liveChanged.notify_all();
}

void CSimSession::OnLiveStop() {
    StopLive();
    m_sender->Send(msg::LIVE_STOP_ACK);
}

// Each round sends one frame per channel in the mask at the scheduled tick. fps must be non-zero;
// 25 fps gives a period of 40000 µs.
void CSimSession::LiveLoop() {
    using Clock = std::chrono::steady_clock;
    const CFrameBuilder builder(m_recorder.Library());
    const int fps = m_config.Video().fps;
    const auto period = std::chrono::microseconds(1000000 / fps);
    auto next = Clock::now();
    while (true) {
        uint16_t mask = 0;
        uint64_t generation = 0;
        {
            std::unique_lock lock(m_liveLock);
            m_liveChanged.wait(lock, [&] { return m_liveStop || m_liveMask != 0; });
            if (m_liveStop)
                return;
            mask = m_liveMask;
            generation = m_liveGeneration;
        }
        std::this_thread::sleep_until(next);
        next += period;
        if (Clock::now() - next > std::chrono::seconds(1))
            next = Clock::now(); // fell behind a slow client: keep the pictures, drop the schedule
        const int64_t nowMs = m_recorder.Clock().NowMs();
        const uint32_t seconds = uint32_t(nowMs / 1000);
        const uint16_t ms = uint16_t(nowMs % 1000);
        for (int ch = 0; ch < 16; ++ch) {
            if (!(mask & (1u << ch)))
                continue;
            uint64_t n = 0;
            {
                std::lock_guard lock(m_liveLock);
                // When the generation changes mid-round, the rest of the round is dropped, because
                // StartLive has reset the frame counters.
                if (m_liveGeneration != generation)
                    break;
                n = m_liveFrame[size_t(ch)]++;
            }
            Bytes frame = builder.Frame(ch, n, seconds, ms, m_sender->AudioOn());
            // Every fragment carries the frame's second in word3.
            OutItem item = m_sender->Build(msg::LIVE_DATA, std::move(frame), m_config.fragment, 0, seconds);
            for (auto& m : item)
                m.liveGeneration = generation;
            // m_liveStop serves as the abort flag, so a full queue cannot hold this thread once
            // the destructor has set it.
            if (!m_sender->SendBulk(std::move(item), m_liveStop))
                return;
        }
    }
}

// ---- commands ----

void CSimSession::OnRecord(bool on) {
    m_recorder.SetRecording(on);
    m_sender->Send(on ? msg::REC_ON_ACK : msg::REC_OFF_ACK, Be32Payload(on ? 49 : 50));
    m_sender->Send(msg::REC_STATUS, RecStatus());
}

// ---- playback ----

void CSimSession::StopPlayback() {
    // Destroys the current playback, if there is one.
    m_playback.reset();
}

// Layout of the request: channel mask word at 0, types byte at 4, start second at 16 and end
// second at 20.
void CSimSession::OnPlayOn(const Bytes& payload) {
    if (payload.size() < 24) {
        m_sender->Send(msg::PLAY_ON_NACK, Be32Payload(kReasonFailed));
        return;
    }
    const uint16_t mask = uint16_t(GetBe32(payload.data()));
    const uint8_t types = payload[4];
    const uint32_t start = GetBe32(payload.data() + 16);
    const uint32_t end = GetBe32(payload.data() + 20);
    // Playback starts at the requested second, or where the first recording begins after it; played
    // backward it goes on into what was recorded before that second, as far as the recording goes.
    auto pieces = m_recorder.Archive().Select(mask, types, 0, end);
    // For example, with start 1000 and pieces ending at 900 and 1200, the second piece ends after
    // start, so playback begins. With only the first piece the request gets kReasonNothingFound.
    if (std::none_of(pieces.begin(), pieces.end(), [start](const SimPiece& p) { return p.to > start; })) {
        m_sender->Send(msg::PLAY_ON_NACK, Be32Payload(kReasonNothingFound));
        return;
    }
    // The earlier playback is destroyed before the ACK is queued, so only the new one runs after
    // it.
    StopPlayback();
    m_sender->Send(msg::PLAY_ON_ACK);
    m_playback = std::make_unique<CSimPlayback>(m_recorder, *m_sender, std::move(pieces), start);
}

// Commands that arrive without an active playback are ignored.
void CSimSession::OnPlayCommand(uint16_t id, const Bytes& payload) {
    if (!m_playback)
        return;
    switch (id) {
    case msg::PLAY_STEP_DATA:
        if (payload.size() >= 4)
            m_playback->AddCredit(GetBe32(payload.data()));
        break;
    case msg::PLAY_CH_CHANGE:
        if (payload.size() >= 4)
            m_playback->SetChannels(uint16_t(GetBe32(payload.data())));
        break;
    case msg::PLAY_PAUSE:
        m_playback->Pause();
        break;
    case msg::PLAY_FORWARD:
        m_playback->Forward(payload);
        break;
    case msg::PLAY_BACKWARD:
        m_playback->Backward(payload);
        break;
    case msg::PLAY_NEXT_STEP:
        m_playback->NextStep();
        break;
    case msg::PLAY_PREV_STEP:
        m_playback->PrevStep();
        break;
    default:
        break;
    }
}

// ---- backup ----

void CSimSession::OnTransOn(const Bytes& payload) {
    if (payload.size() < 24) {
        m_sender->Send(msg::TRANS_ON_NACK, Be32Payload(kReasonFailed));
        return;
    }
    const uint64_t bytes = m_recorder.Media().RangeBytes(uint16_t(GetBe32(payload.data())), payload[4],
                                                         GetBe32(payload.data() + 16), GetBe32(payload.data() + 20));
    // Rounds up to whole KiB: 1 byte gives 1 and 1025 bytes give 2. The result is capped at the
    // 32-bit maximum.
    const uint64_t kbytes = (bytes + 1023) / 1024;
    m_sender->Send(msg::TRANS_ON_ACK, Be32Payload(uint32_t(std::min<uint64_t>(kbytes, 0xFFFFFFFFu))));
}

void CSimSession::OnTransData(const Bytes& payload) {
    // Any running backup is joined first, so at most one backup thread exists.
    StopBackup();
    if (payload.size() < 24) {
        m_sender->Send(msg::TRANS_ON_FAIL, Be32Payload(kReasonFailed));
        return;
    }
    auto pieces = m_recorder.Archive().Select(uint16_t(GetBe32(payload.data())), payload[4],
                                              GetBe32(payload.data() + 16), GetBe32(payload.data() + 20));
    std::vector<std::string> names;
    const CSetupRecord setup = m_recorder.Setup();
    // Names for all 16 channels, which BackupLoop indexes by the frame's channel.
    for (int ch = 0; ch < 16; ++ch)
        names.push_back(setup.CameraName(ch));
    // Cleared before the new thread starts, because StopBackup left it set.
    m_backupStop = false;
    m_backupThread = std::thread(
        [this, p = std::move(pieces), n = std::move(names)]() mutable { BackupLoop(std::move(p), std::move(n)); });
}

void CSimSession::BackupLoop(std::vector<SimPiece> pieces, std::vector<std::string> names) {
    const SimRefusal* fail = m_config.FindRefusal(msg::TRANS_ON_FAIL);
    const CRecordedMedia& media = m_recorder.Media();
    bool failed = false;
    // Each frame becomes one bulk item of TRANS_ON_DATA fragments. With a TRANS_ON_FAIL refusal
    // configured, the first block is sent and then the transfer ends.
    const bool complete = media.ForEachFrame(pieces, [&](const RecordedFrame& f) {
        if (m_backupStop)
            return false;
        Bytes block = media.Block(f, names[size_t(f.channel)]);
        if (!m_sender->SendBulk(m_sender->Build(msg::TRANS_ON_DATA, std::move(block), m_config.fragment), m_backupStop))
            return false;
        if (fail) {
            failed = true;
            return false;
        }
        return true;
    });
    // TRANS_ON_FAIL follows a configured failure. TRANS_ON_DONE follows only a complete pass, so a
    // stopped transfer sends neither.
    if (failed)
        m_sender->SendBulk(m_sender->Build(msg::TRANS_ON_FAIL, Be32Payload(fail->reason), kMaxPayload), m_backupStop);
    else if (complete)
        m_sender->SendBulk(m_sender->Build(msg::TRANS_ON_DONE, {}, kMaxPayload), m_backupStop);
}

void CSimSession::StopBackup() {
    // The join waits until SendBulk notices the flag, which it checks every 50 ms.
    m_backupStop = true;
    if (m_backupThread.joinable())
        m_backupThread.join();
}

void CSimSession::OnTransOff() {
    StopBackup();
    m_sender->Send(msg::TRANS_OFF_ACK);
}

// ---- setup ----

void CSimSession::OnDbInfo() {
    const CSetupRecord setup = m_recorder.Setup();
    const Bytes& record = setup.Data();
    Bytes payload(4);
    // The payload is the big-endian CRC-32 of the record followed by the record itself. The Crc
    // fault XORs the CRC with a fixed mask so that it no longer matches.
    uint32_t crc = Crc(record);
    if (m_config.HasFault(FaultKind::Crc))
        crc ^= 0xA5A5A5A5u;
    PutBe32(payload.data(), crc);
    payload.insert(payload.end(), record.begin(), record.end());
    m_sender->SendFragmented(msg::DB_INFO_ACK, std::move(payload), std::min(m_config.fragment, kSetupFragment));
}

void CSimSession::OnDbUpdate(const Bytes& payload) {
    // An update is accepted only with exactly 4 + kSize bytes and a leading CRC that matches the
    // bytes after it.
    if (payload.size() != 4 + CSetupRecord::kSize || GetBe32(payload.data()) != Crc(payload, 4)) {
        m_sender->Send(msg::DB_UPDATE_NACK, Be32Payload(kReasonBadRecord));
        return;
    }
    CSetupRecord setup = m_recorder.Setup();
    const Bytes before = setup.Data();
    setup.Replace(Bytes(payload.begin() + 4, payload.end()));
    m_recorder.SetSetup(setup);
    if (!m_config.saveSetupPath.empty()) {
        // Written aside and renamed, so that a reader never sees half a record.
        const std::string part = m_config.saveSetupPath + ".part";
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
        out.close();
        if (!out || std::rename(part.c_str(), m_config.saveSetupPath.c_str()) != 0)
            std::fprintf(stderr, "sim: cannot save the setup record to %s\n", m_config.saveSetupPath.c_str());
    }
    m_sender->Send(msg::DB_UPDATE_ACK);
    const Bytes& after = setup.Data();
    // Compares one byte range of the record before and after the update; both records have the
    // full size.
    auto changed = [&](size_t offset, size_t size) {
        return !std::equal(before.begin() + long(offset), before.begin() + long(offset + size),
                           after.begin() + long(offset));
    };
    // DB_CHANGE goes out only when the covert or names range changed, and RIGHT_CHANGE only when
    // the accounts changed; one update can send both.
    if (changed(CSetupRecord::kCovertOffset, 16) || changed(CSetupRecord::kNamesOffset, 512))
        m_sender->Send(msg::DB_CHANGE, setup.DbChange(++m_dbChangeCounter, m_listeningChannel));
    if (changed(CSetupRecord::kAccountsOffset, CSetupRecord::kAccountsSize))
        m_sender->Send(msg::RIGHT_CHANGE, setup.RightsTable());
}

void CSimSession::OnDbInit() {
    m_recorder.ResetSetup();
    m_sender->Send(msg::DB_INIT_ACK);
    // After a reset, both pushes are sent whatever changed.
    PushSetupChanges();
}

// ---- firmware ----

void CSimSession::OnFwUpdate(const Bytes& payload) {
    // The request must be exactly 56 bytes: version word at 4, slot byte at 16 and a 32-byte name
    // at 21. A new request discards any earlier partial image.
    if (payload.size() != 56) {
        m_sender->Send(msg::FW_UPDATE_NACK, Be32Payload(kReasonFailed));
        return;
    }
    m_upload = FirmwareUpload{};
    m_upload.version = GetBe32(payload.data() + 4);
    m_upload.slot = payload[16];
    m_upload.name = SlotText(payload.data() + 21, 32);
    m_uploading = true;
    m_sender->Send(msg::FW_UPDATE_ACK);
}

// FW_DATA outside an upload is ignored. Fragments are appended until one with last set; for
// example, 1000, 1000 and 200 bytes with last on the third give a 2200-byte image. Passing 64 MiB
// ends the upload.
void CSimSession::OnFwData(const WireHeader& h, const Bytes& payload) {
    if (!m_uploading)
        return;
    if (m_upload.image.size() + payload.size() > kFirmwareLimit) {
        m_uploading = false;
        m_sender->Send(msg::FW_DATA_RX_FAIL, Be32Payload(kReasonFailed));
        return;
    }
    m_upload.image.insert(m_upload.image.end(), payload.begin(), payload.end());
    if (!h.last)
        return;
    m_uploading = false;
    // A FW_DATA_RX_FAIL refusal takes the place of the receipt, and a FW_UPDATE_FAIL refusal
    // follows the receipt. Only when neither is configured is the image stored.
    if (const SimRefusal* r = m_config.FindRefusal(msg::FW_DATA_RX_FAIL)) {
        SendRefusal(*r);
        return;
    }
    m_sender->Send(msg::FW_DATA_RX_DONE);
    if (const SimRefusal* r = m_config.FindRefusal(msg::FW_UPDATE_FAIL)) {
        SendRefusal(*r);
        return;
    }
    m_upload.complete = true;
    m_recorder.StoreFirmware(m_upload);
    m_sender->Send(msg::FW_UPDATE_DONE);
}

// ---- lists ----

void CSimSession::OnList(uint16_t request, uint16_t ack, uint16_t nack, Bytes records) {
    if (Refused(request))
        return;
    // An empty list gets the NACK, unless a Bytes fault on the ack id will give it a payload in
    // Build.
    if (records.empty() && !m_config.FindFault(FaultKind::Bytes, ack)) {
        m_sender->Send(nack, Be32Payload(kReasonNothingFound));
        return;
    }
    m_sender->SendFragmented(ack, std::move(records), m_config.fragment);
}

void CSimSession::OnDayList(uint16_t request, uint16_t ack, uint16_t nack, const Bytes& payload) {
    if (Refused(request))
        return;
    // At least 8 bytes are needed: the word at 0 and bytes 4 and 5 are passed to DayRecords.
    if (payload.size() < 8) {
        m_sender->Send(nack, Be32Payload(kReasonFailed));
        return;
    }
    OnList(request, ack, nack, m_recorder.Archive().DayRecords(GetBe32(payload.data()), payload[4], payload[5]));
}

} // namespace ksim
