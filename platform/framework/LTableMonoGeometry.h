// Table geometry with one width for every column and one height for every row.
#pragma once

#include "framework/LTableGeometry.h"

class LTableMonoGeometry : public LTableGeometry {
public:
    LTableMonoGeometry(LTableView* table, UInt16 colWidth, UInt16 rowHeight);

    void GetImageCellBounds(const STableCell& cell, SInt32& left, SInt32& top, SInt32& right,
                            SInt32& bottom) const override;
    bool GetCellHitBy(SInt32 h, SInt32 v, STableCell& outCell) const override;
    void GetTableDimensions(UInt32& width, UInt32& height) const override;
    UInt16 GetColWidth(TableIndexT) const override { return mColWidth; }
    UInt16 GetRowHeight(TableIndexT) const override { return mRowHeight; }
    // Mono geometry: any range sets every column (row).
    void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol) override;
    void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow) override;

private:
    UInt16 mColWidth;
    UInt16 mRowHeight;
};
