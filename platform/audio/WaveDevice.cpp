/*
 * Implements the shared wave device. Open checks the format, has the derived class open the
 * device, then starts a thread running the derived Run. Queue puts buffers into m_queue under
 * m_lock, flagged in queue. They leave through Deliver (marked done, callback outside the lock),
 * ServeReset or Abandon. Reset and the device thread meet through two counters: Reset raises
 * m_resetRequests and waits on m_served until m_resetsServed catches up or the device stops. Close
 * sets m_stop, joins the thread, then calls CloseDevice.
 */
#include "platform/audio/WaveDevice.h"

CWaveDevice::~CWaveDevice() {
    // A derived device closes in its own destructor; this only catches a thread left running.
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_lock);
            // m_stop is set under the lock so Run, which checks it under m_lock, cannot miss the
            // wake-up between its check and its wait.
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
}

MMRESULT CWaveDevice::CheckFormat(const WAVEFORMATEX& format) {
    const bool mulaw = format.wFormatTag == WAVE_FORMAT_MULAW && format.wBitsPerSample == 8;
    const bool pcm = format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16;
    // Example: mono 8-bit µ-law at 8000 Hz passes; stereo, 8-bit PCM or 500 Hz gives
    // WAVERR_BADFORMAT.
    if ((!mulaw && !pcm) || format.nChannels != 1 || format.nSamplesPerSec < 1000 || format.nSamplesPerSec > 192000) {
        return WAVERR_BADFORMAT;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveDevice::Open(const char* device, const WAVEFORMATEX& format, WaveCallback callback) {
    if (IsOpen()) {
        return MMSYSERR_ALLOCATED;
    }
    const MMRESULT checked = CheckFormat(format);
    if (checked != MMSYSERR_NOERROR) {
        return checked;
    }
    PcmDeviceKind kind = PcmDeviceKind::Silent;
    const MMRESULT opened = OpenDevice(device, format.nSamplesPerSec, &kind);
    if (opened != MMSYSERR_NOERROR) {
        return opened;
    }
    // The thread starts only after OpenDevice has succeeded; a failed open leaves m_open false.
    StartThread(format, std::move(callback), kind);
    return MMSYSERR_NOERROR;
}

void CWaveDevice::StartThread(const WAVEFORMATEX& format, WaveCallback callback, PcmDeviceKind kind) {
    std::lock_guard lock(m_lock);
    m_format = format;
    m_callback = std::move(callback);
    m_kind = kind;
    m_stop = false;
    m_open = true;
    // m_lock is held while the thread starts, so a Run that locks first blocks until m_threadId is
    // stored.
    m_thread = std::thread([this] { Run(); });
    m_threadId = m_thread.get_id();
}

bool CWaveDevice::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_open;
}

MMRESULT CWaveDevice::PrepareHeader(WAVEHDR* header) {
    if (header == nullptr || (header->lpData == nullptr && header->dwBufferLength != 0)) {
        return MMSYSERR_INVALPARAM;
    }
    std::lock_guard lock(m_lock);
    if (!m_open) {
        return MMSYSERR_INVALHANDLE;
    }
    // Preparing clears done and in-queue, so a header reused after a callback starts clean.
    header->dwFlags = (header->dwFlags & ~(WHDR_DONE | WHDR_INQUEUE)) | WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveDevice::UnprepareHeader(WAVEHDR* header) {
    if (header == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    std::lock_guard lock(m_lock);
    if ((header->dwFlags & WHDR_INQUEUE) != 0) {
        return WAVERR_STILLPLAYING;
    }
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveDevice::Queue(WAVEHDR* header) {
    if (header == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    {
        std::lock_guard lock(m_lock);
        if (!m_open) {
            return MMSYSERR_INVALHANDLE;
        }
        if ((header->dwFlags & WHDR_PREPARED) == 0) {
            return WAVERR_UNPREPARED;
        }
        if ((header->dwFlags & WHDR_INQUEUE) != 0) {
            return WAVERR_STILLPLAYING;
        }
        header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        m_queue.push_back(header);
    }
    m_wake.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveDevice::Reset() {
    std::unique_lock lock(m_lock);
    if (!m_open) {
        return MMSYSERR_INVALHANDLE;
    }
    // Each call takes its own ticket: with callers waiting on 3 and 4, one serve that records 4
    // releases both.
    const unsigned long long target = ++m_resetRequests;
    m_wake.notify_all();
    // Only the device thread serves resets, so waiting here from the callback would never end; Run
    // serves it on its next pass.
    if (std::this_thread::get_id() == m_threadId) {
        return MMSYSERR_NOERROR;
    }
    // m_stop also ends the wait, so a Close racing with Reset does not leave the caller blocked.
    m_served.wait(lock, [&] { return m_resetsServed >= target || m_stop; });
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveDevice::Close() {
    {
        std::lock_guard lock(m_lock);
        if (!m_open) {
            return MMSYSERR_INVALHANDLE;
        }
        // A thread cannot join itself, so Close from the callback fails with MMSYSERR_ERROR.
        if (std::this_thread::get_id() == m_threadId) {
            return MMSYSERR_ERROR;
        }
        m_stop = true;
    }
    m_wake.notify_all();
    m_served.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // CloseDevice runs after the join, once the thread no longer runs.
    CloseDevice();
    std::lock_guard lock(m_lock);
    // m_open is cleared last, so Open reports MMSYSERR_ALLOCATED until the device has been
    // released.
    m_open = false;
    m_threadId = {};
    return MMSYSERR_NOERROR;
}

void CWaveDevice::Deliver(UINT message, const std::vector<WAVEHDR*>& done) {
    for (WAVEHDR* header : done) {
        {
            std::lock_guard lock(m_lock);
            header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        }
        if (m_callback) {
            m_callback(message, header);
        }
    }
}

bool CWaveDevice::ServeReset(std::unique_lock<std::mutex>& lock, UINT message, std::vector<WAVEHDR*> held) {
    if (!ResetPending()) {
        return false;
    }
    // The target is read under the lock; requests arriving while delivering raise m_resetRequests
    // past it and stay pending for the next pass.
    const unsigned long long target = m_resetRequests;
    held.insert(held.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    // Unlocked so OnReset and the callback may call Queue or Reset without blocking on m_lock.
    lock.unlock();
    OnReset();
    Deliver(message, held);
    lock.lock();
    m_resetsServed = target;
    m_served.notify_all();
    return true;
}

void CWaveDevice::Abandon(std::vector<WAVEHDR*> held) {
    std::lock_guard lock(m_lock);
    held.insert(held.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
    for (WAVEHDR* header : held) {
        // Only in-queue is cleared, so the buffers can be unprepared, but none is marked done.
        header->dwFlags &= ~WHDR_INQUEUE;
    }
    // Wakes Reset callers, which see m_stop and return.
    m_served.notify_all();
}
