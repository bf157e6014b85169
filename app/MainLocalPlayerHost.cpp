/*
 * Serves the local player's host calls from the main window and the video window captured when the
 * host is made. The decoder and audio player come from that video window's media factory, and are
 * null when there is no video window or factory; the audio player is also null when the main
 * window has no wave-out. Calls that paint or touch the tile map, layout or buttons run through
 * m_main.OnUiThread, and each looks the video window up again when it runs. Mask reads and writes
 * go straight to the captured window. Audio flags and the clock time are stored in the main
 * window's CMainLocalPlayback atomics.
 */
#include "app/MainLocalPlayerHost.h"

#include "app/ClientDlg.h"
#include "app/LocalLog.h"
#include "media/FullScreenVideoDlg.h"
#include "media/VideoLayout.h"
#include "platform/base/Clock.h"
#include "protocol/IMediaFactory.h"
#include "protocol/ReasonCodes.h"
#include "res/ButtonStates.h"

#include <QTimer>

// m_video is fixed here; when the main window has no video window it stays null, and every method
// that uses it checks for that first.
CMainLocalPlayerHost::CMainLocalPlayerHost(CClientDlg& main)
    : m_main(main), m_video(main.GetVideoWindow() != nullptr ? main.GetVideoWindow()->MediaWindow() : nullptr) {}

std::unique_ptr<IChannelDecoder> CMainLocalPlayerHost::CreateDecoder(int channel) {
    if (m_video == nullptr || m_video->MediaFactory() == nullptr) {
        return nullptr;
    }
    return m_video->MediaFactory()->CreateDecoder(channel, 3);
}

std::unique_ptr<IAudioPlayer> CMainLocalPlayerHost::CreateAudioPlayer() {
    if (m_video == nullptr || m_video->MediaFactory() == nullptr || !m_main.HasWaveOut()) {
        return nullptr;
    }
    return m_video->MediaFactory()->CreateAudioPlayer(int(m_main.GetAppliedSetup().AudioBuf[2]));
}

void CMainLocalPlayerHost::SetPlaySource(int source) {
    if (m_video != nullptr) {
        m_video->SetPlaySource(source);
    }
}

bool CMainLocalPlayerHost::SetAvailableMask(WORD mask, bool reset) {
    if (m_video == nullptr) {
        return false;
    }
    // The mask is always set with false; reset only decides whether the tile map is reset
    // afterwards, and only for an empty mask: (0, true) resets it, while (0x0003, true) does not.
    const bool changed = m_video->SetAvailableMask(mask, false);
    if (reset && mask == 0) {
        // The masks are the player's to set from its thread, but the tile map is the UI thread's,
        // which paints from it: the slots go back to their own channels there, after the layout
        // the player chose just before.
        m_main.OnUiThread([](CClientDlg& main) {
            // The video window is fetched again when the queued call runs rather than captured,
            // since it can change before then.
            IVideoWindow* video = main.GetVideoWindow();
            if (video != nullptr && video->MediaWindow() != nullptr) {
                video->MediaWindow()->ResetTileMap();
            }
        });
    }
    return changed;
}

void CMainLocalPlayerHost::DrawVideoLossExcept(WORD mask) {
    // The mask is copied into the call, so the value painted is the one passed, even if the masks
    // change before it runs.
    m_main.OnUiThread([mask](CClientDlg& main) {
        IVideoWindow* video = main.GetVideoWindow();
        if (video != nullptr && video->MediaWindow() != nullptr) {
            video->MediaWindow()->DrawVideoLossExcept(mask);
        }
    });
}

void CMainLocalPlayerHost::ClearThirdMask() {
    if (m_video != nullptr) {
        m_video->ClearThirdMask();
    }
}

// The video window counts each layout's pages from its own channel count; the player's table is
// the same for sixteen channels.
void CMainLocalPlayerHost::SetPlayLayout(int layout, const DWORD (&)[15], bool select) {
    // Only the layout and the flag are copied into the call; the page-count table is not used,
    // because the video window counts its own pages.
    m_main.OnUiThread([layout, select](CClientDlg& main) {
        IVideoWindow* video = main.GetVideoWindow();
        if (video == nullptr) {
            return;
        }
        video->StoreArrangeLayout(layout);
        if (select) {
            // The player chooses the layout by the segment's highest channel, so its first page
            // shows the segment's channels. The layout shown already would page on when selected
            // (past the set's channels): another one is selected first, and the layout starts over.
            if (video->GetLayout() == layout) {
                // For example, when the wanted layout is kStartLayout and already shown, layout 0
                // is selected first; for any other layout already shown, kStartLayout goes first.
                video->SelectLayout(layout == CVideoLayout::kStartLayout ? 0 : CVideoLayout::kStartLayout);
            }
            video->SelectLayout(layout);
            video->SetSingleView(false);
        }
    });
}

