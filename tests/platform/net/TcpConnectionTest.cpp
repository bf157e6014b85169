/*
 * Checks CTcpConnection over loopback: each test connects a client to a LoopbackListener, accepts
 * the peer as a raw descriptor, then drives the client through its own methods while the peer is
 * read, written or closed with plain socket calls. ConnectPair must fill a ConnectedPair before
 * the pair is used, and the pair owns the peer descriptor until it goes out of scope. LocalEndOf
 * finds the client's own socket among this process's descriptors, so socket options can be read
 * back. Reads of the peer end only at stream end, so the client is closed or shut down before
 * them.
 */
#include "platform/net/TcpConnection.h"
#include "tests/platform/net/LoopbackListener.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The peer descriptor is -1 when there is nothing to close; tests that close the peer themselves
// set it back to -1, so the destructor does not close it a second time.
struct ConnectedPair {
    std::shared_ptr<CTcpConnection> client;
    int peer = -1;
    ~ConnectedPair() {
        if (peer >= 0) {
            ::close(peer);
        }
    }
};

// ASSERT macros here return only from this helper, so the calling test still runs on with whatever
// the pair holds.
void ConnectPair(LoopbackListener& listener, ConnectedPair& pair) {
    pair.client = CTcpConnection::Create();
    ASSERT_TRUE(pair.client);
    ASSERT_EQ(pair.client->Connect(LoopbackAddress(), listener.Port(), 5000), 0);
    pair.peer = listener.Accept();
    ASSERT_GE(pair.peer, 0);
}

// Reads from a blocking descriptor until `len` bytes or end of stream.
std::string ReadPeer(int fd, std::size_t len) {
    std::string out;
    char buf[4096];
    // Stops early on end of stream or error (n <= 0): after the client sends "abc" and closes,
    // ReadPeer(peer, 100) returns "abc" rather than blocking for 100 bytes.
    while (out.size() < len) {
        const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, len - out.size()), 0);
        if (n <= 0) {
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// The descriptor of this process whose local end is the peer's remote end: the connection's own socket.
int LocalEndOf(int peer) {
    sockaddr_in remote{};
    socklen_t remoteLen = sizeof remote;
    if (::getpeername(peer, reinterpret_cast<sockaddr*>(&remote), &remoteLen) != 0) {
        return -1;
    }
    // Descriptors that are not sockets fail getsockname and are skipped; a match needs the family,
    // port and address of the peer's remote end, and -1 means none of the first 4096 matched.
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{};
        socklen_t localLen = sizeof local;
        if (fd != peer && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) == 0 &&
            local.sin_family == AF_INET && local.sin_port == remote.sin_port &&
            local.sin_addr.s_addr == remote.sin_addr.s_addr) {
            return fd;
        }
    }
    return -1;
}

int IntOption(int fd, int level, int name) {
    // Left at -1 when getsockopt fails, so a failed read shows as -1 in the comparison.
    int value = -1;
    socklen_t len = sizeof value;
    getsockopt(fd, level, name, &value, &len);
    return value;
}

} // namespace

TEST(TcpConnection, ConnectsWithTheKeepAliveTimesOfTheRecorderLink) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    ASSERT_TRUE(pair.client->SetKeepAlive(true, 3000, 2000));
    const int fd = LocalEndOf(pair.peer);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // The times are passed in milliseconds and read back in seconds: 3000 becomes 3 and 2000
    // becomes 2.
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 3);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), 2);
}

TEST(TcpConnection, RefusedConnectGivesTheRefusedCode) {
    int port = 0;
    {
        // The inner scope closes the listener before the connect, so the port is known to be free.
        LoopbackListener listener; // bound and closed again: nobody listens on the port now
        port = listener.Port();
    }
    auto conn = CTcpConnection::Create();
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->Connect(LoopbackAddress(), static_cast<WORD>(port), 5000), WSAECONNREFUSED);
}

