/*
 * The client's main window: it builds its controls from a template, and on initialisation loads
 * the resources, skin, sound and child windows, then tears them down in a fixed order when
 * destroyed. It holds the recorder client in m_pClient behind m_clientLock, so clock callbacks and
 * other readers see either the old client or the new one while SetClient swaps them. Messages the
 * program posts to itself go through a table in WindowProc. Work requested from other threads
 * reaches the UI thread through OnUiThread or through posted messages. Still-image saves are
 * reaped by a timer that runs only while some are pending.
 */
#include "app/ClientDlg.h"

#include "app/ClientReportRoutes.h"
#include "app/LocalLog.h"
#include "app/MsgBoxDlg.h"
#include "app/OsVersion.h"
#include "app/ProgressPopupDlg.h"
#include "app/RemovableMedia.h"
#include "app/StillImageSaver.h"
#include "controls/KeyPolicy.h"
#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/base/WindowsPath.h"
#include "platform/gdi/DC.h"
#include "platform/window/DataExchange.h"
#include "platform/window/Icon.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Monitors.h"
#include "platform/window/WndHost.h"
#include "protocol/ClientMessages.h"
#include "protocol/ReasonCodes.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/IconIds.h"
#include "res/PlayModes.h"
#include "res/ResStrings.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr DWORD kButton = WS_VISIBLE | BS_OWNERDRAW;
// The screenshot hook's wait after login when KELO_TEST_SCREENSHOT_DELAY_MS is not set.
constexpr ULONGLONG kScreenshotDelayMs = 1500;
// A second listen request within this time of the last one is not sent.
constexpr ULONGLONG kListenRequestGapMs = 2000;

// The template: every control at its place; the skin sets each again when it loads.
std::vector<DialogItem> MakeItems() {
    // Sixteen channel buttons in a row with no WS_VISIBLE, so they start hidden; x = 53 + 20 * i,
    // so the fourth (i = 3) sits at x = 113.
    std::vector<DialogItem> items;
    for (UINT i = 0; i < 16; ++i) {
        items.push_back({IDC_CHANNEL_FIRST + i, "BUTTON", 53 + 20 * int(i), 5, 18, 16, BS_OWNERDRAW});
    }
    for (UINT i = 0; i < 9; ++i) {
        // The nine split buttons form a column at x = 872, each 34 high; the last (i = 8) starts
        // at y = 73 + 272 = 345.
        items.push_back({IDC_SPLIT_FIRST + i, "BUTTON", 872, 73 + 34 * int(i), 34, 34, kButton});
    }
    for (UINT i = 0; i < 7; ++i) {
        // Seven play buttons in a row at y = 649, 50 wide; the seventh (i = 6) starts at x = 264 +
        // 300 = 564.
        items.push_back({IDC_PLAY_FIRST + i, "BUTTON", 264 + 50 * int(i), 649, 50, 32, kButton});
    }
    const UINT buttons[] = {IDC_PAN,  IDC_ZOOM, IDC_CONNECT, IDC_RSEARCH, IDC_RSETUP,   IDC_LSEARCH, IDC_LSETUP,
                            IDC_QUIT, IDC_OSD,  IDC_ARRANGE, IDC_SOUND,   IDC_SELAUDIO, IDC_MIKE,    IDC_MIN,
                            IDC_SAVE, IDC_LOAD, IDC_AUDIO,   IDC_LIVE,    IDC_FIRMUP,   IDC_FULL};
    // These twenty start at the origin; PlaceControls moves them once the skin is loaded in Init.
    for (UINT id : buttons) {
        items.push_back({id, "BUTTON", 0, 0, 34, 34, kButton});
    }
    // SS_NOTIFY lets the static controls receive mouse clicks. The seek strip has no WS_VISIBLE,
    // so it starts hidden.
    items.push_back({IDC_VOLUME, "STATIC", 747, 647, 69, 16, WS_VISIBLE | SS_NOTIFY});
    items.push_back({IDC_SEEK, "STATIC", 264, 632, 400, 12, SS_NOTIFY});
    return items;
}

// The vector is built on first use and lives for the whole run, so the template and kRegistered,
// made during static initialisation, always find it complete.
const std::vector<DialogItem>& Items() {
    static const std::vector<DialogItem> items = MakeItems();
    return items;
}

const DialogTemplate& Template() {
    static const DialogTemplate t{.id = CClientDlg::IDD,
                                  .cx = CClientDlg::kWidth,
                                  .cy = CClientDlg::kHeight,
                                  .style = WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU,
                                  .items = Items(),
                                  .caption = "H264"};
    return t;
}
const DialogTemplateRegistration kRegistered(Template());

// snd_card_next starting from -1 yields the first ALSA card, and leaves -1 when there is none, so
// this is true only when at least one sound card exists.
bool WaveOutPresent() {
    int card = -1;
    return snd_card_next(&card) == 0 && card >= 0;
}

} // namespace

