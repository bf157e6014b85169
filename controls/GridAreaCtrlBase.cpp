/*
 * Shared cell editor behind the three grids. Every value change goes through SetCell, which always
 * calls the derived WriteCell, so the owner's bytes follow each change. A press is resolved by
 * PickByBandOrClick into either a band over many cells or a step of one cell. Painting is
 * buffered: the client is filled, the backdrop is copied, each cell's rectangle is copied from the
 * bitmap its value selects at the same coordinates, then the derived overlay and the band are
 * drawn. While a band is being tracked, OnWndMsg hands messages to the tracker first.
 */
#include "controls/GridAreaCtrlBase.h"

#include "controls/MemDC.h"
#include "platform/gdi/DC.h"
#include "platform/window/ClientDC.h"

CGridAreaCtrlBase::CGridAreaCtrlBase() = default;

CGridAreaCtrlBase::~CGridAreaCtrlBase() = default;

void CGridAreaCtrlBase::AddCell(int left, int top, int right, int bottom) {
    auto cell = std::make_unique<CGridAreaCell>();
    cell->m_rect.SetRect(left, top, right, bottom);
    // The newest cell goes first, so CellAt and CellEqual find the most recently added cell when
    // rectangles overlap or repeat.
    m_cells.push_front(std::move(cell));
}

void CGridAreaCtrlBase::RemoveAllCells() {
    // The list's unique pointers free the cells; nothing is written to the owner's bytes.
    m_cells.clear();
    Invalidate();
}

void CGridAreaCtrlBase::SetCell(CGridAreaCell& cell, int value) {
    cell.m_nValue = value;
    // Writing through here is what keeps the owner's array in step with every selection path.
    WriteCell(cell);
}

void CGridAreaCtrlBase::UnselectCell(int left, int top, int right, int bottom) {
    if (CGridAreaCell* cell = CellEqual(CRect(left, top, right, bottom)))
        SetCell(*cell, 0);
}

void CGridAreaCtrlBase::SelectAll() {
    for (auto& cell : m_cells)
        SetCell(*cell, 1);
    Invalidate(FALSE);
}

void CGridAreaCtrlBase::ClearAll() {
    for (auto& cell : m_cells)
        SetCell(*cell, 0);
    Invalidate(FALSE);
}

int CGridAreaCtrlBase::GetCellValue(int left, int top, int right, int bottom) const {
    const CRect wanted(left, top, right, bottom);
    for (const auto& cell : m_cells) {
        if (cell->m_rect == wanted)
            return cell->m_nValue;
    }
    return -1;
}

CGridAreaCell* CGridAreaCtrlBase::CellAt(CPoint point) {
    for (auto& cell : m_cells) {
        if (cell->m_rect.PtInRect(point))
            return cell.get();
    }
    return nullptr;
}

CGridAreaCell* CGridAreaCtrlBase::CellEqual(const RECT& rect) {
    for (auto& cell : m_cells) {
        if (cell->m_rect == rect)
            return cell.get();
    }
    return nullptr;
}

void CGridAreaCtrlBase::ForEachIntersecting(const CRect& band, const std::function<void(CGridAreaCell&)>& action) {
    for (auto& cell : m_cells) {
        CRect overlap;
        // IntersectRect succeeds only for a non-empty overlap, so a band that merely touches a
        // cell's edge leaves it alone.
        if (overlap.IntersectRect(cell->m_rect, band))
            action(*cell);
    }
}

void CGridAreaCtrlBase::PickByBandOrClick(CPoint point, int bandValue, int values) {
    // When the tracker reports a band, every overlapped cell gets bandValue. Otherwise the cell
    // under the point steps to (value + 1) % values, for example 3 to 0 with four values. A press
    // on no cell changes nothing but still redraws.
    if (m_tracker.TrackRubberBand(this, point)) {
        ForEachIntersecting(m_tracker.m_rect, [this, bandValue](CGridAreaCell& cell) { SetCell(cell, bandValue); });
    } else if (CGridAreaCell* cell = CellAt(point)) {
        SetCell(*cell, (cell->m_nValue + 1) % values);
    }
    Invalidate(FALSE);
}

