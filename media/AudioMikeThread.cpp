/*
 * Captured microphone buffers go into the talk queue from the capture thread, and a sender thread
 * takes the oldest body and sends it as a TALK_DATA message, pacing them apart. Both sides share
 * m_stopLock and m_stopSignal; Stop ends the sender before capture.
 */
#include "media/AudioMikeThread.h"

#include "media/SoundIn.h"
#include "protocol/MessageIds.h"
#include "protocol/Packet.h"
#include "protocol/PacketHeader.h"

#include <optional>

CAudioMikeThread::CAudioMikeThread(std::shared_ptr<CTcpConnection> connection, const char* captureDevice)
    : m_connection(std::move(connection)) {
    m_capture = std::make_unique<CSoundIn>(*this);
    CWaveFormat& format = m_capture->Format();
    format.SetFormatTag(WAVE_FORMAT_MULAW);
    format.SetBitsPerSample(8);
    format.SetChannels(1);
    format.SetSamplesPerSec(8000);
    // One capture buffer is sized to the queue's capture block, so each pushed buffer fills one
    // message.
    format.SetBufferSize(static_cast<DWORD>(CTalkQueue::kCaptureBytes));
    m_capture->Start(nullptr, captureDevice);
    m_sender = std::thread([this] { ThreadProc(); });
}

CAudioMikeThread::~CAudioMikeThread() {
    Stop();
}

bool CAudioMikeThread::IsCapturing() const {
    return m_capture && m_capture->IsRecording();
}

void CAudioMikeThread::PushBuffer(const CWaveBuffer& buffer) {
    m_queue.Push(buffer.GetData(), buffer.GetSize());
    {
        // Taken so that the sender, between looking at the queue and waiting, cannot miss this.
        std::lock_guard lock(m_stopLock);
    }
    m_stopSignal.notify_all();
}

void CAudioMikeThread::ThreadProc() {
    using Clock = std::chrono::steady_clock;
    // Every message has the same body size, so the header is built once.
    const PacketHeader header = PacketHeader::Request(Msg::TALK_DATA, CTalkQueue::kBodyBytes, true);
    std::optional<Clock::time_point> lastSend;
    std::unique_lock lock(m_stopLock);
    while (!m_stop) {
        const std::size_t queued = m_queue.Count();
        if (queued == 0) {
            m_stopSignal.wait_for(lock, kSendInterval, [&] { return m_stop || m_queue.Count() > 0; });
            continue;
        }
        if (lastSend) {
            // With 3 queued the next send is due 32 ms after the last; with 2 it waits the full 64
            // ms.
            const auto due = *lastSend + (queued > kSteadyBacklog ? kCatchUpInterval : kSendInterval);
            if (Clock::now() < due) {
                // This wait wakes only for stop, so pushes do not cut the spacing short; the loop
                // then checks again.
                m_stopSignal.wait_until(lock, due, [&] { return m_stop; });
                continue;
            }
        }
        // Sending unlocked keeps PushBuffer and Stop from stalling behind a slow send.
        lock.unlock();
        CTalkQueue::Body body;
        if (m_queue.TakeOldest(body)) {
            // The time is taken before sending, so failed sends are spaced like good ones.
            lastSend = Clock::now();
            if (SendPacket(m_connection.get(), header, body.data(), CTalkQueue::kBodyBytes) > 0) {
                ++m_sent;
            }
        }
        lock.lock();
    }
}

void CAudioMikeThread::Stop() {
    if (m_stopped.exchange(true)) {
        return;
    }
    {
        std::lock_guard lock(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_sender.joinable()) {
        // Capture stops after the sender is gone, so buffers pushed meanwhile stay queued until
        // the Clear below frees them.
        m_sender.join();
    }
    if (m_capture) {
        m_capture->Stop();
    }
    m_queue.Clear();
}