CClientDlg::CClientDlg(MainWindowParts parts, CWnd* pParent) : CDialog(IDD, pParent), m_parts(std::move(parts)) {
    // Defaults, then the start-up file.
    CStartupFile::ReadFirstFound(m_startup);
    // The default save location depends on the start-up file's folder name, so it can only be set
    // after ReadFirstFound has filled m_startup.
    m_settings.Location = DefaultSaveLocation(m_startup.folderName).c_str();
}

CClientDlg::~CClientDlg() {
    // The threads that read this window's state end while all of it still exists.
    if (m_pClock) {
        m_pClock->DestroyWindow();
    }
    if (m_pPlayClock) {
        m_pPlayClock->DestroyWindow();
    }
    // The client is disconnected before SetClient(nullptr) detaches it from the video window and
    // frees it outside the lock.
    if (m_pClient) {
        m_pClient->Disconnect();
        SetClient(nullptr);
    }
    ReapSaveThreads(true);
}

void CClientDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    m_face.Bind(pDX);
}

BOOL CClientDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // This is stored as 1 or 0 before Init, because CreateChildren uses it to fill the edit copies
    // and to decide on the Upgrade folder.
    m_bRemovable = CRemovableMedia::IsProgramOnRemovableMedia() ? 1 : 0;
    // The window stays hidden while Init loads the skin and places the controls; it is then sized,
    // centred and shown in its final form.
    ShowWindow(SW_HIDE);
    Init();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    ShowWindow(SW_SHOW);
    // The minimise button gets its own bitmap and position after Init, so they replace whatever
    // the skin set for it.
    m_face.Button(IDC_MIN).LoadBitmap(IDB_MINIMISE_MAIN_WINDOW);
    m_face.Button(IDC_MIN).MoveWindow(870, 34, 18, 17);
    // The screenshot hook is polled every 100 ms, but only when the variable is set to a non-empty
    // value.
    if (const char* shot = std::getenv("KELO_TEST_SCREENSHOT"); shot != nullptr && *shot != '\0') {
        SetTimer(kScreenshotTimer, 100);
    }
    // The connection is attempted only after the window is shown.
    OnConnect();
    return TRUE;
}

void CClientDlg::Init() {
    m_screenSaver.Inhibit("KELO1000", "Watching recorder video");
    m_bWaveOut = WaveOutPresent() ? 1 : 0;
    m_h264.Load();
    m_resLibrary.Load();
    CResLibrary::SetCurrent(&m_resLibrary);
    // The icon lives in the resource library, so the window takes it once the library is there.
    m_hIcon = CreateIconFromImages(m_resLibrary.LoadIcon(IDI_MAINFRAME));
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Sound is opened before PlaceControls, because the volume slider is placed from
    // m_sound.Volume(); the same volume is then applied to the device.
    m_sound.Open();

    m_face.LoadSkin();
    m_face.PlaceControls(m_sound.Volume());
    m_sound.SetVolume(m_sound.Volume());
    CreateChildren();
    // Start of run is logged as index 1/1; DestroyWindow logs the end as 1/2.
    WriteLocalLog(CLocalLog::kRecordSize, 1, 1, 0, nullptr, nullptr);
    SetWindowText(m_startup.caption);
    // Posted rather than handled here, so its handler (a local search when running from removable
    // media) runs after OnInitDialog has returned and the window shows.
    PostMessage(WM_KELO_STARTUP_DONE);
}

// A second call only gives the existing video window focus. With no factory there is no video
// window, and a window whose Create fails is discarded, so m_pVideo is non-null only for a created
// window.
void CClientDlg::CreateVideoWindow() {
    if (m_pVideo) {
        if (CWnd* wnd = m_pVideo->GetWnd()) {
            wnd->SetFocus();
        }
        return;
    }
    if (!m_parts.createVideoWindow) {
        return;
    }
    m_pVideo = m_parts.createVideoWindow();
    if (m_pVideo && !m_pVideo->Create(*this)) {
        m_pVideo.reset();
    }
}

void CClientDlg::EnumerateMonitors() {
    // The table is zeroed first, so the slots after the last monitor found stay all zero.
    std::memset(m_monitors, 0, sizeof m_monitors);
    struct Fill {
        MONITORINFOEX* table;
        int count;
    } fill{m_monitors, 0};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Fill*>(data);
            if (f->count >= 4) {
                return FALSE; // a fifth monitor and later ones are not used
            }
            MONITORINFOEX& info = f->table[f->count];
            // GetMonitorInfo reads cbSize to know it may fill the extended structure, including
            // the device name.
            info.cbSize = sizeof info;
            if (GetMonitorInfo(monitor, reinterpret_cast<LPMONITORINFO>(&info))) {
                ++f->count;
            } else {
                std::memset(&info, 0, sizeof info);
            }
            return TRUE;
        },
        LPARAM(&fill));
    if (m_pVideo) {
        m_pVideo->SetMonitorTable(m_monitors);
    }
}

