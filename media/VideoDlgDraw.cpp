// The video window's drawing: frame buffers, tile images, on-screen text and icons, the pictures of
// tiles without video, the frame rate and the paint.
#include "media/DecoderHost.h"
#include "media/VideoDlg.h"
#include "media/VideoOwner.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DibFile.h"
#include "platform/video/PictureScaler.h"
#include "platform/window/ClientDC.h"
#include "protocol/AccountRightsTable.h"
#include "protocol/DvrClient.h"
#include "res/BitmapIds.h"
#include "res/ResStrings.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Rows of a tile copied to the screen in one go.
constexpr int kPaintBandRows = 64;

// True for 0 to kChannels - 1; every public entry that takes a channel checks it before indexing
// the per-channel arrays.
bool ValidChannel(int channel) {
    return channel >= 0 && channel < CVideoDlg::kChannels;
}

// Masking with 15 keeps the shift inside the 16-bit mask, so channel 3 gives 0x0008 and channel 17
// would wrap onto channel 1's bit.
WORD Bit(int channel) {
    return WORD(1u << (channel & 15));
}

// RECT holds exclusive right and bottom edges, QRect a width and height, so {10, 20, 110, 70}
// becomes a 100 x 50 rectangle at (10, 20).
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A rectangle of the window in the screen's pixels: edges rounded one by one, so that tiles side by
// side stay side by side at any density.
RECT DeviceRect(const RECT& r, double density) {
    // Rounding each edge, not the width, keeps shared edges shared: at density 1.5, tiles 0-101
    // and 101-202 become 0-152 and 152-303, with no gap and no overlap.
    auto edge = [density](LONG v) { return LONG(std::lround(double(v) * density)); };
    return RECT{edge(r.left), edge(r.top), edge(r.right), edge(r.bottom)};
}

// Rectangles that only touch do not intersect, as right and bottom edges are exclusive.
bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The folder the program runs from, where the pictures of tiles without video lie.
std::string ProgramFolder() {
    char path[4096] = {};
    // readlink does not terminate the path, so its returned length builds the string; on failure
    // (n is -1) the string is empty, no slash is found and "." is used.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? std::size_t(n) : 0);
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(".") : self.substr(0, slash);
}

QImage LoadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return QImage();
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Files over kDibFileMaxBytes are refused before decoding; a missing, oversized or undecodable
    // file gives a null image, which PaintStill replaces with the background.
    if (bytes.size() > kDibFileMaxBytes) {
        return QImage();
    }
    return DecodeBmp(bytes.data(), bytes.size());
}

// A mask (black where the icon is, white around it) and its picture (on black) drawn as one
// image with transparency, as the mask-then-picture blits would show it.
QImage ComposeIcon(UINT maskId, UINT imageId, bool mirrored = false) {
    QImage mask = LoadResBitmap(maskId);
    QImage image = LoadResBitmap(imageId);
    // Each mask pixel decides the same picture pixel, so both bitmaps must load and match in size;
    // otherwise the icon is null and PaintIcon draws nothing.
    if (mask.isNull() || image.isNull() || mask.size() != image.size()) {
        return QImage();
    }
    mask = mask.convertToFormat(QImage::Format_RGB32);
    image = image.convertToFormat(QImage::Format_RGB32);
    QImage icon(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb m = mask.pixel(x, y);
            // Light mask pixels (grey 128 or more) are the white surround and become fully
            // transparent; dark ones keep the picture's colour, fully opaque.
            const bool transparent = qGray(m) >= 128;
            const QRgb p = image.pixel(x, y);
            icon.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : qRgba(qRed(p), qGreen(p), qBlue(p), 255));
        }
    }
    // mirrored(true, false) flips left to right only, leaving the rows in place.
    return mirrored ? icon.mirrored(true, false) : icon;
}

} // namespace

// ---- set-up

bool CVideoDlg::Init(DWORD channelCount) {
    // The 2-second tick is started first; the frame buffers are cleared before the channel count
    // is set and the tile pictures and icons are loaded.
    SetTimer(kFrameRateTimer, kFrameRatePeriod);
    for (int ch = 0; ch < kChannels; ++ch) {
        ClearFrameBuffer(ch);
    }
    SetChannelCount(channelCount);
    LoadPictures();
    return true;
}

