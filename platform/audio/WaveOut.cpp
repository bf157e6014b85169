/*
 * Plays queued buffers on the device thread. Run takes the next queued header as current, and
 * Convert turns it into 16-bit samples at the volume read under the lock. Feed offers those
 * samples to the sink until it takes them all; the header then becomes a Flight marked with the
 * running count of samples written. TakeHeard subtracts the sink's reported delay from that count
 * and returns, in order, each flight whose end has been reached, and Run delivers these with
 * MM_WOM_DONE. Convert, Feed, TakeHeard and Deliver run with the lock released; the queue, volume
 * and stop flag are read under it.
 */
#include "platform/audio/WaveOut.h"

#include "platform/audio/MuLaw.h"

#include <algorithm>
#include <chrono>

CWaveOut::~CWaveOut() {
    Close();
}

MMRESULT CWaveOut::OpenDevice(const char* device, DWORD rate, PcmDeviceKind* kind) {
    MMRESULT result = MMSYSERR_NOERROR;
    // On failure the sink is null and the error left in result is returned. The thread state below
    // is cleared only on success, so a reopened device counts samples from zero.
    m_sink = OpenPcmSink(device, rate, kind, &result);
    if (!m_sink) {
        return result;
    }
    m_flights.clear();
    m_current = nullptr;
    m_samples.clear();
    m_offset = 0;
    m_written = 0;
    m_heard = 0;
    return MMSYSERR_NOERROR;
}

MMRESULT CWaveOut::SetVolume(DWORD volume) {
    if (!IsOpen()) {
        return MMSYSERR_INVALHANDLE;
    }
    std::lock_guard lock(m_lock);
    m_volume = volume;
    return MMSYSERR_NOERROR;
}

