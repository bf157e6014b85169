/*
 * Implements CDC's target handling and its thin accessors over Impl. The constructor selects the
 * stock black pen, white brush and system font. Each Create or Attach call first releases the
 * previous target, then sets a memory, image or painter target and makes m_hDC the context's own
 * address. DeleteDC also drops the selected bitmap.
 */
#include "platform/gdi/DC.h"

#include "platform/gdi/DCImpl.h"

#include <QPaintDevice>
#include <QPaintEngine>

CDC::CDC() : m(std::make_unique<Impl>()) {
    m->self = this;
    m->s.penHandle = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    m->s.pen = CGdiObjectTable::FindAs<GdiPenData>(m->s.penHandle, OBJ_PEN);
    m->s.brushHandle = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    m->s.brush = CGdiObjectTable::FindAs<GdiBrushData>(m->s.brushHandle, OBJ_BRUSH);
    m->s.fontHandle = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    m->s.font = CGdiObjectTable::FindAs<GdiFontData>(m->s.fontHandle, OBJ_FONT);
}

CDC::~CDC() {
    m->ReleaseTarget();
}

CDC* CDC::FromHandle(HDC dc) {
    // A handle is the CDC's own address, so this is only a cast back, with no lookup.
    return reinterpret_cast<CDC*>(dc);
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    m->ReleaseTarget();
    if (pDC) {
        // Only the resolution is taken from pDC. The memory context always starts drawing on the
        // table's default bitmap image.
        m->dpiX = pDC->m->dpiX;
        m->dpiY = pDC->m->dpiY;
    }
    HBITMAP stock = CGdiObjectTable::DefaultBitmap();
    m->bitmap = CGdiObjectTable::FindAs<GdiBitmapData>(stock, OBJ_BITMAP);
    m->s.bitmapHandle = stock;
    m->image = &m->bitmap->image;
    m->target = DcTarget::Memory;
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

BOOL CDC::AttachImage(QImage* image) {
    m->ReleaseTarget();
    // The old target is released even when the new image is refused.
    if (!image || image->isNull())
        return FALSE;
    m->image = image;
    m->target = DcTarget::Image;
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

BOOL CDC::AttachPainter(QPainter* painter, const QRect& deviceClip, QImage* backing) {
    m->ReleaseTarget();
    if (!painter || !painter->isActive())
        return FALSE;
    // This save() pairs with the restore on release. The painter's combined transform is kept as
    // toBacking.
    painter->save();
    m->extPainter = painter;
    m->extClip = deviceClip;
    m->extBacking = backing;
    m->toBacking = painter->combinedTransform();
    QPaintDevice* device = painter->device();
    // A printed page measures by its own resolution, whether a printer or a PDF file draws it.
    const QPaintEngine* engine = painter->paintEngine();
    // Only printers and PDF output replace the context's resolution; on screen it stays as it was.
    if (device && (device->devType() == QInternal::Printer || (engine && engine->type() == QPaintEngine::Pdf))) {
        m->dpiX = device->logicalDpiX();
        m->dpiY = device->logicalDpiY();
    }
    m->target = DcTarget::Painter;
    m->clipDirty = true;
    m_hDC = reinterpret_cast<HDC>(this);
    return TRUE;
}

BOOL CDC::AttachSameTarget(CDC* other) {
    if (!other || other == this)
        return FALSE;
    // Everything is read from the other context before AttachPainter, which releases this
    // context's own target first. The other context's bounds become the device clip.
    QPainter* painter = other->GetPainter();
    if (!painter)
        return FALSE;
    QImage* backing = other->m->Readable();
    QRect bounds = other->m->Bounds();
    int dpiX = other->m->dpiX, dpiY = other->m->dpiY;
    DcState state = other->m->s;
    if (!AttachPainter(painter, bounds, backing))
        return FALSE;
    m->dpiX = dpiX;
    m->dpiY = dpiY;
    // The copied state drops the bitmap handle, because this context draws on the other's painter
    // and has no bitmap selected.
    state.bitmapHandle = nullptr;
    m->s = state;
    m->clipDirty = true;
    m_bPrinting = other->m_bPrinting;
    return TRUE;
}

void CDC::ReleaseTarget() {
    m->ReleaseTarget();
}

BOOL CDC::DeleteDC() {
    // The return value says whether a target was released; the selected bitmap is dropped either
    // way.
    bool had = m->HasTarget();
    m->ReleaseTarget();
    m->bitmap.reset();
    m->s.bitmapHandle = nullptr;
    return had ? TRUE : FALSE;
}

QPainter* CDC::GetPainter() {
    return m->Painter();
}

double CDC::DevicePixelRatio() const {
    return m->DeviceRatio();
}

void CDC::SetRecorder(CDrawRecorder* recorder) {
    m->recorder = recorder;
}

void CDC::SetRecordWindow(HWND wnd) {
    m->recordWnd = wnd;
}
