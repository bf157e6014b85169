// Backup download: the size query's answers, the frame blocks handed to the download writer, and the
// end of a backup, which always leaves the file set closed.
#include "protocol/DvrClientBackup.h"

#include "protocol/DvrClient.h"

#include "protocol/ByteOrder.h"
#include "protocol/ClientMessages.h"
#include "protocol/FrameItem.h"
#include "protocol/FrameRecord.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

#include <cerrno>

namespace {

constexpr std::chrono::milliseconds kQueueSlice{500};

} // namespace

void CDvrClientBackup::WriterOwner::PostWriterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    IClientHost& host = m_backup.m_client.Host();
    switch (message) {
    case WM_KELO_BACKUP_CREATE:
        host.Report(ClientReport::BackupStarted, wParam, 0);
        return;
    case WM_KELO_BACKUP_PROGRESS:
        host.Report(ClientReport::BackupProgress, wParam, 0);
        return;
    case WM_KELO_BACKUP_CLOSE:
        host.Report(ClientReport::BackupEnded, 0, 0);
        return;
    default:
        return;
    }
}

void CDvrClientBackup::WriterOwner::OnDownloadFailed(int error) {
    // The set is closed by now. The recorder is told to stop at once; the writer object itself is
    // released later by another thread (it cannot wait for its own thread here).
    {
        std::lock_guard request(m_backup.m_requestLock);
        m_backup.m_writerFailed.store(true);
        // TRANS_OFF_REQ withdraws the data request: the recorder falling silent now is no news.
        m_backup.m_client.SendPacket(PacketHeader::Request(Msg::TRANS_OFF_REQ, 0), nullptr, 0);
        Trace("Send...TRANS_OFF_REQ\n");
        m_backup.m_bBackup.store(0);
    }
    std::filesystem::path saveLocation;
    {
        std::lock_guard options(m_backup.m_optionsLock);
        saveLocation = m_backup.m_downloadOptions.saveLocation;
    }
    // The notice tells the operator which folder of this computer could not take the backup; no log
    // entry, which the log page would show as a failed connection.
    m_backup.m_client.Host().PostLocalWriteFailure(error, CDownloadWriter::FolderOf(saveLocation).string());
    Trace("backup failed: %d\n", error);
}

void CDvrClientBackup::ReleaseEndedWriter() {
    std::shared_ptr<CDownloadWriter> writer;
    {
        std::lock_guard lock(m_writerLock);
        if (!m_writer || !m_writer->HasEnded()) {
            return;
        }
        writer = std::move(m_writer);
    }
    writer->Join();
}

std::shared_ptr<CDownloadWriter> CDvrClientBackup::GetWriter() const {
    std::lock_guard lock(m_writerLock);
    return m_writer;
}

bool CDvrClientBackup::HasDownloadWriter() const {
    return GetWriter() != nullptr;
}

void CDvrClientBackup::ClearSpaceNackSizes() {
    m_spaceNack[0].store(0);
    m_spaceNack[1].store(0);
}

bool CDvrClientBackup::CreateDownloadWriter(DWORD totalKb, DWORD shownSize, DWORD sizeUnit) {
    ReleaseEndedWriter();
    std::lock_guard lock(m_writerLock);
    if (m_writer) {
        return false;
    }
    DownloadWriterOptions options;
    {
        std::lock_guard optionsLock(m_optionsLock);
        options = m_downloadOptions;
    }
    m_writerFailed.store(false);
    m_backupResetPending.store(true);
    // Marked running before the writer's thread starts: a writer that fails at once ends it for good.
    m_bBackup.store(1);
    m_writer = std::make_shared<CDownloadWriter>(m_writerOwner, totalKb, shownSize, sizeUnit, std::move(options));
    return true;
}

bool CDvrClientBackup::RequestData(const void* body, DWORD length) {
    std::lock_guard request(m_requestLock);
    if (m_writerFailed.load()) {
        return false;
    }
    m_bBackup.store(1);
    return m_client.SendPacket(PacketHeader::Request(Msg::TRANS_DATA_REQ, length), body, length) > 0;
}

void CDvrClientBackup::SendTransOff() {
    EndBackup();
}

bool CDvrClientBackup::EndBackup() {
    m_client.SendPacket(PacketHeader::Request(Msg::TRANS_OFF_REQ, 0), nullptr, 0);
    Trace("Send...TRANS_OFF_REQ\n");
    std::shared_ptr<CDownloadWriter> writer;
    {
        std::lock_guard lock(m_writerLock);
        writer = std::move(m_writer);
    }
    bool savedNothing = false;
    if (writer) {
        writer->WaitDrained(m_client.GetClientWaits().drainLimit);
        writer->Stop();
        writer->Join();
        savedNothing = !writer->HasFailed() && writer->GetTotalBytes() == 0;
    }
    m_bBackup.store(0);
    m_client.Host().Report(ClientReport::BackupEnded, 0, 0);
    return savedNothing;
}

bool CDvrClientBackup::FrameUnfinishedTooLong() {
    const auto now = std::chrono::steady_clock::now();
    if (!m_backupUnfinishedSince) {
        m_backupUnfinishedSince = now;
        return false;
    }
    return now - *m_backupUnfinishedSince >= m_client.GetTiming().recvDeadline;
}

