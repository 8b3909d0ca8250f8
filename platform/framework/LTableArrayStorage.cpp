/*
 * Keeps the cells as one byte vector, row after row, each cell exactly mDataSize bytes long. The
 * byte position of a cell comes from Offset, and new cells come from Filled, so the two share one
 * layout. The length of mData has to stay mRows * mCols * mDataSize, which is why each insert or
 * remove changes the bytes first and the count last.
 */
#include "framework/LTableArrayStorage.h"

#include <algorithm>
#include <cstring>

LTableArrayStorage::LTableArrayStorage(LTableView* table, UInt32 dataSize)
    : LTableStorage(table), mDataSize(dataSize)
{
}

// Rows and columns count from 1. With 4 columns of 8-byte cells, row 2, column 3 lies at (1 * 4 +
// 2) * 8 = 48. The widening to size_t comes before the multiplication, so the product is not cut
// to 32 bits.
std::size_t LTableArrayStorage::Offset(TableIndexT row, TableIndexT col, TableIndexT cols) const
{
    return (std::size_t(row - 1) * cols + (col - 1)) * mDataSize;
}

// Builds a run of new cells that each hold the same data. Data longer than a cell is cut, and
// shorter data leaves zeros behind it: 2 bytes in a 4-byte cell give 2 bytes and 2 zeros.
std::vector<UInt8> LTableArrayStorage::Filled(UInt32 cells, const void* data, UInt32 size) const
{
    std::vector<UInt8> out(std::size_t(cells) * mDataSize, 0);
    if (data != nullptr)
        for (UInt32 i = 0; i < cells; ++i)
            std::memcpy(out.data() + std::size_t(i) * mDataSize, data, std::min(size, mDataSize));
    return out;
}

void LTableArrayStorage::SetCellData(const STableCell& cell, const void* data, UInt32 size)
{
    if (cell.row < 1 || cell.row > mRows || cell.col < 1 || cell.col > mCols)
        return;
    UInt8* at = mData.data() + Offset(cell.row, cell.col, mCols);
    // Clearing first keeps the tail of the old value from showing behind shorter data; null data
    // leaves the cell all zeros.
    std::memset(at, 0, mDataSize);
    if (data != nullptr)
        std::memcpy(at, data, std::min(size, mDataSize));
}

void LTableArrayStorage::GetCellData(const STableCell& cell, void* data, UInt32& ioSize) const
{
    if (cell.row < 1 || cell.row > mRows || cell.col < 1 || cell.col > mCols) {
        ioSize = 0;
        return;
    }
    // The smaller size wins: a 16-byte buffer gets 8 bytes from an 8-byte cell, a 4-byte buffer
    // gets the first 4.
    ioSize = std::min(ioSize, mDataSize);
    std::memcpy(data, mData.data() + Offset(cell.row, cell.col, mCols), ioSize);
}

void LTableArrayStorage::InsertRows(UInt32 count, TableIndexT afterRow, const void* data,
                                    UInt32 size)
{
    afterRow = std::min(afterRow, mRows);
    const std::vector<UInt8> cells = Filled(count * mCols, data, size);
    // Whole rows are contiguous, so one insertion is enough; afterRow 0 puts them in front.
    // Without columns no bytes are added, but the row count still grows.
    mData.insert(mData.begin() + std::ptrdiff_t(std::size_t(afterRow) * mCols * mDataSize),
                 cells.begin(), cells.end());
    mRows += count;
}

void LTableArrayStorage::InsertCols(UInt32 count, TableIndexT afterCol, const void* data,
                                    UInt32 size)
{
    afterCol = std::min(afterCol, mCols);
    const std::vector<UInt8> fill = Filled(count, data, size);
    // A new column splits each row, so the array is rebuilt: rows "a b" and "c d" with x after
    // column 1 become "a x b" and "c x d". Offsets into mData use the old mCols until the swap is
    // done.
    std::vector<UInt8> next;
    next.reserve(mData.size() + std::size_t(mRows) * fill.size());
    for (TableIndexT r = 1; r <= mRows; ++r) {
        const auto row = mData.begin() + std::ptrdiff_t(Offset(r, 1, mCols));
        next.insert(next.end(), row, row + std::ptrdiff_t(std::size_t(afterCol) * mDataSize));
        next.insert(next.end(), fill.begin(), fill.end());
        next.insert(next.end(), row + std::ptrdiff_t(std::size_t(afterCol) * mDataSize),
                    row + std::ptrdiff_t(std::size_t(mCols) * mDataSize));
    }
    mData = std::move(next);
    mCols += count;
}

void LTableArrayStorage::RemoveRows(UInt32 count, TableIndexT fromRow)
{
    if (fromRow < 1 || fromRow > mRows)
        return;
    // Limits the count to the rows that are there: of 5 rows, removing 10 from row 4 takes 2.
    count = std::min(count, mRows - fromRow + 1);
    const auto first = mData.begin() + std::ptrdiff_t(Offset(fromRow, 1, mCols));
    mData.erase(first, first + std::ptrdiff_t(std::size_t(count) * mCols * mDataSize));
    mRows -= count;
}

void LTableArrayStorage::RemoveCols(UInt32 count, TableIndexT fromCol)
{
    if (fromCol < 1 || fromCol > mCols)
        return;
    count = std::min(count, mCols - fromCol + 1);
    std::vector<UInt8> next;
    next.reserve(std::size_t(mRows) * (mCols - count) * mDataSize);
    for (TableIndexT r = 1; r <= mRows; ++r)
        for (TableIndexT c = 1; c <= mCols; ++c)
            if (c < fromCol || c >= fromCol + count) {
                const auto at = mData.begin() + std::ptrdiff_t(Offset(r, c, mCols));
                next.insert(next.end(), at, at + std::ptrdiff_t(mDataSize));
            }
    mData = std::move(next);
    mCols -= count;
}