// Copies the settings to m_published and the web writers, and, while a client exists, to its audio
// buffers, web export, backup location and local-player flag. Only WebActivate == 1 counts as
// active; a value of 2 leaves export off.
void CClientDlg::PublishSettings() {
    m_published.SetLocation(m_settings.Location, m_bRemovable);
    m_published.SetFormats(m_settings.DateFormat, m_settings.SaveFormat);
    m_localPlayback.PublishActive();
    {
        WebExportSettings web;
        web.active = m_settings.WebActivate == 1;
        web.location = std::string(MapWindowsPath(m_settings.WebLocation));
        web.width = int(m_settings.WebWidthWeb);
        web.height = int(m_settings.WebHeightWeb);
        web.interval = int(m_settings.WebInterval);
        WebSnapshotSettings snapshots;
        snapshots.location = web.location.string();
        snapshots.widthJpg = int(m_settings.WebWidthJpg);
        snapshots.heightJpg = int(m_settings.WebHeightJpg);
        snapshots.widthWeb = int(m_settings.WebWidthWeb);
        m_webWriters.Publish(web, snapshots);
    }
    if (m_pClient) {
        m_pClient->Media().SetAudioBuffers(m_settings.AudioBufferBlocks(0), m_settings.AudioBufferBlocks(1));
        WebExportSettings web;
        web.active = m_settings.WebActivate == 1;
        web.location = std::string(MapWindowsPath(m_settings.WebLocation));
        web.width = int(m_settings.WebWidthWeb);
        web.height = int(m_settings.WebHeightWeb);
        web.interval = int(m_settings.WebInterval);
        m_pClient->Live().SetWebExport(web);
        m_pClient->Backup().SetSaveLocation(MapWindowsPath(m_settings.Location));
        m_pClient->Live().SetLocalPlayerActive(m_localPlayback.Has());
    }
}

void CClientDlg::CreateChildren() {
    // The video window is made before the monitors are enumerated, so the monitor table reaches
    // it.
    CreateVideoWindow();
    EnumerateMonitors();
    m_settings.LoadLocalSetup(m_startup);
    // FillEdit runs after each load, so the edit copies reflect the local setup and then the web
    // setup as well.
    m_settings.FillEdit(m_edit, m_webEdit, m_bRemovable != 0);
    m_settings.LoadWebSetup();
    m_settings.FillEdit(m_edit, m_webEdit, m_bRemovable != 0);
    PublishSettings();
    if (!m_bRemovable) {
        CreateDirectories(JoinPath(MapWindowsPath(m_settings.Location), "Upgrade").c_str());
    }
    // Only draw modes 0 and 1 are handed to the video window; any other stored value leaves its
    // own mode.
    if (m_pVideo && m_settings.DrawMode <= 1) {
        m_pVideo->SetDrawMode(int(m_settings.DrawMode));
    }
    if (m_pVideo) {
        // Layout 14 is selected and stored as the arrange layout, and the ninth split button
        // (index 8) is shown as on to match.
        m_pVideo->SelectLayout(14);
        m_pVideo->StoreArrangeLayout(14);
    }
    m_face.Button(IDC_SPLIT_FIRST + 8).SetState(kButtonOn);
    m_face.Button(IDC_LIVE).Enable(FALSE);
    m_face.Button(IDC_LIVE).SetState(kButtonDisabled);
    m_face.Button(IDC_RSEARCH).SetState(kButtonNormal);
    m_face.Button(IDC_RSETUP).SetState(kButtonNormal);
    GetModuleVersion(CRemovableMedia::ProgramPath().c_str(), m_fileVersion);
    m_pClock = std::make_unique<CDigitClockWnd>(
        this, 0, [this] { return m_published.DateFormat(); },
        [this](LONG* time) {
            // The clock calls this with m_clientLock held, so the client cannot be swapped or
            // freed while its time is read.
            std::lock_guard<std::mutex> lock(m_clientLock);
            DWORD recorderTime = 0;
            if (!m_pClient || !m_pClient->Live().GetRecorderTime(recorderTime)) {
                return false; // the computer's time is shown
            }
            *time = LONG(recorderTime);
            return true;
        });
    ReapSaveThreads(true);
    m_localPlayback.SetSelectedAudioChannel(-1);
}

BOOL CClientDlg::DestroyWindow() {
    // However the run ended, everything has stopped before the program's end is logged.
    StopEverything();
    if (m_pClock) {
        m_pClock->DestroyWindow();
        m_pClock.reset();
    }
    DestroyPlayClock();
    m_face.FreeLogo();
    WriteLocalLog(CLocalLog::kRecordSize, 1, 2, 0, nullptr, nullptr);
    m_sound.Restore();
    m_screenSaver.Release();
    m_webWriters.DestroyAll();
    // Everything the window draws with is stopped or freed before the dialog itself is destroyed.
    const BOOL destroyed = CDialog::DestroyWindow();
    // The libraries go last: the windows still drew from them while they were destroyed.
    CResLibrary::SetCurrent(nullptr);
    m_resLibrary.Free();
    DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    if (!m_pVideo) {
        m_h264.Free();
    }
    return destroyed;
}

BOOL CClientDlg::PreTranslateMessage(MSG* pMsg) {
    // Keys are filtered by the main window's key policy before normal dispatch.
    return PreTranslateKeys(*this, KeyPolicies::kMainWindow, pMsg);
}

void CClientDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The low four bits of a system command are used by the system, so only the masked value is
    // compared. Swallowing these stops the screen saver, monitor power-off and the close command.
    switch (nID & 0xFFF0) {
    case SC_SCREENSAVE:
    case SC_MONITORPOWER:
    case SC_CLOSE:
        return;
    default:
        CDialog::OnSysCommand(nID, lParam);
    }
}

LRESULT CClientDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        return 0; // only Quit ends the program
    }
    // Slider messages are handled here and return 0 without reaching the dialog's default
    // processing.
    if (message == WM_SLIDER_DOWN || message == WM_SLIDER_MOVE || message == WM_SLIDER_UP) {
        OnSliderMessage(message, wParam, lParam);
        return 0;
    }
    // When the mouse capture changes, the video window is repainted first, and the message then
    // goes on to the table and the dialog.
    if (message == WM_CAPTURECHANGED && m_pVideo) {
        m_pVideo->Repaint(true);
    }
    // The program's own messages, each to what it asks of the main window.
    struct Route {
        UINT message;
        void (*run)(CClientDlg&, WPARAM, LPARAM);
    };
    // Captureless lambdas convert to plain function pointers, so the table can be a constant array
    // searched in order; a matched message returns 0.
    static constexpr Route kRoutes[] = {
        {WM_KELO_NOTICE,
         [](CClientDlg& d, WPARAM w, LPARAM l) {
             // wParam carries the window to show the notice over; lParam packs two 16-bit values,
             // so 0x00030007 gives 3 as the high word and 7 as the low word.
             d.m_notices.Show(reinterpret_cast<HWND>(w), HIWORD(DWORD(l)), LOWORD(DWORD(l)));
         }},
        {WM_KELO_SETUP_READY, [](CClientDlg& d, WPARAM, LPARAM) { d.OnSetupDbReady(); }},
        {WM_KELO_PTZ_MOVE, [](CClientDlg& d, WPARAM w, LPARAM l) { d.OnPtzMove(w, l); }},
        // As the Pan or Zoom button without the right: the whole PTZ set closes.
        {WM_KELO_PTZ_RIGHT_LOST, [](CClientDlg& d, WPARAM w, LPARAM) { w == 0 ? d.OnPan() : d.OnZoom(); }},
        {WM_KELO_PTZ_KEYPAD,
         [](CClientDlg& d, WPARAM w, LPARAM l) {
             if (d.m_pClient) {
                 d.m_pClient->Commands().SendPtzPreset(int(w), int(l));
             }
         }},
        {WM_KELO_MIKE_START, [](CClientDlg& d, WPARAM, LPARAM) { d.OnMikeStart(); }},
        {WM_KELO_MIKE_STOP, [](CClientDlg& d, WPARAM, LPARAM) { d.OnMikeStop(); }},
        {WM_KELO_BACKUP_CREATE, [](CClientDlg& d, WPARAM w, LPARAM) { d.OnBackupCreate(w); }},
        {WM_KELO_BACKUP_PROGRESS,
         [](CClientDlg& d, WPARAM w, LPARAM) {
             // Progress is set only while both a client and the popup exist; otherwise the message
             // is dropped.
             if (d.m_pClient && d.m_pProgress) {
                 d.m_pProgress->m_progress.SetPos(int(w));
             }
         }},
        {WM_KELO_BACKUP_CLOSE, [](CClientDlg& d, WPARAM, LPARAM) { d.DestroyProgressPopup(); }},
        // The strip under the play bar shows only while playback runs.
        {WM_KELO_PLAY_STARTED,
         [](CClientDlg& d, WPARAM, LPARAM) {
             d.m_face.InvalidatePlayStrip();
             d.OnPlayStarted();
         }},
        {WM_KELO_STARTUP_DONE,
         [](CClientDlg& d, WPARAM, LPARAM) {
             if (d.m_bRemovable) {
                 d.OnLocalSearch();
             }
         }},
        // The connect thread has ended its attempt; Disconnect waits for it before the client goes.
        {WM_KELO_CONNECT_FAILED,
         [](CClientDlg& d, WPARAM, LPARAM l) {
             d.Disconnect();
             d.m_notices.Show(d.GetSafeHwnd(), HIWORD(DWORD(l)), LOWORD(DWORD(l)));
         }},
        {WM_KELO_WRONG_PRODUCT, [](CClientDlg& d, WPARAM, LPARAM) { d.m_notices.ShowWrongProduct(); }},
        {WM_KELO_SAVER_ADDED,
         [](CClientDlg& d, WPARAM, LPARAM) {
             // The reaping timer is started only when it is not already running, so each new saver
             // does not restart its period.
             if (d.GetTimerInterval(kSaveReapTimer) == 0) {
                 d.SetTimer(kSaveReapTimer, kSaveReapPeriodMs);
             }
         }},
        {WM_KELO_QUIT_REQUEST, [](CClientDlg& d, WPARAM, LPARAM) { d.OnQuit(); }},
        {WM_KELO_DECODER_ERROR,
         [](CClientDlg& d, WPARAM, LPARAM) { ::MessageBox(d.GetSafeHwnd(), "H.264 Decoder Init Error !", "", MB_OK); }},
    };
    for (const Route& route : kRoutes) {
        if (route.message == message) {
            route.run(*this, wParam, lParam);
            return 0;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CClientDlg::OnEraseBkgnd(CDC* pDC) {
    if (pDC == nullptr) {
        return TRUE;
    }
    // The face is painted in its playback look while either local playback or remote playback
    // runs; the clocks are drawn over it, and the region is built last.
    const bool remotePlay = m_pClient && m_pClient->Play().IsRemotePlay();
    m_face.Paint(pDC, m_localPlayback.Has() || remotePlay);
    if (m_pClock) {
        m_pClock->Draw(pDC);
    }
    if (m_pPlayClock) {
        m_pPlayClock->Draw(pDC);
    }
    m_face.BuildRegion(pDC);
    return TRUE;
}

LRESULT CClientDlg::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialog::OnNcHitTest(point);
    if (hit != HTCLIENT) {
        return hit;
    }
    // Any point of the bare background inside kWidth by kHeight counts as the caption, so dragging
    // it moves the borderless popup; child controls answer their own hit tests.
    CPoint client = point;
    ScreenToClient(&client);
    return (client.x >= 0 && client.y >= 0 && client.x < kWidth && client.y < kHeight) ? HTCAPTION : hit;
}

void CClientDlg::OnScreenshotTimer() {
    // Losing the connection resets the wait, so the delay always counts from the latest login.
    if (!IsConnected()) {
        m_loggedInAt = 0;
        return;
    }
    const ULONGLONG now = GetTickCount64();
    if (m_loggedInAt == 0) {
        m_loggedInAt = now;
    }
    const char* delayText = std::getenv("KELO_TEST_SCREENSHOT_DELAY_MS");
    // The delay counts from the first tick that sees the connection: with 1500 and a first
    // connected tick at 10000 ms, the shot is taken at the first tick at or after 11500. A
    // non-numeric value parses as 0 and shoots at once.
    const ULONGLONG delay = delayText != nullptr ? std::strtoull(delayText, nullptr, 10) : kScreenshotDelayMs;
    if (now - m_loggedInAt < delay) {
        return;
    }
    KillTimer(kScreenshotTimer);
    if (CWndHost* host = GetHost()) {
        host->grab().save(QString::fromUtf8(std::getenv("KELO_TEST_SCREENSHOT")));
    }
    // Only a value beginning with '1' quits, by the same posted request as the Quit button.
    if (const char* quit = std::getenv("KELO_TEST_QUIT_AFTER_SCREENSHOT"); quit != nullptr && quit[0] == '1') {
        PostMessage(WM_KELO_QUIT_REQUEST);
    }
}

void CClientDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kScreenshotTimer) {
        OnScreenshotTimer();
        return;
    }
    if (nIDEvent != kSaveReapTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    ReapSaveThreads(false);
    // Once no saves remain pending, the timer stops and the Save button is enabled again.
    if (m_stillImages.Pending() == 0) {
        KillTimer(kSaveReapTimer);
        m_face.Button(IDC_SAVE).Enable(TRUE);
    }
}

