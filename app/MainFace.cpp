// The main window's face: frame bitmaps, logo and play strip; the window region cut from the key
// colour in the skin's corners; the controls' places, strips and tooltips.
#include "app/MainFace.h"

#include "app/ClientDlg.h"

#include "app/RemovableMedia.h"
#include "controls/LoadImageFile.h"
#include "controls/SkinHelper.h"
#include "platform/base/WindowsPath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/DataExchange.h"
#include "platform/window/WinUser.h"
#include "protocol/DvrClient.h"
#include "res/BitmapIds.h"
#include "res/ButtonStates.h"
#include "res/TextIds.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One frame bitmap and the rectangle it is drawn into, as left, top, right and bottom in client
// pixels.
struct FacePiece {
    UINT bitmap;
    RECT rect;
};
// The pieces form three columns (0-86, 86-841, 841-928) by three rows (0-58, 58-626, 626-698) that
// tile a 928 by 698 area without gaps.
const FacePiece kFace[9] = {
    {IDB_MAIN_WINDOW_FACE_TOP_LEFT, {0, 0, 86, 58}},           {IDB_MAIN_WINDOW_FACE_TOP, {86, 0, 841, 58}},
    {IDB_MAIN_WINDOW_FACE_TOP_RIGHT, {841, 0, 928, 58}},       {IDB_MAIN_WINDOW_FACE_LEFT, {0, 58, 86, 626}},
    {IDB_MAIN_WINDOW_FACE_CENTRE, {86, 58, 841, 626}},         {IDB_MAIN_WINDOW_FACE_RIGHT, {841, 58, 928, 626}},
    {IDB_MAIN_WINDOW_FACE_BOTTOM_LEFT, {0, 626, 86, 698}},     {IDB_MAIN_WINDOW_FACE_BOTTOM, {86, 626, 841, 698}},
    {IDB_MAIN_WINDOW_FACE_BOTTOM_RIGHT, {841, 626, 928, 698}},
};
constexpr RECT kCentre = {86, 58, 841, 626};
// Reaches past the top piece, which ends at x 841, into the top-right piece. Paint draws the logo
// after the frame so that it lies over both pieces.
constexpr RECT kLogo = {710, 23, 849, 57};
// InvalidatePlayStrip repaints this same rectangle, so invalidating and drawing cover the same
// pixels.
constexpr RECT kPlayStrip = {250, 630, 677, 644};

// A button's control id, its bitmap, and its left, top, width and height in client pixels.
struct Placement {
    UINT id;
    UINT bitmap;
    int x, y, cx, cy;
};

// Every button but the split and play-bar rows, which are laid out by rule below.
const Placement kPlacements[] = {
    {IDC_FULL, IDB_FULL_SCREEN, 872, 379, 34, 34},
    {IDC_PAN, IDB_PAN_TILT_PAD, 238, 25, 37, 32},
    {IDC_ZOOM, IDB_ZOOM_FOCUS_PAD, 275, 25, 37, 32},
    {IDC_CONNECT, IDB_CONNECT_DISCONNECT, 53, 25, 37, 32},
    {IDC_RSEARCH, IDB_SEARCH_RECORDER, 90, 25, 37, 32},
    {IDC_RSETUP, IDB_RECORDER_SETUP, 127, 25, 37, 32},
    {IDC_LSEARCH, IDB_SEARCH_BACKUPS_ON_COMPUTER, 164, 25, 37, 32},
    {IDC_LSETUP, IDB_SETTINGS_PROGRAM, 201, 25, 37, 32},
    {IDC_FIRMUP, IDB_FIRMWARE_UPGRADE_BUTTON, 312, 25, 37, 32},
    {IDC_QUIT, IDB_QUIT_PROGRAM, 349, 25, 37, 32},
    {IDC_LIVE, IDB_LIVE_VIEW, 872, 413, 34, 34},
    {IDC_OSD, IDB_ON_SCREEN_TEXT_ON_OFF, 872, 447, 34, 34},
    {IDC_ARRANGE, IDB_PUT_TILES_BACK_CHANNEL_ORDER, 872, 481, 34, 34},
    {IDC_SAVE, IDB_SAVE_STILL_IMAGES, 872, 515, 34, 34},
    {IDC_LOAD, IDB_OPEN_SAVED_IMAGE, 872, 549, 34, 34},
    {IDC_AUDIO, IDB_LISTEN_RECORDER_AUDIO, 872, 583, 34, 34},
    {IDC_SOUND, IDB_SOUND_ON_MUTED_SECOND_LOOKS, 712, 638, 28, 29},
    {IDC_SELAUDIO, IDB_CHOOSE_AUDIO_CHANNEL, 822, 637, 28, 29},
    {IDC_MIKE, IDB_TALK_RECORDER, 857, 637, 28, 29},
};

