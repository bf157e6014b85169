/*
 * Skinned button that draws a strip cell, up to three coloured rings and a centred caption whose
 * colour follows the state. It replaces the base's press reporting with the plain button
 * behaviour. Hovering switches between states 1 and 2, and only while the button is enabled and
 * m_bMarked is 1.
 */
#include "controls/SkinCaptionButton.h"

#include "controls/SkinHelper.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/window/Cursor.h"

// All four state colours start equal; PaintFace picks one of the indices 0 to 3.
CSkinCaptionButton::CSkinCaptionButton()
    : m_clrText{0x785A5A, 0x785A5A, 0x785A5A, 0x785A5A}, m_hCursorHand(LoadCursor(nullptr, IDC_HAND)),
      m_hCursorArrow(LoadCursor(nullptr, IDC_ARROW)) {}

void CSkinCaptionButton::SetFont(int pointSize, int weight, LPCSTR face) {
    m_caption.SetFont(*this, pointSize, weight, face);
}

void CSkinCaptionButton::SetCaption(CString text) {
    m_caption.SetText(text);
}

void CSkinCaptionButton::PaintFace(CDC* pDC) {
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    int cell = 0;
    int colour = 0;
    // States 1 and 2 share strip cell 1 and differ only in caption colour. State 3 uses cell 3.
    // Every other state, 4 for example, draws cell 0 with colour 0.
    switch (m_nState) {
    case 1:
        cell = 1;
        colour = 1;
        break;
    case 2:
        cell = 1;
        colour = 2;
        break;
    case 3:
        cell = 3;
        colour = 3;
        break;
    default:
        break;
    }
    // A transparent background stops the caption from painting a box over the picture.
    pDC->SetBkMode(TRANSPARENT);
    CSkinHelper::DrawBitmap(pDC, StripHandle(), 0, 0, client.right, client.bottom, FALSE, cell);
    if (m_bMarked == 1) {
        struct Dot {
            BYTE on;
            COLORREF colour;
            RECT box;
        };
        // Three 6 x 6 boxes in one row at y 18, starting at x 8, 18 and 28; only rings whose flag
        // is non-zero are drawn.
        const Dot dots[] = {{m_bMarkRed, 0x0000FF, {8, 18, 14, 24}},
                            {m_bMarkGreen, 0x00FF00, {18, 18, 24, 24}},
                            {m_bMarkBlue, 0xFF0000, {28, 18, 34, 24}}};
        for (const Dot& dot : dots) {
            if (!dot.on)
                continue;
            // PS_INSIDEFRAME keeps the 3-pixel pen within each box.
            CPen pen(PS_INSIDEFRAME, 3, dot.colour);
            CPen* oldPen = pDC->SelectObject(&pen);
            pDC->Ellipse(&dot.box);
            if (oldPen != nullptr)
                pDC->SelectObject(oldPen);
        }
    }
    // The caption is drawn last, over both the picture and the rings.
    m_caption.Draw(pDC, m_clrText[colour], client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// No press reports: the standard button alone.
void CSkinCaptionButton::OnLButtonDown(UINT nFlags, CPoint point) {
    CButton::OnLButtonDown(nFlags, point);
}

void CSkinCaptionButton::OnLButtonUp(UINT nFlags, CPoint point) {
    CButton::OnLButtonUp(nFlags, point);
}

void CSkinCaptionButton::OnMouseMove(UINT nFlags, CPoint point) {
    // Outside a live button the arrow cursor is used and the state is never changed.
    const bool live = m_bEnabled && m_bMarked == 1;
    SetCursorInHitRegion(point, live ? m_hCursorHand : m_hCursorArrow);
    // Only state 1 turns into hover state 2, and the button repaints only then.
    if (live && m_nState == 1) {
        m_nState = 2;
        Invalidate(TRUE);
    }
    // Without renewing the leave request, OnMouseLeave would not come back to undo the hover
    // state.
    TrackLeave();
    CButton::OnMouseMove(nFlags, point);
}

void CSkinCaptionButton::OnMouseLeave() {
    // Hover state 2 returns to 1 on leaving, and only while the button is enabled.
    if (m_bEnabled && m_nState == 2) {
        m_nState = 1;
        Invalidate(TRUE);
    }
    CButton::OnMouseLeave();
}
