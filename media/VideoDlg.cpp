// The video window's layouts, tiles, masks, mouse and keys.
#include "media/VideoDlg.h"

#include "controls/KeyPolicy.h"
#include "media/MediaFactory.h"
#include "media/VideoDecoderHost.h"
#include "media/VideoOwner.h"
#include "media/VideoViewAdapter.h"
#include "platform/video/PictureScaler.h"
#include "platform/window/Cursor.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WndHost.h"
#include "protocol/ByteOrder.h"
#include "protocol/DvrClient.h"
#include "protocol/MessageIds.h"
#include "protocol/PacketHeader.h"

namespace {

// The dialog resource that IDD names: an 815 by 548 child window. The registration object records
// it at static initialisation, before Create.
const DialogTemplate kTemplate{.id = CVideoDlg::IDD, .x = 0, .y = 0, .cx = 815, .cy = 548, .style = WS_CHILD};
const DialogTemplateRegistration kRegistered(kTemplate);

bool ValidChannel(int channel) {
    return channel >= 0 && channel < CVideoDlg::kChannels;
}

// The channel is masked with 15 so the shift stays inside a WORD; channel 3 gives 0x0008.
WORD Bit(int channel) {
    return WORD(1u << (channel & 15));
}

} // namespace

// ---- construction

CVideoDlg::CVideoDlg(IVideoOwner* owner)
    : m_owner(owner), m_uiScaler(std::make_unique<CPictureScaler>()),
      m_view(std::make_unique<CVideoViewAdapter>(*this)),
      m_decoderHost(std::make_unique<CVideoDecoderHost>(*this, owner)),
      m_factory(std::make_unique<CMediaFactory>(*m_decoderHost, owner)) {
    // The frame buffers are made by a channel's first picture: sixteen of them, zero-filled, would
    // cost the start-up time of the main window for pictures nobody has drawn yet.
    m_backgroundBrush.CreateSolidBrush(m_background);
    // The layout starts from the default window rectangle and gap; SetGeometry replaces both
    // later.
    m_layout.SetGeometry(m_windowRect.right - m_windowRect.left, m_windowRect.bottom - m_windowRect.top, m_gap);
}

CVideoDlg::~CVideoDlg() {
    // DestroyWindow does nothing when no window was ever made.
    DestroyWindow();
}

BOOL CVideoDlg::Create(CWnd* pParent) {
    return CDialog::Create(IDD, pParent);
}

BOOL CVideoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Erasing and the tiles cover every pixel, so nothing beneath the window is drawn first.
    if (CWndHost* host = GetHost()) {
        // The Qt host does not clear the background before painting, which the full coverage
        // allows.
        host->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return TRUE;
}

BOOL CVideoDlg::DestroyWindow() {
    return GetSafeHwnd() != nullptr ? CDialog::DestroyWindow() : FALSE;
}

void CVideoDlg::OnDestroy() {
    // The timer and the drag state end before the base destroys the window.
    KillTimer(kFrameRateTimer);
    m_dragging = false;
    m_dragImage = QImage();
    CDialog::OnDestroy();
}

CVideoDlg::AllChannelsLock::AllChannelsLock(const CVideoDlg& dlg) : m_dlg(dlg) {
    // Takes every channel lock in array order. Code that changes the layout holds all of them,
    // while the single-value readers below take one: channel 0's lock, or in GetTileSize the
    // channel's own.
    for (std::mutex& lock : m_dlg.m_channelLocks) {
        lock.lock();
    }
}

CVideoDlg::AllChannelsLock::~AllChannelsLock() {
    for (std::mutex& lock : m_dlg.m_channelLocks) {
        lock.unlock();
    }
}

IVideoView* CVideoDlg::View() {
    return m_view.get();
}

IMediaFactory* CVideoDlg::MediaFactory() {
    return m_factory.get();
}

// ---- geometry, layouts and pages