void CWaveOut::Convert(const WAVEHDR& header, DWORD volume) {
    const bool mulaw = m_format.wFormatTag == WAVE_FORMAT_MULAW;
    // µ-law has one byte per sample and PCM has two; an odd PCM length drops its last byte (5
    // bytes give 2 samples).
    const std::size_t count = mulaw ? header.dwBufferLength : header.dwBufferLength / 2;
    const auto* bytes = reinterpret_cast<const BYTE*>(header.lpData);
    m_samples.resize(count);
    if (mulaw) {
        MuLawDecode(bytes, m_samples.data(), count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // Samples are little-endian, low byte first: bytes 0x34 0x12 give 0x1234.
            m_samples[i] = static_cast<SHORT>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }
    // Only the low word is used, as the one channel. The product is formed in long long so that s
    // * 0xFFFF cannot overflow. At 0x8000, a sample of 1000 becomes 1000 * 32768 / 65535 = 500.
    const long long gain = LOWORD(volume);
    if (gain != 0xFFFF) {
        for (SHORT& s : m_samples) {
            s = static_cast<SHORT>(s * gain / 0xFFFF);
        }
    }
    m_offset = 0;
}

bool CWaveOut::Feed() {
    // left is the number of samples the sink has not yet taken. An empty buffer offers nothing,
    // reaches the completion branch at once and becomes a flight immediately.
    const long left = static_cast<long>(m_samples.size() - m_offset);
    long taken = left > 0 ? m_sink->Accept(m_samples.data() + m_offset, left) : 0;
    if (taken < 0) {
        // A device that failed for good: the rest of the buffer counts as heard.
        taken = left;
    }
    m_offset += static_cast<std::size_t>(taken);
    m_written += static_cast<unsigned long long>(taken);
    // A flight's end is the written count after its last sample, so it is heard once the device
    // has played past that sample.
    if (m_offset >= m_samples.size()) {
        m_flights.push_back({m_current, m_written});
        m_current = nullptr;
        m_samples.clear();
        m_offset = 0;
        return true;
    }
    // True means progress, so Run loops again instead of sleeping.
    return taken > 0;
}

std::vector<WAVEHDR*> CWaveOut::TakeHeard() {
    std::vector<WAVEHDR*> heard;
    if (m_flights.empty()) {
        return heard;
    }
    // Delay is the number of samples still queued in the device. A negative delay counts as 0, and
    // one above the written count is clamped so that m_heard cannot wrap. Written 8000 with delay
    // 1500 gives heard 6500, which releases every flight ending at or before 6500.
    const auto delay = static_cast<unsigned long long>(std::max(0L, m_sink->Delay()));
    m_heard = m_written - std::min(delay, m_written);
    // Flights are kept in order of their ends, so the first one not yet heard stops the scan.
    while (!m_flights.empty() && m_flights.front().end <= m_heard) {
        heard.push_back(m_flights.front().header);
        m_flights.pop_front();
    }
    return heard;
}

int CWaveOut::IdleWaitMs(bool full) const {
    int ms = full ? m_sink->FullWaitMs() : -1;
    if (!m_flights.empty()) {
        // This is the number of samples left before the front flight is heard, turned into ms and
        // capped at 1000; the +1 keeps rounding down from waking too early. At 8000 Hz with 400
        // samples left: 400 * 1000 / 8000 = 50, so 51 ms.
        const unsigned long long left = m_flights.front().end - std::min(m_flights.front().end, m_heard);
        const int untilHeard =
            static_cast<int>(std::min<unsigned long long>(left * 1000 / m_format.nSamplesPerSec, 1000)) + 1;
        ms = ms < 0 ? untilHeard : std::min(ms, untilHeard);
    }
    return ms;
}

void CWaveOut::OnReset() {
    // The counters restart at zero together with the sink's dropped contents, so later flight ends
    // line up with a fresh device delay.
    m_sink->Drop();
    m_flights.clear();
    m_current = nullptr;
    m_samples.clear();
    m_offset = 0;
    m_written = 0;
    m_heard = 0;
}

void CWaveOut::Run() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        std::vector<WAVEHDR*> held;
        for (const Flight& f : m_flights) {
            held.push_back(f.header);
        }
        if (m_current != nullptr) {
            held.push_back(m_current);
        }
        // The headers held in flight, then the current one, are offered to ServeReset; when it
        // reports that it acted, the loop starts over with whatever state is left.
        if (ServeReset(lock, MM_WOM_DONE, held)) {
            continue;
        }
        // The volume is read once per pass and used only when a new buffer starts, so a buffer
        // already converted keeps its level.
        DWORD volume = m_volume;
        const bool starting = m_current == nullptr && !m_queue.empty();
        if (starting) {
            m_current = m_queue.front();
            m_queue.pop_front();
        }
        lock.unlock();
        if (starting) {
            Convert(*m_current, volume);
        }
        const bool fed = m_current != nullptr && Feed();
        const std::vector<WAVEHDR*> heard = TakeHeard();
        Deliver(MM_WOM_DONE, heard);
        lock.lock();
        // The thread loops at once whenever anything happened or is waiting. It sleeps only when
        // none of these holds.
        if (m_stop || !heard.empty() || fed || ResetPending() || (m_current == nullptr && !m_queue.empty())) {
            continue;
        }
        // A current buffer here means Feed took nothing, so the device is full.
        const int ms = IdleWaitMs(m_current != nullptr);
        if (ms < 0) {
            m_wake.wait(lock);
        } else {
            m_wake.wait_for(lock, std::chrono::milliseconds(ms));
        }
    }
    // On stop, every held header is collected and the thread's references are cleared before the
    // lock is released and the headers are passed to Abandon.
    std::vector<WAVEHDR*> held;
    for (const Flight& f : m_flights) {
        held.push_back(f.header);
    }
    if (m_current != nullptr) {
        held.push_back(m_current);
    }
    m_flights.clear();
    m_current = nullptr;
    lock.unlock();
    Abandon(held);
}
