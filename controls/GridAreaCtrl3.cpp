/*
 * Schedule grid editor with no blocks. Values go straight into a column-major byte array. Type 3
 * uses four values, each drawn from its own bitmap. Any other type uses only the backdrop and
 * picked pair, with two values.
 */
#include "controls/GridAreaCtrl3.h"

#include "res/BitmapIds.h"

CGridAreaCtrl3::CGridAreaCtrl3() = default;

BOOL CGridAreaCtrl3::LoadBitmaps(HINSTANCE hResources, int nType) {
    m_nType = nType;
    // The extra bitmaps are dropped on every load, so a reload as a type other than 3 leaves them
    // empty.
    m_bmValue2.DeleteObject();
    m_bmValue3.DeleteObject();
    if (nType != 3)
        return LoadBitmapPair(hResources, IDB_SCHEDULE_HOURS_VALUE_0_BACKDROP, IDB_SCHEDULE_HOURS_VALUE_1);
    const BOOL pair = LoadBitmapPair(hResources, IDB_SCHEDULE3_VALUE_0_BACKDROP, IDB_SCHEDULE3_VALUE_1);
    const BOOL two = m_bmValue2.LoadBitmap(IDB_SCHEDULE3_VALUE_2);
    const BOOL three = m_bmValue3.LoadBitmap(IDB_SCHEDULE3_VALUE_3);
    // All three loads are attempted even when one fails; the result is TRUE only when all
    // succeeded.
    return pair && two && three;
}

void CGridAreaCtrl3::SetCellValue(int left, int top, int right, int bottom, int value) {
    if (CGridAreaCell* cell = CellEqual(CRect(left, top, right, bottom)))
        SetCell(*cell, value);
}

void CGridAreaCtrl3::WriteCell(const CGridAreaCell& cell) {
    int col = 0;
    int row = 0;
    if (m_pData == nullptr || !GridPlace(cell, kCellWidth, kCellHeight, kColumns, kRows, col, row))
        return;
    // Each column's rows are consecutive: col 2, row 5 lands at 2 x kRows + 5. The value is stored
    // as a byte, unchanged.
    m_pData[col * kRows + row] = BYTE(cell.m_nValue);
}

HBITMAP CGridAreaCtrl3::CellBitmap(const CGridAreaCell& cell) const {
    const CBitmap* bitmap = nullptr;
    // Unlike the base, value 0 is drawn from the backdrop. Values above 3 get no bitmap.
    switch (cell.m_nValue) {
    case 0:
        bitmap = &m_bmBackdrop;
        break;
    case 1:
        bitmap = &m_bmPicked;
        break;
    case 2:
        bitmap = &m_bmValue2;
        break;
    case 3:
        bitmap = &m_bmValue3;
        break;
    default:
        return nullptr;
    }
    return static_cast<HBITMAP>(bitmap->GetSafeHandle());
}

void CGridAreaCtrl3::OnLButtonDown(UINT nFlags, CPoint point) {
    // For type 3, a band paints m_nPaintValue and a click cycles 0 to 3 and back to 0. Otherwise a
    // band sets 1 and a click toggles.
    PickByBandOrClick(point, m_nType == 3 ? m_nPaintValue : 1, m_nType == 3 ? 4 : 2);
    CGridAreaCtrlBase::OnLButtonDown(nFlags, point);
}