// ---- services

void CClientDlg::LoadResString(CString& out, UINT id) const {
    ::LoadResString(out, id);
}

void CClientDlg::LoadResStringPrefixed(CString& out, UINT id) const {
    ::LoadResStringPrefixed(out, id);
}

// The first and fourth arguments are ignored. The published location is preferred, with the
// settings' location used when it is empty.
void CClientDlg::WriteLocalLog(DWORD, DWORD indexMain, DWORD indexSub, DWORD, const char* userId, const char* address) {
    CString location;
    BYTE removable = 0;
    m_published.GetLocation(location, removable);
    if (location.IsEmpty()) {
        location = m_settings.Location;
    }
    CLocalLog::Write(location, removable != 0, indexMain, indexSub, userId, address);
}

bool CClientDlg::GetDiskFreeText(DWORD* freeMByte, DWORD* totalMByte) const {
    return ::GetDiskFreeText(m_settings.Location, freeMByte, totalMByte);
}

DWORD CClientDlg::TimeToCTime(const int fields[6]) const {
    return ::TimeToCTime(fields);
}

bool CClientDlg::IsConnected() const {
    return m_pClient && m_pClient->Login().IsConnected();
}

std::shared_ptr<CTcpConnection> CClientDlg::GetConnection() const {
    return m_pClient ? m_pClient->GetConnection() : nullptr;
}

bool CClientDlg::GetHello(HelloInfo& hello) const {
    if (!IsConnected()) {
        return false;
    }
    hello = m_pClient->Login().GetHello();
    return true;
}

int CClientDlg::GetPtzAvailability() const {
    return m_pClient ? m_pClient->Commands().GetPtzAvailability() : 0;
}

void CClientDlg::GetFileVersion(WORD version[4]) const {
    std::copy(std::begin(m_fileVersion), std::end(m_fileVersion), version);
}

