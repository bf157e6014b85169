/*
 * Runs the connect dialog. OnInitDialog lays out the skinned controls, takes the address and port
 * from the saved server setting, and takes the description from the matching history record. The
 * operator then edits the fields or takes a record from the history list. OnOK reads the fields
 * back and refuses a bad port, address or empty user ID with a notice box; otherwise it saves the
 * server, adds the connection to the history and normalizes the address before closing.
 * m_bRefreshing is raised around every write the dialog makes to an edit, so OnCommand can tell
 * the operator's typing from the dialog's own, and only typing clears the description.
 */
#include "app/ConnectDlg.h"

#include "app/AddressResolver.h"
#include "app/ConnectListDlg.h"
#include "app/LocalSettings.h"
#include "app/MsgBoxDlg.h"
#include "platform/gdi/DC.h"
#include "platform/window/DataExchange.h"
#include "res/BitmapIds.h"
#include "res/ControlIds.h"
#include "res/ResStrings.h"
#include "res/TextIds.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The order of the items is the order of Tab: the fields as the operator fills them, OK and Cancel,
// then the history and the port mode, which a typed connection does not need.
const DialogItem kItems[] = {
    {IDC_CONNECT_ADDRESS, "EDIT", 170, 23, 152, 16, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_CONNECT_PORT, "EDIT", 130, 46, 107, 16, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_CONNECT_USER_ID, "EDIT", 130, 69, 210, 16, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_CONNECT_PASSWORD, "EDIT", 130, 92, 210, 16, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD},
    {IDC_CONNECT_DESCRIPTION, "EDIT", 130, 115, 210, 16, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDOK, "BUTTON", 138, 148, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "OK"},
    {IDCANCEL, "BUTTON", 244, 148, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "Cancel"},
    {IDC_CONNECT_HISTORY, "BUTTON", 327, 20, 17, 23, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, ">"},
    {IDC_CONNECT_MODIFY, "BUTTON", 246, 41, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "Modify"},
    {IDC_CONNECT_DEFAULT, "BUTTON", 246, 41, 100, 27, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, "Default"},
};
// The 356 x 182 size is repeated in m_rcDrag, in the SetWindowPos call and in the background drawn
// by OnEraseBkgnd. Modify and Default share one place in kItems, and ShowPortMode keeps one of
// them shown.
const DialogTemplate kTemplate{.id = CConnectDlg::IDD, .cx = 356, .cy = 182, .style = WS_POPUP, .items = kItems};
const DialogTemplateRegistration kRegistered(kTemplate);

// One caption per label row, in the order of the edits and of m_bmLabel, so row i in OnEraseBkgnd
// draws label bitmap i with caption i.
constexpr UINT kLabelTexts[5] = {IDS_IP_ADDRESS, IDS_PORT, IDS_ID, IDS_PASSWORD, IDS_DESCRIPTION};

// Process-wide, so the KELO_TEST_CONNECT hook fills and submits only the first connect dialog, and
// later ones open normally.
bool g_testHookUsed = false;

} // namespace

// A null location becomes the empty string before it reaches the history path; alpha sets this
// dialog's opacity and that of the notice boxes it opens.
CConnectDlg::CConnectDlg(CWnd* pParent, const char* location, BYTE alpha)
    : CSkinDialog(IDD, pParent), m_nAlpha(alpha), m_strLocation(location != nullptr ? location : "") {
    m_rcDrag = CRect(0, 0, 356, 182);
    m_keys = KeyPolicies::kSmallDialog;
}

