#pragma once
// The main window: the skinned 928 x 698 face with every command button, the video window, the
// clock, the settings and the local log, and the one connection to a recorder. It is the client's
// host: the client's threads reach it only by posting. What it serves is kept by one object each,
// which it owns: the face (controls, skin, what the client's reports show), the notices, the still-
// image savers, the web snapshot writers, what it publishes to the workers, the local player and
// what it keeps for the search frame; each object's header says which threads touch it.

#include "app/ClientWindows.h"
#include "app/DigitClockWnd.h"
#include "app/LocalSettings.h"
#include "app/LocalSetupEdit.h"
#include "app/MainArchiveState.h"
#include "app/MainFace.h"
#include "app/MainLocalPlayback.h"
#include "app/MainNotices.h"
#include "app/MainPublished.h"
#include "app/MainSound.h"
#include "app/MainWindowSeams.h"
#include "app/ScreenSaverInhibitor.h"
#include "app/StartupFile.h"
#include "app/StillImageSavers.h"
#include "app/TimeServices.h"
#include "app/WebSnapshotWriters.h"
#include "decoder/H264Library.h"
#include "media/VideoOwner.h"
#include "platform/window/Dialog.h"
#include "protocol/ClientMessages.h"
#include "protocol/DvrClient.h"
#include "protocol/IClientHost.h"
#include "protocol/SetupDatabase.h"
#include "res/DialogIds.h"
#include "res/ResLibrary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CMsgBoxDlg;
class CProgressPopupDlg;

// Timers of the main window.
constexpr UINT kSaveReapTimer = 0x5223;
constexpr UINT kSaveReapPeriodMs = 1000;  // how often finished still-image savers are collected
constexpr UINT kScreenshotTimer = 0x5270; // test hook (ClientApp.h)

class CClientDlg : public CDialog, public IClientHost, public IVideoOwner {
public:
    static constexpr UINT IDD = IDD_CLIENT_DLG;
    static constexpr int kWidth = 928;
    static constexpr int kHeight = 698;
    static constexpr COLORREF kRegionKey = 0xAA6432;
    // The split buttons' layouts.
    static constexpr int kSplitLayouts[9] = {0, 1, 2, 3, 5, 6, 7, 13, 14};

    explicit CClientDlg(MainWindowParts parts = {}, CWnd* pParent = nullptr);
    ~CClientDlg() override;

    // ---- the objects it keeps (see their headers for their threads)
    CMainFace& Face() { return m_face; }
    CMainNotices& Notices() { return m_notices; }
    CStillImageSavers& StillImages() { return m_stillImages; }
    CMainLocalPlayback& LocalPlayback() { return m_localPlayback; }
    const CMainLocalPlayback& LocalPlayback() const { return m_localPlayback; }
    CMainArchiveState& Archive() { return m_archive; }

    // ---- services
    void LoadResString(CString& out, UINT id) const;
    void LoadResStringPrefixed(CString& out, UINT id) const;
    // The local log (nothing from removable media); texts are copied bounded.
    void WriteLocalLog(DWORD size, DWORD indexMain, DWORD indexSub, DWORD param, const char* userId,
                       const char* address);
    bool GetDiskFreeText(DWORD* freeMByte, DWORD* totalMByte) const;
    DWORD TimeToCTime(const int fields[6]) const;
    const CString& GetLocation() const { return m_settings.Location; }
    BYTE Opacity(int kind) const { return m_settings.AppliedOpacity(kind); }
    // A window the client addresses (frames and dialogs register while they are open).
    void SetClientWindow(ClientWindow which, HWND hwnd) { m_published.SetWindow(which, hwnd); }
    // A still-image save thread started by a decoder (any thread); reaped once done.
    void AddSaveThread(std::unique_ptr<IStillImageSaver> saver);
    bool IsConnected() const;
    // Takes a client (UI thread); the previous one, if any, must be disconnected first.
    void SetClient(std::unique_ptr<CDvrClient> client);
    // The waits and deadlines of the connections Connect makes from now on (tests shorten them).
    void SetClientTiming(const DvrClientTiming& timing) { m_clientTiming = timing; }
    CProgressPopupDlg* GetProgressPopup() const { return m_pProgress.get(); }
    const RECT* GetVideoScreenRect(RECT* out) const;
    IVideoWindow* GetVideoWindow() const { return m_pVideo.get(); }
    int GetDateFormatSetting() const { return int(m_settings.DateFormat); }
    const LocalSetupEdit& GetAppliedSetup() const { return m_edit; }
    // Runs a call on the UI thread: at once there, queued from any other thread (dropped once the
    // window is gone).
    void OnUiThread(std::function<void(CClientDlg&)> call);