WORD CMainLocalPlayerHost::GetVisibleChannelMask() const {
    return m_video != nullptr ? m_video->GetVisibleChannelMask() : 0;
}

bool CMainLocalPlayerHost::IsSelectedChannel(int channel) const {
    return m_video != nullptr && m_video->IsSelectedChannel(channel, m_video->GetVisibleChannelMask());
}

void CMainLocalPlayerHost::RepaintVideo(DWORD delayMs) {
    m_main.OnUiThread([delayMs](CClientDlg& main) {
        // The handle is captured rather than the window, so a delayed repaint that fires after the
        // main window is gone fails IsWindow and does nothing.
        const HWND hwnd = main.GetSafeHwnd();
        auto repaint = [hwnd] {
            auto* window = ::IsWindow(hwnd) ? dynamic_cast<CClientDlg*>(CWnd::FromHandle(hwnd)) : nullptr;
            if (window != nullptr && window->GetVideoWindow() != nullptr) {
                window->GetVideoWindow()->Repaint(true);
            }
        };
        if (delayMs == 0) {
            repaint();
        } else {
            // The timer starts only once the queued call runs on the UI thread, so the delay
            // counts from then.
            QTimer::singleShot(int(delayMs), repaint);
        }
    });
}

void CMainLocalPlayerHost::SetSplitButtons(int pressed) {
    // Exactly one of the nine split buttons is lit; a pressed index outside 0-8 leaves all nine
    // normal.
    for (int i = 0; i < 9; ++i) {
        m_main.SetButtonState(ClientButton::Split, i, i == pressed ? kButtonOn : kButtonNormal);
    }
}

void CMainLocalPlayerHost::SetPlayButtons(int reverse, int forward, int pause) {
    // Play-bar indexes 1, 2 and 3 are backward, forward and pause, the same indexes ShowPlayMode
    // lights.
    m_main.SetButtonState(ClientButton::PlayBar, 1, reverse);
    m_main.SetButtonState(ClientButton::PlayBar, 2, forward);
    m_main.SetButtonState(ClientButton::PlayBar, 3, pause);
}

void CMainLocalPlayerHost::EnablePlayBar(bool enable) {
    for (int i = 0; i < 7; ++i) {
        // The record button (index 4) keeps its own state; each of the other six buttons gets its
        // own queued call.
        if (i != IDC_RECORD - IDC_PLAY_FIRST) {
            m_main.OnUiThread([i, enable](CClientDlg& main) {
                if (CSkinButton* b = main.Face().ButtonOf(ClientButton::PlayBar, i)) {
                    b->Enable(enable ? TRUE : FALSE);
                }
            });
        }
    }
}

void CMainLocalPlayerHost::InvalidatePlayBar() {
    m_main.RedrawPlayStrip();
}

void CMainLocalPlayerHost::SelectSixteenSplit() {
    m_main.SetSplitMode(14);
}

void CMainLocalPlayerHost::ResetRememberedMask() {
    m_main.LocalPlayback().RememberMask(0);
}

void CMainLocalPlayerHost::WriteLocalLog(DWORD indexSub) {
    m_main.WriteLocalLog(4, int(indexSub), nullptr, nullptr);
}

bool CMainLocalPlayerHost::GetAudioClosed() const {
    return m_main.LocalPlayback().IsAudioClosed();
}

void CMainLocalPlayerHost::SetAudioClosed(bool closed) {
    m_main.LocalPlayback().SetAudioClosed(closed);
}

void CMainLocalPlayerHost::SetSelectedAudioChannel(int channel) {
    m_main.LocalPlayback().SetSelectedAudioChannel(channel);
}

void CMainLocalPlayerHost::CreatePlayClock() {
    m_main.CreateLocalPlayClock();
}

void CMainLocalPlayerHost::SetPlayClockTime(DWORD time) {
    m_main.LocalPlayback().SetPlayClockTime(time);
}

void CMainLocalPlayerHost::DestroyPlayClock() {
    m_main.DestroyPlayClock();
}

void CMainLocalPlayerHost::TellSetEndsEarly() {
    m_main.PostNotice(kNoticeSetEndsEarly, ClientWindow::MainWindow);
}

// The player's timing goes through the host's TickMs and SleepMs, answered here from the system
// tick count and Sleep.
ULONGLONG CMainLocalPlayerHost::TickMs() {
    return GetTickCount64();
}

void CMainLocalPlayerHost::SleepMs(DWORD ms) {
    Sleep(ms);
}
