// A table of cells drawn by the program: a geometry says where cells lie, a selector which
// are selected, a storage what they hold. The view's image is the whole table; a scroller
// around it scrolls it. Layout keys: "rows", "cols", "colWidth", "rowHeight", "multiple"
// (a multiple selector instead of a single one), "dataSize" (bytes per cell, 0 = no storage).
#pragma once

#include "framework/LTableGeometry.h"
#include "framework/LTableSelector.h"
#include "framework/LTableStorage.h"
#include "framework/LView.h"
#include "quickdraw/MacRegion.h"

#include <memory>

class LTableView : public LView {
public:
    static constexpr ClassIDT class_ID = 'tabl';

    LTableView();
    explicit LTableView(const LLayoutData& data);
    ~LTableView() override;

    // The table takes ownership of each.
    void SetTableGeometry(LTableGeometry* geometry);
    void SetTableSelector(LTableSelector* selector);
    void SetTableStorage(LTableStorage* storage);
    LTableGeometry* GetTableGeometry() const { return mGeometry.get(); }
    LTableSelector* GetTableSelector() const { return mSelector.get(); }
    LTableStorage* GetTableStorage() const { return mStorage.get(); }

    void GetTableSize(TableIndexT& rows, TableIndexT& cols) const;
    bool IsValidCell(const STableCell& cell) const;
    void InsertRows(UInt32 count, TableIndexT afterRow, const void* data = nullptr,
                    UInt32 dataSize = 0, Boolean refresh = true);
    void InsertCols(UInt32 count, TableIndexT afterCol, const void* data = nullptr,
                    UInt32 dataSize = 0, Boolean refresh = true);
    void RemoveRows(UInt32 count, TableIndexT fromRow, Boolean refresh = true);
    void RemoveCols(UInt32 count, TableIndexT fromCol, Boolean refresh = true);
    void RemoveAllRows(Boolean refresh = true);
    void SetCellData(const STableCell& cell, const void* data, UInt32 size);
    void GetCellData(const STableCell& cell, void* data, UInt32& ioSize) const;
    void SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol);
    void SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow);
    UInt16 GetColWidth(TableIndexT col) const;
    UInt16 GetRowHeight(TableIndexT row) const;

    // Cells and coordinates. Local (port) rectangles follow the scroll position.
    bool GetLocalCellRect(const STableCell& cell, Rect& outRect) const;
    bool GetCellHitBy(Point localPt, STableCell& outCell) const;
    void FetchIntersectingCells(const Rect& localRect, STableCell& topLeft,
                                STableCell& botRight) const;
    void ScrollCellIntoFrame(const STableCell& cell);

    // Selection; each change calls SelectionChanged, also for changes by code.
    bool CellIsSelected(const STableCell& cell) const;
    STableCell GetFirstSelectedCell() const;
    bool GetFirstSelectedCell(STableCell& outCell) const;
    void SelectCell(const STableCell& cell);
    void UnselectCell(const STableCell& cell);
    void SelectAllCells();
    void UnselectAllCells();
    virtual void SelectionChanged() {}
    // The outline of the selected cells, in local coordinates.
    void GetHiliteRgn(RgnHandle ioRegion) const;

    // Drawing: the cells that show, then the selection.
    void DrawSelf() override;
    virtual void DrawCell(const STableCell& cell, const Rect& localRect);
    virtual void HiliteCell(const STableCell& cell, bool active);
    void RefreshCell(const STableCell& cell);

    // Clicks: the selector sees the click, then ClickCell.
    void ClickSelf(const SMouseDownEvent& event) override;
    virtual Boolean ClickSelect(const STableCell& cell, const SMouseDownEvent& event);
    virtual void ClickCell(const STableCell& cell, const SMouseDownEvent& event);

    // Called by the geometry when sizes change: the image follows the table.
    void TableChanged();

private:
    std::unique_ptr<LTableGeometry> mGeometry;
    std::unique_ptr<LTableSelector> mSelector;
    std::unique_ptr<LTableStorage> mStorage;
    TableIndexT mRows = 0;
    TableIndexT mCols = 0;
};
