/*
 * Owner-drawn button painted from a bitmap strip during background erase, with hover looks
 * switched on mouse move and leave. Press reporting hangs on m_bPressReported: a button-down while
 * enabled sets it and sends "pressed". Each way a press can end (button-up, lost capture, disable,
 * hide, destroy) goes through ReportReleaseIfPressed, which clears the flag and sends "released",
 * so one press yields one release. Off the UI thread, SetState, Enable and Show queue themselves
 * and return.
 */
#include "controls/SkinButton.h"

#include "controls/SkinHelper.h"
#include "controls/UiThreadCall.h"
#include "platform/gdi/DC.h"
#include "platform/window/Cursor.h"

CSkinButton::CSkinButton() : m_hCursorHand(LoadCursor(nullptr, IDC_HAND)), m_hCursorNo(LoadCursor(nullptr, IDC_NO)) {}

// A button destroyed with its owner object reports nothing here: the owner is going away too, and
// a window being torn down is told through WM_DESTROY while it still exists.
CSkinButton::~CSkinButton() = default;

int CSkinButton::CellOfState(int state) {
    // Example: state 9 or -1 draws cell 0.
    return state >= 0 && state <= 7 ? state : 0;
}

void CSkinButton::SetState(int state) {
    if (QueueToUiThread(*this, [state](CSkinButton& b) { b.SetState(state); }))
        return;
    if (!m_bEnabled)
        return;
    m_nState = state;
    // Erasing the background triggers OnEraseBkgnd, which paints the new state's cell.
    Invalidate(TRUE);
}

