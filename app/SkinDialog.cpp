/*
 * Base for the skinned dialogs. It routes keys through PreTranslateKeys and makes the m_rcDrag
 * part of the client area drag the window like a title bar. It leaves background erasing to
 * derived classes. It also offers helpers that set up text buttons, make antialiased fonts and
 * draw centred labels from resource strings.
 */
#include "app/SkinDialog.h"

#include "controls/SkinFont.h"
#include "controls/SkinTextButton.h"
#include "platform/base/FixedText.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "res/ResStrings.h"

#include <cstring>

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

BOOL CSkinDialog::PreTranslateMessage(MSG* pMsg) {
    return PreTranslateKeys(*this, m_keys, pMsg);
}

// Only client hits are changed, so borders keep their meaning. A point inside m_rcDrag reports
// HTCAPTION, so pressing there moves the window.
LRESULT CSkinDialog::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit != HTCLIENT) {
        return hit;
    }
    CPoint client = point;
    ScreenToClient(&client);
    return m_rcDrag.PtInRect(client) ? HTCAPTION : hit;
}

// Returning FALSE erases nothing here; derived dialogs paint their own background, as CPtzPadDlg
// does with its bitmap.
BOOL CSkinDialog::OnEraseBkgnd(CDC*) {
    return FALSE;
}

void CSkinDialog::SetUpTextButton(CSkinTextButton& button, UINT strip, UINT captionId, COLORREF disabledColour) {
    button.LoadBitmap(strip);
    button.SetFont(9, 0, 700, "Arial Bold");
    // Text colours by state index: 0 and 1 white, 2 yellow, 3 the caller's disabled colour.
    button.m_clrText[0] = 0xFFFFFF;
    button.m_clrText[1] = 0xFFFFFF;
    button.m_clrText[2] = 0xFFFF00;
    button.m_clrText[3] = disabledColour;
    CString caption;
    LoadResString(caption, captionId);
    button.SetCaption(0, caption, TRUE);
}

void CSkinDialog::MakeSkinFont(CFont& font, int pointSize, int weight, LPCSTR face) {
    // Deleting first lets the same CFont be made again with a new size or face.
    font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = SkinFontHeight(pointSize);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // A null face falls back to Arial Bold, the face SetUpTextButton also uses.
    CopyTextToField(lf.lfFaceName, face != nullptr ? face : "Arial Bold");
    font.CreateFontIndirect(&lf);
}

void CSkinDialog::DrawLabelText(CDC* pDC, UINT textId, const RECT& rect) {
    CString text;
    LoadResString(text, textId);
    CFont font;
    MakeSkinFont(font, 9);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(0xFFFFFF);
    CRect r(rect);
    pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The previous font goes back into the DC before the local CFont is destroyed at the end of
    // the method.
    if (old != nullptr) {
        pDC->SelectObject(old);
    }
}