void CVideoDlg::SetGeometry(int left, int top, int right, int bottom, int gap, COLORREF colour) {
    m_windowRect = RECT{left, top, right, bottom};
    m_gap = gap;
    m_background = colour;
    m_backgroundBrush.DeleteObject();
    // The brush is rebuilt so that erasing uses the new colour.
    m_backgroundBrush.CreateSolidBrush(colour);
    {
        AllChannelsLock lock(*this);
        m_layout.SetGeometry(right - left, bottom - top, gap);
    }
    MoveWindow(left, top, right - left, bottom - top);
    // Also shows the window and repaints it. EnterFullScreen counts on this to map the window
    // once, after it has left its parent.
    ShowWindow(SW_SHOW);
    Invalidate();
}

void CVideoDlg::SetChannelCount(DWORD count) {
    AllChannelsLock lock(*this);
    m_layout.SetChannelCount(count);
}

bool CVideoDlg::SetLayout(int layout) {
    bool shown = false;
    {
        AllChannelsLock lock(*this);
        shown = m_layout.SetLayout(layout, m_available.load());
    }
    // Runs after the locks are released.
    LayoutChanged();
    return shown;
}

void CVideoDlg::SetLayoutAndStream(int layout) {
    const WORD shown = GetVisibleChannelMask();
    SetLayout(layout);
    // The recorder is asked only when the set of shown channels changes. Going from 4 to 9 tiles
    // adds channels and sends a request; reordering the same channels does not.
    if (GetVisibleChannelMask() != shown) {
        SendLiveRequest();
    }
}

bool CVideoDlg::ShowSingleChannel(int channel) {
    {
        AllChannelsLock lock(*this);
        if (!m_layout.ShowSingleChannel(channel, m_available.load())) {
            // A refusal from the layout returns before any PTZ, repaint or button change.
            return false;
        }
    }
    CDvrClient* client = GetClient();
    // The PTZ follows the single channel only when the link is live and the PTZ aims elsewhere.
    if (client != nullptr && client->Commands().IsPtzOpen() && client->IsLive() &&
        client->Commands().GetPtzChannel() != channel && m_owner != nullptr) {
        m_owner->RetargetPtz(channel, false);
    }
    m_companion.store(0);
    Invalidate();
    if (m_owner != nullptr) {
        // Split button 0 is the one-tile layout.
        m_owner->ShowSplitButton(0);
    }
    return true;
}

void CVideoDlg::SetSingleView(bool single) {
    AllChannelsLock lock(*this);
    m_layout.SetSingleView(single);
}

void CVideoDlg::UpdateVisibleSlots() {
    {
        AllChannelsLock lock(*this);
        m_layout.UpdateVisibleSlots();
    }
    LayoutChanged();
}

void CVideoDlg::LayoutChanged() {
    // The page's effects follow in order without waiting on the UI thread: the PTZ channel, then
    // the repaint.
    FollowPtz();
    Invalidate();
}

void CVideoDlg::FollowPtz() {
    CDvrClient* client = GetClient();
    if (client == nullptr || m_owner == nullptr || !client->Commands().IsPtzOpen() || !client->IsLive()) {
        return;
    }
    const DWORD loss = client->Live().GetVideoLossMask();
    // The PTZ goes to the first visible slot whose channel has no video loss. When no slot
    // qualifies, the PTZ stays where it is.
    for (int slot = 0; slot < CVideoLayout::kSlots; ++slot) {
        const int ch = m_layout.GetTileChannel(slot);
        if (m_layout.IsSlotVisible(slot) && ValidChannel(ch) && (loss & Bit(ch)) == 0) {
            m_owner->RetargetPtz(ch, false);
            return;
        }
    }
}

int CVideoDlg::GetTileChannel(int slot) const {
    // Layout writers hold every lock, channel 0's included, so this one lock is enough to keep
    // them out.
    std::lock_guard lock(m_channelLocks[0]);
    return m_layout.GetTileChannel(slot);
}

