#pragma once
// A print server on a local port that the program's print library talks to (through CUPS_SERVER):
// it names one default printer and, as its mode says, takes its jobs, refuses them as a queue that
// is not accepting jobs, or accepts the connection and never answers at all.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelotest {

class FakePrintServer {
public:
    enum class Mode { Takes, Refuses, Silent };

    explicit FakePrintServer(Mode mode);
    ~FakePrintServer();
    FakePrintServer(const FakePrintServer&) = delete;
    FakePrintServer& operator=(const FakePrintServer&) = delete;

    // "127.0.0.1:port", for CUPS_SERVER; empty when the port could not be opened.
    std::string Address() const;
    // The documents the printer took, each whole, in order.
    std::vector<std::string> Documents() const;
    // The job requests that reached the server (taken or refused).
    int JobRequests() const { return m_jobRequests.load(); }
    // Silent: a client connected and sent its request, and has not given up (closed) since.
    bool ClientWaiting() const { return m_clientWaiting.load(); }
    // Silent: a client that connected closed its connection without an answer.
    bool ClientGaveUp() const { return m_clientGaveUp.load(); }

private:
    void Run();
    void Serve(int fd);

    Mode m_mode;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_jobRequests{0};
    std::atomic<bool> m_clientWaiting{false};
    std::atomic<bool> m_clientGaveUp{false};
    mutable std::mutex m_lock;
    std::vector<std::string> m_documents;
    std::thread m_thread;
};

} // namespace kelotest