// The DDV limits cap the address at kMaxAddressLength, the same bound CConnectLog::IsAcceptable
// keeps for history records, the port at 5 characters, the user ID and password at 8, and the
// description at 256.
void CConnectDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONNECT_ADDRESS, m_editAddress);
    DDX_Control(pDX, IDC_CONNECT_PORT, m_editPort);
    DDX_Control(pDX, IDC_CONNECT_USER_ID, m_editUserId);
    DDX_Control(pDX, IDC_CONNECT_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDC_CONNECT_DESCRIPTION, m_editDescription);
    DDX_Control(pDX, IDC_CONNECT_HISTORY, m_btnList);
    DDX_Control(pDX, IDC_CONNECT_MODIFY, m_btnModify);
    DDX_Control(pDX, IDC_CONNECT_DEFAULT, m_btnDefault);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_CONNECT_ADDRESS, m_strAddress);
    DDV_MaxChars(pDX, m_strAddress, int(kMaxAddressLength));
    DDX_Text(pDX, IDC_CONNECT_PORT, m_strPort);
    DDV_MaxChars(pDX, m_strPort, 5);
    DDX_Text(pDX, IDC_CONNECT_USER_ID, m_strUserId);
    DDV_MaxChars(pDX, m_strUserId, 8);
    DDX_Text(pDX, IDC_CONNECT_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, 8);
    DDX_Text(pDX, IDC_CONNECT_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, 256);
}

// When no server is saved, address keeps the caller's value (empty on the first open). A saved
// default-port flag replaces the saved port with kDefaultRecorderPort.
void CConnectDlg::LoadServer(CString& address) {
    const ServerSetting server = ServerSetting::Load();
    if (server.hasAddress) {
        address = server.address;
    }
    m_bDefaultPort = server.defaultPort ? 1 : 0;
    m_nPort = server.defaultPort ? int(kDefaultRecorderPort) : int(server.port);
}

// Only the address and the current m_nPort are passed, so OnOK must set m_nPort before this runs.
void CConnectDlg::SaveServer(const char* address) {
    ServerSetting::Save(address, DWORD(m_nPort));
}

// Fills m_table from the history of m_strLocation and returns the number of records read from the
// file, rejected ones included.
int CConnectDlg::LoadConnectLog() {
    return CConnectLog::Load(m_strLocation, m_table);
}

// The current time in seconds becomes the record's time, which orders the history and picks the
// slot a full history replaces.
void CConnectDlg::AddConnectLog(const char* address, DWORD port, const char* description) {
    CConnectLog::Add(m_strLocation, address, port, description, DWORD(std::time(nullptr)));
}

void CConnectDlg::RefreshEdits() {
    m_bRefreshing = true;
    // UpdateData(FALSE) writes every member string into its edit; the raised flag keeps the
    // resulting EN_CHANGE from emptying the description just written.
    UpdateData(FALSE);
    m_bRefreshing = false;
}

