/*
 * Draws a skinned button as a picture from the state strip with a caption over it in the state's
 * colour. Mouse moves raise an enabled normal button to state 2 and the leave lowers it to 0, each
 * with a repaint; presses go straight to the standard button. By default states 0 to 2 share one
 * caption colour and state 3 has its own.
 */
#include "controls/SkinTextButton.h"

#include "controls/SkinHelper.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/Cursor.h"

CSkinTextButton::CSkinTextButton()
    : m_clrText{0x785A5A, 0x785A5A, 0x785A5A, 0xADADAD}, m_hCursorArrow(LoadCursor(nullptr, IDC_ARROW)) {}

void CSkinTextButton::SetFont(int pointSize, int width, int weight, LPCSTR face) {
    m_caption.SetFont(*this, pointSize, weight, face, width, ANTIALIASED_QUALITY);
}

void CSkinTextButton::SetCaption(int xOffset, CString text, BOOL bCenter) {
    m_nOffsetX = xOffset;
    m_caption.SetText(text);
    m_bCenter = bCenter;
}

void CSkinTextButton::PaintFace(CDC* pDC) {
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // A state outside 0 to 3 draws as state 0, both its picture and its caption colour.
    const bool known = m_nState >= 0 && m_nState <= 3;
    const int look = known ? m_nState : 0;
    pDC->SetBkMode(TRANSPARENT);
    CSkinHelper::DrawBitmap(pDC, StripHandle(), 0, 0, client.right, client.bottom, FALSE, look);
    CRect text = client;
    // The offset also shifts the centring: with an offset of 10 the caption centres in the client
    // area minus its left 10 pixels.
    text.left += m_nOffsetX;
    const UINT format = m_bCenter ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_VCENTER | DT_SINGLELINE;
    m_caption.Draw(pDC, m_clrText[look], text, format);
}

// No press reports: the standard button alone.
void CSkinTextButton::OnLButtonDown(UINT nFlags, CPoint point) {
    CButton::OnLButtonDown(nFlags, point);
}

void CSkinTextButton::OnLButtonUp(UINT nFlags, CPoint point) {
    CButton::OnLButtonUp(nFlags, point);
}

void CSkinTextButton::OnMouseMove(UINT nFlags, CPoint point) {
    SetCursorInHitRegion(point, m_hCursorArrow);
    // Only a normal button is raised, so a button in state 1 keeps its look under the mouse.
    if (m_bEnabled && m_nState == 0) {
        m_nState = 2;
        Invalidate(TRUE);
    }
    TrackLeave();
    CButton::OnMouseMove(nFlags, point);
}

void CSkinTextButton::OnMouseLeave() {
    if (m_bEnabled && m_nState == 2) {
        m_nState = 0;
        Invalidate(TRUE);
    }
    CButton::OnMouseLeave();
}
