/*
 * Motion grid editor. Each cell's top-left corner is mapped to a column and row of 36-pixel
 * squares, and its value is written as 1 or 0 into the current block's slice of the owner's byte
 * array. A press selects cells with a band or toggles a single cell. After the cells are painted,
 * every cell rectangle gets a solid-line tracker frame.
 */
#include "controls/GridAreaCtrl.h"

#include "res/BitmapIds.h"

CGridAreaCtrl::CGridAreaCtrl() {
    m_tracker.m_nStyle = CGridCellTracker::solidLine;
}

BOOL CGridAreaCtrl::LoadBitmaps(HINSTANCE hResources) {
    return LoadBitmapPair(hResources, IDB_MOTION_AREA_CELLS_NOT_PICKED, IDB_MOTION_AREA_PICKED_CELLS);
}

void CGridAreaCtrl::SelectCell(int left, int top, int right, int bottom) {
    if (CGridAreaCell* cell = CellEqual(CRect(left, top, right, bottom)))
        SetCell(*cell, 1);
}

void CGridAreaCtrl::WriteCell(const CGridAreaCell& cell) {
    int col = 0;
    int row = 0;
    if (m_pData == nullptr || m_nBlock < 0 || m_nBlock >= kBlocks ||
        !GridPlace(cell, kCellSize, kCellSize, kColumns, kRows, col, row))
        return;
    // Rows of 11 bytes, 9 rows per block: col 3, row 2 in block 1 lands at 3 + (2 + 9) x 11 = 124.
    // Any value other than 1 is stored as 0.
    m_pData[col + (row + m_nBlock * kRows) * kColumns] = cell.m_nValue == 1 ? 1 : 0;
}

void CGridAreaCtrl::DrawOver(CDC* pDC) {
    m_tracker.m_nStyle = CGridCellTracker::solidLine;
    // Each cell in the list is framed, selected or not, by reusing the one tracker with each
    // cell's rectangle.
    for (const auto& cell : m_cells) {
        m_tracker.m_rect = cell->m_rect;
        m_tracker.Draw(pDC);
    }
}

void CGridAreaCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // A band sets 1; with two values a click cycles 0, 1, 0.
    PickByBandOrClick(point, 1, 2);
    CGridAreaCtrlBase::OnLButtonDown(nFlags, point);
}
