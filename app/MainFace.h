#pragma once
// The main window's face: its controls, the skin they and the window are drawn with, the window's
// region cut from the key colour, the tooltips, and the one table of what the client's reports show
// on the buttons. The main window owns it; UI thread only (workers reach a button through the main
// window's queued calls).

#include "controls/BitmapSlider.h"
#include "controls/SkinButton.h"
#include "platform/gdi/Bitmap.h"
#include "platform/window/ToolTipCtrl.h"
#include "protocol/IClientHost.h"

class CClientDlg;
class CDataExchange;
class CDC;

// The main window's skinned buttons that show the client's state. Split and play-bar buttons take
// an index (split 0-8, play bar 0-6).
enum class ClientButton { Connect, Live, Audio, Record, Talk, Pan, Zoom, Split, PlayBar };

// Control ids.
enum : UINT {
    IDC_CHANNEL_FIRST = 300,
    IDC_SPLIT_FIRST = 320,
    IDC_FULL = 329,
    IDC_PLAY_FIRST = 340,
    IDC_RECORD = 344,
    IDC_PLAY_STOP = 345,
    IDC_PAN = 355,
    IDC_ZOOM = 356,
    IDC_CONNECT = 360,
    IDC_RSEARCH = 361,
    IDC_RSETUP = 362,
    IDC_LSEARCH = 363,
    IDC_LSETUP = 364,
    IDC_QUIT = 365,
    IDC_SOUND = 366,
    IDC_SELAUDIO = 368,
    IDC_LIVE = 369,
    IDC_OSD = 370,
    IDC_ARRANGE = 371,
    IDC_SAVE = 372,
    IDC_LOAD = 373,
    IDC_FIRMUP = 374,
    IDC_MIKE = 376,
    IDC_MIN = 377,
    IDC_AUDIO = 378,
    IDC_SEEK = 420,
    IDC_VOLUME = 421,
};

class CMainFace {
public:
    explicit CMainFace(CClientDlg& main) : m_main(main) {}
    CMainFace(const CMainFace&) = delete;
    CMainFace& operator=(const CMainFace&) = delete;

    // The controls become the main window's children.
    void Bind(CDataExchange* pDX);
    void LoadSkin();
    void FreeLogo() { m_bmLogo.DeleteObject(); }
    // Every control at its place with its strip; the volume slider at `volume`.
    void PlaceControls(DWORD volume);
    // The face bitmaps, with the strip under the play bar while playback runs; the clocks are the
    // main window's and are drawn over it.
    void Paint(CDC* pDC, bool playStrip);
    // The window region from a face painted whole, once.
    void BuildRegion(CDC* pDC);
    // Window region scan of a painted face: the key-coloured pixels of the corner blocks.
    static bool IsCornerBlock(int x, int y);
    bool IsRegionPending() const { return m_bRegionPending != 0; }
    // The tooltip text of a control (empty for none).
    CString TooltipText(UINT id) const;

    // A control by its id (a split, play-bar or channel id counts from its row's first).
    CSkinButton* ButtonOf(ClientButton button, int index);
    CSkinButton& Button(UINT id);
    CBitmapSlider& VolumeSlider() { return m_sliderVolume; }

    // What the client reported, shown on the buttons: the one table of its events and their buttons.
    void ShowClientEvent(ClientEvent event, int value);
    void ShowPlayMode(int mode);
    void ShowSplitButton(int index);
    // The split button of a layout lit, the others not.
    void ShowSplitLayout(int layout);
    // The face under the playback strip is painted again.
    void InvalidatePlayStrip();

private:
    CClientDlg& m_main;

    CSkinButton m_btnChannel[16];
    CSkinButton m_btnSplit[9];
    CSkinButton m_btnPlay[7];
    CSkinButton m_btnPan;
    CSkinButton m_btnZoom;
    CSkinButton m_btnConnect;
    CSkinButton m_btnRSearch;
    CSkinButton m_btnRSetup;
    CSkinButton m_btnLSearch;
    CSkinButton m_btnLSetup;
    CSkinButton m_btnQuit;
    CSkinButton m_btnOsd;
    CSkinButton m_btnArrange;
    CSkinButton m_btnSound;
    CSkinButton m_btnSelAudio;
    CSkinButton m_btnMike;
    CSkinButton m_btnMin;
    CBitmapSlider m_sliderVolume;
    CBitmapSlider m_sliderSeek;
    CSkinButton m_btnSave;
    CSkinButton m_btnLoad;
    CSkinButton m_btnAudio;
    CSkinButton m_btnLive;
    CSkinButton m_btnFirmUp;
    CSkinButton m_btnFull;
    CToolTipCtrl m_tip;

    CBitmap m_bmFace[9];
    CBitmap m_bmCentre;
    CBitmap m_bmPlayStrip;
    CBitmap m_bmLogo;
    DWORD m_bRegionPending = 1;
};