// The seven play buttons sit edge to edge: each left is the previous left plus its width
// (264+76=340, 340+50=390 and so on, 590+73 ending at 663).
constexpr int kPlayLefts[7] = {264, 340, 390, 440, 490, 540, 590};
constexpr int kPlayWidths[7] = {76, 50, 50, 50, 50, 50, 73};

} // namespace

// The four corner blocks are columns left of 54 or from 869, crossed with rows above 51 or from
// 642. For example, (10, 700) is in a corner block and (400, 10) is not. Only these pixels can be
// cut from the window's shape, so the key colour elsewhere in the face stays part of the window.
bool CMainFace::IsCornerBlock(int x, int y) {
    return (x < 54 || x >= 869) && (y < 51 || y >= 642);
}

void CMainFace::LoadSkin() {
    for (int i = 0; i < 9; ++i) {
        m_bmFace[i].LoadBitmap(kFace[i].bitmap);
    }
    m_bmCentre.LoadBitmap(IDB_MAIN_WINDOW_FACE_CENTRE);
    m_bmPlayStrip.LoadBitmap(IDB_PLAYBACK_STRIP_UNDER_PLAY_BAR);
    // The logo is an optional file beside the program. If it does not load, m_bmLogo has no handle
    // and Paint skips it.
    const std::string logo = JoinPath(CRemovableMedia::ProgramFolder(), "LogoD.bmp");
    if (HBITMAP handle = LoadImageFile(logo.c_str())) {
        m_bmLogo.Attach(handle);
    }
}

// The split buttons stack down the right edge from y 73 in 34-pixel steps, and the play buttons
// form one row at y 649. Bitmap ids run in the same order as the buttons, so split button i takes
// IDB_SPLIT_ONE_TILE + i.
void CMainFace::PlaceControls(DWORD volume) {
    for (int i = 0; i < 9; ++i) {
        m_btnSplit[i].LoadBitmap(IDB_SPLIT_ONE_TILE + i);
        m_btnSplit[i].MoveWindow(872, 73 + 34 * i, 34, 34);
    }
    for (int i = 0; i < 7; ++i) {
        m_btnPlay[i].LoadBitmap(IDB_PLAY_BAR_STEP_BACKWARD + i);
        m_btnPlay[i].MoveWindow(kPlayLefts[i], 649, kPlayWidths[i], 32);
        // Of the play bar, only the record button starts enabled.
        m_btnPlay[i].Enable(IDC_PLAY_FIRST + i == IDC_RECORD);
    }
    for (const Placement& p : kPlacements) {
        // An id whose control is missing or is not a skin button is skipped, not placed.
        auto* button = dynamic_cast<CSkinButton*>(m_main.GetDlgItem(int(p.id)));
        if (button == nullptr) {
            continue;
        }
        button->LoadBitmap(p.bitmap);
        button->MoveWindow(p.x, p.y, p.cx, p.cy);
    }
    m_btnSelAudio.ShowWindow(SW_HIDE);
    // Talk is there to see from the start and can be pressed once a recorder is connected.
    m_btnMike.Enable(FALSE);

    m_sliderVolume.SetBitmapChannel(IDB_VOLUME_SLIDER_PART_ABOVE_POSITION, IDB_VOLUME_SLIDER_PART_BELOW_POSITION,
                                    FALSE);
    m_sliderVolume.MoveWindow(747, 647, 69, 16);
    // The position range is 0 to 65535, so the stored volume is used as the position directly.
    m_sliderVolume.SetRange(0, 65535);
    m_sliderVolume.SetMargin(0, 0, 0, 0);
    m_sliderVolume.SetPos(int(volume));

    for (CSkinButton& b : m_btnChannel) {
        b.ShowWindow(SW_HIDE);
    }
    m_sliderSeek.ShowWindow(SW_HIDE);

    // Every button tells its tooltip text when it is about to show.
    if (m_tip.Create(&m_main, TTS_ALWAYSTIP)) {
        // Every existing control with an id from IDC_CHANNEL_FIRST to IDC_VOLUME gets a tool; ids
        // with no control are skipped.
        for (UINT id = IDC_CHANNEL_FIRST; id <= IDC_VOLUME; ++id) {
            if (CWnd* control = m_main.GetDlgItem(int(id))) {
                m_tip.AddTool(control);
            }
        }
        m_tip.Activate(TRUE);
    }
}

