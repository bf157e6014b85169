/*
 * Runs the setup frame as a modal, borderless, skinned dialog with four tab buttons, OK, Cancel
 * and Close. It owns its children through unique_ptr slots: one menu panel per tab, one page per
 * page slot, and one list popup and one slider popup. OnInitDialog swaps the record to host order,
 * registers the frame with the host and opens the Display tab. OnOK closes pages and popups before
 * swapping the record back and ending. A child whose window is destroyed calls ChildWindowGone,
 * which parks its object in m_dying until ReleaseChild frees it. Popup results reach a page only
 * while that page still sits in a slot with a live window.
 */
#include "setup/SetupDlg.h"

#include "controls/KeyPolicy.h"
#include "platform/window/DataExchange.h"
#include "platform/window/DialogTemplate.h"
#include "protocol/DvrClient.h"
#include "protocol/SetupDatabase.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"
#include "setup/SetupDisplayMenuDlg.h"
#include "setup/SetupEventMenuDlg.h"
#include "setup/SetupHost.h"
#include "setup/SetupListPopupDlg.h"
#include "setup/SetupPage.h"
#include "setup/SetupRecMenuDlg.h"
#include "setup/SetupSliderPopupDlg.h"
#include "setup/SetupSystemMenuDlg.h"
#include "setupkit/SetupSkin.h"

#include <algorithm>

namespace {

// Owner-drawn, so the skin bitmaps set up in OnInitDialog do all the painting.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

// These positions repeat the CSetupSkin::At rectangles in OnInitDialog and must stay in step with
// them; tab k sits at x = 22 + 71 * k, so the Rec tab (k = 1) is at 93.
const DialogItem kItems[] = {
    {CSetupDlg::IDC_TAB_DISPLAY, "BUTTON", 22, 1, 71, 65, kButton},
    {CSetupDlg::IDC_TAB_REC, "BUTTON", 93, 1, 71, 65, kButton},
    {CSetupDlg::IDC_TAB_SYSTEM, "BUTTON", 164, 1, 71, 65, kButton},
    {CSetupDlg::IDC_TAB_EVENT, "BUTTON", 235, 1, 71, 65, kButton},
    {IDOK, "BUTTON", 400, 516, 97, 22, kButton},
    {IDCANCEL, "BUTTON", 501, 516, 97, 22, kButton},
    {CSetupDlg::IDC_CLOSE, "BUTTON", 580, 12, 26, 26, kButton},
};
// Only WS_POPUP is set, with no caption or border; OnNcHitTest makes the background act as the
// caption for dragging.
const DialogTemplate kTemplate{
    .id = CSetupDlg::IDD, .cx = CSetupDlg::kWidth, .cy = CSetupDlg::kHeight, .style = WS_POPUP, .items = kItems};
const DialogTemplateRegistration kRegistered(kTemplate);

// One maker per panel type, so ShowTab can pick the panel's class from a table indexed by tab.
template <class Panel>
std::unique_ptr<CSetupMenuDlg> MakePanel() {
    return std::make_unique<Panel>();
}

} // namespace

// pDb must not be null, because the version bytes are read here while the record is still in
// network order; single bytes need no swap. The m_tabs order matches the Tab enum, so
// m_tabs[kTabRec] is m_btnRec.
CSetupDlg::CSetupDlg(CWnd* pMainWnd, SetupDatabase* pDb, BYTE alpha, ISetupHost* pHost)
    : CDialog(IDD, pMainWnd), m_pDb(pDb), m_pMainWnd(pMainWnd), m_nAlpha(alpha), m_nMajor(pDb->version_major),
      m_nMinor(pDb->version_minor), m_pHost(pHost), m_tabs{&m_btnDisplay, &m_btnRec, &m_btnSystem, &m_btnEvent} {}

