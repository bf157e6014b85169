// The setup record's transfer and the recorder's information blocks: DB_INFO, DB_UPDATE, DB_INIT,
// DB_CHANGE, SYS_ETC_INFO(_EX), DST_INFO, DVR_TIME, RIGHT_CHANGE, REC_STATUS and message 257.
#include "protocol/DvrClientSetup.h"

#include "protocol/DvrClient.h"

#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/Crc32.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

#include <cstring>

namespace {

// The DB_INFO and DB_UPDATE payload: a 4-byte big-endian CRC-32 followed by the setup record.
constexpr std::size_t kSetupPayloadSize = 4 + kSetupDatabaseSize;

} // namespace

void CDvrClientSetup::SendDbInfoReq() {
    // The flag makes the first DB_INFO_ACK fragment after this request empty the reassembly area,
    // so leftovers of an earlier unfinished reply are not joined to it.
    m_setupResetPending.store(true);
    m_client.SendPacket(PacketHeader::Request(Msg::DB_INFO_REQ, 0), nullptr, 0);
    Trace("Send...DB_INFO_REQ...\n");
}

void CDvrClientSetup::SendDbUpdate(const SetupDatabase& db) {
    std::vector<BYTE> payload(kSetupPayloadSize);
    // The CRC over the record's bytes, as they are sent, goes first in network order;
    // RecvFn_DBInfoAck checks the same layout on replies.
    WriteBE32(payload.data(), Crc32(0, &db, sizeof(db)));
    std::memcpy(payload.data() + 4, &db, sizeof(db));
    m_client.SendPacket(PacketHeader::Request(Msg::DB_UPDATE_REQ, DWORD(payload.size())), payload.data(),
                        DWORD(payload.size()));
    Trace("Send...DB_UPDATE_REQ...\n");
}

void CDvrClientSetup::SendDbInitReq() {
    m_client.SendPacket(PacketHeader::Request(Msg::DB_INIT_REQ, 0), nullptr, 0);
    Trace("Send...DB_INIT_REQ...\n");
    // The reset is reported as soon as the request is sent; RecvFn_DBInitAck does nothing further.
    m_client.Host().Report(ClientReport::SetupReset, 0, 0);
}

// Each received record is handed out once: taking it clears the valid flag, so a second call
// returns false until another DB_INFO_ACK passes its check.
bool CDvrClientSetup::TakeReceivedSetupDatabase(SetupDatabase& db) {
    std::lock_guard lock(m_infoLock);
    if (!m_receivedDbValid) {
        return false;
    }
    db = m_receivedDb;
    m_receivedDbValid = false;
    return true;
}

bool CDvrClientSetup::RecvFn_DBInfoAck(const RecvMessage& m) {
    // The flag is consumed only on the first fragment after a request or ForgetPartialRecord;
    // later fragments of the same reply keep appending.
    if (m_setupResetPending.exchange(false)) {
        m_setupArea.Reset();
    }
    m_setupArea.Append({m.data, m.length});
    if (!m.header.IsLastFragment()) {
        return true;
    }
    // Whatever the outcome, the next reply starts from an empty area.
    const bool complete = m_setupArea.IsComplete();
    const std::span<const BYTE> block = m_setupArea.Block();
    // A record is accepted only when the area is complete, the block is exactly CRC plus record,
    // and the stored CRC matches one computed over the record bytes that follow it.
    bool good = complete && block.size() == kSetupPayloadSize;
    if (good) {
        good = ReadBE32(block.data()) == Crc32(0, block.data() + 4, kSetupDatabaseSize);
    }
    if (!good) {
        // An incomplete area is logged as 0 bytes.
        Trace("RecvFn_DBInfoAck... %zu bytes refused\n", complete ? block.size() : std::size_t(0));
        m_setupArea.Reset();
        m_client.Host().PostNotice(kNoticeSetupDamaged, NoticeSubject::General);
        // The main window's wait ends without a record, so that Setup can ask again.
        m_client.Host().Report(ClientReport::SetupRecordAnswered, 0, 0);
        return true;
    }
    {
        std::lock_guard lock(m_infoLock);
        // Only the record is kept; its 4-byte CRC prefix is skipped.
        std::memcpy(&m_receivedDb, block.data() + 4, kSetupDatabaseSize);
        m_receivedDbValid = true;
    }
    m_setupArea.Reset();
    m_client.Host().Report(ClientReport::SetupRecordAnswered, 0, 0);
    return true;
}

bool CDvrClientSetup::RecvFn_DBInfoNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    // A refusal also ends the main window's wait for the record.
    m_client.Host().Report(ClientReport::SetupRecordAnswered, 0, 0);
    return true;
}

// A late answer still tells whether the setup was saved (the ledger lets it through): the operator
// was only told it may not be.
bool CDvrClientSetup::RecvFn_DBUpdateAck(const RecvMessage&) {
    m_client.Host().PostNotice(kNoticeSetupSaved, NoticeSubject::General);
    return true;
}

