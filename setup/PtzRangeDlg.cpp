/*
 * Sets up the PTZ limits page. At static initialization its four limit columns, its dialog items
 * and its template are built from kShape, and the template is registered under IDD. OnInitDialog
 * gives the sliders a range of kSliderMax, turns the value controls into plain captions, and shows
 * column 0. Limits picks the database array for the current column. ShowColumn fills every row
 * from that array, and OnSliderMoved writes a slider's value back to it for the moved row and the
 * rows it reaches.
 */
#include "setup/PtzRangeDlg.h"

#include "platform/window/DialogTemplate.h"
#include "protocol/SetupDatabase.h"
#include "res/BitmapIds.h"
#include "res/TextIds.h"
#include "setup/RowBoxes.h"
#include "setup/SetupRules.h"
#include "setupkit/SetupSkin.h"

#include <algorithm>

namespace {

using C = CPtzRangeDlg;
constexpr UINT kColumnBitmaps[C::kColumns] = {IDB_FOUR_COLUMN_BUTTONS_LEFT, IDB_FOUR_COLUMN_BUTTONS_MIDDLE,
                                              IDB_FOUR_COLUMN_BUTTONS_MIDDLE, IDB_FOUR_COLUMN_BUTTONS_RIGHT};
constexpr UINT kColumnTexts[C::kColumns] = {IDS_PAN_MIN, IDS_PAN_MAX, IDS_TILT_MIN, IDS_TILT_MAX};
// Four 100-wide columns fill x = 2 to 402. The other-page button is Prev, back to the cameras
// page. Plain WS_VISIBLE values send no click notifications.
constexpr CPtzPage::Shape kShape{C::kColumns,       100,       kColumnBitmaps, kColumnTexts, IDS_PREV,
                                 IDD_PTZ_SETUP_DLG, WS_VISIBLE};

// kTemplate reads kItems, and both live in this one file, so their initialization follows this
// declaration order.
const std::vector<DialogItem> kItems = CPtzRangeDlg::Items(kShape);
const DialogTemplate kTemplate = CSetupPage::PageTemplate(C::IDD, kItems);
const DialogTemplateRegistration kRegistered(kTemplate);

} // namespace

CPtzRangeDlg::CPtzRangeDlg(CWnd* pParent) : CPtzPage(IDD, kShape, pParent) {}

BOOL CPtzRangeDlg::OnInitDialog() {
    CPtzPage::OnInitDialog();
    m_rows.SetUp(kSliderMax, &RowName);
    for (int r = 0; r < 16; ++r) {
        const int y = CPtzSliderRows::RowY(r);
        CSetupSkin::SetUpCaption(m_rows.values[std::size_t(r)], CSetupSkin::At(315, y, 72, 14), "",
                                 CSetupSkin::kValueColour);
    }
    m_rows.HideFrom(m_nChannels);
    ShowColumn(0);
    return TRUE;
}

WORD* CPtzRangeDlg::Limits() const {
    SetupDatabase& db = Db();
    switch (m_nColumn) {
    case 1:
        return db.ptz_pan_high;
    case 2:
        return db.ptz_tilt_low;
    case 3:
        return db.ptz_tilt_high;
    // Column 0 and any value outside 1..3 fall back to pan low.
    default:
        return db.ptz_pan_low;
    }
}

void CPtzRangeDlg::ShowPosition(int row, int position) {
    CBitmapSlider& slider = m_rows.sliders[std::size_t(row)];
    slider.SetPos(position);
    CString text;
    // The text comes from GetPos rather than position, so it shows what the slider actually holds;
    // a stored limit of 9 is set as 10.
    text.Format("%d", slider.GetPos());
    m_rows.values[std::size_t(row)].SetText(text);
}

void CPtzRangeDlg::ShowColumn(int column) {
    if (column < 0 || column >= kColumns) {
        return;
    }
    MarkColumn(column);
    const WORD* limits = Limits();
    for (int r = 0; r < 16; ++r) {
        const std::size_t i = std::size_t(r);
        CSetupSkin::Tick(m_rows.boxes[i], false);
        // Rows are re-enabled only when column 0 is shown; other columns leave their state as it
        // was.
        if (column == 0) {
            m_rows.boxes[i].EnableWindow(TRUE);
            m_rows.sliders[i].Enable(TRUE);
        }
        // The slider holds the shown value at its maximum; the stored limit stays until it moves.
        ShowPosition(r, int(limits[r]) + 1);
    }
}

void CPtzRangeDlg::OnSliderMoved(int row) {
    if (row < 0 || row >= m_nChannels) {
        return;
    }
    // The shown values are 1..10 and the stored limits 0..9.
    const int position = std::max(m_rows.sliders[std::size_t(row)].GetPos(), 1);
    const std::array<bool, kSetupRows> ticked = TickedRows(m_rows.boxes);
    WORD* limits = Limits();
    // Rows are limited to m_nChannels, and each one reached is both stored and redrawn at the same
    // position.
    for (int r : RowsReachedBy(row, ticked, m_nChannels)) {
        limits[r] = WORD(position - 1);
        ShowPosition(r, position);
    }
}
