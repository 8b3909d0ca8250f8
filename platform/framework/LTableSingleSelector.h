// At most one selected cell.
#pragma once

#include "framework/LTableSelector.h"

// Modifier keys and requests for more cells have no special effect here: the latest valid cell
// replaces the one before.
class LTableSingleSelector : public LTableSelector {
public:
    explicit LTableSingleSelector(LTableView* table) : LTableSelector(table) {}

    bool CellIsSelected(const STableCell& cell) const override;
    STableCell GetFirstSelectedCell() const override { return mSelected; }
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
    // Takes the null cell to clear the selection, and does nothing if the cell is already the
    // selected one.
    void Change(const STableCell& cell);

    // Null while nothing is selected; GetFirstSelectedCell hands it out unchanged.
    STableCell mSelected;
};