void CVideoDlg::LoadPictures() {
    // Loading happens once per window: a later Init keeps what the first one loaded, null images
    // included.
    if (m_picturesLoaded) {
        return;
    }
    m_picturesLoaded = true;
    const std::string folder = ProgramFolder();
    // The two tile pictures are files beside the program, so either may be absent; the icons come
    // from the program's resources.
    m_blankPicture = LoadBmp(folder + "/ComMark.bmp");
    m_lossPicture = LoadBmp(folder + "/VdoLoss.bmp");
    m_icons[kIconPause] = ComposeIcon(IDB_PLAYBACK_INDICATOR_PAUSE_MASK, IDB_PLAYBACK_INDICATOR_PAUSE);
    m_icons[kIconForward] = ComposeIcon(IDB_PLAYBACK_INDICATOR_FORWARD_MASK, IDB_PLAYBACK_INDICATOR_FORWARD);
    m_icons[kIconForwardSteps] = ComposeIcon(IDB_PLAYBACK_INDICATOR_ARROWS_MASK, IDB_PLAYBACK_INDICATOR_ARROWS);
    m_icons[kIconBackward] = ComposeIcon(IDB_PLAYBACK_INDICATOR_BACKWARD_MASK, IDB_PLAYBACK_INDICATOR_BACKWARD);
    // No bitmap of its own holds the backward arrows: the forward strip turned round.
    m_icons[kIconBackwardSteps] = ComposeIcon(IDB_PLAYBACK_INDICATOR_ARROWS_MASK, IDB_PLAYBACK_INDICATOR_ARROWS, true);
    m_icons[kIconAudio0] = ComposeIcon(IDB_AUDIO_ICON_CHANNEL_HEARD_MASK, IDB_AUDIO_ICON_CHANNEL_HEARD);
    m_icons[kIconAudio1] = ComposeIcon(IDB_AUDIO_ICON_CHANNEL_SILENT_MASK, IDB_AUDIO_ICON_CHANNEL_SILENT);
    m_icons[kIconPtzReady] = ComposeIcon(IDB_PTZ_ICON_CAMERA_CAN_BE_STEERED_MASK, IDB_PTZ_ICON_CAMERA_CAN_BE_STEERED);
    m_icons[kIconPtzUnavailable] =
        ComposeIcon(IDB_PTZ_ICON_CAMERA_CANNOT_BE_STEERED_MASK, IDB_PTZ_ICON_CAMERA_CANNOT_BE_STEERED);
}

void CVideoDlg::SetOsdFont(int pointSize, int weight, const char* face) {
    std::lock_guard lock(m_osdLock);
    // A null face becomes an empty name.
    m_osdFace = face != nullptr ? face : "";
    m_osdWeight = weight;
    // Points to pixels, rounded: 13 points gives 13 * 1.33 + 0.5 = 17.79, truncated to 17 and
    // stored as -17, the default; a negative height asks GDI for that character height.
    m_osdHeight = -int(pointSize * 1.33 + 0.5);
    m_osdPointSize.store(pointSize);
    // A new generation makes every cached OSD line image stale, so OsdLineImage draws each again
    // with the new font.
    ++m_osdFontGeneration;
    m_osdFont.DeleteObject();
    m_osdFont.CreateFont(m_osdHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 4, 0, m_osdFace.c_str());
}

bool CVideoDlg::SetDrawMode(bool yuv) {
    // Both drawing paths always exist here, so the choice is always taken.
    m_drawYuv.store(yuv);
    return true;
}

void CVideoDlg::SetOsdFlag(bool on) {
    m_osdOn.store(on);
    // The whole window is repainted, as every tile's text appears or disappears.
    Invalidate();
}

// ---- frame buffers and pictures

void CVideoDlg::ClearFrameBuffer(int channel) {
    if (!ValidChannel(channel)) {
        return;
    }
    std::lock_guard lock(m_channelLocks[std::size_t(channel)]);
    ChannelState& c = m_channels[std::size_t(channel)];
    // Before the channel's first picture the buffer is empty and the fill does nothing; resetting
    // the layout to width 0 is what makes DrawChannelLocked and CopyFrameBuffer see no picture.
    std::fill(c.frame.begin(), c.frame.end(), BYTE(0));
    c.layout = PictureLayout{};
}

void CVideoDlg::ResyncChannel(int channel, int width, int height) {
    if (!ValidChannel(channel)) {
        return;
    }
    std::lock_guard lock(m_channelLocks[std::size_t(channel)]);
    ChannelState& c = m_channels[std::size_t(channel)];
    // The reported size is kept while the old picture is dropped, so the channel shows nothing
    // until PublishPicture brings a picture again.
    c.size = SIZE{width, height};
    std::fill(c.frame.begin(), c.frame.end(), BYTE(0));
    c.layout = PictureLayout{};
}