BOOL CConnectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmBackground.LoadBitmap(IDB_CONNECT_DIALOG);
    // The label bitmaps are consecutive resource ids starting at the address label, one per edit
    // row.
    for (int i = 0; i < 5; ++i) {
        m_bmLabel[i].LoadBitmap(IDB_CONNECT_DIALOG_ADDRESS_LABEL + i);
    }
    SetUpTextButton(m_btnOK, IDB_DIALOG_BUTTON, IDS_OK, 0x9C9C9C);
    SetUpTextButton(m_btnCancel, IDB_DIALOG_BUTTON, IDS_CANCEL, 0x9C9C9C);
    SetUpTextButton(m_btnModify, IDB_CONNECT_DIALOG_MODIFY_DEFAULT, IDS_MODIFY, 0x9C9C9C);
    SetUpTextButton(m_btnDefault, IDB_CONNECT_DIALOG_MODIFY_DEFAULT, IDS_DEFAULT, 0x9C9C9C);
    // These positions repeat kItems, so moving a control means changing both places.
    m_btnOK.MoveWindow(138, 148, 100, 27);
    m_btnCancel.MoveWindow(244, 148, 100, 27);
    m_btnModify.MoveWindow(246, 41, 100, 27);
    m_btnDefault.MoveWindow(246, 41, 100, 27);
    m_btnList.LoadBitmap(IDB_CONNECT_DIALOG_CONNECTION_HISTORY);
    m_btnList.MoveWindow(327, 20, 17, 23);
    for (CSkinButton* button :
         {static_cast<CSkinButton*>(&m_btnOK), static_cast<CSkinButton*>(&m_btnCancel),
          static_cast<CSkinButton*>(&m_btnModify), static_cast<CSkinButton*>(&m_btnDefault), &m_btnList}) {
        button->SetFocusCue(TRUE);
    }

    struct {
        CEdit& edit;
        int x, y, cx;
    } const edits[] = {
        {m_editAddress, 170, 23, 152},  {m_editPort, 130, 46, 107},         {m_editUserId, 130, 69, 210},
        {m_editPassword, 130, 92, 210}, {m_editDescription, 130, 115, 210},
    };
    for (const auto& e : edits) {
        e.edit.MoveWindow(e.x, e.y, e.cx, 16);
    }
    m_editAddress.SetTextColor(0x783C3C);
    m_editPort.SetTextColor(0x783C3C);
    m_editUserId.SetTextColor(0x783C3C);
    m_editPassword.SetTextColor(0x783C3C);
    m_editDescription.SetTextColor(0x783C3C);
    SetWindowPos(nullptr, 0, 0, 356, 182, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();

    LoadServer(m_strAddress);
    // The user ID and password are never restored and start empty on every open, while the address
    // and port come from the saved server.
    m_strUserId.Empty();
    m_strPassword.Empty();
    // In default-port mode the port edit starts empty and disabled; otherwise it shows the saved
    // port, e.g. 3000 as "3000".
    if (m_bDefaultPort) {
        m_strPort.Empty();
    } else {
        m_strPort.Format("%d", m_nPort);
    }
    ShowPortMode(m_bDefaultPort != 0);
    LoadConnectLog();
    // The description comes from the first history record with the same address and port, so a
    // server reached before reopens with its old description; if no record matches, it stays
    // empty.
    for (const ConnectLogRecord& r : m_table) {
        if (!r.IsEmpty() && std::strcmp(r.address, m_strAddress) == 0 && int(r.port) == m_nPort) {
            // Record fields are fixed arrays that may be full without a terminator, so strnlen
            // bounds the copy to the field.
            m_strDescription = CString(r.description, int(strnlen(r.description, sizeof r.description)));
            break;
        }
    }
    RefreshEdits();
    SetOpacity(GetSafeHwnd(), m_nAlpha);
    // Runs last so the hook's values overwrite the loaded ones.
    ApplyTestHook();
    return TRUE;
}

