#pragma once
// The local player as the main window holds it: the one player, what its decoders and the video
// window ask of it from their threads, and the play-bar state the player's host sets from the
// player's thread. The player itself is the UI thread's (adopted, driven and stopped there); the
// published player, its activity, its play clock's time, the audio-closed flag and the selected
// audio channel are atomics any thread reads.

#include "app/MainWindowSeams.h"

#include <atomic>
#include <memory>

class CMainLocalPlayback {
public:
    ~CMainLocalPlayback();

    ILocalPlayer* Player() const { return m_pPlayer.get(); }
    bool Has() const { return m_pPlayer != nullptr; }
    // The started player becomes the play bar's (UI thread); the previous one must have been stopped.
    void Adopt(std::unique_ptr<ILocalPlayer> player);
    // Stops the player and ends it; false when there was none (UI thread).
    bool Stop();
    // Whether a player runs, as the decoders read it (published by the main window with its settings).
    void PublishActive() { m_bActive.store(m_pPlayer != nullptr); }

    // Any thread: channel audio and the speed step, from the player while its decoders may ask.
    int ChannelAudioState(int channel) const;
    int SpeedStep() const;

    // The visible-channel mask remembered while paused (UI thread).
    DWORD RememberedMask() const { return m_nLastVisibleMask; }
    void RememberMask(DWORD mask) { m_nLastVisibleMask = mask; }

    bool IsAudioClosed() const { return m_bAudioClosed.load() != 0; }
    void SetAudioClosed(bool closed) { m_bAudioClosed.store(closed ? 1 : 0); }
    int SelectedAudioChannel() const { return m_nAudioChannel.load(); }
    void SetSelectedAudioChannel(int channel) { m_nAudioChannel.store(channel); }
    DWORD PlayClockTime() const { return m_playClockTime.load(); }
    void SetPlayClockTime(DWORD time) { m_playClockTime.store(time); }

private:
    std::unique_ptr<ILocalPlayer> m_pPlayer;
    // The player while its decoders may ask for channel audio (cleared once they are stopped).
    std::atomic<ILocalPlayer*> m_published{nullptr};
    std::atomic<bool> m_bActive{false};
    DWORD m_nLastVisibleMask = 0;
    std::atomic<BYTE> m_bAudioClosed{0};
    std::atomic<int> m_nAudioChannel{-1};
    std::atomic<DWORD> m_playClockTime{0};
};
