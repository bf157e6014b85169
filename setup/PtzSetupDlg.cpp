/*
 * Runs the PTZ cameras page, whose three columns edit each channel's camera id, protocol and baud
 * rate in the setup database. OnInitDialog loads the client's PTZ protocol table and its choice
 * list, then shows the id column on the sliders. The protocol and baud columns hide the sliders
 * and widen the value labels into clickable selectors. A click on a label (STN_CLICKED) opens a
 * list through OpenRowList. The row is handed to OpenList and read back as the kind in
 * OnListResult. Both a list choice and a slider move write the chosen row and the ticked rows that
 * RowsReached returns.
 */
#include "setup/PtzSetupDlg.h"

#include "platform/window/DataExchange.h"
#include "platform/window/DialogTemplate.h"
#include "protocol/SetupDatabase.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "setup/RowBoxes.h"
#include "setup/SetupDlg.h"
#include "setup/SetupRules.h"
#include "setup/SetupText.h"
#include "setupkit/SetupSkin.h"

namespace {

using C = CPtzSetupDlg;
constexpr UINT kColumnBitmaps[C::kColumns] = {IDB_THREE_COLUMN_BUTTONS_LEFT, IDB_THREE_COLUMN_BUTTONS_MIDDLE,
                                              IDB_THREE_COLUMN_BUTTONS_RIGHT};
constexpr UINT kColumnTexts[C::kColumns] = {IDS_ID, IDS_PROTOCOL, IDS_BAUD_RATE};
// Three 133-wide columns; Next leads to the limits page, and SS_NOTIFY lets the value labels send
// the STN_CLICKED that OnCommand turns into a list.
constexpr CPtzPage::Shape kShape{C::kColumns,           133, kColumnBitmaps, kColumnTexts, IDS_NEXT, IDD_PTZ_RANGE_DLG,
                                 WS_VISIBLE | SS_NOTIFY};
constexpr int kIdListWidth = 100;
constexpr int kListWidth = 140;

const std::vector<DialogItem> kItems = CPtzSetupDlg::Items(kShape);
const DialogTemplate kTemplate = CSetupPage::PageTemplate(C::IDD, kItems);
const DialogTemplateRegistration kRegistered(kTemplate);

} // namespace

CPtzSetupDlg::CPtzSetupDlg(CWnd* pParent) : CPtzPage(IDD, kShape, pParent) {}

BOOL CPtzSetupDlg::OnInitDialog() {
    CPtzPage::OnInitDialog();
    // ShowColumn and the list handlers dereference m_protocols and read m_protocolList, so both
    // are filled before the first ShowColumn below.
    m_protocols = CProtocolTable::FromClient(Client(), ProtocolKind::Ptz);
    m_protocolList = m_protocols->Choices(kListPopupLongItems);
    // The sliders run up to the largest protocol id.
    m_rows.SetUp(CProtocolTable::kMaxId, &RowName);
    for (int r = 0; r < 16; ++r) {
        const int y = CPtzSliderRows::RowY(r);
        CSetupSkin::SetUpSelector(m_rows.values[std::size_t(r)], CSetupSkin::At(315, y, 72, 14));
    }
    m_rows.HideFrom(m_nChannels);
    ShowColumn(kColumnId);
    return TRUE;
}

BOOL CPtzSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Value labels have ids IDC_ROW_VALUE + row for rows 0..15. Their clicks are taken here,
    // before the base, which handles only BN_CLICKED.
    if (HIWORD(wParam) == STN_CLICKED && id >= IDC_ROW_VALUE && id < IDC_ROW_VALUE + 16) {
        OpenRowList(int(id - IDC_ROW_VALUE));
        return TRUE;
    }
    return CPtzPage::OnCommand(wParam, lParam);
}

CString CPtzSetupDlg::BaudText(int baud) const {
    const auto& names = CProtocolTable::BaudNames();
    return ItemOrNumber(std::span<const CString>(names.data(), names.size()), baud);
}

void CPtzSetupDlg::ShowId(int row) {
    const int id = Db().ptz_id[row];
    m_rows.sliders[std::size_t(row)].SetPos(id);
    m_rows.values[std::size_t(row)].SetText(CProtocolTable::IdText(id));
}

void CPtzSetupDlg::ShowColumn(int column) {
    if (column < kColumnId || column > kColumnBaud) {
        return;
    }
    // Open lists close first, since a later list result is applied to m_nColumn, which MarkColumn
    // is about to change.
    ClosePopups();
    MarkColumn(column);
    const SetupDatabase& db = Db();
    for (int r = 0; r < 16; ++r) {
        const std::size_t i = std::size_t(r);
        CSetupSkin::Tick(m_rows.boxes[i], false);
        // Every row's box is unticked, but rows past m_nChannels get no values.
        if (r >= m_nChannels) {
            continue;
        }
        if (column == kColumnId) {
            m_rows.sliders[i].ShowWindow(SW_SHOW);
            // The id column puts the label back at x = 315, 72 wide, beside its slider. The other
            // columns move it to x = 165 and widen it to 180 while the slider is hidden.
            m_rows.values[i].MoveWindow(315, CPtzSliderRows::RowY(r), 72, 14);
            ShowId(r);
            continue;
        }
        m_rows.sliders[i].ShowWindow(SW_HIDE);
        m_rows.values[i].MoveWindow(165, CPtzSliderRows::RowY(r), 180, 14);
        m_rows.values[i].SetText(column == kColumnProtocol ? m_protocols->NameOrNumber(db.ptz_protocol[r])
                                                           : BaudText(db.ptz_baud[r]));
    }
}

