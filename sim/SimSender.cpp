/*
 * Runs the one writer thread of a session. Callers turn a payload into an item of wire messages
 * with Build, which applies payload faults and splits it into fragments. They then queue the item
 * as control through SendItem, or as bulk through SendBulk, which blocks while the bulk queue is
 * over its byte or item limit. Run takes control items before bulk ones, skips live items whose
 * generation is no longer current, and sends waiting control items between the fragments of a bulk
 * item. Both queues, m_bulkBytes, m_busy and m_stop are guarded by m_lock, and every change to
 * them is announced on m_changed, which Flush and SendBulk wait on. The first failed write marks
 * the sender broken, shuts the socket down and empties both queues.
 */
#include "sim/SimSender.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/socket.h>

namespace ksim {

namespace {
// Bulk limits checked by SendBulk: 4 MiB of header plus payload bytes, or 256 items. An empty bulk
// queue accepts any one item, even one above the byte limit.
constexpr size_t kBulkLimitBytes = 4u << 20;
constexpr size_t kBulkLimitItems = 256;
} // namespace

// The line is paced only when linkRate is positive; otherwise Write goes straight to the socket.
CSimSender::CSimSender(int fd, const CSimConfig& config, CSimJournal& journal)
    : m_fd(fd), m_config(config), m_journal(journal) {
    if (config.linkRate > 0)
        m_link = std::make_unique<CSimLink>(fd, config.linkRate, config.linkBuffer);
    m_thread = std::thread([this] { Run(); });
}

// Stop must come before the join, because Run returns only after it sees m_stop.
CSimSender::~CSimSender() {
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

// m_stop is set under the lock so that a waiter in Run, SendBulk or Flush cannot miss the
// notification. Items still queued are never sent, because Run returns as soon as it sees the
// flag.
void CSimSender::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        m_changed.notify_all();
    }
    if (m_link)
        m_link->Stop(); // a write waiting for room on the line ends
}

// Faults apply in this order. Bytes sets the payload to exactly value bytes, padding with zeros.
// Size then adds value and floors the result at zero; for example, 10 bytes with Size −4 become 6.
// The do-while makes one message even for an empty payload, so an item is never empty. For
// example, 2500 bytes at fragmentSize 1000 give lengths 1000, 1000 and 500, and only the third has
// endOfItem.
OutItem CSimSender::Build(uint16_t id, Bytes payload, size_t fragmentSize, uint8_t speedCode, uint32_t word3) const {
    if (const SimFault* f = m_config.FindFault(FaultKind::Bytes, id))
        payload.resize(size_t(f->value), 0);
    if (const SimFault* f = m_config.FindFault(FaultKind::Size, id)) {
        const int64_t size = std::max<int64_t>(0, int64_t(payload.size()) + f->value);
        payload.resize(size_t(size), 0);
    }
    const bool suppressLast = m_config.FindFault(FaultKind::NoLast, id) != nullptr;
    // The lower bound of 1 keeps the loop advancing, and the upper bound keeps each header length
    // within kMaxPayload.
    fragmentSize = std::clamp<size_t>(fragmentSize, 1, kMaxPayload);
    OutItem item;
    size_t offset = 0;
    do {
        const size_t n = std::min(fragmentSize, payload.size() - offset);
        OutMessage m;
        m.header.id = id;
        m.header.length = uint32_t(n);
        m.header.speedCode = speedCode;
        m.header.word3 = word3;
        m.payload.assign(payload.begin() + long(offset), payload.begin() + long(offset + n));
        offset += n;
        m.endOfItem = offset >= payload.size();
        // The last bit needs three things: the final fragment, an id that IsFragmenting reports
        // true for, and no NoLast fault.
        m.header.last = m.endOfItem && IsFragmenting(id) && !suppressLast;
        item.push_back(std::move(m));
    } while (offset < payload.size());
    return item;
}

