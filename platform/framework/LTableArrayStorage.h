// Cell data of one fixed size per cell, kept row by row in one array.
#pragma once

#include "framework/LTableStorage.h"

#include <vector>

// The row and column counts start at zero, so a new storage has to be given its shape through
// InsertCols and InsertRows before SetCellData has any effect.
class LTableArrayStorage : public LTableStorage {
public:
    LTableArrayStorage(LTableView* table, UInt32 dataSize);

    UInt32 GetDataSize() const { return mDataSize; }
    void SetCellData(const STableCell& cell, const void* data, UInt32 size) override;
    void GetCellData(const STableCell& cell, void* data, UInt32& ioSize) const override;
    void InsertRows(UInt32 count, TableIndexT afterRow, const void* data, UInt32 size) override;
    void InsertCols(UInt32 count, TableIndexT afterCol, const void* data, UInt32 size) override;
    void RemoveRows(UInt32 count, TableIndexT fromRow) override;
    void RemoveCols(UInt32 count, TableIndexT fromCol) override;

private:
    std::vector<UInt8> Filled(UInt32 cells, const void* data, UInt32 size) const;
    std::size_t Offset(TableIndexT row, TableIndexT col, TableIndexT cols) const;

    // Bytes per cell, set once by the constructor; longer data is cut to it.
    UInt32 mDataSize;
    // Holds mRows * mCols * mDataSize bytes, without gaps between cells or rows.
    std::vector<UInt8> mData;
    TableIndexT mRows = 0;
    TableIndexT mCols = 0;
};
