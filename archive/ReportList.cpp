/*
 * Sets up and fills report lists: columns are made once, then rows are written cell by cell, a
 * column-0 cell starting a new row and later cells filling that last row.
 */
#include "archive/ReportList.h"

#include "platform/base/FixedText.h"

#include <algorithm>
#include <cstring>

void InitReportColumns(CListCtrl& list, int count, const int* widths) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    // More than five counts as five and a negative count as none; widths must hold that many
    // entries.
    count = std::clamp(count, 0, 5);
    for (int i = 0; i < count; ++i) {
        LVCOLUMN column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[i];
        char empty[1] = {};
        column.pszText = empty;
        column.iSubItem = i;
        list.InsertColumn(i, &column);
    }
}

void AddReportText(CListCtrl& list, int column, const char* text) {
    char buffer[128];
    CopyTextToField(buffer, text);
    if (column == 0) {
        list.InsertItem(list.GetItemCount(), buffer);
        return;
    }
    // With no row yet, a cell for a later column is dropped.
    const int last = list.GetItemCount() - 1;
    if (last >= 0) {
        list.SetItemText(last, column, buffer);
    }
}
