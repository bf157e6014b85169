#include "app/ClientApp.h"

#include "app/ClientDlg.h"
#include "app/OsVersion.h"
#include "app/QuitWatch.h"
#include "platform/window/MessageBox.h"

#include <QGuiApplication>

CClientApp::CClientApp() : CWinApp("KELO1000") {}

BOOL CClientApp::InitInstance() {
    AfxEnableControlContainer();
    // The desktop ties the windows to the menu entry by these: the X window class (the entry's
    // StartupWMClass) and the entry's own name (the Wayland app_id), whatever the program file is called.
    QGuiApplication::setApplicationName(kWindowClass);
    QGuiApplication::setDesktopFileName(kDesktopEntry);
    if (GetOsVersionClass() >= 3) {
        AfxMessageBox("Unsupported OS version !");
        return FALSE;
    }
    CClientDlg dialog(m_parts);
    m_pMainWnd = &dialog;
    m_pDialog = &dialog;
    {
        const CQuitWatch quitWatch(dialog);
        dialog.DoModal();
    }
    m_pDialog = nullptr;
    m_pMainWnd = nullptr;
    return FALSE;
}
