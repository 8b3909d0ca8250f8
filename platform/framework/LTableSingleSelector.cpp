/*
 * Holds one cell, with the null cell standing for no selection. Selecting and unselecting go
 * through Change, which redraws and notifies, while a shift caused by inserted or removed rows or
 * columns adjusts the index silently.
 */
#include "framework/LTableSingleSelector.h"

#include "framework/LTableView.h"

bool LTableSingleSelector::CellIsSelected(const STableCell& cell) const
{
    // The null test matters when nothing is selected: a null cell would otherwise equal mSelected
    // and count as selected.
    return !mSelected.IsNullCell() && cell == mSelected;
}

void LTableSingleSelector::Change(const STableCell& cell)
{
    if (cell == mSelected)
        return;
    const STableCell old = mSelected;
    // Set before the refreshes and the notification, so code they reach sees the new selection.
    mSelected = cell;
    if (!old.IsNullCell())
        mTableView->RefreshCell(old);
    if (!cell.IsNullCell())
        mTableView->RefreshCell(cell);
    mTableView->SelectionChanged();
}

void LTableSingleSelector::SelectCell(const STableCell& cell)
{
    // An invalid cell leaves the current selection alone rather than clearing it.
    if (mTableView->IsValidCell(cell))
        Change(cell);
}

void LTableSingleSelector::UnselectCell(const STableCell& cell)
{
    if (CellIsSelected(cell))
        Change(STableCell());
}

void LTableSingleSelector::SelectAllCells()
{
    // One cell at most: the first stands for all.
    SelectCell(STableCell(1, 1));
}

void LTableSingleSelector::UnselectAllCells() { Change(STableCell()); }

// Modifier keys are ignored, so a click on the selected cell keeps it selected.
void LTableSingleSelector::ClickSelect(const STableCell& cell, const SMouseDownEvent&)
{
    SelectCell(cell);
}

void LTableSingleSelector::InsertRows(UInt32 count, TableIndexT afterRow)
{
    if (!mSelected.IsNullCell() && mSelected.row > afterRow)
        mSelected.row += count;
}

void LTableSingleSelector::InsertCols(UInt32 count, TableIndexT afterCol)
{
    if (!mSelected.IsNullCell() && mSelected.col > afterCol)
        mSelected.col += count;
}

void LTableSingleSelector::RemoveRows(UInt32 count, TableIndexT fromRow)
{
    if (mSelected.IsNullCell() || mSelected.row < fromRow)
        return;
    // Removing 2 rows from row 3 clears a selection in row 4, while one in row 5 moves to row 3.
    if (mSelected.row < fromRow + count)
        Change(STableCell());
    else
        mSelected.row -= count;
}

void LTableSingleSelector::RemoveCols(UInt32 count, TableIndexT fromCol)
{
    if (mSelected.IsNullCell() || mSelected.col < fromCol)
        return;
    if (mSelected.col < fromCol + count)
        Change(STableCell());
    else
        mSelected.col -= count;
}
