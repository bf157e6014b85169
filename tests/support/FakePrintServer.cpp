/*
 * Serves IPP over HTTP on a loopback port that the constructor picks, so that a print client can
 * be pointed at it. Run waits in poll on the listening socket and a wake pipe, and starts a thread
 * running Serve for each accepted connection. Serve reads requests through Connection, parses each
 * body with the CUPS IPP reader and answers according to the mode. Documents of taken jobs are
 * stored under m_lock, while the counters and flags are atomics read by the test thread. The
 * destructor writes to the wake pipe, and Run then shuts down every open connection and joins its
 * thread.
 */
#include "tests/support/FakePrintServer.h"

#include <arpa/inet.h>
#include <cups/ipp.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>

namespace kelotest {

namespace {

constexpr const char* kPrinter = "Office";

// One HTTP request as read from the connection: its head and its body (chunks joined).
struct HttpRequest {
    std::string head;
    std::string body;
};

class Connection {
public:
    explicit Connection(int fd) : m_fd(fd) {}

    // The next request; nothing when the client closed the connection or sent garbage.
    std::optional<HttpRequest> Read() {
        HttpRequest request;
        // The head ends at the blank line, so the +4 below keeps both CRLF pairs in the head and
        // drops them from the buffer.
        const std::size_t headEnd = ReadUntil("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return std::nullopt;
        }
        request.head = m_buffer.substr(0, headEnd + 4);
        m_buffer.erase(0, headEnd + 4);
        // A client that sent "Expect: 100-continue" holds back its body until this interim reply,
        // so it must go out before the body is read.
        if (Header(request.head, "expect:").find("100") != std::string::npos) {
            Send("HTTP/1.1 100 Continue\r\n\r\n");
        }
        if (Header(request.head, "transfer-encoding:").find("chunked") != std::string::npos) {
            for (;;) {
                const std::size_t lineEnd = ReadUntil("\r\n");
                if (lineEnd == std::string::npos) {
                    return std::nullopt;
                }
                // The chunk size line is hex: "1a\r\n" gives 26 data bytes. Those bytes are
                // followed by a CRLF, which is why size + 2 bytes are read and erased. The
                // zero-size chunk ends the body.
                const std::size_t size = std::stoul(m_buffer.substr(0, lineEnd), nullptr, 16);
                m_buffer.erase(0, lineEnd + 2);
                if (!ReadBytes(size + 2)) {
                    return std::nullopt;
                }
                request.body += m_buffer.substr(0, size);
                m_buffer.erase(0, size + 2);
                if (size == 0) {
                    break;
                }
            }
        } else {
            const std::string length = Header(request.head, "content-length:");
            // Without a Content-Length header the body is taken to be empty.
            const std::size_t size = length.empty() ? 0 : std::stoul(length);
            if (!ReadBytes(size)) {
                return std::nullopt;
            }
            request.body = m_buffer.substr(0, size);
            m_buffer.erase(0, size);
        }
        return request;
    }

    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error here instead of a SIGPIPE
            // that would end the test process.
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += std::size_t(n);
        }
        return true;
    }

    // Blocks until the client closes the connection (or the server stops it).
    void WaitForClose() {
        char byte = 0;
        // recv returns 0 when the client closes, and also after Run shuts the socket down, so this
        // loop cannot outlive the server. Bytes received here are thrown away.
        while (::recv(m_fd, &byte, 1, 0) > 0) {
        }
    }

private:
    static std::string Header(const std::string& head, const char* name) {
        std::string lower = head;
        for (char& c : lower) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        // Prefixing CRLF makes the name match only at the start of a header line, never in the
        // request line. Matching on the lowercased copy makes it case-insensitive, and the value
        // comes back lowercased too.
        const std::size_t at = lower.find(std::string("\r\n") + name);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t from = at + 2 + std::strlen(name);
        const std::size_t end = lower.find("\r\n", from);
        // The head always ends in CRLF CRLF, so end is found: "\r\nContent-Length: 42\r\n" gives "
        // 42", trimmed to "42" on the next line.
        std::string value = lower.substr(from, end - from);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }

    bool Fill() {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        m_buffer.append(chunk, std::size_t(n));
        return true;
    }

    std::size_t ReadUntil(const char* mark) {
        std::size_t at;
        // Bytes past the mark stay in m_buffer for the next step or the next request on the
        // connection.
        while ((at = m_buffer.find(mark)) == std::string::npos) {
            if (!Fill()) {
                return std::string::npos;
            }
        }
        return at;
    }

    bool ReadBytes(std::size_t count) {
        while (m_buffer.size() < count) {
            if (!Fill()) {
                return false;
            }
        }
        return true;
    }