bool CVideoDlg::PublishPicture(int channel, const DecodedPicture& picture, CPictureScaler& scaler) {
    if (!ValidChannel(channel)) {
        return false;
    }
    const auto started = CVideoStats::ThreadCpuTime();
    const int w = picture.width;
    const int h = picture.height;
    // The frame buffer keeps the picture as the decoder wrote it; only still images and web
    // snapshots want RGB rows in bitmap order, and get them from CopyFrameBuffer.
    const PictureFormat format = IsRgb(picture.format) ? PictureFormat::Bgr24 : PictureFormat::Yuv420;
    const std::size_t bytes = PictureBytes(format, w, h);
    // Width and height must be even, the format must give a non-zero byte count and the data
    // handed in must hold it all; a rejected picture returns false and leaves the frame buffer as
    // it was.
    if (picture.data == nullptr || (w & 1) || (h & 1) || bytes == 0 || bytes > picture.size) {
        return false;
    }
    bool shown = false;
    {
        std::lock_guard lock(m_channelLocks[std::size_t(channel)]);
        ChannelState& c = m_channels[std::size_t(channel)];
        if (c.frame.empty()) {
            // Sized once, on first use, to the largest picture (720 x 576 x 3 = 1,244,160 bytes);
            // a picture needing more is refused, the guard releasing the lock.
            c.frame.resize(kFrameBufferSize);
        }
        if (bytes > c.frame.size()) {
            return false;
        }
        std::vector<BYTE>* buffer = picture.buffer;
        // Both the same data and the same size are needed; otherwise the picture is copied, only
        // its bytes, over the front of the buffer.
        if (buffer != nullptr && buffer->data() == picture.data && buffer->size() == c.frame.size()) {
            // The decoder's buffer becomes the frame buffer; the old one is decoded into next.
            buffer->swap(c.frame);
        } else {
            std::memcpy(c.frame.data(), picture.data, bytes);
        }
        c.layout = PictureLayout{format, w, h, false};
        c.size = SIZE{w, h};
        // A new picture ends any blank or video-loss marking made by DrawBlankExcept or
        // DrawVideoLossExcept.
        c.forced = StillPicture::None;
        c.arrival = picture.arrival;
        // The channel joins the available mask before drawing, as DrawChannelLocked draws only
        // available channels.
        AddAvailableChannel(channel);
        shown = DrawChannelLocked(channel, scaler);
    }
    // A picture stored but not drawn (its tile hidden, say) still returns true; only a drawn one
    // is counted and asks for an update, after the lock is released.
    if (shown) {
        m_stats.Of(channel).drawn.fetch_add(1, std::memory_order_relaxed);
        m_stats.AddLatency(std::chrono::steady_clock::now() - picture.arrival, CVideoStats::Stage::Drawn);
        TileDrawn(channel);
    }
    m_stats.AddPublishTime(CVideoStats::ThreadCpuTime() - started);
    return true;
}

bool CVideoDlg::DrawChannelLocked(int channel, CPictureScaler& scaler) {
    ChannelState& c = m_channels[std::size_t(channel)];
    const int slot = m_layout.FindTile(channel);
    // The tile is drawn only when its slot is visible, the channel available and a picture held;
    // otherwise tileValid is cleared, so PaintPicture draws it afresh before showing it.
    if (!m_layout.IsSlotVisible(slot) || (m_available.load() & Bit(channel)) == 0 || c.layout.width <= 0) {
        c.tileValid = false;
        return false;
    }
    const RECT r = m_layout.GetSlotRect(slot);
    const double density = m_density.load();
    // The tile is drawn in the screen's pixels: at density 2 a 400 x 300 slot gets an 800 x 600
    // image.
    const RECT pixels = DeviceRect(r, density);
    const int w = pixels.right - pixels.left;
    const int h = pixels.bottom - pixels.top;
    if (w <= 0 || h <= 0) {
        c.tileValid = false;
        return false;
    }
    // Image and storage are remade only when the pixel size changes; pictures of the same size
    // reuse them.
    if (c.tile.width() != w || c.tile.height() != h) {
        // Rows on a 64-byte boundary, as the scalers' vector stores like them.
        c.tile = QImage();
        // The QImage wraps tileBits without owning it, so it is dropped before assign replaces
        // that storage; the extra kPaddedAlign bytes leave room to start on an aligned address.
        c.tileBits.assign(CPictureScaler::PaddedBytes(w, h) + CPictureScaler::kPaddedAlign, 0);
        const auto address = reinterpret_cast<std::uintptr_t>(c.tileBits.data());
        // With 64-byte alignment, an address 16 past a boundary gives (64 - 16) % 64 = 48 bytes of
        // skew; an aligned one gives (64 - 0) % 64 = 0.
        const std::size_t skew =
            (CPictureScaler::kPaddedAlign - address % CPictureScaler::kPaddedAlign) % CPictureScaler::kPaddedAlign;
        c.tile = QImage(c.tileBits.data() + skew, w, h, CPictureScaler::PaddedStride(w), QImage::Format_RGB32);
    }
    PictureSource source;
    source.data = c.frame.data();
    source.size = c.frame.size();
    source.width = c.layout.width;
    source.height = c.layout.height;
    source.format = c.layout.format;
    source.firstFieldDoubled = c.layout.firstFieldDoubled;
    VideoTarget target;
    target.bits = c.tile.isNull() ? nullptr : c.tile.bits();
    target.stride = int(c.tile.bytesPerLine());
    target.width = w;
    target.height = h;
    // A failed scale leaves the tile invalid, so it is never painted as current.
    if (!scaler.Draw(source, target)) {
        c.tileValid = false;
        return false;
    }
    // The rectangle and density recorded here are what PaintPicture compares with; fresh marks a
    // picture not yet shown, for the latency statistics.
    c.tileRect = r;
    c.tileDensity = density;
    c.tileValid = true;
    c.fresh = true;
    return true;
}

void CVideoDlg::TileDrawn(int channel) {
    // Decoder threads OR their bits together; ShowDrawnTiles takes them all at once.
    m_drawnTiles.fetch_or(Bit(channel));
    // The first tile drawn after a showing asks for the next one; the others ride along with it.
    if (!m_showPending.exchange(true)) {
        PostMessage(kMsgTilesDrawn);
    }
}

