/*
 * Gives search pages empty backup-size handlers and forwards host, client and busy queries to the
 * owning frame.
 */
#include "archive/SearchPage.h"

#include "archive/RemoteSearchDlg.h"

void CSearchPage::OnBackupSize(DWORD) {}

void CSearchPage::OnBackupSizeUnanswered() {}

IArchiveHost& CSearchPage::Host() {
    // Needs m_pFrame set, since unlike Client and FrameBusy this has no null check.
    return m_pFrame->Host();
}

CDvrClient* CSearchPage::Client() {
    return m_pFrame != nullptr ? m_pFrame->Client() : nullptr;
}

bool CSearchPage::FrameBusy() const {
    return m_pFrame != nullptr && m_pFrame->IsBusy();
}
