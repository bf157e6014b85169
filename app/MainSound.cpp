#include "app/MainSound.h"

#include "media/MixerVolume.h"

CMainSound::CMainSound() = default;
CMainSound::~CMainSound() = default;

// Open captures the mixer's volume and mute, then unmutes it; SetVolume and ToggleMute update the
// atomics and pass on to the mixer while it is open.
void CMainSound::Open() {
    m_pMixer = std::make_unique<CMixerVolume>();
    m_nMixerVolume = m_pMixer->GetVolume();
    m_bMixerMute = m_pMixer->GetMute() ? 1 : 0;
    m_pMixer->SetMute(false);
    m_bMute = 0;
}

void CMainSound::Restore() {
    // Without Open nothing was captured, so nothing is given back; a second Restore also does
    // nothing, because the mixer is reset below.
    if (!m_pMixer) {
        return;
    }
    // A negative remembered volume is not written back.
    if (m_nMixerVolume >= 0) {
        m_pMixer->SetVolume(DWORD(m_nMixerVolume));
    }
    m_pMixer->SetMute(m_bMixerMute != 0);
    m_pMixer.reset();
}

void CMainSound::SetVolume(DWORD volume) {
    m_nVolume = volume;
    if (m_pMixer) {
        m_pMixer->SetVolume(volume);
    }
}

bool CMainSound::ToggleMute() {
    m_bMute = m_bMute ? 0 : 1;
    if (m_pMixer) {
        m_pMixer->SetMute(m_bMute != 0);
    }
    return m_bMute != 0;
}
