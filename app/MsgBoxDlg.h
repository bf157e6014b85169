#pragma once
// The skinned message box of notices: one to three centred lines of text on plates, OK and/or Cancel.
// Each line is measured in the font its label draws with; a line wider than the box leaves room for
// is shortened in its middle ("...", as a long path is), so that its start and its end both show.
// The box draws each line's plate itself, to the text's own extent with the same padding on either
// side; the line's label (without a bitmap of its own) holds just the text, centred on its plate.

#include "app/SkinDialog.h"
#include "controls/SkinLabel.h"
#include "controls/SkinTextButton.h"
#include "platform/gdi/Bitmap.h"
#include "res/DialogIds.h"

#include <functional>

class CMsgBoxDlg : public CSkinDialog {
public:
    static constexpr UINT IDD = IDD_MSG_BOX_DLG;

    static constexpr int kBoxWidth = 308;
    static constexpr int kBoxHeight = 136;
    static constexpr int kTextPoints = 9;
    // A plate runs this far past its text on either side, and keeps this far from the box's edges.
    static constexpr int kPlatePadding = 8;
    static constexpr int kPlateMargin = 2;
    // The widest a line's text may be.
    static constexpr int kLineRoom = kBoxWidth - 2 * (kPlateMargin + kPlatePadding);

    CMsgBoxDlg(CWnd* pParent, BYTE alpha);

    CSkinTextButton m_btnCancel;
    CSkinTextButton m_btnOK;
    CSkinLabel m_label[3];
    // The lines as shown (shortened where they did not fit once the box is up).
    char m_szLine[3][260] = {};
    // The widths of the lines' texts as drawn, set when the box comes up.
    int m_nWidth[3] = {};
    int m_nLineCount = 0;
    int m_nButtonMode = 0; // 1 OK only, 2 Cancel only, any other both
    BYTE m_nAlpha = 255;

    // Sets line i (0-2); texts are cut to 259 characters.
    void SetLine(int index, const char* text);

    // The text as it fits `room` pixels measured by `measure`: itself, or its start and its end
    // joined by "..." (a whole character each side of it).
    static CString FitText(const CString& text, int room, const std::function<int(const CString&)>& measure);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnOK() override;

private:
    // Line i's plate (bitmap, rows top to bottom) and its text centred on it.
    void PlaceLabel(int index, UINT bitmap, int top, int bottom);
    // Fits line i to the box in its label's font and sets its text's width and height from it.
    void FitLine(int index);

    CBitmap m_bmBackground;
    CBitmap m_bmPlate[3];
    CRect m_rcPlate[3];
    int m_nTextHeight[3] = {};
};