// Destroying a still-open window here runs OnDestroy, which closes pages and popups and
// unregisters from the host, before the member slots free their objects.
CSetupDlg::~CSetupDlg() {
    // Children go while the frame can still hear about them; their objects are freed with the slots.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// A slot can hold an object whose window was never made, so both the pointer and the handle are
// checked.
bool CSetupDlg::IsLive(const CWnd* wnd) {
    return wnd != nullptr && wnd->GetSafeHwnd() != nullptr;
}

CDvrClient* CSetupDlg::GetClient() const {
    return m_pHost != nullptr ? m_pHost->GetClient() : nullptr;
}

// A missing connection, or a reported count outside 1..kSetupChannels, gives kSetupChannels. A
// recorder reporting 8 gives 8; one reporting 0 or kSetupChannels + 1 gives kSetupChannels.
int CSetupDlg::ChannelCount() const {
    const CDvrClient* client = GetClient();
    if (client == nullptr) {
        return kSetupChannels;
    }
    const int n = client->Login().GetHello().channel_num;
    return n >= 1 && n <= kSetupChannels ? n : kSetupChannels;
}

int CSetupDlg::RecorderSubType() const {
    const CDvrClient* client = GetClient();
    return client != nullptr ? client->Login().GetHello().sub_product_num_major : 0;
}

int CSetupDlg::LoggedInAccount() const {
    const CDvrClient* client = GetClient();
    return client != nullptr ? client->Setup().GetAccountIndex() : 0;
}

// Every ID bound here must have an entry in kItems, or the binding has no window to attach to.
void CSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_SYSTEM, m_btnSystem);
    DDX_Control(pDX, IDC_TAB_REC, m_btnRec);
    DDX_Control(pDX, IDC_TAB_EVENT, m_btnEvent);
    DDX_Control(pDX, IDC_TAB_DISPLAY, m_btnDisplay);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
}

BOOL CSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmBackground.LoadBitmap(IDB_SEARCH_SETUP_FRAME);
    m_rcBackground = CRect(0, 0, kWidth, kHeight);
    for (int k = 0; k < kPanelCount; ++k) {
        // Tab bitmaps are taken as consecutive IDs from IDB_SETUP_FRAME_TAB_DISPLAY, in Tab order.
        CSetupSkin::SetUpButton(*m_tabs[std::size_t(k)], IDB_SETUP_FRAME_TAB_DISPLAY + UINT(k),
                                CSetupSkin::At(22 + 71 * k, 1, 71, 65));
    }
    CSetupSkin::SetUpTextButton(m_btnOK, IDB_FRAME_OK_CANCEL, CSetupSkin::At(400, 516, 97, 22), LoadResString(IDS_OK),
                                CSetupSkin::kPageButtonColours);
    CSetupSkin::SetUpTextButton(m_btnCancel, IDB_FRAME_OK_CANCEL, CSetupSkin::At(501, 516, 97, 22),
                                LoadResString(IDS_CANCEL), CSetupSkin::kPageButtonColours);
    CSetupSkin::SetUpButton(m_btnClose, IDB_FRAME_CLOSE, CSetupSkin::At(580, 12, 26, 26));

    // Sets the window to exactly kWidth x kHeight pixels, the size of m_rcBackground and the frame
    // bitmap, whatever size the template's units gave.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    // The record must be in host order before the first panel or page is created, because they
    // read it.
    DbToHostOrder();
    m_nTimeDelay = 0;
    if (m_pHost != nullptr) {
        // Registered once the window exists; OnDestroy clears this registration again.
        m_pHost->SetSetupWindow(SetupWindow::Frame, GetSafeHwnd());
    }
    ShowTab(kTabDisplay);
    SetOpacity(GetSafeHwnd(), m_nAlpha);
    return TRUE;
}

