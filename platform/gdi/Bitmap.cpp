/*
 * Creates and reads bitmaps whose pixels are a QImage kept in the GDI object table. LoadBitmap
 * asks a process-wide loader callback for a handle. CreateCompatibleBitmap makes a black image at
 * the context's pixel density. GetDib24 turns the stored image into a bottom-up 24-bit DIB.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiQt.h"

#include <algorithm>
#include <cmath>

#include <mutex>

namespace {

std::mutex& LoaderLock() {
    static std::mutex lock;
    return lock;
}

CBitmap::ResourceLoader& Loader() {
    static CBitmap::ResourceLoader loader;
    return loader;
}

bool SizeAllowed(long long width, long long height) {
    // Sides and area are checked in long long so that width * height cannot overflow; zero or
    // negative sides are refused.
    return width > 0 && height > 0 && width <= kGdiMaxBitmapSide && height <= kGdiMaxBitmapSide &&
           width * height <= kGdiMaxBitmapPixels;
}

} // namespace

void CBitmap::SetResourceLoader(ResourceLoader loader) {
    std::lock_guard guard(LoaderLock());
    Loader() = std::move(loader);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    // The loader is copied under the lock and called outside it, so SetResourceLoader on another
    // thread cannot change it mid-call.
    ResourceLoader loader;
    {
        std::lock_guard guard(LoaderLock());
        loader = Loader();
    }
    HBITMAP bitmap = loader ? loader(id) : nullptr;
    // A missing loader, or a loader returning anything but a bitmap, gives FALSE.
    if (::GetObjectType(bitmap) != OBJ_BITMAP)
        return FALSE;
    return TakeNew(bitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    // Always a colour bitmap: a context's resolution never makes it monochrome here. It has the
    // context's pixel density, so what is drawn into it is as sharp as what is drawn on the context.
    if (!SizeAllowed(width, height))
        return FALSE;
    // A ratio below 1 counts as 1. Sides are rounded up, so 101 x 51 at 1.5 becomes 152 x 77
    // pixels, which is checked against the limits again.
    const double ratio = dc ? std::max(1.0, dc->DevicePixelRatio()) : 1.0;
    const long long pixelsWide = (long long)std::ceil(width * ratio);
    const long long pixelsHigh = (long long)std::ceil(height * ratio);
    if (!SizeAllowed(pixelsWide, pixelsHigh))
        return FALSE;
    QImage image(int(pixelsWide), int(pixelsHigh), QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    image.setDevicePixelRatio(ratio);
    // The image starts as opaque black.
    image.fill(0xFF000000u);
    return TakeNew(GdiCreateBitmap(image));
}

int CBitmap::GetBitmap(BITMAP* out) const {
    return GetObject(sizeof(BITMAP), out);
}

SIZE CBitmap::GetSize() const {
    BITMAP bm{};
    if (!GetBitmap(&bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

BOOL CBitmap::GetDib24(BITMAPINFOHEADER* header, std::vector<BYTE>* bits) const {
    auto data = CGdiObjectTable::FindAs<GdiBitmapData>(m_hObject, OBJ_BITMAP);
    if (!data || !header || !bits)
        return FALSE;
    const QImage& image = data->image;
    const int width = image.width();
    const int height = image.height();
    // Each DIB row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, rounded up to
    // 16.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    *header = BITMAPINFOHEADER{};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(stride * height);
    bits->assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // DIB rows are stored bottom-up, so image row 0 becomes the last row; each pixel is
        // written blue, green, red.
        BYTE* out = bits->data() + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = BYTE(qBlue(in[x]));
            out[3 * x + 1] = BYTE(qGreen(in[x]));
            out[3 * x + 2] = BYTE(qRed(in[x]));
        }
    }
    return TRUE;
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
    return CGdiObjectTable::Wrapper<CBitmap>(bitmap, OBJ_BITMAP);
}
