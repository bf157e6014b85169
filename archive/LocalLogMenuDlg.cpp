/*
 * The log menu of the local search frame. Its single button carries the IDB_LOG_MENU_ALL bitmap
 * and IDS_ALL caption. Opening the menu first has the frame load the local log, and a press shows
 * the log page.
 */
#include "archive/LocalLogMenuDlg.h"

#include "archive/LocalSearchDlg.h"
#include "res/BitmapIds.h"
#include "res/TextIds.h"

namespace {

const DialogTemplate kTemplate = MenuColumnTemplate(CLocalLogMenuDlg::IDD, CLocalButtonMenuDlg::kItems, "System", 10);
const DialogTemplateRegistration kRegistered(kTemplate);

} // namespace

CLocalLogMenuDlg::CLocalLogMenuDlg()
    : CLocalButtonMenuDlg(IDD, kLocalSlotLogMenu, IDB_LOG_MENU_ALL, IDS_ALL, &CLocalSearchDlg::ShowLogPage,
                          &CLocalSearchDlg::LoadLocalLog) {}