    int m_fd;
    std::string m_buffer;
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

struct MemoryReader {
    // Holds a reference, so the request body must outlive the reader.
    const std::string& data;
    std::size_t at = 0;
};

ssize_t ReadFromMemory(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(context);
    // Near the end this returns fewer bytes than asked, and 0 once all data is consumed.
    const std::size_t n = std::min(bytes, reader->data.size() - reader->at);
    std::memcpy(buffer, reader->data.data() + reader->at, n);
    reader->at += n;
    return ssize_t(n);
}

ssize_t WriteToMemory(void* context, ipp_uchar_t* buffer, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), bytes);
    return ssize_t(bytes);
}

void AddPrinter(ipp_t* response, const std::string& uri, bool accepting) {
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, kPrinter);
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri.c_str());
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, "Office printer");
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", 0);
    // Only Mode::Takes reports the printer as accepting jobs (see Serve).
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", accepting ? 1 : 0);
}

std::string HttpAnswer(ipp_t* response) {
    std::string body;
    // Resets the message's state so ippWriteIO writes it from its start.
    ippSetState(response, IPP_STATE_IDLE);
    ippWriteIO(&body, WriteToMemory, 1, nullptr, response);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

} // namespace

FakePrintServer::FakePrintServer(Mode mode) : m_mode(mode) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding port 0 gets an ephemeral port, which getsockname reads back. On any failure m_port
    // stays 0 and no thread starts, so Address is empty and the destructor only closes what was
    // opened.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0) {
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

FakePrintServer::~FakePrintServer() {
    if (m_thread.joinable()) {
        // Makes the wake end of the pipe readable, which ends Run's poll loop.
        const char stop = 1;
        (void)::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listen, m_wake[0], m_wake[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string FakePrintServer::Address() const {
    return m_port == 0 ? std::string() : "127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> FakePrintServer::Documents() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_documents;
}

void FakePrintServer::Run() {
    std::vector<std::thread> clients;
    std::vector<int> open;
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A poll error ends the loop as a stop request does.
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            break;
        }
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        open.push_back(fd);
        clients.emplace_back([this, fd] { Serve(fd); });
    }
    // Wakes every connection that still waits, then lets it go.
    for (int fd : open) {
        ::shutdown(fd, SHUT_RDWR);
    }
    // Each blocked recv has returned after the shutdown above, so these joins finish.
    for (std::thread& t : clients) {
        t.join();
    }
    for (int fd : open) {
        ::close(fd);
    }
}

void FakePrintServer::Serve(int fd) {
    Connection connection(fd);
    // The same address that Address reports, with the single printer's path.
    const std::string uri = "ipp://127.0.0.1:" + std::to_string(m_port) + "/printers/" + kPrinter;
    while (std::optional<HttpRequest> request = connection.Read()) {
        MemoryReader reader{request->body};
        const Ipp ipp(ippNew());
        // IPP_STATE_DATA means the header and all attributes were read; reader.at then marks where
        // any document data begins in the body.
        if (ippReadIO(&reader, ReadFromMemory, 1, nullptr, ipp.get()) != IPP_STATE_DATA) {
            return;
        }
        const ipp_op_t op = ippGetOperation(ipp.get());
        // The request has already been read, so ClientWaiting means the client sent it and is
        // waiting for an answer.
        if (m_mode == Mode::Silent) {
            m_clientWaiting = true;
            connection.WaitForClose();
            m_clientWaiting = false;
            // Also set when the destructor's shutdown, not the client, ends the wait.
            m_clientGaveUp = true;
            return;
        }
        const Ipp response(ippNewResponse(ipp.get()));
        switch (op) {
        case IPP_OP_CUPS_GET_DEFAULT:
        case IPP_OP_GET_PRINTER_ATTRIBUTES:
        case IPP_OP_CUPS_GET_PRINTERS:
            AddPrinter(response.get(), uri, m_mode == Mode::Takes);
            break;
        case IPP_OP_PRINT_JOB:
        case IPP_OP_CREATE_JOB:
        case IPP_OP_SEND_DOCUMENT:
            ++m_jobRequests;
            if (m_mode == Mode::Refuses) {
                ippSetStatusCode(response.get(), IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS);
                ippAddString(response.get(), IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                             "The printer is not accepting jobs.");
                break;
            }
            // Create-Job carries no document; for the other two operations the bytes after the
            // attributes are the document.
            if (op != IPP_OP_CREATE_JOB) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_documents.push_back(request->body.substr(reader.at));
            }
            // Every taken job is answered as job 1, pending.
            ippAddInteger(response.get(), IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 1);
            ippAddString(response.get(), IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr, (uri + "/1").c_str());
            ippAddInteger(response.get(), IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
            break;
        default:
            ippSetStatusCode(response.get(), IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
            break;
        }
        // The loop then reads the next request on the same connection, as long as the client keeps
        // it open.
        if (!connection.Send(HttpAnswer(response.get()))) {
            return;
        }
    }
}

} // namespace kelotest
