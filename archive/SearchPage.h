#pragma once
// A page of the remote search frame: see CSearchFramePage. It also reaches the frame's connection.

#include "archive/PageStyle.h"
#include "archive/SearchFramePage.h"

class CDvrClient;
class IArchiveHost;

class CSearchPage : public CSearchFramePage<CRemoteSearchDlg> {
public:
    using CSearchFramePage::CSearchFramePage;

    // The backup size reply, for the backup pages.
    virtual void OnBackupSize(DWORD kbytes);
    // The size was not given in time: the backup pages offer Calculate again.
    virtual void OnBackupSizeUnanswered();

protected:
    IArchiveHost& Host();
    CDvrClient* Client();
    bool FrameBusy() const;
};
