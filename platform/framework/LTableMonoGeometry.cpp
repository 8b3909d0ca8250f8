/*
 * Computes cell positions by multiplying and dividing with one column width and one row height.
 * The number of rows and columns is asked from the table on each call, so nothing here goes stale
 * when the table grows.
 */
#include "framework/LTableMonoGeometry.h"

#include "framework/LTableView.h"

#include <algorithm>

// Both sizes are at least 1 because GetCellHitBy divides by them.
LTableMonoGeometry::LTableMonoGeometry(LTableView* table, UInt16 colWidth, UInt16 rowHeight)
    : LTableGeometry(table), mColWidth(std::max<UInt16>(colWidth, 1)),
      mRowHeight(std::max<UInt16>(rowHeight, 1))
{
}

void LTableMonoGeometry::GetImageCellBounds(const STableCell& cell, SInt32& left, SInt32& top,
                                            SInt32& right, SInt32& bottom) const
{
    left = SInt32(cell.col - 1) * mColWidth;
    top = SInt32(cell.row - 1) * mRowHeight;
    right = left + mColWidth;
    bottom = top + mRowHeight;
}

bool LTableMonoGeometry::GetCellHitBy(SInt32 h, SInt32 v, STableCell& outCell) const
{
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mTableView->GetTableSize(rows, cols);
    // Right and bottom edges are outside: 2 columns of 100 cover h from 0 to 199.
    const bool inside = h >= 0 && v >= 0 && h < SInt64(cols) * mColWidth
                        && v < SInt64(rows) * mRowHeight;
    // With width 100, h = 250 gives column 3, or 2 in a table of two columns. Raising the upper
    // limit to 1 keeps it from falling below the lower one, which std::clamp does not allow.
    outCell.col = TableIndexT(std::clamp<SInt64>(h / mColWidth + 1, 1, std::max<SInt64>(cols, 1)));
    outCell.row = TableIndexT(std::clamp<SInt64>(v / mRowHeight + 1, 1, std::max<SInt64>(rows, 1)));
    // An empty table has no cell to clamp to, so the result is the null cell.
    if (rows == 0 || cols == 0)
        outCell = STableCell();
    return inside;
}

void LTableMonoGeometry::GetTableDimensions(UInt32& width, UInt32& height) const
{
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mTableView->GetTableSize(rows, cols);
    width = cols * mColWidth;
    height = rows * mRowHeight;
}

void LTableMonoGeometry::SetColWidth(UInt16 width, TableIndexT, TableIndexT)
{
    mColWidth = std::max<UInt16>(width, 1);
    mTableView->TableChanged();
}

void LTableMonoGeometry::SetRowHeight(UInt16 height, TableIndexT, TableIndexT)
{
    mRowHeight = std::max<UInt16>(height, 1);
    mTableView->TableChanged();
}
