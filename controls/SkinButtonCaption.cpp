/*
 * Keeps one text and one font built from a control's current font, and draws that text into a
 * rectangle. If no font could be built, the text is drawn in the DC's current font.
 */
#include "controls/SkinButtonCaption.h"

#include "controls/SkinFont.h"
#include "platform/base/FixedText.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/Wnd.h"

#include <cstring>

void CSkinButtonCaption::SetFont(CWnd& control, int pointSize, int weight, LPCSTR face, std::optional<LONG> width,
                                 std::optional<BYTE> quality) {
    m_font.DeleteObject();
    const HGDIOBJ current = reinterpret_cast<HGDIOBJ>(control.SendMessage(WM_GETFONT));
    LOGFONT lf{};
    // With no control font, or when GetObject fails, m_font stays deleted, and Draw then uses
    // whatever font the DC has.
    if (current == nullptr || ::GetObject(current, sizeof(lf), &lf) == 0)
        return;
    lf.lfHeight = SkinFontHeight(pointSize);
    lf.lfWidth = width.value_or(lf.lfWidth);
    lf.lfWeight = weight;
    lf.lfQuality = quality.value_or(lf.lfQuality);
    // The face name is copied into LOGFONT's fixed-size field.
    CopyTextToField(lf.lfFaceName, face);
    m_font.CreateFontIndirect(&lf);
}

void CSkinButtonCaption::Draw(CDC* pDC, COLORREF colour, CRect rect, UINT format) {
    pDC->SetTextColor(colour);
    // The font is selected only when one was created, and the previous font is restored
    // afterwards.
    CFont* oldFont = m_font.GetSafeHandle() != nullptr ? pDC->SelectObject(&m_font) : nullptr;
    pDC->DrawText(m_text, &rect, format);
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
}