void CVideoDlg::ShowDrawnTiles() {
    m_tilesShown = std::chrono::steady_clock::now();
    // Cleared before the tiles are taken, so that a tile drawn from now on asks again.
    m_showPending.store(false);
    const WORD drawn = m_drawnTiles.exchange(0);
    for (int ch = 0; ch < kChannels; ++ch) {
        if ((drawn & Bit(ch)) == 0) {
            continue;
        }
        // A channel that has left the page since its tile was drawn is passed over; PaintPicture
        // redraws its tile when it shows again.
        const int slot = m_layout.FindTile(ch);
        if (m_layout.IsSlotVisible(slot)) {
            const RECT r = m_layout.GetSlotRect(slot);
            // FALSE: no erase, as the paint covers the whole tile.
            InvalidateRect(&r, FALSE);
        }
    }
}

bool CVideoDlg::CopyFrameBuffer(int channel, std::vector<BYTE>& picture, PictureLayout& layout) const {
    if (!ValidChannel(channel)) {
        return false;
    }
    std::lock_guard lock(m_channelLocks[std::size_t(channel)]);
    const ChannelState& c = m_channels[std::size_t(channel)];
    // No picture (never published, cleared or resynced) gives false and leaves picture and layout
    // untouched.
    if (c.layout.width <= 0) {
        return false;
    }
    // The form still images and web snapshots take: RGB rows in bitmap order, a planar picture of
    // two fields with its first field line-doubled.
    picture.resize(c.frame.size());
    return PublishPictureRows(c.frame.data(), c.frame.size(), picture.data(), picture.size(), c.layout.width,
                              c.layout.height, c.layout.format, layout);
}

void CVideoDlg::DrawBlankExcept(WORD mask) {
    // With mask 0x0003, visible tiles of channels 2 and up are marked, while channels 0 and 1 keep
    // their pictures; invisible slots and invalid channels are passed over.
    for (int slot = 0; slot < CVideoLayout::kSlots; ++slot) {
        const int ch = m_layout.GetTileChannel(slot);
        if (m_layout.IsSlotVisible(slot) && ValidChannel(ch) && (mask & Bit(ch)) == 0) {
            std::lock_guard lock(m_channelLocks[std::size_t(ch)]);
            // The mark lasts until PublishPicture brings the channel a picture; PaintSlot shows it
            // only for tiles that are neither visible companions nor live.
            m_channels[std::size_t(ch)].forced = StillPicture::Blank;
        }
    }
    // The whole window is repainted, not just the marked tiles.
    Invalidate();
}

void CVideoDlg::DrawVideoLossExcept(WORD mask) {
    for (int slot = 0; slot < CVideoLayout::kSlots; ++slot) {
        const int ch = m_layout.GetTileChannel(slot);
        // Marks tiles exactly as DrawBlankExcept does, with the video-loss picture and its caption
        // instead.
        if (m_layout.IsSlotVisible(slot) && ValidChannel(ch) && (mask & Bit(ch)) == 0) {
            std::lock_guard lock(m_channelLocks[std::size_t(ch)]);
            m_channels[std::size_t(ch)].forced = StillPicture::VideoLoss;
        }
    }
    Invalidate();
}

// ---- on-screen text and the frame rate

void CVideoDlg::SetOsdText(int channel, std::string_view top, std::string_view bottom, COLORREF topColour,
                           COLORREF bottomColour) {
    if (!ValidChannel(channel)) {
        return;
    }
    // The texts live in 260-byte slots.
    constexpr std::size_t kMax = 259;
    std::lock_guard lock(m_osdLock);
    OsdState& o = m_osd[std::size_t(channel)];
    // The min keeps shorter texts whole and cuts longer ones to 259 bytes.
    o.top.assign(top.substr(0, std::min(top.size(), kMax)));
    o.bottom.assign(bottom.substr(0, std::min(bottom.size(), kMax)));
    o.topColour = topColour;
    o.bottomColour = bottomColour;
}

void CVideoDlg::SetOsdTextWidth(int channel, int width, int) {
    if (ValidChannel(channel)) {
        std::lock_guard lock(m_osdLock);
        // The width becomes the x offset of the playback indicator that PaintOsd draws.
        m_osd[std::size_t(channel)].indicatorX = width;
    }
}

void CVideoDlg::SetChannelParam(int channel, int iconState, int x, int line) {
    if (ValidChannel(channel)) {
        std::lock_guard lock(m_osdLock);
        OsdState& o = m_osd[std::size_t(channel)];
        // iconState 0 or 1 picks the audio icon PaintOsd draws, any other value, like the default
        // -1, none; iconLine 1 puts it at the top, anything else at the bottom.
        o.iconState = iconState;
        o.iconX = x;
        o.iconLine = line;
    }
}

std::string CVideoDlg::GetOsdTopText(int channel) const {
    if (!ValidChannel(channel)) {
        return {};
    }
    std::lock_guard lock(m_osdLock);
    return m_osd[std::size_t(channel)].top;
}

std::string CVideoDlg::FitText(int, int tileWidth, std::string_view text) const {
    std::lock_guard lock(m_osdLock);
    CDC dc;
    // The OSD lock guards the font while a scratch context measures with it; ::FitText is given
    // that measure as its width function.
    dc.SelectObject(const_cast<CFont*>(&m_osdFont));
    return ::FitText(tileWidth, text, [&dc](std::string_view t) {
        const std::string s(t);
        return int(dc.GetTextExtent(s.c_str(), int(s.size())).cx);
    });
}

