/*
 * A local search menu page with one text button. Opening runs an optional frame step and then acts
 * as a click. Each click marks the button on and calls the frame step that shows the page's
 * content.
 */
#include "archive/LocalButtonMenuDlg.h"

#include "archive/LocalSearchDlg.h"
#include "archive/PageStyle.h"
#include "platform/window/DataExchange.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"

CLocalButtonMenuDlg::CLocalButtonMenuDlg(UINT idd, int slot, UINT buttonBitmap, UINT caption, FrameStep showPage,
                                         FrameStep onOpen)
    : CLocalSearchPage(idd, slot, IDB_FRAME_MENU_TAB_PANEL, 14, 74, 174, 430), m_nButtonBitmap(buttonBitmap),
      m_nCaption(caption), m_showPage(showPage), m_onOpen(onOpen) {}

void CLocalButtonMenuDlg::OnButton() {
    // Setting the state back to normal first means every click ends with the button in the on
    // state.
    m_btn.SetState(kButtonNormal);
    m_btn.SetState(kButtonOn);
    if (m_pFrame != nullptr) {
        (m_pFrame->*m_showPage)();
    }
}

void CLocalButtonMenuDlg::DoDataExchange(CDataExchange* pDX) {
    CLocalSearchPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdButton, m_btn);
}

BOOL CLocalButtonMenuDlg::OnInitDialog() {
    CLocalSearchPage::OnInitDialog();
    SetUpTextButton(m_btn, m_nButtonBitmap, m_nCaption, 2, 1, kMenuButtonWidth, 35, kMenuButtonColours, 34, FALSE);
    // onOpen may be null and is skipped then; showPage is guarded only by the frame check.
    if (m_pFrame != nullptr && m_onOpen != nullptr) {
        (m_pFrame->*m_onOpen)();
    }
    // The content is shown at open as if the button had been clicked.
    OnButton();
    return TRUE;
}

BOOL CLocalButtonMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kIdButton) {
        OnButton();
        return TRUE;
    }
    return CLocalSearchPage::OnCommand(wParam, lParam);
}