int CVideoDlg::FindTile(int channel) const {
    std::lock_guard lock(m_channelLocks[0]);
    return m_layout.FindTile(channel);
}

WORD CVideoDlg::GetVisibleChannelMask() const {
    std::lock_guard lock(m_channelLocks[0]);
    return m_layout.GetVisibleChannelMask();
}

bool CVideoDlg::IsSelectedChannel(int channel, WORD mask) const {
    if (!ValidChannel(channel) || (mask & Bit(channel)) == 0) {
        return false;
    }
    std::lock_guard lock(m_channelLocks[0]);
    // A channel counts as selected only in layout 0, where the page is the slot on show.
    return m_layout.GetLayout() == 0 && m_layout.GetTileChannel(m_layout.GetPage()) == channel;
}

SIZE CVideoDlg::GetTileSize(int channel) const {
    if (!ValidChannel(channel)) {
        return SIZE{0, 0};
    }
    std::lock_guard lock(m_channelLocks[std::size_t(channel)]);
    const int slot = m_layout.FindTile(channel);
    if (slot < 0) {
        return SIZE{0, 0};
    }
    const RECT r = m_layout.GetSlotRect(slot);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// ---- masks, tile map and flags

bool CVideoDlg::SetAvailableMask(WORD mask, bool reset) {
    // exchange returns the old mask, so the result reports whether the mask changed. Only a reset
    // to 0 clears the tile map.
    const WORD old = m_available.exchange(mask);
    m_companion.store(mask);
    if (reset && mask == 0) {
        ResetTileMap();
    }
    return old != mask;
}

void CVideoDlg::ResetTileMap() {
    AllChannelsLock lock(*this);
    m_layout.ResetTileMap();
}

void CVideoDlg::AddAvailableChannel(int channel) {
    if (!ValidChannel(channel)) {
        return;
    }
    // Three atomic ORs set the channel's bit without taking any channel lock.
    m_available.fetch_or(Bit(channel));
    m_companion.fetch_or(Bit(channel));
    m_decoded.fetch_or(Bit(channel));
}

void CVideoDlg::ResetTileOrder() {
    const WORD shown = GetVisibleChannelMask();
    {
        AllChannelsLock lock(*this);
        m_layout.ResetTileMap();
    }
    Invalidate();
    // On a page the tiles may now show other channels: the recorder is asked for those, or a tile
    // would keep the last picture of a channel no longer streamed.
    if (GetVisibleChannelMask() != shown) {
        SendLiveRequest();
    }
}

bool CVideoDlg::SwapTiles(int a, int b) {
    AllChannelsLock lock(*this);
    return m_layout.SwapTiles(a, b);
}

void CVideoDlg::RequestSnapshots() {
    const WORD mask = GetVisibleChannelMask();
    for (int ch = 0; ch < kChannels; ++ch) {
        // Sets the flag for each visible channel and clears it for the rest. TakeSnapshotFlag's
        // exchange later consumes each flag once.
        m_snapshot[std::size_t(ch)].store((mask & Bit(ch)) != 0 ? 1 : 0);
    }
}

bool CVideoDlg::GetSnapshotFlag(int channel) const {
    return ValidChannel(channel) && m_snapshot[std::size_t(channel)].load() != 0;
}

bool CVideoDlg::TakeSnapshotFlag(int channel) {
    return ValidChannel(channel) && m_snapshot[std::size_t(channel)].exchange(0) != 0;
}

void CVideoDlg::SetChannelByte(int channel, BYTE value) {
    if (ValidChannel(channel)) {
        m_restricted[std::size_t(channel)].store(value);
    }
}

bool CVideoDlg::IsChannelRestricted(int channel) const {
    return ValidChannel(channel) && m_restricted[std::size_t(channel)].load() != 0;
}

void CVideoDlg::ClearDoubleClickView() {
    if (!CMessagePump::IsUiThread()) {
        // Off the UI thread the clear is posted with the running count, now increased by one: a
        // count of 4 posts 5.
        PostMessage(kMsgClearSavedView, m_clearRequests.fetch_add(1) + 1);
        return;
    }
    // On the UI thread the saved view is cleared at once.
    AllChannelsLock lock(*this);
    m_layout.ClearSavedView();
}

// ---- messages

LRESULT CVideoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgClearSavedView) {
        // A request made before the current view was saved (a double click that came while it
        // waited in the queue) leaves that view alone.
        if (LONG(DWORD(wParam) - m_clearsBeforeSave) > 0) {
            // With 7 taken at the save, a request posted as 8 gives 1 and clears. One posted as 7
            // gives 0 and is dropped. Taking the signed difference keeps the comparison right when
            // the count wraps.
            ClearDoubleClickView();
        }
        return 0;
    }
    if (message == kMsgTilesDrawn) {
        // Tiles are shown no sooner than kShowTilesDelay milliseconds after m_tilesShown. If 30 ms
        // have passed, a timer is set for the remainder.
        const auto since = std::chrono::steady_clock::now() - m_tilesShown;
        const auto wait =
            std::chrono::milliseconds(kShowTilesDelay) - std::chrono::duration_cast<std::chrono::milliseconds>(since);
        if (wait.count() <= 0) {
            ShowDrawnTiles();
        } else {
            SetTimer(kShowTilesTimer, UINT(wait.count()));
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CVideoDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg != nullptr) {
        const PolicyKey key = PolicyKeyOf(*pMsg);
        // ExitFullScreen is virtual; the full-screen window ignores it unless it is full screen.
        // The message still goes on to the key policy.
        if (key == PolicyKey::kEnter || key == PolicyKey::kEscape) {
            ExitFullScreen();
        }
    }
    // Alt+F4 must not close the program from the video window.
    return PreTranslateKeys(*this, KeyPolicies::kVideoWindow, pMsg);
}

