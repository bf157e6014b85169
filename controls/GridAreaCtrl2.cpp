/*
 * Region grid editor holding one rectangle per block. A press first clears every cell, writing
 * zeros through, then applies the band or click. StoreRegion then reads the block's bytes back,
 * takes the first and last selected byte, and writes their columns and rows into the owner's
 * four-array rectangle table. That order matters: without the clear a press would extend the old
 * region, and StoreRegion must run after the pick so the bytes already hold the press.
 */
#include "controls/GridAreaCtrl2.h"

#include "res/BitmapIds.h"

CGridAreaCtrl2::CGridAreaCtrl2() = default;

BOOL CGridAreaCtrl2::LoadBitmaps(HINSTANCE hResources) {
    return LoadBitmapPair(hResources, IDB_RECORD_REGION_CELLS_NOT_PICKED, IDB_RECORD_REGION_PICKED_CELLS);
}

void CGridAreaCtrl2::SelectCellsInRect(int left, int top, int right, int bottom) {
    const CRect area(left, top, right, bottom);
    for (auto& cell : m_cells) {
        const CRect& r = cell->m_rect;
        // Only cells lying wholly inside are set to 1. Cells partly inside and cells already
        // selected are left as they are.
        if (r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom)
            SetCell(*cell, 1);
    }
}

void CGridAreaCtrl2::WriteCell(const CGridAreaCell& cell) {
    int col = 0;
    int row = 0;
    if (m_pData == nullptr || m_nBlock < 0 || m_nBlock >= kBlocks ||
        !GridPlace(cell, kCellSize, kCellSize, kColumns, kRows, col, row))
        return;
    // Example: col 5, row 3 in block 2 lands at (2 x 61 + 3) x 89 + 5 = 11130.
    m_pData[(m_nBlock * kRows + row) * kColumns + col] = cell.m_nValue == 1 ? 1 : 0;
}

void CGridAreaCtrl2::DrawOver(CDC*) {
    if (m_pRefreshWnd != nullptr) {
        // The device context is unused; only this fixed strip of the refresh window is
        // invalidated.
        const CRect strip(0, 350, 407, 370);
        m_pRefreshWnd->InvalidateRect(&strip);
    }
}

void CGridAreaCtrl2::WriteRegion(BYTE firstCol, BYTE lastCol, BYTE firstRow, BYTE lastRow) {
    if (m_pRectTable == nullptr || m_nBlock < 0 || m_nBlock >= kBlocks)
        return;
    // Each field has its own 16-byte array, so block 3 writes bytes 3, 19, 35 and 51.
    m_pRectTable[m_nBlock] = firstCol;
    m_pRectTable[kBlocks + m_nBlock] = lastCol;
    m_pRectTable[2 * kBlocks + m_nBlock] = firstRow;
    m_pRectTable[3 * kBlocks + m_nBlock] = lastRow;
}

void CGridAreaCtrl2::StoreRegion() {
    if (m_pData == nullptr || m_nBlock < 0 || m_nBlock >= kBlocks)
        return;
    // Each block is 89 x 61 = 5429 bytes, so block 2 starts at byte 10858.
    const BYTE* block = m_pData + m_nBlock * kBlockBytes;
    int first = -1;
    int last = -1;
    // The scan is in row order, so index 180 means column 2, row 2 (180 = 2 x 89 + 2), and the
    // last index 5428 means column 88, row 60.
    for (int i = 0; i < kBlockBytes; ++i) {
        if (block[i] == 1) {
            first = i;
            break;
        }
    }
    for (int i = kBlockBytes - 1; i >= 0; --i) {
        if (block[i] == 1) {
            last = i;
            break;
        }
    }
    // Nothing selected, or a single column or row: no region.
    if (first < 0 || first % kColumns == last % kColumns || first / kColumns == last / kColumns) {
        // Unselects every cell, which writes zeros through WriteCell, before zeroing the table
        // entry.
        ClearAll();
        WriteRegion(0, 0, 0, 0);
        return;
    }
    WriteRegion(BYTE(first % kColumns), BYTE(last % kColumns), BYTE(first / kColumns), BYTE(last / kColumns));
}

void CGridAreaCtrl2::OnLButtonDown(UINT nFlags, CPoint point) {
    ClearAll();
    PickByBandOrClick(point, 1, 2);
    StoreRegion();
    CGridAreaCtrlBase::OnLButtonDown(nFlags, point);
}
