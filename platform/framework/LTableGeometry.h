// Where a table's cells lie in its image.
#pragma once

#include "framework/STableCell.h"

class LTableView;

class LTableGeometry {
public:
    explicit LTableGeometry(LTableView* table) : mTableView(table) {}
    LTableGeometry(const LTableGeometry&) = delete;
    LTableGeometry& operator=(const LTableGeometry&) = delete;
    virtual ~LTableGeometry() = default;

    // Image coordinates of the cell (right and bottom outside).
    virtual void GetImageCellBounds(const STableCell& cell, SInt32& left, SInt32& top,
                                    SInt32& right, SInt32& bottom) const = 0;
    // The cell at the image point, clamped to the table; false when the point is outside it.
    virtual bool GetCellHitBy(SInt32 h, SInt32 v, STableCell& outCell) const = 0;
    virtual void GetTableDimensions(UInt32& width, UInt32& height) const = 0;
    virtual UInt16 GetColWidth(TableIndexT col) const = 0;
    virtual UInt16 GetRowHeight(TableIndexT row) const = 0;
    virtual void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) = 0;
    virtual void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) = 0;

protected:
    LTableView* mTableView;
};
