#pragma once
// The wave-in device: buffers added to it are filled in order with recorded samples (µ-law codes
// or 16-bit PCM) while recording runs, and each comes back through the callback (MM_WIM_DATA) once
// it is full. Stop pauses recording and keeps the buffers; Reset gives them all back, each with
// the bytes it had received (dwBytesRecorded).

#include "platform/audio/WaveDevice.h"

#include <memory>

class CWaveIn final : public CWaveDevice {
public:
    CWaveIn() = default;
    ~CWaveIn() override;

    MMRESULT AddBuffer(WAVEHDR* header);
    MMRESULT Start();
    MMRESULT Stop();

private:
    MMRESULT OpenDevice(const char* device, DWORD rate, PcmDeviceKind* kind) override;
    void Run() override;
    void CloseDevice() override { m_source.reset(); }
    void OnReset() override {}
    // Fills the front buffer from the device; true when it is full.
    bool Fill(WAVEHDR& header, long* missing);

    bool m_wantRunning = false;
    std::unique_ptr<IPcmSource> m_source;
    std::vector<SHORT> m_scratch;
};