    // ---- what the adapters and the other subsystems read and change (UI thread unless said)
    // The connection of the moment (null when none). It changes only on the UI thread; other threads
    // read what they need of it under the client lock, inside the main window.
    CDvrClient* GetClient() const { return m_pClient.get(); }
    std::shared_ptr<CTcpConnection> GetConnection() const;
    // A copy of the recorder's hello reply while connected; false when not connected.
    bool GetHello(HelloInfo& hello) const;
    int GetPtzAvailability() const;
    // Set by the PTZ keypad while the dome's menu is open: split and channel buttons do nothing.
    void SetDomeMenuActive(bool active) { m_bDomeMenuActive.store(active); }
    // The program runs from removable media (no local log, no settings written).
    bool IsRemovable() const { return m_bRemovable != 0; }
    // A sound output device was found at start.
    bool HasWaveOut() const { return m_bWaveOut != 0; }
    void GetFileVersion(WORD version[4]) const;
    // The description typed in the connect dialog for this connection.
    CString GetConnectText() const { return m_strConnectText; }
    // Copies of the settings, the applied web setup and the setup record as the recorder sent it.
    CLocalSettings GetSettings() const { return m_settings; }
    WebSetupEdit GetAppliedWebSetup() const { return m_webEdit; }
    SetupDatabase GetSetupDatabase() const { return m_setupDb; }
    // The account may do what `right` names.
    bool HasRight(int right) const;
    // Quit has begun: its modal dialogs are closing, and no notice may hold it up.
    bool IsQuitting() const { return m_bQuitting; }
    // A frame or dialog of the main window's commands is open.
    bool AnyFrameOpen() const;
    // The firmware upgrade offered with notices 11/x, run when the operator accepts it, dropped with
    // its notice.
    void RunFirmwareOffer();
    void DropFirmwareOffer() { m_pFirmware.reset(); }

    // ---- the local player and the play clocks
    // The started local player becomes the play bar's (UI thread).
    void AdoptLocalPlayer(std::unique_ptr<ILocalPlayer> player);
    // The local player's play clock: made and destroyed on the UI thread, its time set from any
    // (LocalPlayback().SetPlayClockTime).
    void CreateLocalPlayClock();
    void DestroyPlayClock();
    // A button's face, and the playback strip drawn again, from any thread (queued to the UI thread).
    void SetButtonState(ClientButton button, int index, int state);
    void RedrawPlayStrip();

    // ---- commands
    void SetSplitMode(int layout);
    void OnConnect();
    void Disconnect();
    void OnLive();
    void OnAudio();
    void OnSound();
    void OnPlayBar(UINT id);
    void OnPlayStop();
    void OnRecord();
    void OnPan();
    void OnZoom();
    void OnRSearch();
    void OnRSetup();
    void OnSetupDbReady();
    void OnLocalSearch();
    void OnLocalSetup();
    void ApplyLocalSetup();
    void OnSave();
    void OnLoad();
    void OnFirmUp();
    void OnFull();
    void OnQuit();
    // Quit's stop-everything: local player, connection, save threads, video window.
    void StopEverything();

    // ---- IClientHost
    void PostNotice(LPARAM notice, NoticeSubject subject) override;
    // A notice shown over `over` (the main window when that window is gone).
    void PostNotice(LPARAM notice, ClientWindow over);
    void Report(ClientReport report, WPARAM wParam, LPARAM lParam) override;
    void ReportEvent(ClientEvent event, int value) override;
    void WriteLocalLog(int kind, int subKind, const char* text32, const char* text128) override;
    void PostConnectFailed(LPARAM notice) override;
    void PostWrongProduct() override;
    void PostLocalWriteFailure(int error, const std::string& folder) override;
    void DeliverSearchReply(UINT readyMessage, std::vector<BYTE> bytes, DWORD count) override;
    void ClearSearchBusy() override;

