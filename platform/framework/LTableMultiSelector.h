// Any set of selected cells. A click selects one cell, a shift-click the range from the last
// plain click, a command-click adds or removes one cell.
#pragma once

#include "framework/LTableSelector.h"

#include <set>
#include <utility>

class LTableMultiSelector : public LTableSelector {
public:
    explicit LTableMultiSelector(LTableView* table) : LTableSelector(table) {}

    bool CellIsSelected(const STableCell& cell) const override;
    STableCell GetFirstSelectedCell() const override;
    void SelectCell(const STableCell& cell) override;
    void UnselectCell(const STableCell& cell) override;
    void SelectAllCells() override;
    void UnselectAllCells() override;
    void ClickSelect(const STableCell& cell, const SMouseDownEvent& event) override;
    void InsertRows(UInt32 count, TableIndexT afterRow) override;
    void InsertCols(UInt32 count, TableIndexT afterCol) override;
    void RemoveRows(UInt32 count, TableIndexT fromRow) override;
    void RemoveCols(UInt32 count, TableIndexT fromCol) override;

private:
    using Key = std::pair<TableIndexT, TableIndexT>; // row, column
    void Replace(std::set<Key> cells);
    // Moves the cells past `at` on the axis by delta; cells in the removed band go.
    void Shift(bool rows, TableIndexT at, SInt64 delta, UInt32 removed);

    std::set<Key> mCells;
    STableCell mAnchor;
};
