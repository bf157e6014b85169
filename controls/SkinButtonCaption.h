#pragma once
// The caption of a skinned button: its font, made from the control's own font at a point size, and
// its text, drawn over the button's picture in the colour of the button's state.

#include "platform/base/Rect.h"
#include "platform/base/String.h"
#include "platform/gdi/Font.h"

#include <optional>

class CDC;
class CWnd;

class CSkinButtonCaption {
public:
    // Builds the font from the control's current font (nothing happens when it has none): height
    // from the point size (SkinFontHeight), the weight and face, and the width and quality where
    // given (else the control font's).
    void SetFont(CWnd& control, int pointSize, int weight, LPCSTR face, std::optional<LONG> width = std::nullopt,
                 std::optional<BYTE> quality = std::nullopt);
    void SetText(const CString& text) { m_text = text; }
    // Draws the text into the rectangle in the colour, with DrawText's format.
    void Draw(CDC* pDC, COLORREF colour, CRect rect, UINT format);

private:
    CFont m_font;
    CString m_text;
};
