/*
 * Presents the main dialog as the host the remote search frame works through. Each method forwards
 * to m_main or one of its parts: the client, date format, disk figures, notices and saved search
 * state. Run builds a host on the stack that lasts for one RunRemoteSearch call.
 */
#include "app/MainArchiveHost.h"

#include "app/ClientDlg.h"
#include "app/MainPrintOutcome.h"
#include "archive/RemoteSearchDlg.h"

CWnd* CMainArchiveHost::MainWindow() {
    return &m_main;
}

CDvrClient* CMainArchiveHost::Client() {
    return m_main.GetClient();
}

CString CMainArchiveHost::ConnectionText() const {
    return m_main.GetConnectText();
}

int CMainArchiveHost::DateFormat() const {
    return m_main.GetDateFormatSetting();
}

DWORD CMainArchiveHost::TimeToCTime(const int fields[6]) const {
    return m_main.TimeToCTime(fields);
}

bool CMainArchiveHost::GetDiskFreeText(DWORD* freeMByte, DWORD* totalMByte) const {
    return m_main.GetDiskFreeText(freeMByte, totalMByte);
}

bool CMainArchiveHost::HasLocalPlayer() const {
    return m_main.LocalPlayback().Has();
}

int CMainArchiveHost::VideoPlaySource() const {
    const IVideoWindow* video = m_main.GetVideoWindow();
    // With no video window the play source is reported as 0.
    return video != nullptr ? video->GetPlaySource() : 0;
}

ArchiveResume& CMainArchiveHost::Resume() {
    return m_main.Archive().Resume();
}

void CMainArchiveHost::SetBackupSpaceFigures(LONG neededMByte, LONG freeLess100MByte, LONG marginMByte) {
    m_main.Notices().SetBackupSpaceFigures(neededMByte, freeLess100MByte, marginMByte);
}

// Registers the reply sink and the frame's window with the main window together.
void CMainArchiveHost::SetSearchFrame(ISearchReplySink* sink, HWND hwnd) {
    m_main.Archive().SetSink(sink);
    m_main.SetClientWindow(ClientWindow::SearchFrame, hwnd);
}

INT_PTR CMainArchiveHost::Run(CClientDlg& main, BYTE alpha) {
    CMainArchiveHost host(main);
    return RunRemoteSearch(host, alpha);
}

std::string CMainArchiveHost::NoPrinterFolder() const {
    return ::NoPrinterFolder(m_main);
}

void CMainArchiveHost::ShowTextBox(CWnd* owner, const std::vector<CString>& lines) {
    ::ShowTextBox(m_main, owner, lines);
}
