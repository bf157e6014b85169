/*
 * Adapts the recorder client's view calls onto the video dialog. Calls that change window state go
 * through OnUiThread, which runs them at once on the UI thread or posts them to the window.
 * SetLayout makes the same choice itself, but each path calls a different dialog method.
 * SetChannelHidden, Redraw, SetPlaySource and the two queries call the dialog directly on the
 * caller's thread.
 */
#include "media/VideoViewAdapter.h"

#include "media/VideoDlg.h"
#include "media/VideoLayout.h"
#include "platform/window/MessagePump.h"

#include <functional>

namespace {

// Runs the call on the UI thread: now when already there, else queued to the window (dropped when
// the window is gone by then).
void OnUiThread(CVideoDlg& dlg, std::function<void(CVideoDlg&)> call) {
    if (CMessagePump::IsUiThread()) {
        call(dlg);
        return;
    }
    CMessagePump::PostCall(dlg.GetSafeHwnd(),
                           [call = std::move(call)](CWnd& wnd) { call(static_cast<CVideoDlg&>(wnd)); });
}

} // namespace

void CVideoViewAdapter::SetAvailableMask(DWORD mask, bool reset) {
    OnUiThread(m_dlg, [mask, reset](CVideoDlg& dlg) {
        // Only the low 16 bits of the mask reach the dialog: 0x12345 becomes 0x2345.
        dlg.SetAvailableMask(WORD(mask & 0xFFFF), reset);
        dlg.Invalidate();
    });
}

void CVideoViewAdapter::SetChannelCount(int count) {
    // A count of zero or less is dropped before anything is queued.
    if (count <= 0) {
        return;
    }
    OnUiThread(m_dlg, [count](CVideoDlg& dlg) { dlg.SetChannelCount(DWORD(count)); });
}

void CVideoViewAdapter::SetLayout(int tiles) {
    const int layout = CVideoLayout::LayoutOfTileCount(tiles);
    // A tile count with no layout gives a negative result and leaves the window unchanged.
    if (layout < 0) {
        return;
    }
    // On the UI thread only SetLayout runs, while the posted call runs SetLayoutAndStream.
    if (CMessagePump::IsUiThread()) {
        m_dlg.SetLayout(layout);
        return;
    }
    CMessagePump::PostCall(m_dlg.GetSafeHwnd(),
                           [layout](CWnd& wnd) { static_cast<CVideoDlg&>(wnd).SetLayoutAndStream(layout); });
}

void CVideoViewAdapter::SetChannelHidden(int channel, bool hidden) {
    m_dlg.SetChannelByte(channel, hidden ? 1 : 0);
}

void CVideoViewAdapter::Redraw() {
    m_dlg.Invalidate();
}

void CVideoViewAdapter::ExitFullScreen() {
    OnUiThread(m_dlg, [](CVideoDlg& dlg) { dlg.ExitFullScreen(); });
}

void CVideoViewAdapter::SetPlaySource(int source) {
    m_dlg.SetPlaySource(source);
}

void CVideoViewAdapter::DrawBlankExcept(DWORD mask) {
    OnUiThread(m_dlg, [mask](CVideoDlg& dlg) { dlg.DrawBlankExcept(WORD(mask & 0xFFFF)); });
}

bool CVideoViewAdapter::IsSelectedChannel(int channel) const {
    return m_dlg.IsSelectedChannel(channel, 0xFFFF);
}

DWORD CVideoViewAdapter::GetVisibleChannelMask() const {
    return m_dlg.GetVisibleChannelMask();
}
