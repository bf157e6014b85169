/*
 * A skinned notice box with up to three centred text lines and OK, Cancel or both. Callers fill
 * lines with SetLine and set m_nLineCount and m_nButtonMode before DoModal. OnInitDialog styles
 * each shown label; FitLine shortens its text with a middle ellipsis to the measured room;
 * PlaceLabel sizes a plate bitmap and the label around that width; OnEraseBkgnd paints the
 * background and then the plates. Texts are UTF-8, so every cut lands on a character start.
 */
#include "app/MsgBoxDlg.h"

#include "platform/base/FixedText.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/window/ClientDC.h"
#include "platform/window/DataExchange.h"
#include "res/BitmapIds.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Statics 790, 791 and 792 start on the plate rows 45, 22 and 68; OnInitDialog moves the labels
// and buttons again for the line count and button mode.
const DialogItem kItems[] = {
    {IDOK, "BUTTON", 111, 103, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "OK"},
    {IDCANCEL, "BUTTON", 158, 103, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "Cancel"},
    {790, "STATIC", 0, 45, 308, 20, WS_VISIBLE | SS_CENTER},
    {791, "STATIC", 0, 22, 308, 20, WS_VISIBLE | SS_CENTER},
    {792, "STATIC", 0, 68, 308, 20, WS_VISIBLE | SS_CENTER},
};
const DialogTemplate kTemplate{.id = CMsgBoxDlg::IDD, .cx = 308, .cy = 136, .style = WS_POPUP, .items = kItems};
const DialogTemplateRegistration kRegistered(kTemplate);

// Three dots in one character (UTF-8), as the texts are.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The byte where the character that starts at or before `at` begins (UTF-8).
std::size_t CharStart(const std::string& text, std::size_t at) {
    // Steps back over continuation bytes (10xxxxxx); e.g. for "é" (C3 A9) an `at` on A9 moves to
    // C3. Zero, and any position at or past the end, are returned as they are.
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

} // namespace

CMsgBoxDlg::CMsgBoxDlg(CWnd* pParent, BYTE alpha) : CSkinDialog(IDD, pParent), m_nAlpha(alpha) {
    m_rcDrag = CRect(0, 0, kBoxWidth, kBoxHeight);
    m_keys = KeyPolicies::kSmallDialog;
}

void CMsgBoxDlg::SetLine(int index, const char* text) {
    if (index < 0 || index >= 3) {
        return;
    }
    // A null text becomes an empty line.
    std::string whole(text != nullptr ? text : "");
    // The field's capacity less one byte for the terminator.
    const std::size_t room = sizeof m_szLine[index] - 1;
    if (whole.size() > room) {
        // Too long to hold: its middle goes, as when it is too wide to show.
        const std::size_t half = (room - std::strlen(kEllipsis)) / 2;
        const std::size_t head = CharStart(whole, half);
        std::size_t tail = whole.size() - (room - std::strlen(kEllipsis) - head);
        // Moving tail forward past continuation bytes only shortens the kept end, so the result
        // never grows beyond room.
        while (tail < whole.size() && (static_cast<unsigned char>(whole[tail]) & 0xC0) == 0x80) {
            ++tail;
        }
        whole = whole.substr(0, head) + kEllipsis + whole.substr(tail);
    }
    CopyTextToField(m_szLine[index], whole.c_str());
    // The stored width is reset here; FitLine measures and sets it again.
    m_nWidth[index] = 0;
}

// Returns the text unchanged when it fits. Otherwise it widens a gap from the middle, taking one
// character before it, then one after, and returns the first head + ellipsis + tail that fits.
// E.g. "abcdef" tries "ab…def", "ab…ef", then "a…ef".
CString CMsgBoxDlg::FitText(const CString& text, int room, const std::function<int(const CString&)>& measure) {
    if (measure(text) <= room) {
        return text;
    }
    const std::string whole(text.GetString());
    // Drop characters from the middle, one side then the other, until the rest fits.
    std::size_t head = CharStart(whole, whole.size() / 2);
    std::size_t tail = head;
    bool fromHead = true;
    while (head > 0 || tail < whole.size()) {
        // Once the head is used up only the tail advances, and once the tail reaches the end only
        // the head shrinks.
        if ((fromHead && head > 0) || tail >= whole.size()) {
            head = CharStart(whole, head - 1);
        } else {
            std::size_t next = tail + 1;
            while (next < whole.size() && (static_cast<unsigned char>(whole[next]) & 0xC0) == 0x80) {
                ++next;
            }
            tail = next;
        }
        fromHead = !fromHead;
        const CString cut((whole.substr(0, head) + kEllipsis + whole.substr(tail)).c_str());
        if (measure(cut) <= room) {
            return cut;
        }
    }
    // Once both sides are used up the bare ellipsis is returned, whether or not it fits.
    return CString(kEllipsis);
}

void CMsgBoxDlg::FitLine(int index) {
    CSkinLabel& label = m_label[index];
    CClientDC dc(&label);
    CFont font;
    LOGFONT lf = label.GetLogFont();
    // Measuring with the label's own font makes the widths match what the label draws.
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    auto measure = [&dc](const CString& text) { return int(dc.GetTextExtent(text).cx); };
    const CString fitted = FitText(CString(m_szLine[index]), kLineRoom, measure);
    // SetLine zeroes the stored width, so the width must be set after it.
    SetLine(index, fitted);
    const CSize extent = dc.GetTextExtent(fitted);
    // Capped at kLineRoom, because the bare ellipsis from FitText may measure wider.
    m_nWidth[index] = std::min(int(extent.cx), kLineRoom);
    m_nTextHeight[index] = int(extent.cy);
    dc.SelectObject(old);
}

void CMsgBoxDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, 790, m_label[0]);
    DDX_Control(pDX, 791, m_label[1]);
    DDX_Control(pDX, 792, m_label[2]);
}

void CMsgBoxDlg::PlaceLabel(int index, UINT bitmap, int top, int bottom) {
    m_bmPlate[index].DeleteObject();
    m_bmPlate[index].LoadBitmap(bitmap);
    const int width = m_nWidth[index];
    // Centres the text's width across the box; the plate reaches kPlatePadding past it on each
    // side.
    const int x = (kBoxWidth - width) / 2;
    m_rcPlate[index] = CRect(x - kPlatePadding, top, x + width + kPlatePadding, bottom);
    // The text's own box (ascent and descent) stands in the middle of the plate's height. The label
    // reaches on to the plate's end and foot, so that a text drawn a little wider or taller than it
    // measured (at another screen density) is not cut; it draws nothing but the text.
    const int height = std::min(std::max(m_nTextHeight[index], 1), bottom - top);
    // E.g. plate 22-42 with a text height of 16: textTop = 22 + (20 - 16) / 2 = 24, and the label
    // runs down to 42.
    const int textTop = top + (bottom - top - height) / 2;
    CSkinLabel& label = m_label[index];
    label.MoveWindow(x, textTop, width + kPlatePadding, bottom - textTop);
    label.ShowWindow(SW_SHOW);
}

BOOL CMsgBoxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmBackground.LoadBitmap(IDB_NOTICE_BOX_DAYLIGHT_SAVING_QUESTION);

    // The count is clamped to 1-3, so a count of 0 still shows the first line.
    const int lines = m_nLineCount < 1 ? 1 : (m_nLineCount > 3 ? 3 : m_nLineCount);
    // All three labels are hidden first, and PlaceLabel shows only the rows in use.
    for (int i = 0; i < 3; ++i) {
        m_label[i].ShowWindow(SW_HIDE);
    }
    for (int i = 0; i < lines; ++i) {
        m_label[i].SetTextStyle(0xFFFFFF, 0xFFFFFF, 0, 0, TRUE, kTextPoints, "Arial Bold");
        FitLine(i);
        // Set after FitLine, so the label shows the shortened text.
        m_label[i].SetText(m_szLine[i]);
    }
    // One line sits on the middle row (45-65); two lines use rows 22 and 45; three add row 68.
    if (lines == 1) {
        PlaceLabel(0, IDB_NOTICE_BOX_PLATE_LINE_2, 45, 65);
    } else {
        PlaceLabel(0, IDB_NOTICE_BOX_PLATE_LINE_1, 22, 42);
        PlaceLabel(1, IDB_NOTICE_BOX_PLATE_LINE_2, 45, 65);
        if (lines == 3) {
            PlaceLabel(2, IDB_NOTICE_BOX_PLATE_LINE_3, 68, 88);
        }
    }

    SetUpTextButton(m_btnOK, IDB_DIALOG_BUTTON, IDS_OK, 0xA6A6A6);
    SetUpTextButton(m_btnCancel, IDB_DIALOG_BUTTON, IDS_CANCEL, 0xA6A6A6);
    // Mode 1 centres OK alone, mode 2 centres Cancel alone, and any other value shows both side by
    // side.
    switch (m_nButtonMode) {
    case 1:
        m_btnOK.MoveWindow(111, 103, 100, 27);
        m_btnCancel.ShowWindow(SW_HIDE);
        break;
    case 2:
        m_btnCancel.MoveWindow(111, 103, 100, 27);
        m_btnOK.ShowWindow(SW_HIDE);
        break;
    default:
        m_btnOK.MoveWindow(50, 103, 100, 27);
        m_btnCancel.MoveWindow(158, 103, 100, 27);
        m_btnOK.ShowWindow(SW_SHOW);
        m_btnCancel.ShowWindow(SW_SHOW);
        break;
    }

    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Sized to the fixed box before centring, so that CenterWindow works from the final size.
    SetWindowPos(nullptr, 0, 0, kBoxWidth, kBoxHeight, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    SetOpacity(GetSafeHwnd(), m_nAlpha);
    RedrawWindow();
    return TRUE;
}

void CMsgBoxDlg::OnOK() {
    // Enter presses the button the box shows: a box with Cancel alone answers Cancel.
    EndDialog(m_nButtonMode == 2 ? IDCANCEL : IDOK);
}

BOOL CMsgBoxDlg::OnEraseBkgnd(CDC* pDC) {
    // Background first, then each plate that has a non-empty rect and a loaded bitmap, so rows
    // left unplaced are skipped.
    DrawBitmap(pDC, m_bmBackground, 0, 0, kBoxWidth, kBoxHeight, FALSE, 0);
    for (int i = 0; i < 3; ++i) {
        const CRect& plate = m_rcPlate[i];
        if (!plate.IsRectEmpty() && m_bmPlate[i].GetSafeHandle() != nullptr) {
            DrawBitmap(pDC, m_bmPlate[i], plate.left, plate.top, plate.right, plate.bottom, TRUE, 0);
        }
    }
    return TRUE;
}