namespace {

// The buttons whose tooltip is one fixed text.
struct FixedTip {
    UINT id;
    UINT textId;
};
// TooltipText searches this table in order, and only after the buttons whose text changes have
// been handled.
constexpr FixedTip kFixedTips[] = {
    {IDC_SPLIT_FIRST, IDS_1},
    {IDC_SPLIT_FIRST + 1, IDS_4},
    {IDC_FULL, IDS_FULL_SCREEN},
    {IDC_PLAY_FIRST, IDS_STEP_BACKWARD},
    {IDC_PLAY_FIRST + 1, IDS_PLAY_BACKWARD},
    {IDC_PLAY_FIRST + 2, IDS_PLAY_FORWARD},
    {IDC_PLAY_FIRST + 3, IDS_PAUSE},
    {IDC_PLAY_STOP, IDS_STOP},
    {IDC_PLAY_FIRST + 6, IDS_STEP_FORWARD},
    {IDC_PAN, IDS_PAN_TILT},
    {IDC_ZOOM, IDS_ZOOM_FOCUS},
    {IDC_RSEARCH, IDS_REMOTE_SEARCH},
    {IDC_RSETUP, IDS_REMOTE_SETUP},
    {IDC_LSEARCH, IDS_LOCAL_SEARCH},
    {IDC_LSETUP, IDS_LOCAL_SETUP},
    {IDC_QUIT, IDS_QUIT},
    {IDC_SOUND, IDS_MUTE},
    {IDC_SELAUDIO, IDS_AUDIO_CHANNEL},
    {IDC_LIVE, IDS_LIVE},
    {IDC_OSD, IDS_ON_SCREEN_DISPLAY},
    {IDC_ARRANGE, IDS_RESET_TILE_ORDER},
    {IDC_SAVE, IDS_SAVE},
    {IDC_LOAD, IDS_OPEN_IMAGE},
    {IDC_FIRMUP, IDS_FIRMWARE_UPGRADE},
    {IDC_MIKE, IDS_TALK},
    {IDC_MIN, IDS_MINIMIZE},
    {IDC_AUDIO, IDS_AUDIO},
    {IDC_VOLUME, IDS_VOLUME},
};

// The split buttons from the third on show their tile count as it stands.
constexpr const char* kSplitCounts[] = {"6", "7", "8", "9", "10", "13", "16"};

} // namespace

// Checks in order. A channel button gets the channel text and its number from 1, so
// IDC_CHANNEL_FIRST + 3 gives "... 4". Split buttons from the third take kSplitCounts, record and
// connect follow the current state, and anything else uses kFixedTips. An id matched by none of
// these gets an empty text.
CString CMainFace::TooltipText(UINT id) const {
    CString text;
    if (id >= IDC_CHANNEL_FIRST && id < IDC_CHANNEL_FIRST + 16) {
        m_main.LoadResString(text, IDS_CHANNEL);
        text.AppendFormat(" %u", id - IDC_CHANNEL_FIRST + 1);
        return text;
    }
    if (id >= IDC_SPLIT_FIRST + 2 && id < IDC_SPLIT_FIRST + 9) {
        // Split index 2 gives kSplitCounts[0], "6", and index 8 gives "16".
        return kSplitCounts[id - IDC_SPLIT_FIRST - 2];
    }
    // The two buttons that name what a press would do now.
    if (id == IDC_RECORD) {
        const CDvrClient* client = m_main.GetClient();
        // With no client the record button's tip is empty.
        if (client != nullptr) {
            m_main.LoadResString(text, client->Commands().IsRecording() ? IDS_STOP_RECORDING : IDS_START_RECORDING);
        }
        return text;
    }
    if (id == IDC_CONNECT) {
        m_main.LoadResString(text, m_main.IsConnected() ? IDS_DISCONNECT : IDS_CONNECT);
        return text;
    }
    const auto tip =
        std::find_if(std::begin(kFixedTips), std::end(kFixedTips), [id](const FixedTip& t) { return t.id == id; });
    if (tip != std::end(kFixedTips)) {
        m_main.LoadResString(text, tip->textId);
    }
    return text;
}

void CMainFace::InvalidatePlayStrip() {
    m_main.InvalidateRect(&kPlayStrip, TRUE);
}