void CSimSender::Send(uint16_t id, Bytes payload) {
    // A single message; its length field must fit, so anything longer is cut (the callers never
    // send that much unfragmented).
    if (payload.size() > kMaxPayload)
        payload.resize(kMaxPayload);
    SendItem(Build(id, std::move(payload), kMaxPayload));
}

void CSimSender::SendFragmented(uint16_t id, Bytes payload, size_t fragmentSize) {
    SendItem(Build(id, std::move(payload), fragmentSize));
}

// Items queued after Stop are dropped without notice. Control items have no limit, so this call
// never blocks on the queue.
void CSimSender::SendItem(OutItem item) {
    std::lock_guard lock(m_lock);
    if (m_stop)
        return;
    m_control.push_back(std::move(item));
    m_changed.notify_all();
}

// A raw message skips the header, audio bits, one-shot faults and the journal in SendMessage.
void CSimSender::SendRaw(Bytes bytes) {
    OutMessage m;
    m.raw = true;
    m.payload = std::move(bytes);
    SendItem(OutItem{std::move(m)});
}

// The byte count uses the same formula that Run subtracts when it dequeues, so m_bulkBytes returns
// to zero when the bulk queue empties. The wait is timed at 50 ms because nothing notifies
// m_changed when abort changes.
bool CSimSender::SendBulk(OutItem item, const std::atomic<bool>& abort) {
    size_t bytes = 0;
    for (const auto& m : item)
        bytes += kHeaderSize + m.payload.size();
    std::unique_lock lock(m_lock);
    while (!m_stop && !abort.load() && !m_bulk.empty() &&
           (m_bulkBytes + bytes > kBulkLimitBytes || m_bulk.size() >= kBulkLimitItems)) {
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (m_stop || abort.load())
        return false;
    m_bulkBytes += bytes;
    m_bulk.push_back(std::move(item));
    m_changed.notify_all();
    return true;
}

// m_busy covers the item that Run has taken but not yet written, so empty queues alone do not
// count as flushed. The result is false both on timeout and when the sender stopped, even if the
// queues drained.
bool CSimSender::Flush(int timeoutMs) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_stop || (m_control.empty() && m_bulk.empty() && !m_busy);
    }) && !m_stop;
}

// This only stores the value. Run compares it with the first message of each item as the item is
// dequeued, so the new generation also applies to items already queued.
void CSimSender::SetLiveGeneration(uint64_t generation) {
    m_liveGeneration = generation;
}

// The channel is masked to 0..7, so channel 9 becomes 1. SendMessage reads both values for every
// later header, including headers of items that are already queued.
void CSimSender::SetAudio(bool on, uint8_t channel) {
    m_audioChannel = channel & 7;
    m_audioOn = on;
}

// Without a link, SendWhole is passed a callback that reads m_stop under the lock.
bool CSimSender::Write(const uint8_t* data, size_t size) {
    if (m_link)
        return m_link->Write(data, size);
    return SendWhole(m_fd, data, size, [this] {
        std::lock_guard lock(m_lock);
        return m_stop;
    });
}

