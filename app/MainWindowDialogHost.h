/*
 * A final adapter that holds a reference to the main window and exposes it through
 * IShellDialogHost, so the dialogs depend only on the interface. It owns nothing, and since it
 * keeps a reference it must not outlive the main window it was built with.
 */
#pragma once
// The main window as the local setup, PTZ and firmware dialogs see it.

#include "app/ShellDialogHost.h"

class CClientDlg;

class CMainWindowDialogHost final : public IShellDialogHost {
public:
    explicit CMainWindowDialogHost(CClientDlg& main) : m_main(main) {}

    // Lets a caller that holds the concrete host reach the main window itself, beyond what the
    // interface offers.
    CClientDlg& Main() const { return m_main; }

    CWnd* MainWindow() override;
    BYTE Opacity(int kind) override;
    std::shared_ptr<CTcpConnection> Connection() override;
    int SendRequest(const PacketHeader& header, const void* body, DWORD length) override;
    void WithdrawRequest(WORD requestId) override;
    bool GetHello(HelloInfo& hello) override;
    void RegisterWindow(ClientWindow which, HWND hwnd) override;
    void PostNotice(LPARAM notice) override;
    int PlaySource() override;
    bool IsRemovable() override;
    CString Location() override;
    bool VideoScreenRect(RECT* rect) override;
    void OnPan() override;
    void OnZoom() override;
    void SetDomeMenuActive(bool active) override;
    int PtzAvailability() override;

private:
    CClientDlg& m_main;
};
