// The search frame's list replies: months, days, events, logs, system and status information,
// gathered from their fragments and handed to the frame whole; and their refusals.
#include "protocol/DvrClientSearch.h"

#include "protocol/ClientMessages.h"
#include "protocol/DvrClient.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/ReasonCodes.h"
#include "protocol/Trace.h"

// Every list handler calls this for each fragment. Bytes are appended until the last fragment,
// which hands the whole reply over as records or as text and leaves the buffer empty. Always
// returns true.
bool CDvrClientSearch::GatherSearchReply(const RecvMessage& m, UINT readyMessage, std::size_t recordSize) {
    // The UI thread only raises the flag, and consuming it here keeps the buffer touched by the
    // socket thread alone. exchange clears the flag, so only the first fragment after a reset
    // empties what was half gathered.
    if (m_searchResetPending.exchange(false)) {
        m_searchReply.clear();
        m_searchReplyTruncated = false;
    }
    if (!m_searchOpen.load()) {
        // Nobody asked (the frame closed): the bytes were read and are dropped.
        if (m.header.IsLastFragment()) {
            // Emptying on the last fragment keeps a reply dropped while the frame was closed from
            // joining the next one.
            m_searchReply.clear();
            m_searchReplyTruncated = false;
        }
        return true;
    }
    // The buffer never grows past kSearchReplyCapacity. With 0x1FFF00 bytes held and a 0x200-byte
    // fragment, room is 0x100, so only 0x100 bytes are taken and the reply is marked cut.
    const std::size_t room = kSearchReplyCapacity - m_searchReply.size();
    const std::size_t take = m.length < room ? m.length : room;
    m_searchReply.insert(m_searchReply.end(), m.data, m.data + take);
    if (take < m.length) {
        m_searchReplyTruncated = true;
    }
    if (!m.header.IsLastFragment()) {
        return true;
    }
    if (m_searchReplyTruncated) {
        Trace("search reply over %u bytes cut\n", unsigned(kSearchReplyCapacity));
    }
    // A nonzero recordSize means fixed-size month or segment records; zero means the log, system
    // and status replies, which are handed over as plain bytes.
    if (recordSize != 0) {
        FinishRecordReply(readyMessage, recordSize);
    } else {
        FinishTextReply(readyMessage);
    }
    return true;
}

void CDvrClientSearch::FinishRecordReply(UINT readyMessage, std::size_t recordSize) {
    // Only whole records count. For example, 800 bytes of 376-byte month records give count 2, and
    // the 48 trailing bytes are dropped.
    const std::size_t count = m_searchReply.size() / recordSize;
    std::vector<BYTE> records(m_searchReply.begin(), m_searchReply.begin() + std::ptrdiff_t(count * recordSize));
    // The buffer starts empty for the next reply whatever this one held.
    m_searchReply.clear();
    m_searchReplyTruncated = false;
    IClientHost& host = m_client.Host();
    if (count == 0) {
        // No whole record: the frame gets its empty result instead of waiting for ever.
        if (readyMessage == WM_KELO_PLAY_DAY_READY || readyMessage == WM_KELO_TRANS_DAY_READY) {
            host.ClearSearchBusy();
            host.PostNotice(kNoticeNothingFound, NoticeSubject::General);
        } else {
            host.DeliverSearchReply(readyMessage, {}, 0);
        }
        return;
    }
    // Only the play month, play day and event lists are kept for the GetLatest readers. Day and
    // event lists share the segment copy, so whichever came last is kept; transfer lists are not
    // kept.
    if (readyMessage == WM_KELO_PLAY_MONTH_READY || readyMessage == WM_KELO_PLAY_DAY_READY ||
        readyMessage == WM_KELO_EVENT_LIST_READY) {
        std::lock_guard<std::mutex> lock(m_cacheLock);
        (readyMessage == WM_KELO_PLAY_MONTH_READY ? m_latestMonthRecords : m_latestSegmentRecords) = records;
    }
    host.DeliverSearchReply(readyMessage, std::move(records), static_cast<DWORD>(count));
}

