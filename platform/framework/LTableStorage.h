// The data of a table's cells.
#pragma once

#include "framework/STableCell.h"

class LTableView;

class LTableStorage {
public:
    explicit LTableStorage(LTableView* table) : mTableView(table) {}
    LTableStorage(const LTableStorage&) = delete;
    LTableStorage& operator=(const LTableStorage&) = delete;
    virtual ~LTableStorage() = default;

    virtual void SetCellData(const STableCell& cell, const void* data, UInt32 size) = 0;
    // ioSize: the buffer's size in, the bytes copied out.
    virtual void GetCellData(const STableCell& cell, void* data, UInt32& ioSize) const = 0;
    // The new cells get the data (zeros when data is nil).
    virtual void InsertRows(UInt32 count, TableIndexT afterRow, const void* data, UInt32 size) = 0;
    virtual void InsertCols(UInt32 count, TableIndexT afterCol, const void* data, UInt32 size) = 0;
    virtual void RemoveRows(UInt32 count, TableIndexT fromRow) = 0;
    virtual void RemoveCols(UInt32 count, TableIndexT fromCol) = 0;

protected:
    LTableView* mTableView;
};
