// Notices: a (category, code) posted from any thread becomes the skinned message box, and OK may
// act on it.
#include "app/MainNotices.h"

#include "app/ClientDlg.h"
#include "app/MsgBoxDlg.h"
#include "app/NoticeTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"
#include "protocol/ReasonCodes.h"

#include <utility>

void CMainNotices::Show(HWND parent, WORD category, WORD code, const CString& folder) {
    const NoticeCategory kind = NoticeCategory(category);
    // The firmware offer (notices 11/x) comes with its dialog, which goes whatever becomes of the notice.
    const bool firmwareOffer = kind == NoticeCategory::FirmwareFolder;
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
    if (m_pBox != nullptr) {
        if (firmwareOffer) {
            m_main.DropFirmwareOffer(); // the offer is dropped with its dialog
        }
        return;
    }
    CDvrClient* client = m_main.GetClient();
    NoticeContext context;
    context.connected = m_main.IsConnected();
    context.searchToReturn = m_main.Archive().HasSearchToReturn();
    if (client != nullptr) {
        context.size1 = client->Backup().GetSpaceNackSize(0);
        context.size2 = client->Backup().GetSpaceNackSize(1);
    }
    context.backupNeeded = m_backupSpace.needed;
    context.backupFree = m_backupSpace.free;
    context.backupMargin = m_backupSpace.margin;
    context.folder = folder;
    NoticeContent content;
    if (!CNoticeTable::LookUp(category, code, context, content)) {
        if (firmwareOffer) {
            m_main.DropFirmwareOffer();
        }
        return;
    }

    CWnd* owner = ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr;
    auto box = std::make_unique<CMsgBoxDlg>(owner != nullptr ? owner : &m_main, m_main.Opacity(kOpacityNoticeBox));
    for (int i = 0; i < content.lineCount; ++i) {
        box->SetLine(i, CNoticeTable::RenderLine(content.lines[i], [this](UINT id) {
                         CString t;
                         m_main.LoadResString(t, id);
                         return t;
                     }));
    }
    box->m_nLineCount = content.lineCount;
    box->m_nButtonMode = content.buttons; // the table's button modes are the box's
    if (content.clearsSizes && client != nullptr) {
        client->Backup().ClearSpaceNackSizes();
    }
    if (content.clearsBackupSizes) {
        m_backupSpace.needed = 0;
        m_backupSpace.free = 0;
    }

    m_pBox = box.get();
    const INT_PTR result = box->DoModal();
    // The box is gone before anything it leads to runs, so notices during a follow-up dialog show.
    m_pBox = nullptr;
    box.reset();

    const bool ok = result == IDOK;
    switch (content.action) {
    case NoticeAction::None:
        break;
    case NoticeAction::ReopenRemoteSearch:
        if (ok) {
            m_main.OnRSearch();
        } else {
            m_main.Archive().Resume().ClearRecord();
        }
        break;
    case NoticeAction::ResendSetup:
        if (ok && m_main.IsConnected()) {
            m_main.GetClient()->Setup().SendDbUpdate(m_main.GetSetupDatabase());
        }
        break;
    case NoticeAction::RebootRecorder:
        if (ok && m_main.IsConnected()) {
            if (m_main.HasRight(kRightRebootAfterFw)) {
                m_main.GetClient()->Commands().SendRebootReq();
            } else {
                m_main.PostNotice(kNoticeNotAllowed, ClientWindow::MainWindow);
            }
        }
        break;
    case NoticeAction::RunFirmwareUpgrade:
        if (ok && m_main.IsConnected()) {
            m_main.RunFirmwareOffer();
        }
        break;
    case NoticeAction::InitRecorderSetup:
        if (ok && m_main.IsConnected()) {
            m_main.GetClient()->Setup().SendDbInitReq();
        }
        break;
    }
    if (firmwareOffer) {
        m_main.DropFirmwareOffer();
    }
    if (!content.keepsMainEnabled && m_main.AnyFrameOpen()) {
        m_main.EnableWindow(FALSE);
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