void CDvrClientSearch::FinishTextReply(UINT readyMessage) {
    std::vector<BYTE> bytes;
    // Swapping with the empty local hands the bytes over without a copy and leaves the buffer
    // empty for the next reply.
    bytes.swap(m_searchReply);
    m_searchReplyTruncated = false;
    // For text replies the count passed is the byte size.
    const DWORD size = static_cast<DWORD>(bytes.size());
    m_client.Host().DeliverSearchReply(readyMessage, std::move(bytes), size);
}

bool CDvrClientSearch::RecvFn_PlayInfoMonthAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_PLAY_MONTH_READY, kMonthRecordSize);
}

bool CDvrClientSearch::RecvFn_TransInfoMonthAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_TRANS_MONTH_READY, kMonthRecordSize);
}

bool CDvrClientSearch::RecvFn_PlayInfoDayAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_PLAY_DAY_READY, kSegmentRecordSize);
}

bool CDvrClientSearch::RecvFn_TransInfoDayAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_TRANS_DAY_READY, kSegmentRecordSize);
}

bool CDvrClientSearch::RecvFn_EventInfoAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_EVENT_LIST_READY, kSegmentRecordSize);
}

bool CDvrClientSearch::RecvFn_LogInfoAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_LOG_READY, 0);
}

bool CDvrClientSearch::RecvFn_SystemInfoAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_SYSTEM_INFO_READY, 0);
}

bool CDvrClientSearch::RecvFn_StatusInfoAck(const RecvMessage& m) {
    return GatherSearchReply(m, WM_KELO_STATUS_READY, 0);
}

// Every refusal handler uses this. readyOn83 is nonzero only for the two month refusals, where a
// "nothing found" reason becomes an empty calendar instead of a notice. postEmptyEvents is true
// only for the event refusal. The frame's busy flag is cleared in every case.
bool CDvrClientSearch::RefuseSearchRequest(const RecvMessage& m, UINT readyOn83, bool postEmptyEvents) {
    IClientHost& host = m_client.Host();
    const LONG reason = ParseReply(m.data, m.length, nullptr);
    if (readyOn83 != 0 && reason == Reason::NOTHING_FOUND) {
        // An empty month: the calendar opens empty, never with the previous reply's days.
        host.DeliverSearchReply(readyOn83, {}, 0);
    } else {
        // Event refusals are shown over the search frame; all others are shown over the main
        // window.
        m_client.PostRefusal(m, postEmptyEvents ? NoticeSubject::Search : NoticeSubject::General);
    }
    host.ClearSearchBusy();
    if (postEmptyEvents) {
        host.DeliverSearchReply(WM_KELO_EVENT_LIST_READY, {}, 0);
    }
    return true;
}

bool CDvrClientSearch::RecvFn_PlayInfoMonthNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, WM_KELO_PLAY_MONTH_READY, false);
}

bool CDvrClientSearch::RecvFn_TransInfoMonthNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, WM_KELO_TRANS_MONTH_READY, false);
}

bool CDvrClientSearch::RecvFn_PlayInfoDayNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, false);
}

bool CDvrClientSearch::RecvFn_TransInfoDayNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, false);
}

bool CDvrClientSearch::RecvFn_EventInfoNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, true);
}

// The frame stays open after a refused log, system or status request; only its wait ends.
bool CDvrClientSearch::RecvFn_Log48InfoNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, false);
}

bool CDvrClientSearch::RecvFn_System48InfoNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, false);
}

bool CDvrClientSearch::RecvFn_StatusInfoNack(const RecvMessage& m) {
    return RefuseSearchRequest(m, 0, false);
}

// While false, GatherSearchReply reads and discards every list fragment.
void CDvrClientSearch::SetSearchOpen(bool open) {
    m_searchOpen.store(open);
}

// Takes the same lock as the cache update in FinishRecordReply, so a reader never sees a list half
// replaced.
void CDvrClientSearch::ClearLatestRecords() {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    m_latestMonthRecords.clear();
    m_latestSegmentRecords.clear();
}

// Returns a copy made under the lock, so the caller keeps it after later replies replace the
// cached list.
std::vector<BYTE> CDvrClientSearch::GetLatestMonthRecords() const {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_latestMonthRecords;
}

std::vector<BYTE> CDvrClientSearch::GetLatestSegmentRecords() const {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    return m_latestSegmentRecords;
}