TEST(TcpConnection, ConnectTimesOutAndCanBeCancelled) {
    // A listener whose accept queue is full drops further handshakes, so a connect hangs.
    LoopbackListener listener(0);
    std::vector<std::shared_ptr<CTcpConnection>> fillers;
    // Eight connects with 200 ms deadlines fill the queue; their results are ignored, and they are
    // kept alive in `fillers` so their handshakes stay pending.
    for (int i = 0; i < 8; ++i) {
        auto c = CTcpConnection::Create();
        c->Connect(LoopbackAddress(), listener.Port(), 200);
        fillers.push_back(c);
    }
    auto timed = CTcpConnection::Create();
    const auto start = std::chrono::steady_clock::now();
    const int result = timed->Connect(LoopbackAddress(), listener.Port(), 300);
    if (result == 0) {
        GTEST_SKIP() << "this kernel accepted beyond the backlog";
    }
    EXPECT_EQ(result, WSAETIMEDOUT);
    // The lower bound of 250 ms leaves slack under the 300 ms deadline for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);

    auto cancelled = CTcpConnection::Create();
    std::atomic<int> cancelResult{-1};
    const int before = HandshakesUnderWay(listener.Port());
    std::thread t([&] { cancelResult = cancelled->Connect(LoopbackAddress(), listener.Port(), 60000); });
    // Closed only once its handshake is out, so that the close cancels a connect under way.
    EXPECT_TRUE(WaitForHandshake(listener.Port(), before));
    const auto closeAt = std::chrono::steady_clock::now();
    cancelled->Close();
    t.join();
    // The 60 s deadline is far above the 10 s bound below, so passing means the close, not the
    // timeout, ended the connect.
    EXPECT_EQ(cancelResult.load(), WSAESHUTDOWN);
    EXPECT_LT(std::chrono::steady_clock::now() - closeAt, 10s);
}

TEST(TcpConnection, NothingIsSentOrReadAfterClose) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    ASSERT_EQ(pair.client->Send("abc", 3), 3);
    pair.client->Close();
    EXPECT_TRUE(pair.client->IsClosed());
    // After Close both directions fail and WSAGetLastError gives WSAESHUTDOWN.
    EXPECT_EQ(pair.client->Send("def", 3), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
    char buf[4];
    EXPECT_EQ(pair.client->Recv(buf, sizeof buf), SOCKET_ERROR);
    // The peer sees the one message and then the end of the stream.
    EXPECT_EQ(ReadPeer(pair.peer, 100), "abc");
}

TEST(TcpConnection, NothingIsSentAfterTheLastMessageWhileReadingGoesOn) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    ASSERT_EQ(pair.client->Send("abc", 3), 3);
    // SendLast ends the sending side only: later Send and SendLast fail, but the connection is not
    // closed and the peer's answer can still be read.
    ASSERT_EQ(pair.client->SendLast("bye", 3), 3);
    EXPECT_EQ(pair.client->Send("def", 3), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAESHUTDOWN);
    EXPECT_EQ(pair.client->SendLast("ghi", 3), SOCKET_ERROR);
    EXPECT_FALSE(pair.client->IsClosed());
    // The peer's answer is still read.
    ASSERT_EQ(::send(pair.peer, "ok", 2, 0), 2);
    ASSERT_TRUE(pair.client->WaitReadable(5000));
    char buf[4] = {};
    EXPECT_EQ(pair.client->Recv(buf, sizeof buf), 2);
    pair.client->Close();
    // The peer's read ends here only because Close ended the stream; "def" and "ghi" never reached
    // it.
    EXPECT_EQ(ReadPeer(pair.peer, 100), "abcbye");
}

TEST(TcpConnection, SendToAPeerThatDoesNotReadGivesUpAtItsDeadlineAndBreaksTheLink) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    // 32 MiB is more than the loopback buffers hold for a peer that never reads, so the send must
    // wait until its 300 ms deadline.
    std::vector<char> big(32 * 1024 * 1024, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pair.client->Send(big.data(), big.size(), 300), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_TRUE(pair.client->IsClosed());
    long events = 0;
    // The failed send closes the link, so a zero-timeout wait reports FD_CLOSE at once.
    EXPECT_EQ(pair.client->WaitNetworkEvents(0, &events), WSA_WAIT_EVENT_0);
    EXPECT_EQ(events, FD_CLOSE);
}