// Draws the nine frame pieces first, then the centre bitmap and the logo over them, so the logo
// covers the seam at x 841. The play strip is drawn only when `playStrip` asks for it.
void CMainFace::Paint(CDC* pDC, bool playStrip) {
    for (int i = 0; i < 9; ++i) {
        const RECT& r = kFace[i].rect;
        CSkinHelper::DrawBitmap(pDC, m_bmFace[i], r.left, r.top, r.right, r.bottom, FALSE, 0);
    }
    CSkinHelper::DrawBitmap(pDC, m_bmCentre, kCentre.left, kCentre.top, kCentre.right, kCentre.bottom, TRUE, 0);
    if (m_bmLogo.GetSafeHandle() != nullptr) {
        CSkinHelper::DrawBitmap(pDC, m_bmLogo, kLogo.left, kLogo.top, kLogo.right, kLogo.bottom, FALSE, 0);
    }
    if (playStrip) {
        CSkinHelper::DrawBitmap(pDC, m_bmPlayStrip, kPlayStrip.left, kPlayStrip.top, kPlayStrip.right,
                                kPlayStrip.bottom, FALSE, 0);
    }
}

// While a region is pending, collects the key-coloured corner pixels of a full paint. XORing them
// with the client rectangle leaves the client area without those pixels, which becomes the
// window's shape. Example: a key pixel at (0, 0) falls outside the shape, while a key-coloured
// pixel at (400, 300) stays inside it.
void CMainFace::BuildRegion(CDC* pDC) {
    if (!m_bRegionPending) {
        return;
    }
    // Only a face painted whole can be scanned.
    CRect painted;
    pDC->GetClipBox(&painted);
    // A paint clipped to part of the window cannot be scanned whole, so the region waits for a
    // full paint.
    if (painted.left > 0 || painted.top > 0 || painted.right < CClientDlg::kWidth ||
        painted.bottom < CClientDlg::kHeight) {
        return;
    }
    CRgn keyed;
    keyed.CreateRectRgn(0, 0, 0, 0);
    bool any = false;
    for (int y = 0; y < CClientDlg::kHeight; ++y) {
        // Rows 51 to 641 hold no corner pixels.
        if (y >= 51 && y < 642) {
            continue;
        }
        // Runs of key pixels along the row join into one rectangle; the region is the same as
        // joining every pixel on its own.
        for (int x = 0; x < CClientDlg::kWidth;) {
            if (!IsCornerBlock(x, y) || pDC->GetPixel(x, y) != CClientDlg::kRegionKey) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < CClientDlg::kWidth && IsCornerBlock(x, y) && pDC->GetPixel(x, y) == CClientDlg::kRegionKey) {
                ++x;
            }
            CRgn run;
            run.CreateRectRgn(start, y, x, y + 1);
            keyed.CombineRgn(&keyed, &run, RGN_OR);
            any = true;
        }
    }
    if (!any) {
        return; // a skin without key pixels: try again at the next erase
    }
    // Cleared only once a region exists, so a successful scan runs once per pending request.
    m_bRegionPending = 0;
    CRgn client;
    client.CreateRectRgn(0, 0, CClientDlg::kWidth, CClientDlg::kHeight);
    // SetWindowRgn takes over the raw handle `shape`, while `keyed` and `client` are CRgn objects
    // released here.
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(shape, keyed, client, RGN_XOR);
    m_main.SetWindowRgn(shape, TRUE);
    // Painted again once this paint is over (a repaint from inside the paint would nest).
    m_main.Invalidate(TRUE);
}

// The channel, split and play buttons are bound through ids counted on from their first id.
void CMainFace::Bind(CDataExchange* pDX) {
    for (int i = 0; i < 16; ++i) {
        DDX_Control(pDX, int(IDC_CHANNEL_FIRST) + i, m_btnChannel[i]);
    }
    for (int i = 0; i < 9; ++i) {
        DDX_Control(pDX, int(IDC_SPLIT_FIRST) + i, m_btnSplit[i]);
    }
    for (int i = 0; i < 7; ++i) {
        DDX_Control(pDX, int(IDC_PLAY_FIRST) + i, m_btnPlay[i]);
    }
    DDX_Control(pDX, IDC_PAN, m_btnPan);
    DDX_Control(pDX, IDC_ZOOM, m_btnZoom);
    DDX_Control(pDX, IDC_CONNECT, m_btnConnect);
    DDX_Control(pDX, IDC_RSEARCH, m_btnRSearch);
    DDX_Control(pDX, IDC_RSETUP, m_btnRSetup);
    DDX_Control(pDX, IDC_LSEARCH, m_btnLSearch);
    DDX_Control(pDX, IDC_LSETUP, m_btnLSetup);
    DDX_Control(pDX, IDC_QUIT, m_btnQuit);
    DDX_Control(pDX, IDC_OSD, m_btnOsd);
    DDX_Control(pDX, IDC_ARRANGE, m_btnArrange);
    DDX_Control(pDX, IDC_SOUND, m_btnSound);
    DDX_Control(pDX, IDC_SELAUDIO, m_btnSelAudio);
    DDX_Control(pDX, IDC_MIKE, m_btnMike);
    DDX_Control(pDX, IDC_MIN, m_btnMin);
    DDX_Control(pDX, IDC_VOLUME, m_sliderVolume);
    DDX_Control(pDX, IDC_SEEK, m_sliderSeek);
    DDX_Control(pDX, IDC_SAVE, m_btnSave);
    DDX_Control(pDX, IDC_LOAD, m_btnLoad);
    DDX_Control(pDX, IDC_AUDIO, m_btnAudio);
    DDX_Control(pDX, IDC_LIVE, m_btnLive);
    DDX_Control(pDX, IDC_FIRMUP, m_btnFirmUp);
    DDX_Control(pDX, IDC_FULL, m_btnFull);
}

