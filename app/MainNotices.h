#pragma once
// The main window's notices: a (category, code) posted from any thread becomes the skinned message
// box, and OK may act on it; "Not KELO1000 !" holds back the notice of the connection it ends until
// it is answered. The main window owns it. UI thread only, but PostLocalWriteFailure, which any
// thread may call (it posts).

#include "app/NoticeTable.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

#include <optional>
#include <string>

class CClientDlg;
class CMsgBoxDlg;

class CMainNotices {
public:
    explicit CMainNotices(CClientDlg& main) : m_main(main) {}
    CMainNotices(const CMainNotices&) = delete;
    CMainNotices& operator=(const CMainNotices&) = delete;

    // `folder`: what notices 17/0 and 17/1 name as the folder that could not be written.
    void Show(HWND parent, WORD category, WORD code, const CString& folder = CString());
    // "Not KELO1000 !", then the notice it held back.
    void ShowWrongProduct();
    // A local write failed (any thread): the notice names the folder.
    void PostLocalWriteFailure(int error, const std::string& folder);
    // The notice box while one is open.
    CMsgBoxDlg* Box() const { return m_pBox; }
    // What the "no space for a backup" notice shows, in megabytes: the range's size, the free space
    // less the 100 kept spare, and the free space less the range.
    void SetBackupSpaceFigures(LONG needed, LONG free, LONG margin) { m_backupSpace = {needed, free, margin}; }

private:
    // What the table shows for the notice, with the figures and the state it names; none when the
    // table does not list it.
    std::optional<NoticeContent> LookUp(WORD category, WORD code, const CString& folder) const;
    // The notice's box, modal; it is gone when this returns (IDOK for OK).
    INT_PTR RunBox(HWND parent, const NoticeContent& content);
    // The figures a notice shows are spent once shown.
    void SpendFigures(const NoticeContent& content);
    // What OK (or Cancel) on the notice leads to.
    void Act(NoticeAction action, bool ok);

    CClientDlg& m_main;
    CMsgBoxDlg* m_pBox = nullptr;
    // "Not KELO1000 !" is open: the notice of the connection it ends waits until it is answered, so
    // that the cause is read first.
    bool m_bProductBoxOpen = false;
    struct HeldNotice {
        HWND parent;
        WORD category;
        WORD code;
    };
    std::optional<HeldNotice> m_heldNotice;
    // The megabytes the backup page stored for the "no space for a backup" notice.
    struct BackupSpace {
        LONG needed = 0;
        LONG free = 0;
        LONG margin = 0;
    } m_backupSpace;
};
