/*
 * Keeps talk bodies in a deque behind one mutex. Push builds each body outside the lock and then
 * appends it, dropping the oldest when 200 are queued. The other methods read or empty the deque
 * under the same lock, so they may be called from different threads.
 */
#include "media/TalkQueue.h"

#include <algorithm>
#include <cstring>

void CTalkQueue::Push(const BYTE* captured, std::size_t length) {
    Body body{};
    if (captured != nullptr) {
        // A shorter capture leaves the rest of the audio area zero, and a null buffer queues an
        // all-zero body.
        std::memcpy(body.data() + kAudioOffset, captured, std::min(length, kCaptureBytes));
    }
    std::lock_guard lock(m_lock);
    if (m_messages.size() >= kMaxMessages) {
        m_messages.pop_front();
    }
    m_messages.push_back(body);
}

std::vector<CTalkQueue::Body> CTalkQueue::TakeAll() {
    std::lock_guard lock(m_lock);
    std::vector<Body> taken(m_messages.begin(), m_messages.end());
    m_messages.clear();
    return taken;
}

bool CTalkQueue::TakeOldest(Body& out) {
    std::lock_guard lock(m_lock);
    if (m_messages.empty()) {
        return false;
    }
    out = m_messages.front();
    m_messages.pop_front();
    return true;
}

void CTalkQueue::Clear() {
    std::lock_guard lock(m_lock);
    m_messages.clear();
}

std::size_t CTalkQueue::Count() const {
    std::lock_guard lock(m_lock);
    return m_messages.size();
}