// Only clicks are handled here. IDOK and IDCANCEL fall through to CDialog, which calls OnOK or
// OnCancel; Close goes through OnCancel, so all three share the m_bEnded guard.
BOOL CSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) {
        return CDialog::OnCommand(wParam, lParam);
    }
    switch (LOWORD(wParam)) {
    case IDC_TAB_DISPLAY:
        ShowTab(kTabDisplay);
        return TRUE;
    case IDC_TAB_REC:
        ShowTab(kTabRec);
        return TRUE;
    case IDC_TAB_SYSTEM:
        ShowTab(kTabSystem);
        return TRUE;
    case IDC_TAB_EVENT:
        ShowTab(kTabEvent);
        return TRUE;
    case IDC_CLOSE:
        OnCancel();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CSetupDlg::OnOK() {
    // A second OK (queued behind the first) must not swap the record back again.
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    // Pages and popups are closed before the swap, so no open page is left writing host-order
    // values into a record that is now in network order.
    ClosePagesExcept(nullptr);
    DbToNetworkOrder();
    EndDialog(IDOK);
}

// The record is not swapped back, so after Cancel it stays in host order, edits included.
void CSetupDlg::OnCancel() {
    if (m_bEnded) {
        return;
    }
    m_bEnded = true;
    EndDialog(IDCANCEL);
}

void CSetupDlg::OnDestroy() {
    // Pages before popups, as on OK: a slider popup closing now finds no page for its values.
    ClosePagesExcept(nullptr);
    if (m_pHost != nullptr) {
        m_pHost->SetSetupWindow(SetupWindow::Frame, nullptr);
    }
    CDialog::OnDestroy();
}

BOOL CSetupDlg::PreTranslateMessage(MSG* pMsg) {
    return PreTranslateKeys(*this, KeyPolicies::kSkinnedWindow, pMsg);
}

// Only hits in the client area inside the background become HTCAPTION, so the borderless frame can
// be dragged by its background. Hits over child controls go to those controls and never reach
// here. Hit tests also come with mouse moves, so moving the pointer over the bare frame closes
// both popups.
LRESULT CSetupDlg::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit != HTCLIENT) {
        return hit;
    }
    CPoint client = point;
    ScreenToClient(&client);
    if (!m_rcBackground.PtInRect(client)) {
        return hit;
    }
    ClosePopups();
    return HTCAPTION;
}

// Returning TRUE stops the default erase from painting over the bitmap.
BOOL CSetupDlg::OnEraseBkgnd(CDC* pDC) {
    DrawBitmap(pDC, m_bmBackground, m_rcBackground.left, m_rcBackground.top, m_rcBackground.right,
               m_rcBackground.bottom, TRUE, 0);
    return TRUE;
}

// The flag makes each conversion happen at most once in a row: calling DbToHostOrder twice swaps
// only once, and DbToNetworkOrder does nothing unless the record is in host order.
void CSetupDlg::DbToHostOrder() {
    if (m_bHostOrder) {
        return;
    }
    ::DbToHostOrder(*m_pDb);
    m_bHostOrder = true;
}

void CSetupDlg::DbToNetworkOrder() {
    if (!m_bHostOrder) {
        return;
    }
    ::DbToNetworkOrder(*m_pDb);
    m_bHostOrder = false;
}

// ---- tabs, pages and popups

