// Which cells of a table are selected. Every change calls the table's SelectionChanged,
// whether the user or the code made it.
#pragma once

#include "framework/STableCell.h"

class LTableView;
struct SMouseDownEvent;

class LTableSelector {
public:
    explicit LTableSelector(LTableView* table) : mTableView(table) {}
    LTableSelector(const LTableSelector&) = delete;
    LTableSelector& operator=(const LTableSelector&) = delete;
    virtual ~LTableSelector() = default;

    virtual bool CellIsSelected(const STableCell& cell) const = 0;
    // The first selected cell in row order; a null cell when none.
    virtual STableCell GetFirstSelectedCell() const = 0;
    virtual void SelectCell(const STableCell& cell) = 0;
    virtual void UnselectCell(const STableCell& cell) = 0;
    virtual void SelectAllCells() = 0;
    virtual void UnselectAllCells() = 0;
    // A click on the cell, with the event's modifier keys.
    virtual void ClickSelect(const STableCell& cell, const SMouseDownEvent& event) = 0;
    // Keep the selection on the same data when rows or columns come and go.
    virtual void InsertRows(UInt32 count, TableIndexT afterRow) = 0;
    virtual void InsertCols(UInt32 count, TableIndexT afterCol) = 0;
    virtual void RemoveRows(UInt32 count, TableIndexT fromRow) = 0;
    virtual void RemoveCols(UInt32 count, TableIndexT fromCol) = 0;

protected:
    LTableView* mTableView;
};