// The video window lets go of the client first, so it never holds a pointer to one that has been
// freed.
void CClientDlg::SetClient(std::unique_ptr<CDvrClient> client) {
    if (m_pVideo) {
        m_pVideo->SetClient(nullptr);
    }
    std::unique_ptr<CDvrClient> previous;
    {
        std::lock_guard<std::mutex> lock(m_clientLock);
        previous = std::move(m_pClient);
        m_pClient = std::move(client);
    }
    // The old client is destroyed after the lock is released, so clock callbacks waiting on
    // m_clientLock are not held up during its teardown.
    previous.reset();
    if (m_pVideo) {
        m_pVideo->SetClient(m_pClient.get());
    }
    if (m_pClient) {
        // Audio from the recorder is played, and listening may be asked for.
        m_pClient->Commands().SetListenSwitch(true);
    }
    // What the search frame kept belongs to the connection that ended or to none.
    m_archive.Forget();
    PublishSettings();
}

bool CClientDlg::HasRight(int right) const {
    return m_pClient && m_pClient->Setup().HasAccountRight(right);
}

// Sources 1 and 2 use the recorder's audio channel mask, source 3 uses the local player, and any
// other source, or no client, gives -1. With mask 0x5, channel 2 has audio and gives 2 only when
// it is the selected channel; channel 1 gives 0.
int CClientDlg::GetChannelAudioState(int source, int channel) const {
    if (source == 1 || source == 2) {
        DWORD mask = 0;
        {
            std::lock_guard<std::mutex> lock(m_clientLock);
            if (!m_pClient) {
                return -1;
            }
            mask = m_pClient->Media().GetAudioChannelMask();
        }
        if (mask == 0 || channel < 0 || channel > 15 || (mask & (1u << channel)) == 0) {
            return 0;
        }
        return channel == m_localPlayback.SelectedAudioChannel() ? 2 : 0;
    }
    if (source == 3) {
        return m_localPlayback.ChannelAudioState(channel);
    }
    return -1;
}

const RECT* CClientDlg::GetVideoScreenRect(RECT* out) const {
    if (!m_pVideo || m_pVideo->GetWnd() == nullptr || out == nullptr) {
        return nullptr;
    }
    m_pVideo->GetWnd()->GetWindowRect(out);
    return out;
}

// The main window answers with its own handle; every other window comes from the published table,
// which may hold null.
HWND CClientDlg::ClientWindowHandle(ClientWindow which) const {
    if (which == ClientWindow::MainWindow) {
        return GetSafeHwnd();
    }
    return m_published.Window(which);
}

// A null saver is ignored; a real one is queued and the reaping timer is asked for.
void CClientDlg::AddSaveThread(std::unique_ptr<IStillImageSaver> saver) {
    if (!saver) {
        return;
    }
    m_stillImages.Add(std::move(saver));
    // The reaping timer runs on the UI thread; make sure it does.
    PostMessage(WM_KELO_SAVER_ADDED);
}

void CClientDlg::ReapSaveThreads(bool all) {
    // A failure found while reaping is reported only while the program has not yet finished
    // quitting.
    const std::optional<CStillImageSavers::Failure> failure = m_stillImages.Reap(all);
    // None once the program is ending.
    if (failure && !m_bQuitDone) {
        PostLocalWriteFailure(failure->error, failure->folder);
    }
}

void CClientDlg::OnUiThread(std::function<void(CClientDlg&)> call) {
    // On the UI thread the call runs at once; from any other thread it is posted, and it runs only
    // if the receiving window is a CClientDlg.
    if (CMessagePump::IsUiThread()) {
        call(*this);
        return;
    }
    CMessagePump::PostCall(GetSafeHwnd(), [call = std::move(call)](CWnd& wnd) {
        if (auto* main = dynamic_cast<CClientDlg*>(&wnd)) {
            call(*main);
        }
    });
}

// ---- IClientHost

void CClientDlg::PostNotice(LPARAM notice, NoticeSubject subject) {
    // Over the window that asked, as long as it is open.
    switch (subject) {
    case NoticeSubject::Search:
        PostNotice(notice, ClientWindow::SearchFrame);
        return;
    case NoticeSubject::Firmware:
        PostNotice(notice, ClientWindow::FirmwareDialog);
        return;
    case NoticeSubject::General:
        break;
    }
    // General notices, and any subject without a window of its own, appear over the main window.
    PostNotice(notice, ClientWindow::MainWindow);
}

void CClientDlg::PostNotice(LPARAM notice, ClientWindow over) {
    HWND parent = ClientWindowHandle(over);
    // A target window that is not open falls back to the main window, so the notice is still
    // shown.
    if (parent == nullptr || !::IsWindow(parent)) {
        parent = GetSafeHwnd();
    }
    PostMessage(WM_KELO_NOTICE, WPARAM(parent), notice);
}

void CClientDlg::Report(ClientReport report, WPARAM wParam, LPARAM lParam) {
    // One report can fan out into several posts, each to its own window.
    for (const WindowPost& post : RouteClientReport(report, wParam, lParam)) {
        PostToWindow(post.target, post.message, post.wParam, post.lParam);
    }
}