void CVideoDlg::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
        // The key-up is consumed here and never reaches the base class.
        ExitFullScreen();
        return;
    }
    CDialog::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CVideoDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kShowTilesTimer) {
        // The show-tiles timer fires once, because it is killed on its first tick.
        KillTimer(kShowTilesTimer);
        ShowDrawnTiles();
        return;
    }
    if (nIDEvent != kFrameRateTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Each frame-rate tick updates the rates first, then tells the owner.
    UpdateFrameRates();
    if (m_owner != nullptr) {
        m_owner->OnFrameRateTick();
    }
}

void CVideoDlg::SendLiveRequest() {
    CDvrClient* client = GetClient();
    if (client == nullptr || !client->IsLive()) {
        return;
    }
    BYTE body[4];
    // The body is the visible mask as four big-endian bytes. With channels 0 and 2 visible it
    // reads 00 00 00 05.
    WriteBE32(body, GetVisibleChannelMask());
    client->SendPacket(PacketHeader::Request(Msg::LIVE_REQ, sizeof body), body, sizeof body);
}

// ---- mouse: double click, drag and drop

void CVideoDlg::OnLButtonDblClk(UINT, CPoint) {
    // While the PTZ menu is open, double clicks do nothing.
    if (m_owner != nullptr && m_owner->IsPtzMenuActive()) {
        return;
    }
    // A double click after a saved view restores it. Otherwise, in a multi-tile layout, the tile
    // pressed by the preceding button-down is saved and then zoomed to.
    if (m_layout.GetSavedView().saved) {
        {
            AllChannelsLock lock(*this);
            m_layout.RestoreSavedView();
        }
        if (m_owner != nullptr) {
            m_owner->ShowSplitButton(CVideoLayout::ButtonOfLayout(m_layout.GetLayout()));
        }
        LayoutChanged();
        SendLiveRequest();
    } else if (m_dragSource >= 0 && m_dragSource < CVideoLayout::kSlots && m_layout.GetLayout() != 0) {
        {
            AllChannelsLock lock(*this);
            m_layout.SaveView();
            // The clear count is taken together with the save, so clears posted before it cannot
            // undo this view.
            m_clearsBeforeSave = m_clearRequests.load();
        }
        const int channel = m_layout.GetTileChannel(m_dragSource);
        // The owner may select the channel itself. If there is no owner, or it declines, the tile
        // is shown alone here.
        if (m_owner == nullptr || !m_owner->SelectChannel(channel, true)) {
            ShowSingleChannel(channel);
        }
        SendLiveRequest();
    }
    // The single-view flag is turned off on every path that gets this far.
    SetSingleView(false);
}