DWORD CVideoDlg::GetFrameRate(int channel) const {
    return ValidChannel(channel) ? m_frameRate[std::size_t(channel)].load() : 0;
}

void CVideoDlg::CountFrame(int channel) {
    if (ValidChannel(channel)) {
        m_frameCount[std::size_t(channel)].fetch_add(1);
    }
}

void CVideoDlg::UpdateFrameRates() {
    for (int ch = 0; ch < kChannels; ++ch) {
        // exchange(0) reads and resets in one step, so a frame counted during the tick falls into
        // the next period instead of being lost.
        const DWORD count = m_frameCount[std::size_t(ch)].exchange(0);
        m_frameRate[std::size_t(ch)].store(FrameRateFromCount(count));
        // A period without frames rewrites the channel's text to rate 0.
        if (count == 0) {
            ShowStalled(ch);
        }
    }
}

void CVideoDlg::ShowStalled(int channel) {
    // The text is written with each picture: without one it would go on claiming the rate of the
    // last, and a frozen picture would pass for live video.
    {
        std::lock_guard lock(m_osdLock);
        std::string& bottom = m_osd[std::size_t(channel)].bottom;
        std::string stalled = WithFrameRate(bottom, 0);
        // An unchanged text needs no repaint, so a channel that stays stalled costs nothing on
        // later ticks.
        if (stalled == bottom) {
            return;
        }
        bottom = std::move(stalled);
    }
    const int slot = m_layout.FindTile(channel);
    // Without a window the text is still updated, but no update is asked.
    if (m_layout.IsSlotVisible(slot) && GetSafeHwnd() != nullptr) {
        const RECT r = m_layout.GetSlotRect(slot);
        InvalidateRect(&r, FALSE);
    }
}

std::string CVideoDlg::GetOsdBottomText(int channel) const {
    if (!ValidChannel(channel)) {
        return {};
    }
    std::lock_guard lock(m_osdLock);
    return m_osd[std::size_t(channel)].bottom;
}

// ---- painting