void CClientDlg::PostToWindow(ClientWindow target, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = ClientWindowHandle(target);
    // A post to a window that is not open is dropped.
    if (hwnd != nullptr) {
        ::PostMessage(hwnd, message, wParam, lParam);
    }
}

void CClientDlg::SetButtonState(ClientButton button, int index, int state) {
    OnUiThread([button, index, state](CClientDlg& main) {
        // A button and index the face does not know are ignored.
        if (CSkinButton* b = main.Face().ButtonOf(button, index)) {
            b->SetState(state);
        }
    });
}

void CClientDlg::ReportEvent(ClientEvent event, int value) {
    OnUiThread([event, value](CClientDlg& main) { main.Face().ShowClientEvent(event, value); });
}

void CClientDlg::RedrawPlayStrip() {
    OnUiThread([](CClientDlg& main) { main.Face().InvalidatePlayStrip(); });
}

void CClientDlg::WriteLocalLog(int kind, int subKind, const char* text32, const char* text128) {
    WriteLocalLog(CLocalLog::kRecordSize, DWORD(kind), DWORD(subKind), 0, text32, text128);
}

void CClientDlg::PostConnectFailed(LPARAM notice) {
    PostMessage(WM_KELO_CONNECT_FAILED, 0, notice);
}

void CClientDlg::PostLocalWriteFailure(int error, const std::string& folder) {
    m_notices.PostLocalWriteFailure(error, folder);
}

void CClientDlg::PostWrongProduct() {
    PostMessage(WM_KELO_WRONG_PRODUCT);
}

void CClientDlg::DeliverSearchReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) {
    // The frame takes the reply on the UI thread, if it is still open then.
    OnUiThread([readyMessage, bytes = std::move(bytes), count](CClientDlg& main) mutable {
        main.m_archive.DeliverReply(readyMessage, std::move(bytes), count);
    });
}

void CClientDlg::ClearSearchBusy() {
    OnUiThread([](CClientDlg& main) { main.m_archive.ClearBusy(); });
}

void CClientDlg::AdoptLocalPlayer(std::unique_ptr<ILocalPlayer> player) {
    if (!player) {
        return;
    }
    // Any previous player is stopped before the new one is adopted. The visible channel mask at
    // this moment is remembered alongside it.
    StopLocalPlayer();
    m_localPlayback.Adopt(std::move(player));
    if (m_pVideo) {
        m_localPlayback.RememberMask(m_pVideo->GetVisibleChannelMask());
    }
    PublishSettings();
}

void CClientDlg::CreateLocalPlayClock() {
    // A fresh clock starting from time 0 replaces any existing play clock.
    DestroyPlayClock();
    m_localPlayback.SetPlayClockTime(0);
    m_pPlayClock = std::make_unique<CDigitClockWnd>(
        this, 1, [this] { return m_published.DateFormat(); },
        [this](LONG* time) {
            *time = LONG(m_localPlayback.PlayClockTime());
            return true;
        });
    Invalidate(TRUE);
}

// ---- windows the main window owns

void CClientDlg::DestroyProgressPopup() {
    // The handle is cleared first, so no report is posted to a popup that is being destroyed.
    SetClientWindow(ClientWindow::BackupPopup, nullptr);
    if (!m_pProgress) {
        return;
    }
    m_pProgress->m_progress.DestroyWindow();
    m_pProgress->DestroyWindow();
    m_pProgress.reset();
}

void CClientDlg::DestroyPlayClock() {
    if (!m_pPlayClock) {
        return;
    }
    m_pPlayClock->DestroyWindow();
    m_pPlayClock.reset();
    // The areas of clock 1 are invalidated so the background repaints where the clock was.
    for (const RECT& area : CClockFace::Areas(1)) {
        InvalidateRect(&area, TRUE);
    }
}

void CClientDlg::OnBackupCreate(WPARAM total) {
    if (!m_pClient) {
        return;
    }
    // A new backup replaces any popup still open, and nothing is shown when there is no client.
    DestroyProgressPopup();
    m_pProgress = std::make_unique<CProgressPopupDlg>(this);
    m_pProgress->m_onStop = [this] {
        if (m_pClient) {
            m_pClient->Backup().SendTransOff();
        }
    };
    m_pProgress->m_videoRect = [this](RECT* out) { return GetVideoScreenRect(out) != nullptr; };
    // If Create fails, the popup is discarded and never registered, so reports for it are dropped.
    if (!m_pProgress->Create(CProgressPopupDlg::IDD, this)) {
        m_pProgress.reset();
        return;
    }
    SetClientWindow(ClientWindow::BackupPopup, m_pProgress->GetSafeHwnd());
    m_pProgress->ShowWindow(SW_SHOW);
    // The bar runs from 0 to the total, and WM_KELO_BACKUP_PROGRESS then moves it to each reported
    // position.
    m_pProgress->m_progress.SetRange(0, int(total));
    m_pProgress->m_progress.SetPos(0);
}

