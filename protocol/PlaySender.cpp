/*
 * One worker thread serves two queues, requests first: Run sends every posted request before it
 * takes the next command, and Pause keeps sending them while a command waits. Tickets count posts,
 * and m_sent holds the highest ticket sent. Since requests leave in order, WaitSent(t) returns
 * once every request up to t has left. m_drops counts drops, and m_dropsAtCommand copies it when a
 * command starts, so a difference tells the running command it was dropped.
 */
#include "protocol/PlaySender.h"

#include <algorithm>
#include <cstring>
#include <pthread.h>

CPlaySender::CPlaySender(Send send) : m_send(std::move(send)), m_thread([this] { Run(); }) {}

CPlaySender::~CPlaySender() {
    Stop();
}

std::uint64_t CPlaySender::Post(WORD id, const BYTE* body, DWORD length) {
    // No post is ever given ticket 0, because m_posted starts at 0 and is raised before use. So 0
    // means not posted, and WaitSent(0) returns at once.
    if (length > kMaxBody || (length != 0 && body == nullptr)) {
        return 0;
    }
    Request request;
    request.id = id;
    request.length = length;
    if (length != 0) {
        std::memcpy(request.body.data(), body, length);
    }
    std::lock_guard lock(m_lock);
    request.ticket = ++m_posted;
    // After a stop the request is not queued but counted as sent, so a WaitSent on its ticket
    // returns at once instead of waiting for a thread that has ended.
    if (m_stop) {
        m_sent = m_posted;
        return request.ticket;
    }
    m_requests.push_back(request);
    m_changed.notify_all();
    return request.ticket;
}

void CPlaySender::Queue(Command command) {
    std::lock_guard lock(m_lock);
    if (m_stop) {
        return;
    }
    m_commands.push_back(std::move(command));
    m_changed.notify_all();
}

void CPlaySender::DropCommands() {
    std::lock_guard lock(m_lock);
    m_commands.clear();
    // A count is kept rather than a flag, so a command started later copies the new count and is
    // not taken for dropped.
    ++m_drops;
    m_changed.notify_all();
}

bool CPlaySender::CommandDropped() const {
    std::lock_guard lock(m_lock);
    return m_stop || m_drops != m_dropsAtCommand;
}

bool CPlaySender::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(m_lock);
    // What the step posted leaves first; the pause counts from then, as it did after a send.
    while (!m_requests.empty() && !m_stop) {
        SendOldest(lock);
    }
    const auto until = std::chrono::steady_clock::now() + pause;
    while (true) {
        if (m_stop || m_drops != m_dropsAtCommand) {
            return false;
        }
        if (!m_requests.empty()) {
            SendOldest(lock);
            continue;
        }
        const bool woken = m_changed.wait_until(
            lock, until, [&] { return m_stop || m_drops != m_dropsAtCommand || !m_requests.empty(); });
        if (!woken) {
            return true;
        }
    }
}

bool CPlaySender::HasCommands() const {
    std::lock_guard lock(m_lock);
    return m_running || !m_commands.empty();
}

void CPlaySender::WaitSent(std::uint64_t ticket) const {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_stop || m_sent >= ticket; });
}

bool CPlaySender::IsIdleLocked() const {
    return m_stop || (m_requests.empty() && m_commands.empty() && !m_running && !m_sending);
}

bool CPlaySender::WaitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, limit, [this] { return IsIdleLocked(); });
}

void CPlaySender::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
        m_requests.clear();
        m_commands.clear();
        m_sent = m_posted;
        m_changed.notify_all();
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void CPlaySender::SendOldest(std::unique_lock<std::mutex>& lock) {
    const Request request = m_requests.front();
    m_requests.pop_front();
    m_sending = true;
    lock.unlock();
    // A zero-length request is sent with a null body. The lock is let go while sending, so Post
    // and DropCommands never wait on the socket.
    m_send(request.id, request.length != 0 ? request.body.data() : nullptr, request.length);
    lock.lock();
    m_sending = false;
    m_sent = std::max(m_sent, request.ticket);
    m_changed.notify_all();
}

void CPlaySender::Run() {
    pthread_setname_np(pthread_self(), "kelo-play-send");
    std::unique_lock lock(m_lock);
    while (true) {
        m_changed.wait(lock, [this] { return m_stop || !m_requests.empty() || !m_commands.empty(); });
        if (m_stop) {
            break;
        }
        if (!m_requests.empty()) {
            SendOldest(lock);
            continue;
        }
        Command command = std::move(m_commands.front());
        m_commands.pop_front();
        m_running = true;
        // Example: after two drops, m_drops is 2 and this command stores 2. A third drop makes
        // CommandDropped true and ends its Pause with false, but only for this command.
        m_dropsAtCommand = m_drops;
        lock.unlock();
        command();
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
    m_running = false;
    m_changed.notify_all();
}
