#include "app/MainLocalPlayback.h"

CMainLocalPlayback::~CMainLocalPlayback() = default;

void CMainLocalPlayback::Adopt(std::unique_ptr<ILocalPlayer> player) {
    m_pPlayer = std::move(player);
    m_published.store(m_pPlayer.get());
}

bool CMainLocalPlayback::Stop() {
    if (!m_pPlayer) {
        return false;
    }
    // Stop first, then end its window: the same order wherever the player is stopped. Stop joins the
    // player's thread and its decoders, so nothing of it runs once it returns.
    m_pPlayer->Stop();
    m_published.store(nullptr);
    m_pPlayer->Close();
    m_pPlayer.reset();
    return true;
}

int CMainLocalPlayback::ChannelAudioState(int channel) const {
    const ILocalPlayer* player = m_published.load();
    if (!m_bActive.load() || player == nullptr) {
        return -1;
    }
    return player->GetChannelAudioState(channel);
}

int CMainLocalPlayback::SpeedStep() const {
    const ILocalPlayer* player = m_published.load();
    return m_bActive.load() && player != nullptr ? player->GetSpeedStep() : 0;
}