bool CDvrClientBackup::RecvFn_TransOnAck(const RecvMessage& m) {
    if (m.length < 4) {
        Trace("RecvFn_TransOnAck... size %u\n", unsigned(m.length));
        return true;
    }
    const DWORD kbytes = ReadBE32(m.data);
    if (m_client.Search().IsSearchOpen()) {
        m_client.Host().ClearSearchBusy();
        m_client.Host().Report(ClientReport::BackupSize, kbytes, 0);
    }
    return true;
}

bool CDvrClientBackup::RecvFn_TransOnNack(const RecvMessage& m) {
    BYTE extra[8] = {};
    const LONG reason = ParseReply(m.data, m.length, extra);
    if (reason == Reason::R87 && m.length == 12) {
        m_spaceNack[0].store(ReadBE32(extra));
        m_spaceNack[1].store(ReadBE32(extra + 4));
    }
    m_client.PostRefusal(m);
    m_client.Host().ClearSearchBusy();
    return true;
}

bool CDvrClientBackup::RecvFn_TransOnData(const RecvMessage& m) {
    if (m_backupResetPending.exchange(false)) {
        m_backupArea.Reset();
        m_backupUnfinishedSince.reset();
    }
    if (m_writerFailed.load()) {
        ReleaseEndedWriter();
    }
    std::shared_ptr<CDownloadWriter> writer = GetWriter();
    if (!writer || writer->HasFailed()) {
        // No backup runs (or it has ended): what the recorder still sends is dropped.
        m_backupArea.Reset();
        m_backupUnfinishedSince.reset();
        return true;
    }
    m_backupArea.Append({m.data, m.length});
    // A backup stream ends as a live one does when its frames never come whole: a frame must be
    // whole within the deadline of any message, and within the gathering area.
    if (!m_backupArea.IsComplete()) {
        Trace("RecvFn_TransOnData... no last fragment within %zu bytes\n", m_backupArea.GetCapacity());
        return false;
    }
    if (!m.header.IsLastFragment()) {
        if (FrameUnfinishedTooLong()) {
            Trace("RecvFn_TransOnData... no whole frame\n");
            return false;
        }
        return true;
    }
    const std::span<const BYTE> block = m_backupArea.Block();
    FrameInfo info;
    const FrameCheck check = CheckFrame(block, kFrameRecordSize, info);
    if (check != FrameCheck::Ok) {
        Trace("%04x\n",
              block.size() >= kFrameRecordSize + 4 ? unsigned(ReadLE32(block.data() + kFrameRecordSize)) : 0u);
        m_backupArea.Reset();
        if (FrameUnfinishedTooLong()) {
            Trace("RecvFn_TransOnData... no whole frame\n");
            return false;
        }
        return true;
    }
    m_backupUnfinishedSince.reset();
    {
        FrameDescriptor descriptor;
        FillFrameDescriptor(info, descriptor);
        const DWORD words[4] = {m.header.w0, m.header.w1, m.header.w2, m.header.w3};
        std::unique_ptr<FrameItem> item =
            MakeWriterItem(descriptor, words, block.first(kFrameRecordSize + info.frame_length));
        // A writer that lags behind holds the stream back (the recorder waits on the socket) rather
        // than losing frames; one that has ended takes nothing.
        const auto giveUp = std::chrono::steady_clock::now() + m_client.GetClientWaits().writerWait;
        while (!writer->QueueFrame(std::move(item), kQueueSlice)) {
            if (writer->HasEnded() || m_client.IsStopping() || std::chrono::steady_clock::now() >= giveUp) {
                Trace("RecvFn_TransOnData... frame not queued\n");
                break;
            }
            item = MakeWriterItem(descriptor, words, block.first(kFrameRecordSize + info.frame_length));
        }
    }
    m_backupArea.Reset();
    if (writer) {
        // The writer's backlog holds the recorder back: the socket thread gives the disk time in
        // proportion to what waits to be written (the recorder waits on the socket meanwhile).
        std::this_thread::sleep_for(std::chrono::milliseconds(writer->GetQueueLength() / 8));
    }
    // A slow disk held this message back, not the recorder: the socket thread's clock of the
    // recorder's silence starts after it.
    return true;
}

bool CDvrClientBackup::RecvFn_TransOnDone(const RecvMessage&) {
    // A backup whose every frame was unusable would otherwise end as a good one (the writer leaves
    // no empty set behind).
    if (EndBackup()) {
        Trace("RecvFn_TransOnDone... no frame saved\n");
        m_client.Host().PostNotice(kNoticeBackupSavedNothing, NoticeSubject::General);
    }
    return true;
}

bool CDvrClientBackup::RecvFn_TransOnFail(const RecvMessage& m) {
    SendTransOff();
    m_client.PostRefusal(m);
    return true;
}

bool CDvrClientBackup::RecvFn_TransOffAck(const RecvMessage&) {
    return true;
}

bool CDvrClientBackup::RecvFn_TransOffNack(const RecvMessage& m) {
    m_client.PostRefusal(m);
    return true;
}

void CDvrClientBackup::SetSaveLocation(const std::filesystem::path& location) {
    std::lock_guard lock(m_optionsLock);
    m_downloadOptions.saveLocation = location;
}

void CDvrClientBackup::SetDownloadOptions(const DownloadWriterOptions& options) {
    std::lock_guard lock(m_optionsLock);
    m_downloadOptions = options;
}
