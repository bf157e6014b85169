/*
 * Builds and runs the part both PTZ pages share: Items lays out dialog items from a Shape,
 * DoDataExchange binds them to the column buttons, the three page buttons and the slider rows, and
 * OnInitDialog skins the buttons. OnCommand turns a column-button click into the derived page's
 * ShowColumn, and the page buttons into ticking, unticking or switching page. WindowProc turns
 * WM_SLIDER_MOVE into OnSliderMoved with a row index. MarkColumn keeps m_nColumn and the lit
 * button in step. The same Shape drives layout, binding and dispatch, so all three use its one
 * column count.
 */
#include "setup/PtzPage.h"

#include "platform/window/DataExchange.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "setup/RowBoxes.h"
#include "setup/SetupDlg.h"
#include "setupkit/SetupSkin.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

} // namespace

std::vector<DialogItem> CPtzPage::Items(const Shape& shape) {
    std::vector<DialogItem> items;
    for (int k = 0; k < shape.columns; ++k) {
        // Column k gets id IDC_COLUMN + k at x = 2 + columnWidth * k, so the cameras page's three
        // 133-wide columns sit at x = 2, 135 and 268.
        items.push_back({IDC_COLUMN + UINT(k), "BUTTON", 2 + shape.columnWidth * k, 0, shape.columnWidth, 24, kButton});
    }
    // These rectangles must match the ones OnInitDialog gives SetUpTextButton, or a button's skin
    // and its window disagree.
    items.push_back({IDC_ALL_CHECK, "BUTTON", 2, 396, 97, 22, kButton});
    items.push_back({IDC_RETURN_ALL, "BUTTON", 103, 396, 97, 22, kButton});
    items.push_back({IDC_OTHER_PAGE, "BUTTON", 304, 396, 97, 22, kButton});
    // The cameras page passes SS_NOTIFY as valueStyle, which the STN_CLICKED handling in its
    // OnCommand depends on.
    CPtzSliderRows::AddItems(items, shape.valueStyle);
    return items;
}

CPtzPage::CPtzPage(UINT idd, const Shape& shape, CWnd* pParent)
    : CSetupPage(idd, IDB_PAGE_COLUMN_BUTTONS_OVER_CHANNEL_ROWS, pParent), m_shape(shape) {}

void CPtzPage::DoDataExchange(CDataExchange* pDX) {
    CSetupPage::DoDataExchange(pDX);
    // Only the first m_shape.columns of the kMaxColumns buttons are bound; the rest stay
    // unattached.
    for (int k = 0; k < m_shape.columns; ++k) {
        DDX_Control(pDX, int(IDC_COLUMN) + k, m_btnColumn[std::size_t(k)]);
    }
    DDX_Control(pDX, IDC_ALL_CHECK, m_btnAllCheck);
    DDX_Control(pDX, IDC_RETURN_ALL, m_btnReturnAll);
    DDX_Control(pDX, IDC_OTHER_PAGE, m_btnOtherPage);
    m_rows.Exchange(pDX);
}

BOOL CPtzPage::OnInitDialog() {
    CSetupPage::OnInitDialog();
    const int width = m_shape.columnWidth;
    for (int k = 0; k < m_shape.columns; ++k) {
        // columnBitmaps and columnTexts are read at index k, so each needs at least columns
        // entries.
        CSetupSkin::SetUpTextButton(m_btnColumn[std::size_t(k)], m_shape.columnBitmaps[k],
                                    CSetupSkin::At(2 + width * k, 0, width, 24), LoadResString(m_shape.columnTexts[k]),
                                    CSetupSkin::kColumnButtonColours);
    }
    CSetupSkin::SetUpTextButton(m_btnAllCheck, CSetupSkin::kPageButtonBitmap, CSetupSkin::At(2, 396, 97, 22),
                                LoadResString(IDS_ALL_CHECK), CSetupSkin::kPageButtonColours);
    CSetupSkin::SetUpTextButton(m_btnReturnAll, CSetupSkin::kPageButtonBitmap, CSetupSkin::At(103, 396, 97, 22),
                                LoadResString(IDS_RETURN_ALL), CSetupSkin::kPageButtonColours);
    CSetupSkin::SetUpTextButton(m_btnOtherPage, CSetupSkin::kPageButtonBitmap, CSetupSkin::At(304, 396, 97, 22),
                                LoadResString(m_shape.otherPageText), CSetupSkin::kPageButtonColours);
    // Returning TRUE lets the dialog manager set the default focus.
    return TRUE;
}

BOOL CPtzPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only button clicks are handled here; other notifications, such as the cameras page's
    // STN_CLICKED, go to the base.
    if (HIWORD(wParam) != BN_CLICKED) {
        return CSetupPage::OnCommand(wParam, lParam);
    }
    const UINT id = LOWORD(wParam);
    // The unsigned compare also rejects ids below IDC_COLUMN; with three columns, 472 maps to
    // column 2 and 473 falls through to the switch.
    if (id >= IDC_COLUMN && id < IDC_COLUMN + UINT(m_shape.columns)) {
        ShowColumn(int(id - IDC_COLUMN));
        return TRUE;
    }
    switch (id) {
    case IDC_ALL_CHECK:
        OnAllCheck(true);
        return TRUE;
    case IDC_RETURN_ALL:
        OnAllCheck(false);
        return TRUE;
    case IDC_OTHER_PAGE:
        OnOtherPage();
        return TRUE;
    default:
        return CSetupPage::OnCommand(wParam, lParam);
    }
}

LRESULT CPtzPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SLIDER_MOVE) {
        // wParam is read as the slider's id, so subtracting IDC_ROW_SLIDER gives the row; the
        // derived handlers check it against the channel count.
        OnSliderMoved(int(wParam) - int(IDC_ROW_SLIDER));
        return 0;
    }
    return CSetupPage::WindowProc(message, wParam, lParam);
}

void CPtzPage::MarkColumn(int column) {
    m_nColumn = column;
    for (int k = 0; k < m_shape.columns; ++k) {
        // At most one button is lit; a column outside 0..columns-1 lights none but is still
        // stored.
        m_btnColumn[std::size_t(k)].SetState(k == column ? kButtonOn : kButtonNormal);
    }
}

void CPtzPage::OnAllCheck(bool tick) {
    // All Check passes true and Return All false; both act on the rows up to m_nChannels.
    TickRows(m_rows.boxes, m_nChannels, tick);
}

void CPtzPage::OnOtherPage() {
    // Without a frame the button does nothing.
    if (m_pFrame != nullptr) {
        m_pFrame->ShowPageById(m_shape.otherPage);
    }
}
