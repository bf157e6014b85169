/*
 * Copies pixels between device contexts and fills rectangles with fixed raster operations,
 * painting through the destination's Qt painter. BitBlt is StretchBlt with equal source and
 * destination sizes. StretchBlt hands the four source-free operations to PatBlt, records the call,
 * maps both rectangles into pixels, clips the source to its image and draws it with a composition
 * mode picked from the raster operation. PatBlt records and fills through FillDevice.
 */
#include "platform/gdi/DCImpl.h"

// --- Blits --------------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop) {
    // These four operations read no source pixels, so they go to PatBlt and succeed even with a
    // null src.
    const bool needsSource = rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT && rop != PATCOPY;
    if (!needsSource)
        return PatBlt(x, y, width, height, rop);
    if (!src)
        return FALSE;

    // The record is pushed before the painter and source are checked, so a call that returns FALSE
    // below is still recorded.
    DrawRecord rec;
    rec.op = DrawRecord::Op::Blt;
    rec.rect = RECT{x, y, x + width, y + height};
    rec.src = RECT{xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight};
    rec.rop = rop;
    rec.bitmap = src->m->s.bitmapHandle;
    m->Record(rec);

    QImage* source = src->m->Readable();
    QPainter* p = m->Painter();
    if (!source || source->isNull() || !p)
        return FALSE;

    // Both rectangles in device pixels; the source one also in the source image's pixels.
    QRectF dst(m->MapX(x), m->MapY(y), m->MapX(x + width) - m->MapX(x), m->MapY(y + height) - m->MapY(y));
    QRectF from(src->m->MapX(xSrc), src->m->MapY(ySrc), src->m->MapX(xSrc + srcWidth) - src->m->MapX(xSrc),
                src->m->MapY(ySrc + srcHeight) - src->m->MapY(ySrc));
    // For a painter target, toBacking takes the source rectangle into the backing image's pixels.
    // For an image target, the image's devicePixelRatio scales it: ratio 2 turns a 10x10 rectangle
    // at (5,5) into 20x20 at (10,10).
    if (src->m->target == DcTarget::Painter) {
        from = src->m->toBacking.mapRect(from);
    } else {
        const double ratio = source->devicePixelRatio();
        from = QRectF(from.topLeft() * ratio, from.size() * ratio);
    }
    // A negative extent mirrors in GDI; nothing here asks for that, so normalise.
    dst = dst.normalized();
    from = from.normalized();
    if (dst.isEmpty() || from.isEmpty())
        return FALSE;

    // Only the part of the source that lies inside the source image is copied.
    QRectF inside = from.intersected(QRectF(source->rect()));
    // A source lying wholly outside its image draws nothing but still counts as success.
    if (inside.isEmpty())
        return TRUE;
    const double kx = dst.width() / from.width();
    const double ky = dst.height() / from.height();
    // The target is trimmed in proportion to the source: from (0,0,100x100) onto dst (0,0,200x200)
    // gives kx = 2, and inside (10,0,90x100) lands at left 0 + 10*2 = 20 with width 180.
    QRectF target(dst.left() + (inside.left() - from.left()) * kx, dst.top() + (inside.top() - from.top()) * ky,
                  inside.width() * kx, inside.height() * ky);

    QImage copy;
    const QImage* pixels = source;
    // When the source is the destination's own image, drawing would read pixels it is overwriting.
    // Instead, the pixel-aligned area is copied, and inside is shifted to address the same pixels
    // within that copy.
    if (source == m->Readable() || source == m->image) {
        // Copying within one image: read a copy first.
        copy = source->copy(inside.toAlignedRect());
        inside.moveTopLeft(inside.topLeft() - QPointF(inside.toAlignedRect().topLeft()));
        pixels = &copy;
    }

    // Any operation not listed, SRCCOPY included, replaces the destination pixels.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (rop) {
    case SRCAND:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case SRCPAINT:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case SRCINVERT:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case NOTSRCCOPY:
        mode = QPainter::RasterOp_NotSource;
        break;
    default:
        break;
    }
    // One source pixel onto one target pixel: the target may be denser than the device pixels.
    const double dense = m->DeviceRatio();
    // Exact when each source pixel covers one target pixel, e.g. kx = 0.5 with a device ratio of
    // 2. In that case smoothing stays off even under HALFTONE.
    const bool exact = std::fabs(kx * dense - 1.0) < 1e-9 && std::fabs(ky * dense - 1.0) < 1e-9;
    p->setCompositionMode(mode);
    p->setRenderHint(QPainter::SmoothPixmapTransform, !exact && m->s.stretchMode == HALFTONE);
    p->drawImage(target, *pixels, inside);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Hint and mode go back to their defaults so later drawing on this painter is unaffected.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    QRect rect = m->MapRect(x, y, x + width, y + height);
    DrawRecord rec;
    rec.op = DrawRecord::Op::FillRect;
    rec.rect = RECT{x, y, x + width, y + height};
    rec.rop = rop;
    // Unknown operations return FALSE without recording. For DSTINVERT, the composition mode
    // inverts each destination pixel whatever the fill colour. PATCOPY with no brush, or a BS_NULL
    // brush, is recorded but paints nothing.
    switch (rop) {
    case BLACKNESS:
        m->Record(rec);
        m->FillDevice(rect, QColor(0, 0, 0), QPainter::CompositionMode_Source);
        return TRUE;
    case WHITENESS:
        m->Record(rec);
        m->FillDevice(rect, QColor(255, 255, 255), QPainter::CompositionMode_Source);
        return TRUE;
    case DSTINVERT:
        m->Record(rec);
        m->FillDevice(rect, QColor(255, 255, 255), QPainter::RasterOp_NotDestination);
        return TRUE;
    case PATCOPY:
        m->Record(rec);
        if (m->s.brush && m->s.brush->style != BS_NULL)
            m->FillDevice(rect, ColorFromRef(m->s.brush->color), QPainter::CompositionMode_Source);
        return TRUE;
    default:
        return FALSE;
    }
}
