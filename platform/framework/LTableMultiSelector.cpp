/*
 * Holds the selection as a set of row and column pairs, sorted by row and then column, so the
 * first element is the first selected cell. Selecting, unselecting and clicking build a complete
 * new set and hand it to Replace, which redraws and notifies once. Inserting and removing rows or
 * columns goes through Shift instead, which renumbers the cells.
 */
#include "framework/LTableMultiSelector.h"

#include "events/Events.h"
#include "framework/LTableView.h"
#include "framework/SMouseDownEvent.h"

#include <algorithm>

bool LTableMultiSelector::CellIsSelected(const STableCell& cell) const
{
    return mCells.count({cell.row, cell.col}) != 0;
}

STableCell LTableMultiSelector::GetFirstSelectedCell() const
{
    return mCells.empty() ? STableCell() : STableCell(mCells.begin()->first, mCells.begin()->second);
}

void LTableMultiSelector::Replace(std::set<Key> cells)
{
    // An unchanged set causes neither redraw nor SelectionChanged; UnselectCell relies on this for
    // a cell that was not selected.
    if (cells == mCells)
        return;
    // After the swap mCells is the new selection and cells the old one. Both are refreshed, so
    // cells that lost the highlight are redrawn as well as those that gained it.
    std::swap(cells, mCells);
    for (const auto& cellSet : {cells, mCells})
        for (const Key& k : cellSet)
            mTableView->RefreshCell(STableCell(k.first, k.second));
    mTableView->SelectionChanged();
}

void LTableMultiSelector::SelectCell(const STableCell& cell)
{
    if (!mTableView->IsValidCell(cell) || CellIsSelected(cell))
        return;
    std::set<Key> cells = mCells;
    cells.insert({cell.row, cell.col});
    Replace(std::move(cells));
}

void LTableMultiSelector::UnselectCell(const STableCell& cell)
{
    std::set<Key> cells = mCells;
    cells.erase({cell.row, cell.col});
    Replace(std::move(cells));
}

void LTableMultiSelector::SelectAllCells()
{
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mTableView->GetTableSize(rows, cols);
    std::set<Key> cells;
    for (TableIndexT r = 1; r <= rows; ++r)
        for (TableIndexT c = 1; c <= cols; ++c)
            cells.insert({r, c});
    Replace(std::move(cells));
}

void LTableMultiSelector::UnselectAllCells() { Replace({}); }

void LTableMultiSelector::ClickSelect(const STableCell& cell, const SMouseDownEvent& event)
{
    if (!mTableView->IsValidCell(cell))
        return;
    const EventModifiers mods = event.macEvent.modifiers;
    if ((mods & cmdKey) != 0) {
        // The anchor moves even when the click unselects the cell, so a later shift-click starts
        // its range here.
        mAnchor = cell;
        if (CellIsSelected(cell))
            UnselectCell(cell);
        else
            SelectCell(cell);
        return;
    }
    // The range replaces the selection and leaves the anchor in place, so further shift-clicks
    // pivot on the same cell. Anchor (4, 2) and a click on (2, 3) select rows 2 to 4 of columns 2
    // and 3, six cells.
    if ((mods & shiftKey) != 0 && !mAnchor.IsNullCell()) {
        std::set<Key> cells;
        for (TableIndexT r = std::min(mAnchor.row, cell.row); r <= std::max(mAnchor.row, cell.row); ++r)
            for (TableIndexT c = std::min(mAnchor.col, cell.col); c <= std::max(mAnchor.col, cell.col); ++c)
                cells.insert({r, c});
        Replace(std::move(cells));
        return;
    }
    mAnchor = cell;
    Replace({{cell.row, cell.col}});
}

// Removing 2 rows from row 3 drops rows 3 and 4, moves row 5 to 3 and leaves row 2. The loop works
// on copies, since elements of a set cannot be changed in place.
void LTableMultiSelector::Shift(bool rows, TableIndexT at, SInt64 delta, UInt32 removed)
{
    std::set<Key> cells;
    bool lost = false;
    for (Key k : mCells) {
        TableIndexT& index = rows ? k.first : k.second;
        if (removed > 0 && index >= at && index < at + removed) {
            lost = true;
            continue;
        }
        if (index >= at)
            index = TableIndexT(SInt64(index) + delta);
        cells.insert(k);
    }
    mCells = std::move(cells);
    // Cells that merely moved still stand for the same data, so SelectionChanged is called only
    // when a selected cell was removed.
    if (lost)
        mTableView->SelectionChanged();
}

void LTableMultiSelector::InsertRows(UInt32 count, TableIndexT afterRow)
{
    Shift(true, afterRow + 1, count, 0);
}

void LTableMultiSelector::InsertCols(UInt32 count, TableIndexT afterCol)
{
    Shift(false, afterCol + 1, count, 0);
}

void LTableMultiSelector::RemoveRows(UInt32 count, TableIndexT fromRow)
{
    // The count is widened before the minus sign, as negating it unsigned would wrap around.
    Shift(true, fromRow, -SInt64(count), count);
}

void LTableMultiSelector::RemoveCols(UInt32 count, TableIndexT fromCol)
{
    Shift(false, fromCol, -SInt64(count), count);
}