void CPtzSetupDlg::OpenRowList(int row) {
    // A label with no text opens nothing.
    if (row < 0 || row >= m_nChannels || !CSetupSkin::HasText(m_rows.values[std::size_t(row)])) {
        return;
    }
    CSkinLabel& selector = m_rows.values[std::size_t(row)];
    if (m_nColumn == kColumnId) {
        OpenList(selector, row, CProtocolTable::IdItems(), kIdListWidth);
        return;
    }
    std::vector<CString> items;
    if (m_nColumn == kColumnProtocol) {
        for (const ProtocolChoice& choice : m_protocolList) {
            items.push_back(choice.name);
        }
    } else {
        const int count = m_protocols->BaudCount(Db().ptz_protocol[row]);
        const auto& names = CProtocolTable::BaudNames();
        // Only the first BaudCount names are offered; a protocol reporting 3 offers the first
        // three.
        items.assign(names.begin(), names.begin() + count);
    }
    // A protocol without baud rates, or a recorder without protocols, has nothing to choose from.
    if (!items.empty()) {
        OpenList(selector, row, items, kListWidth);
    }
}

std::vector<int> CPtzSetupDlg::RowsReached(int row) const {
    const std::array<bool, kSetupRows> ticked = TickedRows(m_rows.boxes);
    return RowsReachedBy(row, ticked, m_nChannels);
}

void CPtzSetupDlg::OnListResult(int kind, int index) {
    const int row = kind;
    // Bad rows and negative indexes are ignored.
    if (row < 0 || row >= m_nChannels || index < 0) {
        return;
    }
    SetupDatabase& db = Db();
    switch (m_nColumn) {
    case kColumnId:
        if (index >= CProtocolTable::kIdItems) {
            return;
        }
        for (int r : RowsReached(row)) {
            // Each reached row's new id comes from its own current id and the chosen index.
            db.ptz_id[r] = BYTE(CProtocolTable::IdAfterChoice(db.ptz_id[r], index));
            ShowId(r);
        }
        break;
    case kColumnProtocol: {
        if (index >= int(m_protocolList.size())) {
            return;
        }
        const ProtocolChoice choice = m_protocolList[std::size_t(index)];
        for (int r : RowsReached(row)) {
            db.ptz_protocol[r] = BYTE(choice.code);
            // Changing protocol adjusts each row's stored baud through BaudAfterProtocol, given
            // that row's baud and the new protocol's baud count.
            db.ptz_baud[r] =
                BYTE(CProtocolTable::BaudAfterProtocol(db.ptz_baud[r], m_protocols->BaudCount(choice.code)));
            m_rows.values[std::size_t(r)].SetText(choice.name);
        }
        break;
    }
    case kColumnBaud:
        // The index is checked only against the clicked row's protocol; the other rows are limited
        // in the loop below.
        if (index >= m_protocols->BaudCount(db.ptz_protocol[row])) {
            return;
        }
        for (int r : RowsReached(row)) {
            // Another ticked row takes the choice only as far as its own protocol allows; one whose
            // protocol has no baud rates keeps its own.
            const int count = m_protocols->BaudCount(db.ptz_protocol[r]);
            int baud = index;
            // The clicked row always takes the index. Another row whose protocol has 3 rates and
            // is given index 4 stores 2.
            if (r != row && count <= 0) {
                baud = db.ptz_baud[r];
            } else if (r != row && index >= count) {
                baud = count - 1;
            }
            db.ptz_baud[r] = BYTE(baud);
            m_rows.values[std::size_t(r)].SetText(BaudText(baud));
        }
        break;
    default:
        break;
    }
}

void CPtzSetupDlg::OnSliderMoved(int row) {
    if (row < 0 || row >= m_nChannels) {
        return;
    }
    const int id = m_rows.sliders[std::size_t(row)].GetPos();
    for (int r : RowsReached(row)) {
        Db().ptz_id[r] = BYTE(id);
        m_rows.sliders[std::size_t(r)].SetPos(id);
        // The id is stored in every column, but its text is written only in the id column, where
        // the labels show ids rather than protocol or baud.
        if (m_nColumn == kColumnId) {
            m_rows.values[std::size_t(r)].SetText(CProtocolTable::IdText(id));
        }
    }
}
