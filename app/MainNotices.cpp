// Notices: a (category, code) posted from any thread becomes the skinned message box, and OK may
// act on it.
#include "app/MainNotices.h"

#include "app/ClientDlg.h"
#include "app/MsgBoxDlg.h"
#include "app/NoticeTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"
#include "protocol/ReasonCodes.h"

#include <functional>
#include <memory>
#include <utility>

void CMainNotices::Show(HWND parent, WORD category, WORD code, const CString& folder) {
    const NoticeCategory kind = NoticeCategory(category);
    if (kind == NoticeCategory::ConnectionClosed) {
        m_main.Disconnect();
    }
    if (m_main.IsQuitting()) {
        return; // the program is ending: no box may hold it up
    }
    if (m_bProductBoxOpen) {
        if (!m_heldNotice) {
            m_heldNotice = HeldNotice{parent, category, code};
        }
        return;
    }
    // One box at a time: a notice that comes while one is open is not shown.
    const std::optional<NoticeContent> content =
        m_pBox == nullptr ? LookUp(category, code, folder) : std::optional<NoticeContent>();
    if (content) {
        Act(content->action, RunBox(parent, *content) == IDOK);
    }
    // The firmware offer (notices 11/x) comes with its dialog, which goes whatever becomes of the notice.
    if (kind == NoticeCategory::FirmwareFolder) {
        m_main.DropFirmwareOffer();
    }
    if (content && !content->keepsMainEnabled && m_main.AnyFrameOpen()) {
        m_main.EnableWindow(FALSE);
    }
}

std::optional<NoticeContent> CMainNotices::LookUp(WORD category, WORD code, const CString& folder) const {
    NoticeContext context;
    context.connected = m_main.IsConnected();
    context.searchToReturn = m_main.Archive().HasSearchToReturn();
    if (CDvrClient* client = m_main.GetClient()) {
        context.size1 = client->Backup().GetSpaceNackSize(0);
        context.size2 = client->Backup().GetSpaceNackSize(1);
    }
    context.backupNeeded = m_backupSpace.needed;
    context.backupFree = m_backupSpace.free;
    context.backupMargin = m_backupSpace.margin;
    context.folder = folder;
    NoticeContent content;
    if (!CNoticeTable::LookUp(category, code, context, content)) {
        return std::nullopt;
    }
    return content;
}

INT_PTR CMainNotices::RunBox(HWND parent, const NoticeContent& content) {
    CWnd* owner = ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr;
    auto box = std::make_unique<CMsgBoxDlg>(owner != nullptr ? owner : &m_main, m_main.Opacity(kOpacityNoticeBox));
    const std::function<CString(UINT)> loadText = [this](UINT id) {
        CString text;
        m_main.LoadResString(text, id);
        return text;
    };
    for (int i = 0; i < content.lineCount; ++i) {
        box->SetLine(i, CNoticeTable::RenderLine(content.lines[i], loadText));
    }
    box->m_nLineCount = content.lineCount;
    box->m_nButtonMode = content.buttons; // the table's button modes are the box's
    SpendFigures(content);
    m_pBox = box.get();
    const INT_PTR result = box->DoModal();
    // The box is gone before anything it leads to runs, so notices during a follow-up dialog show.
    m_pBox = nullptr;
    return result;
}

void CMainNotices::SpendFigures(const NoticeContent& content) {
    CDvrClient* client = m_main.GetClient();
    if (content.clearsSizes && client != nullptr) {
        client->Backup().ClearSpaceNackSizes();
    }
    if (content.clearsBackupSizes) {
        m_backupSpace.needed = 0;
        m_backupSpace.free = 0;
    }
}

void CMainNotices::Act(NoticeAction action, bool ok) {
    if (action == NoticeAction::ReopenRemoteSearch) {
        if (ok) {
            m_main.OnRSearch();
        } else {
            m_main.Archive().Resume().ClearRecord();
        }
        return;
    }
    // The other actions are the recorder's: OK while connected.
    if (!ok || !m_main.IsConnected()) {
        return;
    }
    switch (action) {
    case NoticeAction::ResendSetup:
        m_main.GetClient()->Setup().SendDbUpdate(m_main.GetSetupDatabase());
        break;
    case NoticeAction::RebootRecorder:
        if (m_main.HasRight(kRightRebootAfterFw)) {
            m_main.GetClient()->Commands().SendRebootReq();
        } else {
            m_main.PostNotice(kNoticeNotAllowed, ClientWindow::MainWindow);
        }
        break;
    case NoticeAction::RunFirmwareUpgrade:
        m_main.RunFirmwareOffer();
        break;
    case NoticeAction::InitRecorderSetup:
        m_main.GetClient()->Setup().SendDbInitReq();
        break;
    case NoticeAction::None:
    case NoticeAction::ReopenRemoteSearch:
        break;
    }
}

void CMainNotices::PostLocalWriteFailure(int error, const std::string& folder) {
    // The folder goes with the notice, so that two failures in a row each name their own.
    const WORD category = HIWORD(DWORD(LocalWriteNotice(error)));
    const WORD code = LOWORD(DWORD(LocalWriteNotice(error)));
    std::string shown = folder;
    while (shown.size() > 1 && shown.back() == '/') {
        shown.pop_back();
    }
    CMessagePump::PostCall(m_main.GetSafeHwnd(), [category, code, folder = CString(shown.c_str())](CWnd& wnd) {
        if (auto* main = dynamic_cast<CClientDlg*>(&wnd)) {
            main->Notices().Show(main->GetSafeHwnd(), category, code, folder);
        }
    });
}

void CMainNotices::ShowWrongProduct() {
    m_bProductBoxOpen = true;
    ::MessageBox(m_main.GetSafeHwnd(), "Not KELO1000 !", "", MB_OK);
    m_bProductBoxOpen = false;
    if (const std::optional<HeldNotice> held = std::exchange(m_heldNotice, std::nullopt)) {
        Show(held->parent, held->category, held->code);
    }
}