    // ---- IVideoOwner (the video window and its decoders; "any thread" calls answer from published
    // state)
    bool IsMuted() const override { return m_sound.IsMuted(); }
    DWORD GetVolumeValue() const override { return m_sound.Volume(); }
    const CH264Library* GetDecoderLibrary() const override { return &m_h264; }
    void ShowSplitButton(int index) override { m_face.ShowSplitButton(index); }
    // The single-channel command (the channel buttons, and the video window's double click).
    bool SelectChannel(int channel, bool keepReturn) override;
    bool IsPtzMenuActive() const override { return m_bDomeMenuActive.load(); }
    void RetargetPtz(int channel, bool clearState) override;
    bool IsAudioListening() const override;
    int GetChannelAudioState(int source, int channel) const override;
    int GetLocalSpeedStep() const override { return m_localPlayback.SpeedStep(); }
    int GetDateFormat() const override { return int(m_published.DateFormat()); }
    int GetSaveFormat() const override { return int(m_published.SaveFormat()); }
    WebExportSettings GetWebExport() const override { return m_webWriters.Settings(); }
    void PostDecoderInitError() override;
    void StartStillImage(StillImageRequest&& request) override;
    void PutWebSnapshot(WebSnapshotRequest&& request) override { m_webWriters.Put(std::move(request)); }

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void Init();
    void CreateChildren();
    void CreateVideoWindow();
    void EnumerateMonitors();
    void PublishSettings();
    void PlaybackNotification();
    void ReapSaveThreads(bool all);
    void DestroyProgressPopup();
    void StopLocalPlayer();
    void OnSliderMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnMikeStart();
    void OnMikeStop();
    void OnBackupCreate(WPARAM total);
    void OnPlayStarted();
    void OnPtzMove(WPARAM pressed, LPARAM direction);
    void OnScreenshotTimer();
    void CloseAllPtz();
    void OpenPtz(int mode);
    void OnMike();
    HWND ClientWindowHandle(ClientWindow which) const;
    // A message for one of the windows the client's reports reach; dropped when it is not open.
    void PostToWindow(ClientWindow target, UINT message, WPARAM wParam, LPARAM lParam);

    // The order of the members is the order they end in, backwards: the still-image savers and the
    // web writers first; the local player before the video window it draws into; what the workers
    // read after the workers' owners; the face's controls last.
    CMainFace m_face{*this};
    CMainNotices m_notices{*this};
    CMainPublished m_published;
    CMainArchiveState m_archive;

    // What the commands work on (UI thread unless said).
    std::unique_ptr<IVideoWindow> m_pVideo;
    std::unique_ptr<CDvrClient> m_pClient;
    CMainLocalPlayback m_localPlayback;
    std::unique_ptr<CDigitClockWnd> m_pClock;
    std::unique_ptr<CDigitClockWnd> m_pPlayClock; // remote playback's clock
    CLocalSettings m_settings;
    LocalSetupEdit m_edit{};
    WebSetupEdit m_webEdit{};
    SetupDatabase m_setupDb{}; // as the recorder sends it (network order)
    StartupStrings m_startup;
    WORD m_fileVersion[4] = {};
    BYTE m_bRemovable = 0;
    BYTE m_bWaveOut = 0;
    MONITORINFOEX m_monitors[4] = {};
    CString m_strConnectText;
    DvrClientTiming m_clientTiming;
    std::atomic<bool> m_bDomeMenuActive{false}; // read by the video window from any thread

    MainWindowParts m_parts;
    CResLibrary m_resLibrary;
    HICON m_hIcon = nullptr;
    CMainSound m_sound;
    CScreenSaverInhibitor m_screenSaver;
    std::unique_ptr<CProgressPopupDlg> m_pProgress;
    std::unique_ptr<IFirmwareUpgrade> m_pFirmware;

    // State of the frames and dialogs the commands open.
    bool m_bDbInfoPending = false;
    bool m_bSetupFrameOpen = false;
    bool m_bRemoteSearchOpen = false;
    bool m_bLocalSearchOpen = false;
    bool m_bLocalSetupOpen = false;
    bool m_bFileDialogOpen = false;
    bool m_bPreviewOpen = false;
    bool m_bPasswordOpen = false;
    ULONGLONG m_lastListenRequest = 0;
    bool m_bQuitDone = false;
    bool m_bQuitting = false; // Quit has begun: its modal dialogs are closing
    int m_nQuitRounds = 0;
    ULONGLONG m_loggedInAt = 0; // test hook: when the login was first seen

    // Read by other threads.
    mutable std::mutex m_clientLock; // held while m_pClient changes; the clocks read the client under it
    CH264Library m_h264;
    CWebSnapshotWriters m_webWriters;
    CStillImageSavers m_stillImages;
};