void CConnectDlg::ApplyTestHook() {
    const char* hook = std::getenv("KELO_TEST_CONNECT");
    if (hook == nullptr || *hook == '\0' || g_testHookUsed) {
        return;
    }
    // Marked used at once, so even when OK refuses these values, no later dialog applies the hook
    // again.
    g_testHookUsed = true;
    std::string fields[4];
    int n = 0;
    for (const char* p = hook; *p != '\0' && n < 4; ++p) {
        if (*p == ':') {
            ++n;
        } else {
            fields[n] += *p;
        }
    }
    m_strAddress = fields[0].c_str();
    m_strPort = fields[1].c_str();
    m_strUserId = fields[2].c_str();
    m_strPassword = fields[3].c_str();
    // The port is typed, so default-port mode is left and OnOK parses m_strPort instead of using
    // the default.
    ShowPortMode(false);
    RefreshEdits();
    // Posted rather than called, so OK runs after OnInitDialog has returned and the dialog is up.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Shows the default port number in the disabled edit. m_strPort keeps its old text, which OnOK
// ignores while m_bDefaultPort is set.
void CConnectDlg::OnDefaultPort() {
    ShowPortMode(true);
    m_bRefreshing = true;
    SetDlgItemText(IDC_CONNECT_PORT, std::to_string(kDefaultRecorderPort).c_str());
    m_bRefreshing = false;
}

// Empties and focuses the port edit for typing; the raised flag keeps the description even though
// the port text changes.
void CConnectDlg::OnModifyPort() {
    ShowPortMode(false);
    m_bRefreshing = true;
    SetDlgItemText(IDC_CONNECT_PORT, "");
    m_bRefreshing = false;
    m_editPort.SetFocus();
    m_strPort.Empty();
}

void CConnectDlg::TakeHistoryRecord(const ConnectLogRecord& record) {
    // Pulls the edits into the members first, so the user ID and password the operator typed
    // survive the RefreshEdits below.
    UpdateData(TRUE);
    m_strAddress = CString(record.address, int(strnlen(record.address, sizeof record.address)));
    m_strPort.Format("%u", unsigned(record.port));
    m_strDescription = CString(record.description, int(strnlen(record.description, sizeof record.description)));
    // The dialog connects to the port it shows: a chosen record leaves default-port mode, so that OK
    // takes the record's port rather than 2000.
    ShowPortMode(false);
    RefreshEdits();
}

void CConnectDlg::ShowPortMode(bool defaultPort) {
    m_bDefaultPort = defaultPort ? 1 : 0;
    m_btnModify.ShowWindow(defaultPort ? SW_SHOW : SW_HIDE);
    m_btnDefault.ShowWindow(defaultPort ? SW_HIDE : SW_SHOW);
    m_editPort.EnableWindow(defaultPort ? FALSE : TRUE);
}

void CConnectDlg::Tell(const char* line0, const char* line1, const char* line2) {
    CMsgBoxDlg box(this, m_nAlpha);
    int lines = 0;
    for (const char* line : {line0, line1, line2}) {
        if (line != nullptr) {
            box.SetLine(lines++, line);
        }
    }
    box.m_nLineCount = lines;
    box.m_nButtonMode = 1;
    box.DoModal();
}

// Returns true when it refused. The empty case shows no second line; the rule line states the
// 0-to-255 range per part when some part is above 255, and the four-number form otherwise.
bool CConnectDlg::RefuseMistypedAddress() {
    if (CAddressResolver::IsAcceptable(m_strAddress)) {
        return false;
    }
    const CString rule =
        LoadResString(CAddressResolver::HasPartAbove255(m_strAddress) ? IDS_EACH_PART_IS_A_NUMBER_FROM_0_TO_255
                                                                      : IDS_FOUR_NUMBERS_FROM_0_TO_255);
    if (m_strAddress.IsEmpty()) {
        Tell(LoadResString(IDS_NO_IP_ADDRESS_WAS_TYPED), nullptr, rule);
    } else {
        Tell(LoadResString(IDS_NOT_AN_IP_ADDRESS), m_strAddress, rule);
    }
    m_editAddress.SetFocus();
    // Selects the whole address so the next keystroke replaces it.
    m_editAddress.SetSel(0, -1);
    return true;
}

bool CConnectDlg::RefuseEmptyUserId() {
    if (!m_strUserId.IsEmpty()) {
        return false;
    }
    Tell(LoadResString(IDS_NO_USER_ID_WAS_TYPED), nullptr, LoadResString(IDS_TYPE_THE_USER_ID_OF_AN_ACCOUNT));
    m_editUserId.SetFocus();
    return true;
}

bool CConnectDlg::RefuseBadPort() {
    // m_nPort comes from atoi in OnOK, so empty or non-numeric text gives 0 and is refused, as is
    // "99999", being outside [kLowestPort, kPortLimit).
    if (m_nPort >= int(kLowestPort) && m_nPort < int(kPortLimit)) {
        return false;
    }
    Tell(LoadResString(IDS_NOT_A_PORT_NUMBER), m_strPort, LoadResString(IDS_A_PORT_IS_A_NUMBER_FROM_1_TO_65534));
    m_editPort.SetFocus();
    m_bRefreshing = true;
    SetDlgItemText(IDC_CONNECT_PORT, "");
    m_bRefreshing = false;
    m_strPort.Empty();
    return true;
}

// Reloads the history so the list shows the file as it is now, and hides this dialog while the
// list is up.
void CConnectDlg::OnList() {
    LoadConnectLog();
    CConnectListDlg list(GetParent(), m_strLocation, 255);
    list.m_table = m_table;
    ShowWindow(SW_HIDE);
    const INT_PTR result = list.DoModal();
    // Only OK on an in-range, non-empty slot is taken; Cancel or no selection leaves the fields as
    // they were.
    if (result == IDOK && list.m_nSelected >= 0 && list.m_nSelected < kConnectLogSlots &&
        !list.m_table[list.m_nSelected].IsEmpty()) {
        // The list may have saved edits or deletions, so m_table is reloaded before the record is
        // taken from the list's own copy.
        LoadConnectLog();
        TakeHistoryRecord(list.m_table[list.m_nSelected]);
    }
    ShowWindow(SW_SHOW);
}

void CConnectDlg::OnOK() {
    // UpdateData fails when a DDV check fails, which leaves the dialog open with nothing saved.
    if (!UpdateData(TRUE)) {
        return;
    }
    // In default-port mode the edit text is ignored and the default port is used.
    m_nPort = m_bDefaultPort ? int(kDefaultRecorderPort) : std::atoi(m_strPort);
    if (RefuseBadPort()) {
        return;
    }
    // The four texts are read straight from the edits, so the checks below see exactly what is
    // shown.
    GetDlgItemText(IDC_CONNECT_ADDRESS, m_strAddress);
    GetDlgItemText(IDC_CONNECT_USER_ID, m_strUserId);
    GetDlgItemText(IDC_CONNECT_PASSWORD, m_strPassword);
    GetDlgItemText(IDC_CONNECT_DESCRIPTION, m_strDescription);
    // The port is checked first, then the address, then the user ID; each refusal shows one notice
    // and returns with the dialog open.
    if (RefuseMistypedAddress() || RefuseEmptyUserId()) {
        return;
    }
    // The server setting and the history keep the address as typed; only the member the caller
    // reads gets the normalized form.
    SaveServer(m_strAddress);
    AddConnectLog(m_strAddress, DWORD(m_nPort), m_strDescription);
    m_strAddress = CAddressResolver::Normalize(m_strAddress);
    RefreshEdits();
    EndDialog(IDOK);
}

BOOL CConnectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    // Every EN_CHANGE is consumed here. Only the operator's own edits of the address or port empty
    // the description, which belongs to one address and port.
    if (code == EN_CHANGE) {
        if ((id == IDC_CONNECT_ADDRESS || id == IDC_CONNECT_PORT) && !m_bRefreshing) {
            m_strDescription.Empty();
            m_bRefreshing = true;
            SetDlgItemText(IDC_CONNECT_DESCRIPTION, "");
            m_bRefreshing = false;
        }
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_CONNECT_DEFAULT:
            OnDefaultPort();
            return TRUE;
        case IDC_CONNECT_MODIFY:
            OnModifyPort();
            return TRUE;
        case IDC_CONNECT_HISTORY:
            OnList();
            return TRUE;
        default:
            break;
        }
    }
    // Other clicks, OK and Cancel among them, go to the base class, which routes OK to OnOK.
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CConnectDlg::OnEraseBkgnd(CDC* pDC) {
    // Returns TRUE without a default erase, since the background bitmap covers the whole 356 x 182
    // client.
    DrawBitmap(pDC, m_bmBackground, 0, 0, 356, 182, FALSE, 0);
    for (int i = 0; i < 5; ++i) {
        // Label rows are 23 pixels apart from y 24, one pixel below each edit's top: row 0 spans
        // 24 to 39 beside the address edit at 23, and row 4 spans 116 to 131 beside the
        // description edit at 115.
        const CRect rect(14, 24 + 23 * i, 120, 39 + 23 * i);
        DrawBitmap(pDC, m_bmLabel[i], rect.left, rect.top, rect.right, rect.bottom, FALSE, 0);
        DrawLabelText(pDC, kLabelTexts[i], rect);
    }
    return TRUE;
}