void CClientDlg::OnPlayStarted() {
    // A clock already running, local or remote, is kept, so a repeated start does not replace it.
    if (m_pPlayClock) {
        return;
    }
    m_pPlayClock = std::make_unique<CDigitClockWnd>(
        this, 1, [this] { return m_published.DateFormat(); },
        [this](LONG* time) {
            std::lock_guard<std::mutex> lock(m_clientLock);
            if (!m_pClient) {
                return false;
            }
            *time = LONG(m_pClient->Play().GetPlayClock());
            return true;
        });
    Invalidate(TRUE);
}

void CClientDlg::OnMikeStart() {
    // A press between the acceptance and now ended talk already (and told the recorder so).
    if (!m_pClient || !m_pClient->Commands().IsListening()) {
        return;
    }
    // A second acceptance replaces the sender instead of starting another beside it.
    m_pClient->Commands().SetMikeSender(nullptr);
    if (m_parts.createMikeSender) {
        m_pClient->Commands().SetMikeSender(m_parts.createMikeSender(*this, m_pClient->GetConnection()));
    }
    m_pClient->Commands().SetListening(true);
    m_face.Button(IDC_MIKE).SetState(kButtonOn);
}

// The two-way listening toggle (the Mike button): an account that may not listen is refused; a
// press while talk runs stops it, a press while the request is unanswered takes the request back
// (the client reports either on the button); a second request within 2 s is dropped.
void CClientDlg::OnMike() {
    if (!IsConnected()) {
        return;
    }
    // Any account value other than 0 is refused with a notice.
    if (m_pClient->Login().GetHello().account != 0) {
        PostNotice(kNoticeNotAllowed, ClientWindow::MainWindow);
        return;
    }
    if (m_pClient->Commands().IsListening()) {
        m_pClient->Commands().SendAListenStop();
        return;
    }
    if (m_pClient->Commands().WithdrawAListenReq()) {
        return;
    }
    const ULONGLONG now = GetTickCount64();
    // With a request sent at 5000 ms, a press at 6500 is dropped and a press at 7000 is sent; a
    // gap of exactly 2000 is allowed.
    if (m_lastListenRequest != 0 && now - m_lastListenRequest < kListenRequestGapMs) {
        return;
    }
    m_lastListenRequest = now;
    m_pClient->Commands().SendAListenReq();
}

void CClientDlg::OnMikeStop() {
    if (!m_pClient) {
        return;
    }
    // The sender is removed before listening is marked off, and the button returns to normal.
    m_pClient->Commands().SetMikeSender(nullptr);
    m_pClient->Commands().SetListening(false);
    m_face.Button(IDC_MIKE).SetState(kButtonNormal);
}

void CClientDlg::OnSliderMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT id = UINT(wParam);
    if (id == IDC_SEEK) {
        ILocalPlayer* player = m_localPlayback.Player();
        if (player == nullptr) {
            return;
        }
        // Seek states are 1 for press, 2 for drag and 3 for release; only the release sets the
        // target, at start time plus lParam, so start 1000 and lParam 250 give 1250.
        if (message == WM_SLIDER_DOWN) {
            player->SetSeekState(1);
        } else if (message == WM_SLIDER_MOVE) {
            player->SetSeekState(2);
        } else {
            player->SetSeekState(3);
            player->SetSeekTarget(player->GetStartTime() + DWORD(lParam));
            // A paused player steps forward when its previous mode was 5 and steps back otherwise,
            // so the new position is shown.
            if (player->GetMode() == kPlayPause) {
                player->SetMode(player->GetPrevMode() == 5 ? kPlayStepForward : kPlayStepBack);
            }
        }
        return;
    }
    // Pressing on the volume slider does nothing; moving or releasing it sets both the slider and
    // the device to lParam.
    if (id == IDC_VOLUME && (message == WM_SLIDER_MOVE || message == WM_SLIDER_UP)) {
        m_face.VolumeSlider().SetPos(int(lParam));
        m_sound.SetVolume(DWORD(lParam));
    }
}

// ---- IVideoOwner

void CClientDlg::RetargetPtz(int channel, bool) {
    // Only a PTZ mode of 0 or more retargets the recorder, using the current mode; the flag
    // argument is unused.
    if (m_pClient && m_pClient->Commands().GetPtzMode() >= 0) {
        m_pClient->Commands().SendPtzChannelReq(channel, m_pClient->Commands().GetPtzMode());
    }
}

bool CClientDlg::IsAudioListening() const {
    // This takes the same lock as the clock callbacks, so the client cannot be swapped while its
    // audio output is checked.
    std::lock_guard<std::mutex> lock(m_clientLock);
    return m_pClient && m_pClient->IsAudioOut();
}

void CClientDlg::PostDecoderInitError() {
    PostMessage(WM_KELO_DECODER_ERROR);
}

void CClientDlg::StartStillImage(StillImageRequest&& request) {
    // The location comes from the published settings, mapped to a local path, and is handed to a
    // new save thread along with the request.
    const std::string location = MapWindowsPath(m_published.Location());
    AddSaveThread(std::make_unique<CStillImageSaver>(std::make_unique<CSaveImageThread>(location, std::move(request))));
}