void CVideoDlg::OnLButtonDown(UINT, CPoint point) {
    // The source is reset first, so a press on no tile leaves -1 and the next double click only
    // restores.
    m_dragSource = -1;
    if (m_layout.GetLayout() == 0 || (m_owner != nullptr && m_owner->IsPtzMenuActive())) {
        return;
    }
    const int slot = m_layout.HitSlot(point, m_available.load());
    if (slot < 0) {
        // A press outside any available tile shows the no-entry cursor and starts no drag.
        SetCursor(LoadCursor(nullptr, IDC_NO));
        return;
    }
    m_dragSource = slot;
    m_dragging = true;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    // Capture keeps the moves and the release coming here even outside the window.
    SetCapture();
    const RECT r = m_layout.GetSlotRect(slot);
    m_dragImage = RenderDragImage(slot);
    // The grab offset keeps the pointer where it took the tile: a tile at (100,50) pressed at
    // (130,70) gives (30,20).
    m_dragGrab = POINT{point.x - r.left, point.y - r.top};
    m_dragPos = POINT{r.left, r.top};
    InvalidateRect(&r, FALSE);
}

void CVideoDlg::OnMouseMove(UINT, CPoint point) {
    if (!m_dragging) {
        return;
    }
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    const RECT before = DragRect();
    m_dragPos = POINT{point.x - m_dragGrab.x, point.y - m_dragGrab.y};
    const RECT after = DragRect();
    // Both the old and the new rectangle are repainted, so the image leaves no trail.
    InvalidateRect(&before, FALSE);
    InvalidateRect(&after, FALSE);
}

RECT CVideoDlg::DragRect() const {
    return RECT{m_dragPos.x, m_dragPos.y, m_dragPos.x + m_dragImage.width(), m_dragPos.y + m_dragImage.height()};
}

void CVideoDlg::OnLButtonUp(UINT, CPoint point) {
    if (!m_dragging || (m_owner != nullptr && m_owner->IsPtzMenuActive())) {
        return;
    }
    m_dragging = false;
    const RECT dragged = DragRect();
    ReleaseCapture();
    // The drop point is the centre of the dragged image. With grab (30,20), a 200x150 image and a
    // release at (400,300), it is (470,355).
    const POINT drop{point.x + m_dragImage.width() / 2 - m_dragGrab.x,
                     point.y + m_dragImage.height() / 2 - m_dragGrab.y};
    m_dragImage = QImage();
    m_dragPos = POINT{};
    InvalidateRect(&dragged, FALSE);
    const int target = m_layout.HitSlot(drop, m_available.load());
    // A drop outside any tile ends the drag with nothing swapped.
    if (target < 0) {
        return;
    }
    SwapTiles(m_dragSource, target);
    CDvrClient* client = GetClient();
    const int channel = m_layout.GetTileChannel(target);
    // A tile dropped on itself turns the live PTZ toward its channel, passing true where the other
    // callers pass false.
    if (target == m_dragSource && client != nullptr && client->IsLive() && client->Commands().IsPtzOpen() &&
        client->Commands().GetPtzChannel() != channel && m_owner != nullptr) {
        m_owner->RetargetPtz(channel, true);
    }
    Invalidate(FALSE);
}