void CSetupDlg::ShowTab(int tab) {
    // An out-of-range tab is ignored, so no button state changes.
    if (tab < 0 || tab >= kPanelCount) {
        return;
    }
    // Every tab is reset to normal first, so exactly one tab ends up lit.
    for (CSkinButton* button : m_tabs) {
        button->SetState(kButtonNormal);
    }
    m_tabs[std::size_t(tab)]->SetState(kButtonOn);
    // Other panels' windows are destroyed, and their objects leave their slots through
    // ChildWindowGone, so at most one panel is live.
    for (int k = 0; k < kPanelCount; ++k) {
        if (k != tab && IsLive(m_panels[std::size_t(k)].get())) {
            m_panels[std::size_t(k)]->DestroyWindow();
        }
    }
    auto& slot = m_panels[std::size_t(tab)];
    // A live panel is reused. An empty slot, or one holding an object with no window, gets a new
    // panel.
    if (!IsLive(slot.get())) {
        // The table order must match the Tab enum, because it is indexed by tab.
        static constexpr std::unique_ptr<CSetupMenuDlg> (*kMakers[kPanelCount])() = {
            &MakePanel<CSetupDisplayMenuDlg>, &MakePanel<CSetupRecMenuDlg>, &MakePanel<CSetupSystemMenuDlg>,
            &MakePanel<CSetupEventMenuDlg>};
        slot = kMakers[tab]();
        CSetupMenuDlg* panel = slot.get();
        // The slot is reset only if it still holds this object. If a window was made and destroyed
        // during Create, ChildWindowGone has already moved the object to m_dying, and m_dying owns
        // it.
        if (!panel->Create(this)) {
            if (slot.get() == panel) {
                slot.reset();
            }
            return;
        }
    }
    // Checked again because the slot may have been emptied during Create.
    if (IsLive(slot.get())) {
        slot->ShowWindow(SW_SHOW);
    }
}

void CSetupDlg::ShowPage(int slot) {
    // Out-of-range slots, including whatever SetupPageSlot returns for an unknown page ID, are
    // ignored.
    if (slot < 0 || slot >= kSetupPageSlots) {
        return;
    }
    auto& entry = m_pages[std::size_t(slot)];
    // An open page for this slot is kept; ClosePagesExcept still destroys both popups.
    CSetupPage* keep = IsLive(entry.get()) ? entry.get() : nullptr;
    ClosePagesExcept(keep);
    if (keep == nullptr) {
        // An object left without a window (its window could not be made) is replaced.
        entry = MakeSetupPage(kSetupPageIds[std::size_t(slot)]);
        CSetupPage* page = entry.get();
        // MakeSetupPage may give no page for the slot's ID; the slot then stays empty.
        if (page == nullptr) {
            return;
        }
        if (!page->Create(this)) {
            if (entry.get() == page) {
                entry.reset();
            }
            return;
        }
    }
    if (IsLive(entry.get())) {
        entry->ShowWindow(SW_SHOW);
    }
}

// Pages leave their slots through ChildWindowGone as their windows go; the popups are closed after
// the pages.
void CSetupDlg::ClosePagesExcept(CSetupPage* keep) {
    for (auto& page : m_pages) {
        if (IsLive(page.get()) && page.get() != keep) {
            page->DestroyWindow();
        }
    }
    ClosePopups();
}

void CSetupDlg::ClosePopups() {
    if (IsLive(m_pListPopup.get())) {
        m_pListPopup->DestroyWindow();
    }
    if (IsLive(m_pSliderPopup.get())) {
        m_pSliderPopup->DestroyWindow();
    }
}

// Both popups are destroyed first, so at most one popup is open at a time. A null request only
// closes them.
void CSetupDlg::OpenListPopup(CSetupPage* owner, int kind, const ListPopupRequest* request, int layout) {
    if (IsLive(m_pSliderPopup.get())) {
        m_pSliderPopup->DestroyWindow();
    }
    if (IsLive(m_pListPopup.get())) {
        m_pListPopup->DestroyWindow();
    }
    if (request == nullptr) {
        return;
    }
    // A new popup object replaces the slot's old one, whose window was destroyed just above.
    m_pListPopup = std::make_unique<CSetupListPopupDlg>(owner, kind, *request, layout);
    CSetupListPopupDlg* popup = m_pListPopup.get();
    if (!popup->Create(this)) {
        if (m_pListPopup.get() == popup) {
            m_pListPopup.reset();
        }
        return;
    }
    if (IsLive(m_pListPopup.get())) {
        m_pListPopup->ShowWindow(SW_SHOW);
    }
}

