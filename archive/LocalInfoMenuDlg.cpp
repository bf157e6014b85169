/*
 * The system information menu of the local search frame. Its single button carries the
 * IDB_INFORMATION_MENU_SYSTEM bitmap and IDS_SYSTEM_INFO caption, and a press shows the frame's
 * info page.
 */
#include "archive/LocalInfoMenuDlg.h"

#include "archive/LocalSearchDlg.h"
#include "res/BitmapIds.h"
#include "res/TextIds.h"

namespace {

const DialogTemplate kTemplate = MenuColumnTemplate(CLocalInfoMenuDlg::IDD, CLocalButtonMenuDlg::kItems, "System", 10);
const DialogTemplateRegistration kRegistered(kTemplate);

} // namespace

CLocalInfoMenuDlg::CLocalInfoMenuDlg()
    : CLocalButtonMenuDlg(IDD, kLocalSlotInfoMenu, IDB_INFORMATION_MENU_SYSTEM, IDS_SYSTEM_INFO,
                          &CLocalSearchDlg::ShowInfoPage) {}
