/*
 * Forwards the setup frame's host calls to the main window, mapping its Frame and other window
 * onto the SetupFrame and SetupPage slots; Run keeps a host on the stack for one modal run.
 */
#include "app/MainSetupHost.h"

#include "app/ClientDlg.h"
#include "setup/SetupDlg.h"

CDvrClient* CMainSetupHost::GetClient() {
    return m_main.GetClient();
}

void CMainSetupHost::SetSetupWindow(SetupWindow which, HWND hwnd) {
    m_main.SetClientWindow(which == SetupWindow::Frame ? ClientWindow::SetupFrame : ClientWindow::SetupPage, hwnd);
}

INT_PTR CMainSetupHost::Run(CClientDlg& main, SetupDatabase& db, BYTE alpha) {
    CMainSetupHost host(main);
    CSetupDlg frame(&main, &db, alpha, &host);
    return frame.DoModal();
}