BOOL CSkinButton::LoadBitmap(UINT id) {
    m_bitmap.DeleteObject();
    // Clearing the handle first means a failed load leaves no stale strip handle.
    m_hBitmap = nullptr;
    if (!m_bitmap.LoadBitmap(id))
        return FALSE;
    m_hBitmap = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
    // The size is applied only once a window exists.
    if (GetSafeHwnd() != nullptr) {
        const SIZE size = m_bitmap.GetSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CSkinButton::Enable(BOOL bEnable) {
    if (QueueToUiThread(*this, [bEnable](CSkinButton& b) { b.Enable(bEnable); }))
        return;
    if (bEnable) {
        m_nState = 0;
        m_bDisabledLook = FALSE;
    } else {
        // The held press is released before the state becomes 3, so the owner is told while the
        // flag is still set. The OnEnable that EnableWindow later triggers then finds the flag
        // clear and sends nothing more.
        ReportReleaseIfPressed();
        m_nState = 3;
        m_bDisabledLook = TRUE;
    }
    m_bEnabled = bEnable ? TRUE : FALSE;
    Invalidate(TRUE);
    EnableWindow(bEnable);
}

void CSkinButton::Show(BOOL bShow) {
    if (QueueToUiThread(*this, [bShow](CSkinButton& b) { b.Show(bShow); }))
        return;
    if (!bShow)
        ReportReleaseIfPressed();
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CSkinButton::PreSubclassWindow() {
    CRect client;
    GetClientRect(&client);
    m_hitRegion.DeleteObject();
    // The hit region runs from the origin to 100 pixels past the client's right and bottom edges.
    m_hitRegion.CreateRectRgn(0, 0, client.right + 100, client.bottom + 100);
    // Owner drawing stops the standard button from painting itself. DrawItem does nothing, so the
    // face comes only from OnEraseBkgnd.
    ModifyStyle(0, BS_OWNERDRAW);
    if (m_toolTip.Create(this, WS_POPUP | TTS_ALWAYSTIP | 0x80)) {
        // The button itself is registered as the tip's tool, with empty text.
        m_toolTip.AddTool(this, "");
        m_toolTip.Activate(TRUE);
        m_toolTip.SetMaxTipWidth(260);
        m_toolTip.SetDelayTime(TTDT_AUTOMATIC, 1000);
    }
    CButton::PreSubclassWindow();
}

BOOL CSkinButton::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages are relayed so the tooltip knows when the pointer hovers.
    if (m_toolTip.GetSafeHwnd() != nullptr)
        m_toolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT) {}

void CSkinButton::SetFocusCue(BOOL bShow) {
    m_bFocusCue = bShow != FALSE;
    Invalidate(TRUE);
}

CRect CSkinButton::FocusCueRect(const CRect& client) {
    // Small buttons (the list's ">") keep the frame closer to their edge.
    const int inset = client.Width() < 40 || client.Height() < 20 ? 2 : 3;
    CRect r = client;
    r.DeflateRect(inset, inset);
    return r;
}

// The whole face is drawn here; the background counts as not erased.
BOOL CSkinButton::OnEraseBkgnd(CDC* pDC) {
    PaintFace(pDC);
    // The frame is drawn only when the cue is on and this window has keyboard focus.
    if (pDC != nullptr && m_bFocusCue && ::GetFocus() == GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        const CRect cue = FocusCueRect(client);
        pDC->DrawFocusRect(&cue);
    }
    return FALSE;
}

void CSkinButton::OnCaptureChanged(CWnd* pWnd) {
    // Losing capture mid-press means no button-up will follow, so the release is reported now.
    ReportReleaseIfPressed();
    CButton::OnCaptureChanged(pWnd);
}

void CSkinButton::OnDestroy() {
    ReportReleaseIfPressed();
    CButton::OnDestroy();
}

void CSkinButton::OnEnable(BOOL bEnable) {
    if (!bEnable)
        ReportReleaseIfPressed();
    CButton::OnEnable(bEnable);
}

void CSkinButton::OnShowWindow(BOOL bShow, UINT nStatus) {
    if (!bShow)
        ReportReleaseIfPressed();
    CButton::OnShowWindow(bShow, nStatus);
}

void CSkinButton::PaintFace(CDC* pDC) {
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CSkinHelper::DrawBitmap(pDC, m_hBitmap, 0, 0, client.right, client.bottom, FALSE, CellOfState(m_nState));
}

void CSkinButton::SendPress(LPARAM upOrDown) {
    CWnd* parent = GetParent();
    // With no parent nothing is sent, but the press flag is still set and cleared.
    if (parent != nullptr)
        parent->SendMessage(WM_SKINBUTTON_PRESS, reinterpret_cast<WPARAM>(GetSafeHwnd()), upOrDown);
}

void CSkinButton::ReportReleaseIfPressed() {
    if (!m_bPressReported)
        return;
    m_bPressReported = false;
    SendPress(1);
}

void CSkinButton::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bEnabled) {
        // The flag is set before the send, so a release triggered during the parent's handling is
        // still paired with this press.
        m_bPressReported = true;
        SendPress(0);
    }
    CButton::OnLButtonDown(nFlags, point);
}

// A release reports "up" only for a reported "down": once per press, however the press ends.
void CSkinButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // While disabled nothing is sent here; Enable(FALSE) already reported any held press.
    if (m_bEnabled)
        ReportReleaseIfPressed();
    CButton::OnLButtonUp(nFlags, point);
}

void CSkinButton::SetCursorInHitRegion(CPoint point, HCURSOR cursor) {
    // Without a region the cursor is set for every move.
    if (m_hitRegion.GetSafeHandle() == nullptr || m_hitRegion.PtInRegion(point))
        SetCursor(cursor);
}

void CSkinButton::TrackLeave() {
    // TME_LEAVE is a one-shot request, so it is renewed on every move to get the next mouse-leave.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    TrackMouseEvent(&track);
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
    SetCursorInHitRegion(point, m_bDisabledLook ? m_hCursorNo : m_hCursorHand);
    if (m_bEnabled) {
        // Only 0 and 4 take hover looks (2 and 6); state 1, for example, stays 1.
        if (m_nState == 0)
            m_nState = 2;
        else if (m_nState == 4)
            m_nState = 6;
    }
    Invalidate(TRUE);
    TrackLeave();
    CButton::OnMouseMove(nFlags, point);
}

void CSkinButton::OnMouseLeave() {
    // Leaving turns the hover looks back into 0 and 4; other states are left as they are.
    if (m_nState == 2)
        m_nState = 0;
    else if (m_nState == 6)
        m_nState = 4;
    Invalidate(TRUE);
    CButton::OnMouseLeave();
}