// What the peer has not taken yet counts as on its way until the peer reads it.
TEST(TcpConnection, BytesThePeerHasNotTakenAreCountedAsQueued) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    EXPECT_EQ(pair.client->QueuedBytes(), 0u);
    // More than a peer that does not read takes into its window: the rest waits here.
    std::vector<char> block(4 * 1024 * 1024, 'q');
    int sent = 0;
    // Send blocks until the peer reads, so it runs on its own thread while the queue is watched
    // from here.
    std::thread sender([&] { sent = pair.client->Send(block.data(), block.size(), 20000); });
    // Polls every 5 ms for up to 20 s and returns the condition's last value.
    auto waitFor = [&](auto done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(5ms);
        }
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return pair.client->QueuedBytes() > 0; }));
    // Draining the peer lets the blocked Send finish, after which the queue must fall back to 0.
    EXPECT_EQ(ReadPeer(pair.peer, block.size()).size(), block.size());
    sender.join();
    EXPECT_EQ(sent, int(block.size()));
    EXPECT_TRUE(waitFor([&] { return pair.client->QueuedBytes() == 0; }));
}

TEST(TcpConnection, SendToAClosedPeerFailsWithoutASignal) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    ::close(pair.peer);
    pair.peer = -1;
    std::vector<char> chunk(64 * 1024, 'y');
    int result = 0;
    // The first sends may still land in the local buffer before the peer's reset arrives, so up to
    // 50 are tried until one fails.
    for (int i = 0; i < 50 && result != SOCKET_ERROR; ++i) {
        result = pair.client->Send(chunk.data(), chunk.size(), 2000);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(result, SOCKET_ERROR); // and the process is still here: no SIGPIPE
    EXPECT_TRUE(pair.client->IsClosed());
}

TEST(TcpConnection, BytesBeforeThePeersCloseAreOfferedBeforeTheClose) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    long events = -1;
    // With nothing sent yet, a zero-timeout wait gives WSA_WAIT_TIMEOUT.
    EXPECT_EQ(pair.client->WaitNetworkEvents(0, &events), WSA_WAIT_TIMEOUT);

    ASSERT_EQ(::send(pair.peer, "hello", 5, 0), 5);
    ::close(pair.peer);
    pair.peer = -1;
    // Gives the data and the close time to reach the client before the loop reads.
    std::this_thread::sleep_for(50ms);

    std::string got;
    // A 2-byte buffer takes "hello" in three reads (2, 2, 1), each after FD_READ, and only then
    // FD_CLOSE; 10 rounds bounds the loop.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(pair.client->WaitNetworkEvents(5000, &events), WSA_WAIT_EVENT_0);
        if (events == FD_CLOSE) {
            break;
        }
        ASSERT_EQ(events, FD_READ);
        char buf[2];
        const int n = pair.client->Recv(buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "hello");
    EXPECT_EQ(events, FD_CLOSE);
}

TEST(TcpConnection, CloseWakesAWaitingReader) {
    LoopbackListener listener;
    ConnectedPair pair;
    ConnectPair(listener, pair);
    std::atomic<long> seen{0};
    std::thread reader([&] {
        long events = 0;
        pair.client->WaitNetworkEvents(60000, &events);
        seen = events;
    });
    // Lets the reader enter its 60 s wait before Close wakes it.
    std::this_thread::sleep_for(50ms);
    pair.client->Close();
    reader.join();
    EXPECT_EQ(seen.load(), FD_CLOSE);
    // A closed connection counts as readable, so this returns at once instead of waiting 60 s.
    EXPECT_TRUE(pair.client->WaitReadable(60000));
}