bool CDvrClientSetup::RecvFn_DBUpdateNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientSetup::RecvFn_DBInitAck(const RecvMessage&) {
    return true;
}

bool CDvrClientSetup::RecvFn_DBInitNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

// Reduces the last DB_CHANGE's 16 hidden bytes to 0 or 1 and compares them with one kept copy.
// RIGHT_CHANGE passes true and uses m_hiddenRightsCopy; DB_CHANGE passes false and uses
// m_hiddenKept. Hidden bytes {0,5,0,...} against a kept {0,0,0,...} give flags[1] = 1 and changed
// = 1. The copy is updated either way.
void CDvrClientSetup::ApplyHiddenFlags(bool countAgainstRightsCopy) {
    BYTE flags[16];
    int changed = 0;
    {
        std::lock_guard lock(m_infoLock);
        BYTE* kept = countAgainstRightsCopy ? m_hiddenRightsCopy : m_hiddenKept;
        for (int ch = 0; ch < 16; ++ch) {
            flags[ch] = m_dbChange.hidden[ch] != 0 ? 1 : 0;
            if (flags[ch] != kept[ch]) {
                ++changed;
            }
            kept[ch] = flags[ch];
        }
    }
    // The flags are copied out under the lock and pushed to the video window outside it on every
    // call, whether or not anything changed.
    if (m_client.Video() != nullptr) {
        for (int ch = 0; ch < 16; ++ch) {
            m_client.Video()->SetChannelHidden(ch, flags[ch] != 0);
        }
    }
    if (changed == 0) {
        return;
    }
    // Only a change does further work: a rights change resets the live channels, and a DB_CHANGE
    // redraws the video window.
    if (countAgainstRightsCopy) {
        m_client.Live().ResetAvailableChannels();
    } else if (m_client.Video() != nullptr) {
        m_client.Video()->Redraw();
    }
}

bool CDvrClientSetup::RecvFn_DBChange(const RecvMessage& m) {
    {
        std::lock_guard lock(m_infoLock);
        // A block that does not apply is logged and the handler stops, so neither the hidden flags
        // nor the listening channel are touched.
        if (!ApplyDbChange(m_dbChange, {m.data, m.length})) {
            Trace("db change size : %d, Payload size : %d\n", int(sizeof(DbChangeBlock)), int(m.length));
            return true;
        }
    }
    if (!SeesHiddenChannels()) {
        ApplyHiddenFlags(false);
    } else {
        std::lock_guard lock(m_infoLock);
        // An account that sees hidden channels keeps a cleared copy, so if it later loses that
        // right, the next DB_CHANGE counts every hidden channel as changed.
        std::memset(m_hiddenKept, 0, sizeof(m_hiddenKept));
    }
    if (m_client.Media().IsAudioOut()) {
        // The listening channel is read under the lock and applied outside it, and only while
        // audio output runs.
        int channel = -1;
        {
            std::lock_guard lock(m_infoLock);
            channel = ListeningChannel(m_dbChange);
        }
        m_client.Media().SetListeningChannel(channel);
    }
    return true;
}

std::string CDvrClientSetup::GetCameraName(int channel) const {
    std::lock_guard lock(m_infoLock);
    return CameraName(m_dbChange, channel);
}

bool CDvrClientSetup::RecvFn_SysEtcInfo(const RecvMessage& m) {
    std::lock_guard lock(m_infoLock);
    if (!ApplySysEtcInfo(m_sysEtcInfo, {m.data, m.length})) {
        Trace("SysEtcInfo size : %d, Payload size : %d\n", int(sizeof(SysEtcInfo)), int(m.length));
    }
    return true;
}

bool CDvrClientSetup::RecvFn_SysEtcInfoEx(const RecvMessage& m) {
    std::lock_guard lock(m_infoLock);
    if (!ApplySysEtcInfoEx(m_sysEtcInfoEx, m_sysEtcInfoExArrived, {m.data, m.length})) {
        Trace("SysEtcInfoEx size : %d, Payload size : %d\n", int(sizeof(SysEtcInfoEx)), int(m.length));
    }
    return true;
}

SysEtcInfo CDvrClientSetup::GetSysEtcInfo() const {
    std::lock_guard lock(m_infoLock);
    return m_sysEtcInfo;
}

// The block is copied even before one has arrived; the return value tells whether it holds
// received data.
bool CDvrClientSetup::GetSysEtcInfoEx(SysEtcInfoEx& block) const {
    std::lock_guard lock(m_infoLock);
    block = m_sysEtcInfoEx;
    return m_sysEtcInfoExArrived;
}

bool CDvrClientSetup::RecvFn_DstInfo(const RecvMessage& m) {
    std::lock_guard lock(m_infoLock);
    if (!ApplyDstInfo(m_dstInfo, {m.data, m.length})) {
        Trace("DstInfo size : %d, Payload size : %d\n", int(sizeof(DstInfo)), int(m.length));
    }
    return true;
}

DstInfo CDvrClientSetup::GetDstInfo() const {
    std::lock_guard lock(m_infoLock);
    return m_dstInfo;
}