// Record returns the play-bar button at IDC_RECORD's offset, so PlayBar with that index returns
// the same button. An index outside its row gives null.
CSkinButton* CMainFace::ButtonOf(ClientButton button, int index) {
    switch (button) {
    case ClientButton::Connect:
        return &m_btnConnect;
    case ClientButton::Live:
        return &m_btnLive;
    case ClientButton::Audio:
        return &m_btnAudio;
    case ClientButton::Record:
        return &m_btnPlay[IDC_RECORD - IDC_PLAY_FIRST];
    case ClientButton::Talk:
        return &m_btnMike;
    case ClientButton::Pan:
        return &m_btnPan;
    case ClientButton::Zoom:
        return &m_btnZoom;
    case ClientButton::Split:
        return index >= 0 && index < 9 ? &m_btnSplit[index] : nullptr;
    case ClientButton::PlayBar:
        return index >= 0 && index < 7 ? &m_btnPlay[index] : nullptr;
    }
    return nullptr;
}

// Ranged ids are checked first, then named ones. Any id that matches none returns the minimise
// button, so the result is never empty.
CSkinButton& CMainFace::Button(UINT id) {
    if (id >= IDC_CHANNEL_FIRST && id < IDC_CHANNEL_FIRST + 16) {
        return m_btnChannel[id - IDC_CHANNEL_FIRST];
    }
    if (id >= IDC_SPLIT_FIRST && id < IDC_SPLIT_FIRST + 9) {
        return m_btnSplit[id - IDC_SPLIT_FIRST];
    }
    if (id >= IDC_PLAY_FIRST && id < IDC_PLAY_FIRST + 7) {
        return m_btnPlay[id - IDC_PLAY_FIRST];
    }
    switch (id) {
    case IDC_PAN:
        return m_btnPan;
    case IDC_ZOOM:
        return m_btnZoom;
    case IDC_CONNECT:
        return m_btnConnect;
    case IDC_RSEARCH:
        return m_btnRSearch;
    case IDC_RSETUP:
        return m_btnRSetup;
    case IDC_LSEARCH:
        return m_btnLSearch;
    case IDC_LSETUP:
        return m_btnLSetup;
    case IDC_QUIT:
        return m_btnQuit;
    case IDC_OSD:
        return m_btnOsd;
    case IDC_ARRANGE:
        return m_btnArrange;
    case IDC_SOUND:
        return m_btnSound;
    case IDC_SELAUDIO:
        return m_btnSelAudio;
    case IDC_MIKE:
        return m_btnMike;
    case IDC_SAVE:
        return m_btnSave;
    case IDC_LOAD:
        return m_btnLoad;
    case IDC_AUDIO:
        return m_btnAudio;
    case IDC_LIVE:
        return m_btnLive;
    case IDC_FIRMUP:
        return m_btnFirmUp;
    case IDC_FULL:
        return m_btnFull;
    default:
        return m_btnMin;
    }
}

// Only the button at `index` shows as on. An index outside 0 to 8 leaves all nine buttons normal.
void CMainFace::ShowSplitButton(int index) {
    for (int i = 0; i < 9; ++i) {
        m_btnSplit[i].SetState(i == index ? kButtonOn : kButtonNormal);
    }
}

// Finds the layout's position in kSplitLayouts and turns that button on. A layout not in the table
// leaves every split button normal, and for a repeated value the first position wins.
void CMainFace::ShowSplitLayout(int layout) {
    for (CSkinButton& b : m_btnSplit) {
        b.SetState(kButtonNormal);
    }
    const int* slot = std::find(std::begin(CClientDlg::kSplitLayouts), std::end(CClientDlg::kSplitLayouts), layout);
    if (slot != std::end(CClientDlg::kSplitLayouts)) {
        m_btnSplit[slot - std::begin(CClientDlg::kSplitLayouts)].SetState(kButtonOn);
    }
}
