/*
 * A bounded queue drained by one worker thread started in the constructor. Push blocks while
 * m_maxPending entries wait. Run takes the front entry, sets m_releasing and calls the release
 * with the lock let go. IsIdle and WaitIdle read those same two states.
 */
#include "protocol/PlayPacer.h"

#include <pthread.h>

CPlayPacer::CPlayPacer(Release release, std::size_t maxPending)
    : m_release(std::move(release)), m_maxPending(maxPending), m_thread([this] { Run(); }) {}

CPlayPacer::~CPlayPacer() {
    Stop();
}

bool CPlayPacer::IsIdle() const {
    std::lock_guard lock(m_lock);
    return m_pending.empty() && !m_releasing;
}

void CPlayPacer::Push(PacedPlayFrame entry) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_stop || m_pending.size() < m_maxPending; });
    if (m_stop) {
        return;
    }
    m_pending.push_back(std::move(entry));
    m_changed.notify_all();
}

bool CPlayPacer::WaitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, limit, [this] { return m_stop || (m_pending.empty() && !m_releasing); });
}

void CPlayPacer::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        m_pending.clear();
        m_changed.notify_all();
    }
    // Stop may be reached from the release call on the clock's own thread, and a thread cannot
    // join itself, so the join is skipped there.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void CPlayPacer::Run() {
    pthread_setname_np(pthread_self(), "kelo-play-clock");
    std::unique_lock lock(m_lock);
    while (true) {
        m_changed.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        if (m_stop) {
            break;
        }
        PacedPlayFrame entry = std::move(m_pending.front());
        m_pending.pop_front();
        // Setting m_releasing before the lock is let go keeps IsIdle false while this entry is in
        // hand, so the socket thread cannot release a later entry ahead of it.
        m_releasing = true;
        m_changed.notify_all();
        lock.unlock();
        m_release(entry);
        lock.lock();
        m_releasing = false;
        m_changed.notify_all();
    }
    m_releasing = false;
    m_changed.notify_all();
}