// SendMessage runs only on the sender thread, which is what m_onceDone and m_stalled rely on.
bool CSimSender::SendMessage(const OutMessage& m) {
    if (m_stalled)
        return true; // swallow everything: the client sees a connection that went quiet
    if (m.raw)
        return Write(m.payload.data(), m.payload.size());
    WireHeader h = m.header;
    h.audioOn = m_audioOn;
    h.audioChannel = h.audioOn ? m_audioChannel.load() : 0;
    uint8_t head[kHeaderSize];
    EncodeHeader(h, head);
    // insert reports whether the id is new, so one-shot faults fire only on the first message sent
    // with that id.
    const bool first = m_onceDone.insert(h.id).second;
    const SimFault* closeMid = first ? m_config.FindFault(FaultKind::CloseMid, h.id) : nullptr;
    const SimFault* stallMid = first ? m_config.FindFault(FaultKind::StallMid, h.id) : nullptr;
    // The header announces the full length but only half the payload is written, for example 300
    // of 600 bytes. CloseMid then shuts the socket and reports failure. StallMid reports success
    // and sets m_stalled, which makes every later message vanish.
    if (closeMid || stallMid) {
        if (!Write(head, kHeaderSize) || !Write(m.payload.data(), m.payload.size() / 2))
            return false;
        if (m_config.verbose)
            std::fprintf(stderr, "sim: fault: %s cut after %zu of %u bytes\n", MessageName(h.id, false).c_str(),
                         m.payload.size() / 2, h.length);
        if (closeMid) {
            ::shutdown(m_fd, SHUT_RDWR);
            return false;
        }
        m_stalled = true;
        return true;
    }
    // Dup writes the whole message twice, so the journal records the end of the item once per
    // copy.
    const int copies = first && m_config.FindFault(FaultKind::Dup, h.id) ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
        if (!Write(head, kHeaderSize) || !Write(m.payload.data(), m.payload.size()))
            return false;
        if (m_config.verbose)
            std::fprintf(stderr, "sim: send %s len=%u%s%s\n", MessageName(h.id, false).c_str(), h.length,
                         h.last ? " last" : "", h.audioOn ? " audio" : "");
        if (m.endOfItem)
            m_journal.AddSent(h.id);
    }
    return true;
}

// Each item is taken under the lock and sent outside it, so control items queued meanwhile are
// also sent before the caller goes back to its bulk item. On stop this returns true, and the
// remaining fragments then go on until a write fails.
bool CSimSender::SendWaitingControl() {
    while (true) {
        OutItem item;
        {
            std::lock_guard lock(m_lock);
            if (m_stop || m_control.empty())
                return true;
            item = std::move(m_control.front());
            m_control.pop_front();
            m_changed.notify_all();
        }
        for (const auto& m : item) {
            if (!SendMessage(m))
                return false;
        }
    }
}

// Before each wait, m_busy is cleared and announced so that Flush can complete. It is set again,
// under the same lock, as soon as an item is taken.
void CSimSender::Run() {
    while (true) {
        OutItem item;
        bool bulk = false;
        {
            std::unique_lock lock(m_lock);
            m_busy = false;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_stop || !m_control.empty() || !m_bulk.empty(); });
            if (m_stop)
                return;
            // A bulk item is taken only when no control item is waiting.
            if (!m_control.empty()) {
                item = std::move(m_control.front());
                m_control.pop_front();
            } else {
                item = std::move(m_bulk.front());
                m_bulk.pop_front();
                bulk = true;
                for (const auto& m : item)
                    m_bulkBytes -= kHeaderSize + m.payload.size();
            }
            m_busy = true;
            m_changed.notify_all();
        }
        // The generation of the first message stands for the whole item; the session stamps every
        // message of an item with the same generation. A skipped item leaves m_busy set until the
        // next loop clears it.
        if (!item.empty() && item.front().liveGeneration != 0 && item.front().liveGeneration != m_liveGeneration)
            continue;
        for (size_t i = 0; i < item.size(); ++i) {
            // A control answer that came while a frame goes out waits for the fragment in hand only,
            // not for the whole frame: the wire allows other messages between two fragments.
            const bool sent = SendMessage(item[i]) && (!bulk || i + 1 == item.size() || SendWaitingControl());
            // After a failure, m_stop and the emptied queues make later SendItem calls return at
            // once, and make SendBulk and Flush return false.
            if (!sent) {
                m_broken = true;
                ::shutdown(m_fd, SHUT_RDWR); // wakes the session's reader
                std::lock_guard lock(m_lock);
                m_stop = true;
                m_busy = false;
                m_control.clear();
                m_bulk.clear();
                m_bulkBytes = 0;
                m_changed.notify_all();
                return;
            }
        }
    }
}

} // namespace ksim