bool CDvrClientSetup::RecvFn_DvrTimeAck(const RecvMessage& m) {
    // The time is the first four payload bytes, read big-endian; a shorter payload is logged and
    // ignored.
    if (m.length < 4) {
        Trace("RecvFn_DvrTimeAck... size %u\n", unsigned(m.length));
        return true;
    }
    m_client.Host().Report(ClientReport::RecorderTime, ReadBE32(m.data), 0);
    return true;
}

bool CDvrClientSetup::HasAccountRight(int right) const {
    // The index is read before the lock and passed to HasRight as it stands, -1 included.
    const int account = m_accountIndex.load();
    std::lock_guard lock(m_infoLock);
    return HasRight(m_rights, right, account);
}

bool CDvrClientSetup::CheckLoginPassword(const char* typed) const {
    std::lock_guard lock(m_infoLock);
    // False when no account matched or no password was typed; the stored password is compared
    // under the lock.
    return m_accountIndex.load() >= 0 && typed != nullptr && PasswordMatches(m_storedPassword, typed);
}

bool CDvrClientSetup::RecvFn_RightChange(const RecvMessage& m) {
    int account = -1;
    {
        std::lock_guard lock(m_infoLock);
        // A table of the wrong size leaves the one in force: it never revokes rights by accident.
        if (!ApplyRightChange(m_rights, {m.data, m.length})) {
            Trace("RightChange size : %d, Payload size : %d\n", int(sizeof(AccountRightsTable)), int(m.length));
            return true;
        }
        // The logged-in user is looked up in the new table; a found account that may not connect
        // stops receiving and the handler returns at once.
        account = FindAccount(m_rights, m_client.Login().GetUserId());
        if (account >= 0 && !MayConnect(m_rights, account)) {
            m_client.StopReceiving();
            m_client.Host().PostNotice(kNoticeNotAllowed, NoticeSubject::General);
            return true;
        }
        // An account renamed or removed on the recorder keeps no rights at all.
        m_storedPassword = account >= 0 ? StoredPassword(m_rights, account) : std::array<char, 16>{};
        m_accountIndex.store(account);
    }
    IClientHost& host = m_client.Host();
    // Rights are read only after the block releases m_infoLock, because HasAccountRight takes that
    // non-recursive mutex itself.
    const bool playback = HasAccountRight(kRightPlayback);
    const bool backup = HasAccountRight(kRightBackup);
    // wParam carries the held rights as bits; setup and backup without playback give 1 | 4 = 5.
    host.Report(ClientReport::RightsChanged,
                (HasAccountRight(kRightSetup) ? kReportRightSetup : 0) | (playback ? kReportRightPlayback : 0) |
                    (backup ? kReportRightBackup : 0),
                0);
    // Work that needs a lost right is stopped here: remote playback, a running backup and, below,
    // the cached search lists.
    if (!playback && m_client.Play().IsRemotePlay()) {
        m_client.Play().SendPlayStop();
    }
    if (!backup && m_client.IsBackup()) {
        m_client.Backup().SendTransOff();
    }
    if (!playback) {
        m_client.Search().ClearLatestRecords();
    }
    if (!HasAccountRight(kRightPtz) && m_client.Commands().IsPtzOpen()) {
        // The pads, the keypad and the main window's PTZ state are the UI thread's: it closes them all.
        host.Report(ClientReport::PtzRightLost, WPARAM(m_client.Commands().GetPtzMode()), 0);
    }
    // Hidden flags are re-applied against the copy kept for rights changes, which resets the live
    // channels when they differ.
    if (!SeesHiddenChannels()) {
        ApplyHiddenFlags(true);
    }
    return true;
}

bool CDvrClientSetup::RecvFn_RecStatus(const RecvMessage& m) {
    RecStatusBlock status{};
    // A block that does not parse is logged and leaves the recording state as it was.
    if (!ParseRecStatus({m.data, m.length}, status)) {
        Trace("rec ststus size : %d, Payload size : %d\n", int(sizeof(RecStatusBlock)), int(m.length));
        return true;
    }
    Trace("rec_status : 0x%x, %d\n", unsigned(status.status), int(status.status));
    const bool recording = IsRecordingMode(status);
    m_client.Commands().SetRecording(recording);
    return true;
}

// Accepted and ignored.
bool CDvrClientSetup::RecvFn_Message257(const RecvMessage&) {
    return true;
}

bool CDvrClientSetup::SeesHiddenChannels() const {
    return HasAccountRight(kRightSeeHidden);
}

// Bit ch is set for each hidden channel, so channels 0 and 3 hidden give 0x9. SeesHiddenChannels
// runs before the lock is taken, since it locks m_infoLock itself.
DWORD CDvrClientSetup::HiddenChannelMask() const {
    if (SeesHiddenChannels()) {
        return 0;
    }
    DWORD mask = 0;
    std::lock_guard lock(m_infoLock);
    for (int ch = 0; ch < 16; ++ch) {
        if (m_dbChange.hidden[ch] != 0) {
            mask |= DWORD(1) << ch;
        }
    }
    return mask;
}
