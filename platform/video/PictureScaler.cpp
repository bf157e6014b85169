#include "platform/video/PictureScaler.h"

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "32-bit target pixels are written as B, G, R, A bytes");

namespace {

// Where a crop of the picture starts in memory, and how far apart its rows are.
struct SourcePlanes {
    const std::uint8_t* planes[4] = {};
    int strides[4] = {};
    int width = 0;
    int height = 0;
};

SourcePlanes YuvPlanes(const PictureSource& s, const RECT& crop) {
    const int w = s.width;
    const BYTE* y = s.data;
    const BYTE* u = y + std::size_t(w) * s.height;
    const BYTE* v = u + std::size_t(w / 2) * (s.height / 2);
    SourcePlanes p;
    p.width = crop.right - crop.left;
    int top = crop.top;
    int lumaStride = w;
    int chromaStride = w / 2;
    p.height = crop.bottom - crop.top;
    if (HasStackedFields(s.height)) {
        // Only the first field is shown, its lines doubled: take its rows once and let the scaling
        // to the target's height do the doubling.
        p.height /= 2;
        if (s.firstFieldDoubled) {
            lumaStride *= 2;
            chromaStride *= 2;
        } else {
            top /= 2;
        }
    }
    const std::size_t chromaTop = std::size_t(top / 2);
    p.planes[0] = y + std::size_t(top) * w + crop.left;
    p.planes[1] = u + chromaTop * (w / 2) + crop.left / 2;
    p.planes[2] = v + chromaTop * (w / 2) + crop.left / 2;
    p.strides[0] = lumaStride;
    p.strides[1] = p.strides[2] = chromaStride;
    return p;
}

SourcePlanes BgrPlanes(const PictureSource& s, const RECT& crop) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(s.width) * 3;
    SourcePlanes p;
    p.width = crop.right - crop.left;
    p.height = crop.bottom - crop.top;
    std::ptrdiff_t firstRow = crop.top;
    if (HasStackedFields(s.height)) {
        // The second (lower) field is shown, its lines doubled: shown rows 2m and 2m + 1 are its row
        // m. Read its rows once and let the scaling double them.
        p.height /= 2;
        firstRow = s.height / 2 + crop.top / 2;
    }
    p.planes[0] = s.data + firstRow * rowBytes + std::ptrdiff_t(crop.left) * 3;
    p.strides[0] = int(rowBytes);
    return p;
}

SourcePlanes DibPlanes(const PictureSource& s, const RECT& crop) {
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(s.width) * 3;
    SourcePlanes p;
    p.width = crop.right - crop.left;
    p.height = crop.bottom - crop.top;
    // Shown row r (top first) is buffer row height - 1 - r. With stacked fields the buffer's even
    // rows hold the field that is shown, shown row 2m + 1 being buffer row height - 2 - 2m: read those
    // rows once, upwards, and let the scaling double them.
    std::ptrdiff_t firstRow = s.height - 1 - crop.top;
    std::ptrdiff_t stride = -rowBytes;
    if (HasStackedFields(s.height)) {
        p.height /= 2;
        firstRow = s.height - 2 - crop.top;
        stride = -2 * rowBytes;
    }
    p.planes[0] = s.data + firstRow * rowBytes + std::ptrdiff_t(crop.left) * 3;
    p.strides[0] = int(stride);
    return p;
}

// A target of half the rows or fewer takes every other row of the shown picture (in every plane),
// as a stretch blit to a small tile picks its rows: the converter then filters half the rows for the
// same picture, which is most of what drawing a small tile costs.
void SkipRows(SourcePlanes& p, int targetHeight) {
    while (p.height >= 2 * targetHeight) {
        p.height /= 2;
        for (int& stride : p.strides) {
            stride *= 2;
        }
    }
}

bool IsUsable(const PictureSource& s) {
    if (!s.data || s.width <= 0 || s.height <= 0) {
        return false;
    }
    if (s.format == PictureFormat::Yuv420 && ((s.width & 1) || (s.height & 1))) {
        return false;
    }
    return s.size >= PictureBytes(s.format, s.width, s.height);
}

} // namespace

CPictureScaler::CPictureScaler() = default;
CPictureScaler::~CPictureScaler() = default;

bool CPictureScaler::Draw(const PictureSource& source, const VideoTarget& target) {
    if (!IsUsable(source) || !target.bits || target.width <= 0 || target.height <= 0 ||
        target.stride < target.width * 4) {
        return false;
    }
    const RECT crop = GetPictureCrop(source.format, source.width, source.height);
    const bool yuv = source.format == PictureFormat::Yuv420;
    SourcePlanes planes = yuv                                        ? YuvPlanes(source, crop)
                          : source.format == PictureFormat::Bgr24Dib ? DibPlanes(source, crop)
                                                                     : BgrPlanes(source, crop);
    if (planes.width <= 0 || planes.height <= 0) {
        return false;
    }
    SkipRows(planes, target.height);
    if (!yuv) {
        return m_bgr.Draw(planes.planes[0], planes.strides[0], planes.width, planes.height, target);
    }
    CYuvScaler::Planes yuvPlanes;
    yuvPlanes.y = planes.planes[0];
    yuvPlanes.u = planes.planes[1];
    yuvPlanes.v = planes.planes[2];
    yuvPlanes.lumaStride = planes.strides[0];
    yuvPlanes.chromaStride = planes.strides[1];
    yuvPlanes.width = planes.width;
    yuvPlanes.height = planes.height;
    yuvPlanes.oddChroma = (crop.left & 1) != 0;
    return m_yuv.Draw(yuvPlanes, target);
}
