// A slow link between the recorder and the client: what the sender writes goes into the link's
// buffer (a recorder's socket buffer on a slow line) and leaves it at a fixed number of bytes per
// second. An answer written behind buffered video therefore reaches the client only after that
// video, as it does over a real slow line; the sender waits while the buffer is full.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace ksim {

class CSimLink {
public:
    CSimLink(int fd, int64_t bytesPerSecond, size_t bufferBytes);
    ~CSimLink();
    CSimLink(const CSimLink&) = delete;
    CSimLink& operator=(const CSimLink&) = delete;

    // Queues bytes for the line; waits while the buffer is full. False once the line broke or stopped.
    bool Write(const uint8_t* data, size_t size);
    void Stop();

private:
    void Run();
    // Writes the bytes to the socket; false when the connection broke.
    bool Put(const uint8_t* data, size_t size);

    const int m_fd;
    const int64_t m_rate;
    const size_t m_bufferBytes;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<uint8_t> m_buffer;
    bool m_stop = false;
    bool m_broken = false;
    std::thread m_thread;
};

} // namespace ksim
