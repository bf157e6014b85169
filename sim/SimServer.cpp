/*
 * Accepts TCP clients on the configured IPv4 address, one at a time, and runs each connection's
 * session on the server thread until it ends before accepting the next. m_session points at the
 * running session only while it runs and is guarded by m_lock, so the inject, push and close calls
 * from other threads act on the current client, or return false when none is connected. Stop sets
 * the flag the session also watches, closes the session and joins the thread.
 */
#include "sim/SimServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ksim {

namespace {

// The receive buffer asked for when reading is paced (the kernel doubles it for its bookkeeping).
constexpr int kPacedReceiveBuffer = 8192;

} // namespace

CSimServer::CSimServer(CSimRecorder& recorder) : m_recorder(recorder) {}

CSimServer::~CSimServer() {
    Stop();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

// Must succeed before Start. A configured port of 0 lets the kernel choose one, and getsockname
// reads it back into m_port.
bool CSimServer::Listen(std::string& error) {
    const CSimConfig& config = m_recorder.Config();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(config.port);
    if (inet_pton(AF_INET, config.address.c_str(), &addr.sin_addr) != 1) {
        error = "not an IPv4 address: " + config.address;
        return false;
    }
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (config.readPace > 0) {
        // Set before listen() so that the accepted connections start with the small window: a
        // slow link holds little of what the client sent, the rest waits on the client's side.
        const int small = kPacedReceiveBuffer;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    }
    // On failure the socket is closed and m_listenFd reset, so the destructor does not close it a
    // second time.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listenFd, 8) != 0) {
        error = "cannot listen on " + config.address + ":" + std::to_string(config.port) + ": " + std::strerror(errno);
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    socklen_t len = sizeof(addr);
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    return true;
}

void CSimServer::Start() {
    m_thread = std::thread([this] { Run(); });
}

// The 100 ms poll lets the loop notice m_stop when no client connects.
void CSimServer::Run() {
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Nagle's algorithm is turned off so that small replies are written without delay.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        auto session = std::make_unique<CSimSession>(m_recorder, fd, m_stop);
        {
            std::lock_guard lock(m_lock);
            m_session = session.get();
        }
        // This blocks the server thread for the whole connection; a second client waits in the
        // listen backlog of 8 meanwhile.
        session->Run();
        {
            std::lock_guard lock(m_lock);
            m_session = nullptr;
        }
        // The session is destroyed only after m_session is cleared under the lock, so Inject and
        // the other calls never reach it during teardown.
        session.reset();
    }
}

// m_stop is set first, so the session's reads end and Run does not accept another client after
// CloseSession.
void CSimServer::Stop() {
    m_stop = true;
    CloseSession();
    if (m_thread.joinable())
        m_thread.join();
}

bool CSimServer::Inject(Bytes raw) {
    std::lock_guard lock(m_lock);
    if (!m_session)
        return false;
    m_session->Inject(std::move(raw));
    return true;
}

bool CSimServer::InjectMessage(uint16_t id, Bytes payload, bool last) {
    std::lock_guard lock(m_lock);
    if (!m_session)
        return false;
    m_session->InjectMessage(id, std::move(payload), last);
    return true;
}

bool CSimServer::PushSetupChanges() {
    std::lock_guard lock(m_lock);
    if (!m_session)
        return false;
    m_session->PushSetupChanges();
    return true;
}

// This only shuts the connection down; the session object is freed by Run.
bool CSimServer::CloseSession() {
    std::lock_guard lock(m_lock);
    if (!m_session)
        return false;
    m_session->Close();
    return true;
}

} // namespace ksim