// Same order as OpenListPopup, with the popups closed the other way round; mode is passed to the
// popup unchanged.
void CSetupDlg::OpenSliderPopup(CSetupPage* owner, int kind, const SliderPopupRequest* request, int mode) {
    if (IsLive(m_pListPopup.get())) {
        m_pListPopup->DestroyWindow();
    }
    if (IsLive(m_pSliderPopup.get())) {
        m_pSliderPopup->DestroyWindow();
    }
    if (request == nullptr) {
        return;
    }
    m_pSliderPopup = std::make_unique<CSetupSliderPopupDlg>(owner, kind, *request, mode);
    CSetupSliderPopupDlg* popup = m_pSliderPopup.get();
    if (!popup->Create(this)) {
        if (m_pSliderPopup.get() == popup) {
            m_pSliderPopup.reset();
        }
        return;
    }
    if (IsLive(m_pSliderPopup.get())) {
        m_pSliderPopup->ShowWindow(SW_SHOW);
    }
}

// owner is only compared against the page slots until a match is found, so a page that closed
// while its popup was open, and whose object may already be freed, never gets the result.
void CSetupDlg::OnListPopupResult(CSetupPage* owner, int kind, DWORD index) {
    if (index == 0xFFFFFFFF || owner == nullptr) {
        return;
    }
    for (auto& page : m_pages) {
        if (page.get() == owner && IsLive(owner)) {
            owner->OnListResult(kind, int(index));
            return;
        }
    }
}

// Same routing as OnListPopupResult; slider results have no "no choice" value, so only a missing
// or closed owner drops them.
void CSetupDlg::OnSliderPopupResult(CSetupPage* owner, int kind, int value0, int value1) {
    if (owner == nullptr) {
        return;
    }
    for (auto& page : m_pages) {
        if (page.get() == owner && IsLive(owner)) {
            owner->OnSliderResult(kind, value0, value1);
            return;
        }
    }
}

// ---- slots

void CSetupDlg::ChildWindowGone(CWnd* child) {
    // take moves the object out of its slot into m_dying, so the slot reads empty at once (a later
    // Show makes a new child) while the object lives on until ReleaseChild. The search stops at
    // the first match; a child found in no slot is left alone.
    const auto take = [&](auto& slot) {
        if (slot.get() == child) {
            m_dying.push_back(std::unique_ptr<CWnd>(slot.release()));
            return true;
        }
        return false;
    };
    for (auto& page : m_pages) {
        if (take(page)) {
            return;
        }
    }
    for (auto& panel : m_panels) {
        if (take(panel)) {
            return;
        }
    }
    if (take(m_pListPopup)) {
        return;
    }
    take(m_pSliderPopup);
}

// Erasing the unique_ptr frees the object. A child that was never passed to ChildWindowGone is not
// in m_dying, so this call does nothing for it.
void CSetupDlg::ReleaseChild(CWnd* child) {
    const auto found = std::find_if(m_dying.begin(), m_dying.end(),
                                    [child](const std::unique_ptr<CWnd>& w) { return w.get() == child; });
    if (found != m_dying.end()) {
        m_dying.erase(found);
    }
}

// Returns null both for an empty slot and for an object whose window is gone.
CSetupPage* CSetupDlg::PageInSlot(int slot) const {
    if (slot < 0 || slot >= kSetupPageSlots) {
        return nullptr;
    }
    CSetupPage* page = m_pages[std::size_t(slot)].get();
    return IsLive(page) ? page : nullptr;
}

CSetupMenuDlg* CSetupDlg::Panel(int tab) const {
    if (tab < 0 || tab >= kPanelCount) {
        return nullptr;
    }
    CSetupMenuDlg* panel = m_panels[std::size_t(tab)].get();
    return IsLive(panel) ? panel : nullptr;
}

CSetupListPopupDlg* CSetupDlg::ListPopup() const {
    return IsLive(m_pListPopup.get()) ? m_pListPopup.get() : nullptr;
}

CSetupSliderPopupDlg* CSetupDlg::SliderPopup() const {
    return IsLive(m_pSliderPopup.get()) ? m_pSliderPopup.get() : nullptr;
}
