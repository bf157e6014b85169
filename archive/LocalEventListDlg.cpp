/*
 * The local search frame's event list page fills its table from the frame's download folder and
 * posts a nothing-found notice to the main window when loading fails. Play is allowed only when
 * the host has no client or the client is not in remote play. OnPlay stops a connected client's
 * live view, hands the selected event's span to the frame as a time search, and closes the frame.
 */
#include "archive/LocalEventListDlg.h"

#include "archive/LocalEvents.h"
#include "archive/LocalSearchDlg.h"
#include "archive/LocalSearchHost.h"
#include "archive/PageTemplate.h"
#include "protocol/ClientMessages.h"
#include "protocol/DvrClient.h"
#include "protocol/ReasonCodes.h"
#include "res/BitmapIds.h"

namespace {

const DialogTemplate kTemplate = ContentPageTemplate(CLocalEventListDlg::IDD, EventListTemplateItems());
const DialogTemplateRegistration kRegistered(kTemplate);

// The main window's play clock, repainted when a Play closes the frame.
constexpr RECT kPlayClockArea = {250, 630, 677, 644};

} // namespace

CLocalEventListDlg::CLocalEventListDlg() : TEventListPage<CLocalSearchPage>(IDD, kLocalSlotEventList, IDB_PAGE_LISTS) {}

void CLocalEventListDlg::LoadEvents() {
    // The notice carries the frame's window handle as its WPARAM. With no main window, no notice
    // is posted.
    if (!LoadLocalEvents(m_pFrame->DownloadFolder(), m_table)) {
        if (CWnd* main = Host().MainWindow()) {
            main->PostMessage(WM_KELO_NOTICE, WPARAM(m_pFrame->GetSafeHwnd()), kNoticeNothingFound);
        }
    }
}

bool CLocalEventListDlg::PlayAllowed() {
    const CDvrClient* client = Host().Client();
    return client == nullptr || !client->Play().IsRemotePlay();
}

int CLocalEventListDlg::DateFormat() {
    return Host().DateFormat();
}

void CLocalEventListDlg::OnPlay() {
    CDvrClient* client = Host().Client();
    // The live stream is stopped only when the client is both connected and live.
    if (client != nullptr && client->Login().IsConnected() && client->IsLive()) {
        client->Live().SendLiveStop();
    }
    if (const EventItem* event = SelectedEvent()) {
        // The search kind is set to Time before the message is posted, so the frame takes the
        // start and end in the WPARAM and LPARAM as a time span.
        m_pFrame->SetSearchKind(LocalSearchKind::Time);
        m_pFrame->PostMessage(WM_KELO_LOCAL_OPEN_RECORDINGS, event->start, event->end);
        m_pFrame->PostMessage(WM_CLOSE);
    }
    if (CWnd* main = Host().MainWindow()) {
        main->InvalidateRect(&kPlayClockArea, TRUE);
    }
    m_pFrame->PostMessage(WM_CLOSE);
}