BOOL CVideoDlg::OnEraseBkgnd(CDC* pDC) {
    RECT area{};
    // The clip box keeps erasing to the area being updated.
    pDC->GetClipBox(&area);
    // The paint covers every tile of the page with a picture or the background, so only the gaps
    // between the tiles are erased here: the window is not filled twice for every picture.
    QRegion gaps(ToQRect(area));
    const CVideoLayout::PaintPlan plan = m_layout.GetPaintPlan();
    for (int i = 0; i < plan.count; ++i) {
        // Subtracting every planned slot leaves the gaps and any area beyond the tiles.
        gaps -= ToQRect(m_layout.GetSlotRect(plan.entries[std::size_t(i)].slot));
    }
    for (const QRect& r : gaps) {
        // QRect's right and bottom are inclusive, RECT's exclusive: a 10 x 5 QRect at the origin
        // has right 9 and becomes {0, 0, 10, 5}.
        const RECT gap{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        pDC->FillRect(&gap, &m_backgroundBrush);
    }
    return TRUE;
}

void CVideoDlg::PaintBackground(CDC& dc, const RECT& rect) {
    // Without a painter on the context nothing is drawn.
    if (QPainter* painter = dc.GetPainter()) {
        painter->fillRect(ToQRect(rect),
                          QColor(GetRValue(m_background), GetGValue(m_background), GetBValue(m_background)));
    }
}

void CVideoDlg::OnPaint() {
    const auto started = CVideoStats::ThreadCpuTime();
    CPaintDC dc(this);
    // Tiles drawn for another density are drawn again as they are painted (PaintPicture), and the
    // decoders draw the next pictures for this one.
    m_density.store(std::max(1.0, dc.DevicePixelRatio()));
    // Only tiles meeting rcPaint are painted; the dragged tile comes last so it stays on top.
    const RECT area = dc.m_ps.rcPaint;
    PaintTiles(dc, area);
    PaintDragImage(dc, area);
    m_stats.AddPaintTime(CVideoStats::ThreadCpuTime() - started);
}

void CVideoDlg::PaintTiles(CDC& dc, const RECT& area) {
    const CVideoLayout::PaintPlan plan = m_layout.GetPaintPlan();
    for (int i = 0; i < plan.count; ++i) {
        const CVideoLayout::PaintEntry& e = plan.entries[std::size_t(i)];
        const RECT rect = m_layout.GetSlotRect(e.slot);
        if (!Intersects(rect, area)) {
            continue;
        }
        // Filler entries get the blank picture with channel -1, so no caption.
        if (e.filler) {
            PaintStill(dc, StillPicture::Blank, -1, rect);
        } else {
            PaintSlot(dc, e.slot, rect);
        }
    }
}

void CVideoDlg::PaintSlot(CDC& dc, int slot, const RECT& rect) {
    const RECT slotRect = m_layout.GetSlotRect(slot);
    const int ch = m_layout.GetTileChannel(slot);
    if (!ValidChannel(ch)) {
        PaintBackground(dc, rect);
        return;
    }
    // The channel lock is held for the rest of the slot's painting, so the tile image and forced
    // picture are read whole; PaintPicture may redraw the tile under it.
    std::lock_guard lock(m_channelLocks[std::size_t(ch)]);
    const WORD bit = Bit(ch);
    const bool restricted = IsChannelRestricted(ch);
    // A visible tile whose channel is in the companion mask: restricted gives the restricted
    // still, decoded the picture, anything else the blank one.
    if (m_layout.IsSlotVisible(slot) && (m_companion.load() & bit) != 0) {
        if (restricted) {
            PaintStill(dc, StillPicture::Restricted, ch, rect);
        } else if ((m_decoded.load() & bit) != 0) {
            PaintPicture(dc, ch, slotRect, rect);
        } else {
            PaintStill(dc, StillPicture::Blank, ch, rect);
        }
        return;
    }
    const CDvrClient* client = GetClient();
    // Live from the recorder: video loss first, then restriction for accounts without the right to
    // see hidden channels, else blank; no picture is painted on this path.
    if (client != nullptr && client->IsLive()) {
        if ((client->Live().GetVideoLossMask() & bit) != 0) {
            PaintStill(dc, StillPicture::VideoLoss, ch, rect);
        } else if (restricted && !client->Setup().HasAccountRight(kRightSeeHidden)) {
            PaintStill(dc, StillPicture::Restricted, ch, rect);
        } else {
            PaintStill(dc, StillPicture::Blank, ch, rect);
        }
        return;
    }
    // Otherwise whatever still the channel was marked with; None paints the background.
    PaintStill(dc, m_channels[std::size_t(ch)].forced, ch, rect);
}

void CVideoDlg::PaintPicture(CDC& dc, int channel, const RECT& slotRect, const RECT& rect) {
    ChannelState& c = m_channels[std::size_t(channel)];
    QPainter* painter = dc.GetPainter();
    if (painter == nullptr) {
        return;
    }
    // A tile image drawn for another place, size or density (the layout or the screen changed
    // since) is drawn again from the frame buffer first.
    auto current = [&] { return c.tileValid && SameRect(c.tileRect, slotRect) && c.tileDensity == m_density.load(); };
    if (!current()) {
        // Drawn on the UI thread with its own scaler, under the lock PaintSlot holds; if that
        // fails too the tile is filled black.
        DrawChannelLocked(channel, *m_uiScaler);
    }
    if (current()) {
        PaintTileImage(*painter, c.tile, rect);
        // Only a paint at the slot's own rectangle counts as showing the picture; the drag image
        // paints elsewhere and leaves fresh set.
        if (c.fresh && SameRect(rect, slotRect)) {
            c.fresh = false;
            m_stats.Of(channel).painted.fetch_add(1, std::memory_order_relaxed);
            m_stats.AddLatency(std::chrono::steady_clock::now() - c.arrival);
        }
    } else {
        painter->fillRect(ToQRect(rect), Qt::black);
    }
    if (m_osdOn.load()) {
        PaintOsd(dc, channel, rect);
    }
}

void CVideoDlg::PaintTileImage(QPainter& painter, const QImage& tile, const RECT& place) {
    // Where the painter puts the place on its device (the screen's pixels: the window's pixels
    // scaled by the density and shifted to the window), edge by edge as the tile was drawn.
    const QTransform toDevice = painter.deviceTransform();
    // Each edge is rounded on its own, matching DeviceRect, so at density 2 a 400 x 300 place maps
    // to the 800 x 600 pixels the tile was drawn at.
    auto edge = [](qreal v) { return int(std::lround(v)); };
    const QPointF topLeft = toDevice.map(QPointF(place.left, place.top));
    const QPointF bottomRight = toDevice.map(QPointF(place.right, place.bottom));
    // QRect's two-point form takes the bottom-right corner as inclusive, hence the -1 on each.
    const QRect pixels(QPoint(edge(topLeft.x()), edge(topLeft.y())),
                       QPoint(edge(bottomRight.x()) - 1, edge(bottomRight.y()) - 1));
    // Rotation, shear or projection, or a size that differs from the image (a tile drawn at
    // density 2 painted into a drag image), takes the scaled path.
    if (toDevice.type() > QTransform::TxScale || pixels.size() != tile.size()) {
        // Drawn elsewhere than on the screen it was made for (the dragged tile's image).
        painter.drawImage(ToQRect(place), tile);
        return;
    }
    // The picture was scaled once, by the decoder, to these very pixels: copied as it stands.
    painter.save();
    // Undoing the device transform lets drawImage place the tile in device pixels, one image pixel
    // to one screen pixel; save and restore put the transform back.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    // In bands: Qt hands a copy of more than about 96 rows to its thread pool, whose wake-ups cost
    // more than copying a tile here.
    for (int y = 0; y < tile.height(); y += kPaintBandRows) {
        // The last band holds what remains: 150 rows give bands of 64, 64 and 22.
        const int rows = std::min(kPaintBandRows, tile.height() - y);
        painter.drawImage(QPoint(pixels.left(), pixels.top() + y), tile, QRect(0, y, tile.width(), rows));
    }
    painter.restore();
}

void CVideoDlg::PaintStill(CDC& dc, StillPicture picture, int channel, const RECT& rect) {
    QPainter* painter = dc.GetPainter();
    if (painter == nullptr) {
        return;
    }
    // Every still but Blank takes the video-loss picture, Restricted included; a None still or a
    // null picture falls to the background.
    const QImage& image = picture == StillPicture::Blank ? m_blankPicture : m_lossPicture;
    if (picture == StillPicture::None || image.isNull()) {
        // Nothing to show: the background, as erasing left it before.
        PaintBackground(dc, rect);
    } else {
        painter->drawImage(ToQRect(rect), image);
    }
    // Only video loss carries a caption, and only for a real channel.
    if (picture != StillPicture::VideoLoss || !ValidChannel(channel)) {
        return;
    }
    char caption[32];
    // Channels are shown from 1: channel 0 reads "CH1  Video Loss".
    std::snprintf(caption, sizeof caption, "CH%d  Video Loss", channel + 1);
    // The OSD lock guards the font while it is selected into the context.
    std::lock_guard lock(m_osdLock);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_osdFont);
    dc.SetTextColor(kVideoLossTextColour);
    dc.TextOut(rect.left + 7, rect.top + 3, caption);
    dc.SelectObject(old);
}

