/*
 * Implements the dialog host by forwarding each call to the main window. The calls that reach the
 * client or the video window check for it first and give a neutral result when it is absent, so
 * dialogs may call them while no client exists.
 */
#include "app/MainWindowDialogHost.h"

#include "app/ClientDlg.h"
#include "protocol/DvrClient.h"

CWnd* CMainWindowDialogHost::MainWindow() {
    return &m_main;
}

BYTE CMainWindowDialogHost::Opacity(int kind) {
    return m_main.Opacity(kind);
}

std::shared_ptr<CTcpConnection> CMainWindowDialogHost::Connection() {
    return m_main.GetConnection();
}

// With no client, nothing is sent and 0 is returned; otherwise SendPacket's result is passed back
// unchanged.
int CMainWindowDialogHost::SendRequest(const PacketHeader& header, const void* body, DWORD length) {
    CDvrClient* client = m_main.GetClient();
    return client != nullptr ? client->SendPacket(header, body, length) : 0;
}

void CMainWindowDialogHost::WithdrawRequest(WORD requestId) {
    if (CDvrClient* client = m_main.GetClient()) {
        client->WithdrawRequest(requestId);
    }
}

bool CMainWindowDialogHost::GetHello(HelloInfo& hello) {
    return m_main.GetHello(hello);
}

void CMainWindowDialogHost::RegisterWindow(ClientWindow which, HWND hwnd) {
    m_main.SetClientWindow(which, hwnd);
}

// A notice from any of these dialogs is addressed to the main window's slot, whichever dialog
// posts it.
void CMainWindowDialogHost::PostNotice(LPARAM notice) {
    m_main.PostNotice(notice, ClientWindow::MainWindow);
}

// No video window reads as play source 0, the same as none.
int CMainWindowDialogHost::PlaySource() {
    const IVideoWindow* video = m_main.GetVideoWindow();
    return video != nullptr ? video->GetPlaySource() : 0;
}

bool CMainWindowDialogHost::IsRemovable() {
    return m_main.IsRemovable();
}

CString CMainWindowDialogHost::Location() {
    return m_main.GetLocation();
}

// True when the main window's GetVideoScreenRect returns a non-null result; `rect` is filled only
// as that call fills it.
bool CMainWindowDialogHost::VideoScreenRect(RECT* rect) {
    return m_main.GetVideoScreenRect(rect) != nullptr;
}

void CMainWindowDialogHost::OnPan() {
    m_main.OnPan();
}

void CMainWindowDialogHost::OnZoom() {
    m_main.OnZoom();
}

int CMainWindowDialogHost::PtzAvailability() {
    return m_main.GetPtzAvailability();
}

void CMainWindowDialogHost::SetDomeMenuActive(bool active) {
    m_main.SetDomeMenuActive(active);
}
