/*
 * A search-frame menu page built from a list of button specs. Each spec gives a control id, a
 * bitmap, a caption and a vertical position. The page binds, skins, selects and dispatches its
 * buttons by that list, with m_buttons[i] always belonging to m_specs[i].
 */
#include "archive/ArchiveMenuDlg.h"

#include "archive/ArchiveHost.h"
#include "archive/PageStyle.h"
#include "archive/RemoteSearchDlg.h"
#include "platform/window/DataExchange.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"

CArchiveMenuDlg::CArchiveMenuDlg(UINT idd, int slot, std::span<const MenuButtonSpec> buttons)
    : CSearchPage(idd, slot, IDB_FRAME_MENU_TAB_PANEL, 14, 74, 174, 430),
      m_specs(buttons.first(std::min<std::size_t>(buttons.size(), kMaxButtons))) {}

// Linear search by control id. It returns null when the id is not one of this page's buttons, and
// OnCommand then passes the command on.
CSkinTextButton* CArchiveMenuDlg::Button(UINT id) {
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        if (m_specs[i].id == id) {
            return &m_buttons[i];
        }
    }
    return nullptr;
}

void CArchiveMenuDlg::DoDataExchange(CDataExchange* pDX) {
    CSearchPage::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        DDX_Control(pDX, int(m_specs[i].id), m_buttons[i]);
    }
}

BOOL CArchiveMenuDlg::OnInitDialog() {
    CSearchPage::OnInitDialog();
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        // Each button sits at x 2 at its spec's y and is 170 by 35.
        SetUpTextButton(m_buttons[i], m_specs[i].bitmap, m_specs[i].text, 2, m_specs[i].y, 170, 35, kMenuButtonColours,
                        34, FALSE);
    }
    return TRUE;
}

BOOL CArchiveMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && Button(LOWORD(wParam)) != nullptr) {
        OnMenuButton(LOWORD(wParam));
        return TRUE;
    }
    return CSearchPage::OnCommand(wParam, lParam);
}

void CArchiveMenuDlg::SelectButton(UINT id) {
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        // Only the button with the given id shows as on; an id not in the list leaves every button
        // normal.
        m_buttons[i].SetState(m_specs[i].id == id ? kButtonOn : kButtonNormal);
    }
}

ArchiveResume& CArchiveMenuDlg::Resume() {
    return Host().Resume();
}

bool CArchiveMenuDlg::ResumeActive() {
    // A resume record counts only while a connection exists.
    return Client() != nullptr && Resume().record.active != 0;
}
