#pragma once
// The program's sound: the volume and mute the operator sets on the face, passed on to the system
// mixer, whose own settings are given back at the end. The UI thread changes them; the audio
// players read the volume and the mute from their threads (atomics).

#include "platform/base/WinTypes.h"

#include <atomic>
#include <memory>

class CMixerVolume;

class CMainSound {
public:
    CMainSound();
    ~CMainSound();
    CMainSound(const CMainSound&) = delete;
    CMainSound& operator=(const CMainSound&) = delete;

    // The system mixer opens; its volume and mute are remembered, and it is unmuted.
    void Open();
    // The mixer gets back the volume and mute it had.
    void Restore();
    void SetVolume(DWORD volume);
    // Mute on or off; true when it is now on.
    bool ToggleMute();
    bool IsMuted() const { return m_bMute.load() != 0; }
    DWORD Volume() const { return m_nVolume.load(); }

private:
    std::unique_ptr<CMixerVolume> m_pMixer;
    std::atomic<DWORD> m_bMute{0};
    std::atomic<DWORD> m_nVolume{40000};
    BYTE m_bMixerMute = 0;
    int m_nMixerVolume = -1;
};