void CVideoDlg::PaintIcon(CDC& dc, int icon, int x, int y, int srcX, int width) {
    QPainter* painter = dc.GetPainter();
    const QImage& image = m_icons[std::size_t(icon)];
    if (painter == nullptr || image.isNull()) {
        return;
    }
    // srcX and width pick a vertical strip of the icon, for the step indicators; the defaults draw
    // its first 16 columns.
    painter->drawImage(QPoint(x, y), image, QRect(srcX, 0, width, image.height()));
}

void CVideoDlg::PaintOsd(CDC& dc, int channel, const RECT& rect) {
    // The channel's text state is copied under the lock and drawn from the copy, so the icons
    // below are drawn without it.
    OsdState osd;
    int osdHeight = 0;
    {
        std::lock_guard lock(m_osdLock);
        osd = m_osd[std::size_t(channel)];
        osdHeight = m_osdHeight;
    }
    const int x0 = rect.left;
    const int y0 = rect.top;
    const int height = rect.bottom - rect.top;
    const int width = rect.right - rect.left;
    if (QPainter* painter = dc.GetPainter()) {
        const double density = dc.DevicePixelRatio();
        const QImage& top = OsdLineImage(channel, 0, osd.top, osd.topColour, density);
        const QImage& bottom = OsdLineImage(channel, 1, osd.bottom, osd.bottomColour, density);
        // Line images carry kOsdLinePad of padding, so they are placed that much up and left to
        // put the text at (7, 3) in the tile.
        painter->drawImage(QPoint(x0 + 7 - kOsdLinePad, y0 + 3 - kOsdLinePad), top);
        // osdHeight is negative (minus the font height), so for a 200-pixel tile and -17 the
        // bottom text starts at y0 + 178.
        painter->drawImage(QPoint(x0 + 7 - kOsdLinePad, y0 + height + osdHeight - 5 - kOsdLinePad), bottom);
    }
    const bool listening = m_owner != nullptr && m_owner->IsAudioListening();
    // The audio icon shows only while the owner listens, for iconState 0 or 1 and a non-zero x.
    if (listening && (osd.iconState == 0 || osd.iconState == 1) && osd.iconX != 0) {
        const int y = osd.iconLine == 1 ? y0 + 3 : y0 + height - 18;
        PaintIcon(dc, osd.iconState == 0 ? kIconAudio0 : kIconAudio1, x0 + osd.iconX, y);
    }
    const CDvrClient* client = GetClient();
    if (client != nullptr) {
        const int ptz = client->Commands().GetPtzAvailability();
        // The PTZ icon shows only on the channel the commands name, for availability 1 or 2.
        if ((ptz == 1 || ptz == 2) && client->Commands().GetPtzChannel() == channel) {
            PaintIcon(dc, ptz == 2 ? kIconPtzReady : kIconPtzUnavailable, x0 + kPtzIconX, y0 + height - 18);
        }
    }
    const int source = m_playSource.load();
    // Playback indicators appear only for remote or local playback and only on tiles wider than
    // 190.
    if ((source != kSourceRemote && source != kSourceLocal) || width <= 190) {
        return;
    }
    int step = 0;
    if (source == kSourceRemote) {
        step = client != nullptr ? client->Play().GetPlayDirection() : 0;
    } else if (m_owner != nullptr) {
        step = m_owner->GetLocalSpeedStep();
    }
    const int y = y0 + height - 18;
    if (step == 0) {
        PaintIcon(dc, kIconPause, x0 + osd.indicatorX + 5, y);
    } else if (step == 1) {
        PaintIcon(dc, kIconForward, x0 + osd.indicatorX + 5, y);
    } else if (step >= 2 && step <= 4) {
        // Steps 2, 3 and 4 show 12, 19 or 26 columns of the arrow strip from column 5, one more
        // arrow per step.
        PaintIcon(dc, kIconForwardSteps, x0 + osd.indicatorX + 5, y, 5, 12 + 7 * (step - 2));
    } else if (step == -1) {
        PaintIcon(dc, kIconBackward, x0 + osd.indicatorX + 4, y);
    } else if (step >= -4 && step <= -2) {
        // The strip is the forward one turned round: its first arrows lie at its right end, so the
        // cells are the forward ones mirrored, whole.
        const int cells = 12 + 7 * (-step - 2);
        const int stripWidth = m_icons[kIconBackwardSteps].width();
        // A mirror maps column x to W - 1 - x, so forward columns 5 to 4 + cells land on W - 5 -
        // cells to W - 6, which this srcX and width select.
        PaintIcon(dc, kIconBackwardSteps, x0 + osd.indicatorX + 4, y, stripWidth - 5 - cells, cells);
    }
}