bool CGridAreaCtrlBase::GridPlace(const CGridAreaCell& cell, int cellWidth, int cellHeight, int columns, int rows,
                                  int& col, int& row) {
    // Negative corners are rejected because integer division truncates toward zero: -10 / 36 is 0
    // and would wrongly map to column 0.
    if (cell.m_rect.left < 0 || cell.m_rect.top < 0)
        return false;
    // Example with 36-pixel cells: left 72, top 108 gives column 2, row 3.
    col = cell.m_rect.left / cellWidth;
    row = cell.m_rect.top / cellHeight;
    return col < columns && row < rows;
}

BOOL CGridAreaCtrlBase::LoadBitmapPair(HINSTANCE hResources, UINT idBackdrop, UINT idPicked) {
    (void)hResources;
    // Both bitmaps are dropped and both loads attempted; the result is TRUE only when both loaded.
    m_bmBackdrop.DeleteObject();
    m_bmPicked.DeleteObject();
    const BOOL backdrop = m_bmBackdrop.LoadBitmap(idBackdrop);
    const BOOL picked = m_bmPicked.LoadBitmap(idPicked);
    return backdrop && picked;
}

HBITMAP CGridAreaCtrlBase::CellBitmap(const CGridAreaCell& cell) const {
    // In the base, only cells of value 1 are drawn; the others show the backdrop beneath them.
    return cell.m_nValue == 1 ? static_cast<HBITMAP>(m_bmPicked.GetSafeHandle()) : nullptr;
}

void CGridAreaCtrlBase::DrawOver(CDC*) {}

BOOL CGridAreaCtrlBase::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A message the tracker consumes returns 0 and never reaches CStatic.
    if (m_tracker.IsTracking() && m_tracker.OnTrackingMessage(message, wParam, lParam)) {
        *pResult = 0;
        return TRUE;
    }
    return CStatic::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CGridAreaCtrlBase::OnEraseBkgnd(CDC*) {
    // Reporting the background as erased avoids a second fill, since Draw covers the whole client
    // area.
    return TRUE;
}

void CGridAreaCtrlBase::OnLButtonUp(UINT nFlags, CPoint point) {
    Invalidate(FALSE);
    CStatic::OnLButtonUp(nFlags, point);
}

void CGridAreaCtrlBase::OnPaint() {
    CPaintDC dc(this);
    CMemDC memDC(&dc);
    Draw(&memDC);
}

void CGridAreaCtrlBase::Draw(CDC* pDC) {
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // The fill covers any part of the client area the backdrop bitmap does not reach.
    pDC->FillSolidRect(&client, pDC->GetBkColor());
    CDC source;
    source.CreateCompatibleDC(pDC);
    CBitmap* old = nullptr;
    // The backdrop is copied at 0, 0 at client size, not stretched.
    if (m_bmBackdrop.GetSafeHandle() != nullptr) {
        old = source.SelectObject(&m_bmBackdrop);
        pDC->BitBlt(0, 0, client.Width(), client.Height(), &source, 0, 0, SRCCOPY);
    }
    const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
    for (const auto& cell : m_cells) {
        CBitmap* bitmap = CBitmap::FromHandle(CellBitmap(*cell));
        if (bitmap == nullptr)
            continue;
        CBitmap* previous = source.SelectObject(bitmap);
        // The first selection returns the memory DC's own bitmap, which is kept and restored at
        // the end.
        if (old == nullptr)
            old = previous;
        const CRect& r = cell->m_rect;
        // Source and destination sizes are equal, so this copies the same rectangle out of the
        // value's bitmap; that bitmap must be laid out like the backdrop.
        pDC->StretchBlt(r.left, r.top, r.Width(), r.Height(), &source, r.left, r.top, r.Width(), r.Height(), SRCCOPY);
    }
    pDC->SetStretchBltMode(oldMode);
    if (old != nullptr)
        source.SelectObject(old);
    // The overlay comes after the cells and the band last, so the band stays on top.
    DrawOver(pDC);
    m_tracker.DrawBand(pDC);
}
