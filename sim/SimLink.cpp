/*
 * Paces bytes to a socket at a fixed rate through a bounded buffer. Writers append to the deque
 * under the mutex, and a thread started by the constructor wakes each tick. It turns elapsed time
 * into a byte allowance, moves that many bytes out and sends them outside the lock. One condition
 * variable signals freed space, stop and breakage alike. A failed send shuts the socket down and
 * marks the line broken, so waiting writers return false.
 */
#include "sim/SimLink.h"
#include "sim/SimWire.h"

#include <algorithm>
#include <sys/socket.h>
#include <vector>

namespace ksim {

namespace {
// How often the line hands on its bytes: small against a second, so the pace is even.
constexpr auto kTick = std::chrono::milliseconds(10);
} // namespace

CSimLink::CSimLink(int fd, int64_t bytesPerSecond, size_t bufferBytes)
    : m_fd(fd), m_rate(std::max<int64_t>(1, bytesPerSecond)), m_bufferBytes(std::max<size_t>(1, bufferBytes)) {
    m_thread = std::thread([this] { Run(); });
}

CSimLink::~CSimLink() {
    // Stop must come before join, since Run only returns once m_stop is set or the send fails.
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

void CSimLink::Stop() {
    std::lock_guard lock(m_lock);
    m_stop = true;
    m_changed.notify_all();
}

bool CSimLink::Write(const uint8_t* data, size_t size) {
    std::unique_lock lock(m_lock);
    while (size > 0) {
        m_changed.wait(lock, [&] { return m_stop || m_broken || m_buffer.size() < m_bufferBytes; });
        if (m_stop || m_broken)
            return false;
        // Only free space is filled: with 256 KiB allowed and 250 KiB queued, a 10 KiB write
        // queues 6 KiB and then waits for the line to drain.
        const size_t n = std::min(size, m_bufferBytes - m_buffer.size());
        m_buffer.insert(m_buffer.end(), data, data + n);
        data += n;
        size -= n;
        m_changed.notify_all();
    }
    return true;
}

void CSimLink::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double allowance = 0;
    std::vector<uint8_t> chunk;
    while (true) {
        {
            std::unique_lock lock(m_lock);
            m_changed.wait_for(lock, kTick, [&] { return m_stop; });
            if (m_stop)
                return;
            const auto now = Clock::now();
            // An idle line saves up no more than one tick's worth: the pace holds from the first byte.
            allowance = std::min(allowance + double(m_rate) * std::chrono::duration<double>(now - last).count(),
                                 double(m_rate) * std::chrono::duration<double>(kTick).count() + 1);
            last = now;
            // The fraction left by truncating to whole bytes stays in the allowance for the next
            // tick.
            const size_t n = std::min(m_buffer.size(), size_t(allowance));
            if (m_buffer.empty())
                allowance = 0;
            chunk.assign(m_buffer.begin(), m_buffer.begin() + long(n));
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + long(n));
            allowance -= double(n);
            m_changed.notify_all();
        }
        // The send runs outside the lock, so writers can keep queuing while the socket blocks.
        if (!chunk.empty() && !Put(chunk.data(), chunk.size())) {
            ::shutdown(m_fd, SHUT_RDWR);
            std::lock_guard lock(m_lock);
            m_broken = true;
            m_changed.notify_all();
            return;
        }
    }
}

bool CSimLink::Put(const uint8_t* data, size_t size) {
    // The callback reads m_stop under the lock while the send is in progress.
    return SendWhole(m_fd, data, size, [this] {
        std::lock_guard lock(m_lock);
        return m_stop;
    });
}

} // namespace ksim