const QImage& CVideoDlg::OsdLineImage(int channel, int line, const std::string& text, COLORREF colour, double density) {
    // line & 1 keeps the index at 0 (top) or 1 (bottom).
    OsdLine& cached = m_osdLines[std::size_t(channel)][std::size_t(line & 1)];
    std::lock_guard lock(m_osdLock);
    // The image is reused only while text, colour, font generation and density all match; any
    // change draws it again.
    if (cached.text == text && cached.colour == colour && cached.fontGeneration == m_osdFontGeneration &&
        cached.density == density) {
        return cached.image;
    }
    cached.text = text;
    cached.colour = colour;
    cached.fontGeneration = m_osdFontGeneration;
    cached.density = density;
    cached.image = QImage();
    // Empty text keeps a null image, which drawImage draws as nothing.
    if (text.empty()) {
        return cached.image;
    }
    CDC measure;
    CFont* old = measure.SelectObject(&m_osdFont);
    const SIZE extent = measure.GetTextExtent(text.c_str(), int(text.size()));
    measure.SelectObject(old);
    // Padding on every side leaves room for the outline and glyph overhangs; the size is in window
    // pixels.
    const QSizeF size(double(extent.cx) + 2 * kOsdLinePad, double(extent.cy) + 2 * kOsdLinePad);
    QImage image((size * density).toSize(), QImage::Format_ARGB32_Premultiplied);
    // The image holds density times the pixels and says so, so a painter draws it at its window
    // size with glyphs as sharp as the screen.
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    CDC dc;
    dc.AttachImage(&image);
    dc.SetBkMode(TRANSPARENT);
    old = dc.SelectObject(&m_osdFont);
    // The outline first, the text over it.
    dc.SetTextColor(OsdOutlineColour(colour));
    // The text is drawn at every offset in a square kOsdOutlineWidth around its place, the centre
    // skipped: an outline width of 1 gives 8 copies.
    for (int dy = -kOsdOutlineWidth; dy <= kOsdOutlineWidth; ++dy) {
        for (int dx = -kOsdOutlineWidth; dx <= kOsdOutlineWidth; ++dx) {
            if (dx != 0 || dy != 0) {
                dc.TextOut(kOsdLinePad + dx, kOsdLinePad + dy, text.c_str(), int(text.size()));
            }
        }
    }
    dc.SetTextColor(colour);
    dc.TextOut(kOsdLinePad, kOsdLinePad, text.c_str(), int(text.size()));
    dc.SelectObject(old);
    // The target is released before the image moves into the cache.
    dc.ReleaseTarget();
    cached.image = std::move(image);
    return cached.image;
}

void CVideoDlg::PaintDragImage(CDC& dc, const RECT& area) {
    // Drawn only while dragging, with an image, and where it meets the area being painted.
    if (!m_dragging || m_dragImage.isNull() || !Intersects(DragRect(), area)) {
        return;
    }
    QPainter* painter = dc.GetPainter();
    if (painter != nullptr) {
        // m_dragPos is in window coordinates; the image lands over the tiles already painted.
        painter->drawImage(QPoint(m_dragPos.x, m_dragPos.y), m_dragImage);
    }
}

QImage CVideoDlg::RenderDragImage(int slot) {
    const RECT r = m_layout.GetSlotRect(slot);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Slots of 2 pixels or less give a null image.
    if (w <= 2 || h <= 2) {
        return QImage();
    }
    QImage content(w, h, QImage::Format_RGB32);
    content.fill(QColor(GetRValue(m_background), GetGValue(m_background), GetBValue(m_background)));
    {
        CDC dc;
        dc.AttachImage(&content);
        // The slot is painted at the origin of an offscreen image the slot's size; that place
        // differs from the slot rectangle, so the tile image is scaled if needed and a fresh
        // picture is not counted as shown.
        PaintSlot(dc, slot, RECT{0, 0, w, h});
        dc.ReleaseTarget();
    }
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(GetRValue(kDragFrameColour), GetGValue(kDragFrameColour), GetBValue(kDragFrameColour)));
    QPainter painter(&image);
    // The content goes inside a 1-pixel margin and the 4-pixel frame is painted over the edges, so
    // the outer 4 pixels of the look are covered.
    painter.drawImage(QRect(1, 1, w - 2, h - 2), content);
    const QColor frame(GetRValue(kDragFrameColour), GetGValue(kDragFrameColour), GetBValue(kDragFrameColour));
    painter.fillRect(0, 0, w, 4, frame);
    painter.fillRect(0, h - 4, w, 4, frame);
    painter.fillRect(0, 0, 4, h, frame);
    painter.fillRect(w - 4, 0, 4, h, frame);
    return image;
}
