/*
 * Keeps the row and column counts and ties geometry, selector and storage to them. Inserting or
 * removing clamps the range once, passes it to storage and selector, and ends in TableChanged,
 * which sizes the image from the geometry. Positions pass from image to local coordinates by
 * adding the image location, and back by subtracting it. Geometry and selector are used without a
 * null test, while the storage may be null.
 */
#include "framework/LTableView.h"

#include "framework/LLayoutData.h"
#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableMultiSelector.h"
#include "framework/LTableSingleSelector.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "toolbox/LException.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

namespace {
// Most cell data a layout's table may ask for.
constexpr SInt64 kMaxLayoutTableBytes = SInt64(16) << 20;
} // namespace

// Starts with no cells and no storage; passing this is fine because the helpers' constructors only
// keep the pointer.
LTableView::LTableView()
    : mGeometry(std::make_unique<LTableMonoGeometry>(this, 100, 16)),
      mSelector(std::make_unique<LTableSingleSelector>(this))
{
}

// Geometry, selector and storage are made before the inserts at the end, which call them.
LTableView::LTableView(const LLayoutData& data) : LView(data)
{
    // The default column width is the frame's width, so a table with one column fills the view;
    // the lower bound of 1 covers an empty frame.
    mGeometry = std::make_unique<LTableMonoGeometry>(
        this, UInt16(data.GetInt("colWidth", std::max(1, mFrame.Width()), 1, 16000)),
        UInt16(data.GetInt("rowHeight", 16, 1, 16000)));
    if (data.GetBool("multiple", false))
        mSelector = std::make_unique<LTableMultiSelector>(this);
    else
        mSelector = std::make_unique<LTableSingleSelector>(this);
    const SInt32 cols = data.GetInt("cols", 0, 0, 10000);
    const SInt32 rows = data.GetInt("rows", 0, 0, 10000);
    const SInt32 size = data.GetInt("dataSize", 0, 0, 4096);
    // Counting at least one byte per cell also limits tables without storage. 1000 rows by 100
    // columns of 200 bytes make 20,000,000, above the limit of 16,777,216, and throw.
    if (SInt64(rows) * cols * std::max(size, 1) > kMaxLayoutTableBytes)
        Throw_(err_NilPointer, "layout: " + data.Describe() + ": the table is too large");
    if (size > 0)
        mStorage = std::make_unique<LTableArrayStorage>(this, UInt32(size));
    // With no rows yet this only sets the column count; the row insert that follows then creates
    // the cells in one step.
    InsertCols(UInt32(cols), 0, nullptr, 0, false);
    InsertRows(UInt32(rows), 0, nullptr, 0, false);
}

LTableView::~LTableView() = default;

// Deletes the old geometry. The new one must not be null, as TableChanged asks it for the table's
// size straight away.
void LTableView::SetTableGeometry(LTableGeometry* geometry)
{
    mGeometry.reset(geometry);
    TableChanged();
}

// The old selector's selection goes with it, and neither a redraw nor SelectionChanged follows.
void LTableView::SetTableSelector(LTableSelector* selector) { mSelector.reset(selector); }

// Data in the old storage is not carried over. The new storage has to be empty, since the table's
// full shape is inserted into it; null leaves the table without cell data.
void LTableView::SetTableStorage(LTableStorage* storage)
{
    mStorage.reset(storage);
    if (mStorage) {
        // The new storage starts with the table's shape.
        mStorage->InsertCols(mCols, 0, nullptr, 0);
        mStorage->InsertRows(mRows, 0, nullptr, 0);
    }
}

void LTableView::GetTableSize(TableIndexT& rows, TableIndexT& cols) const
{
    rows = mRows;
    cols = mCols;
}

bool LTableView::IsValidCell(const STableCell& cell) const
{
    return cell.row >= 1 && cell.row <= mRows && cell.col >= 1 && cell.col <= mCols;
}

void LTableView::InsertRows(UInt32 count, TableIndexT afterRow, const void* data,
                            UInt32 dataSize, Boolean refresh)
{
    if (count == 0)
        return;
    // Clamped here so that storage and selector get the same position; the selectors do not clamp
    // it themselves. 0 inserts before the first row.
    afterRow = std::min(afterRow, mRows);
    mRows += count;
    if (mStorage)
        mStorage->InsertRows(count, afterRow, data, dataSize);
    mSelector->InsertRows(count, afterRow);
    TableChanged();
    if (refresh)
        Refresh();
}

void LTableView::InsertCols(UInt32 count, TableIndexT afterCol, const void* data,
                            UInt32 dataSize, Boolean refresh)
{
    if (count == 0)
        return;
    afterCol = std::min(afterCol, mCols);
    mCols += count;
    if (mStorage)
        mStorage->InsertCols(count, afterCol, data, dataSize);
    mSelector->InsertCols(count, afterCol);
    TableChanged();
    if (refresh)
        Refresh();
}

void LTableView::RemoveRows(UInt32 count, TableIndexT fromRow, Boolean refresh)
{
    if (fromRow < 1 || fromRow > mRows || count == 0)
        return;
    // Of 10 rows, removing 5 from row 9 takes 2. The selector depends on this clamped count.
    count = std::min(count, mRows - fromRow + 1);
    if (mStorage)
        mStorage->RemoveRows(count, fromRow);
    mRows -= count;
    // Runs after storage and count have changed, because it may call SelectionChanged, and a
    // handler there should find the table without the removed rows.
    mSelector->RemoveRows(count, fromRow);
    TableChanged();
    if (refresh)
        Refresh();
}

void LTableView::RemoveCols(UInt32 count, TableIndexT fromCol, Boolean refresh)
{
    if (fromCol < 1 || fromCol > mCols || count == 0)
        return;
    count = std::min(count, mCols - fromCol + 1);
    if (mStorage)
        mStorage->RemoveCols(count, fromCol);
    mCols -= count;
    mSelector->RemoveCols(count, fromCol);
    TableChanged();
    if (refresh)
        Refresh();
}

// Columns stay. On an empty table RemoveRows returns at once.
void LTableView::RemoveAllRows(Boolean refresh) { RemoveRows(mRows, 1, refresh); }

// Only stores the data; a caller that wants it on screen follows up with RefreshCell.
void LTableView::SetCellData(const STableCell& cell, const void* data, UInt32 size)
{
    if (mStorage && IsValidCell(cell))
        mStorage->SetCellData(cell, data, size);
}

void LTableView::GetCellData(const STableCell& cell, void* data, UInt32& ioSize) const
{
    if (mStorage && IsValidCell(cell))
        mStorage->GetCellData(cell, data, ioSize);
    else
        ioSize = 0;
}

void LTableView::SetColWidth(UInt16 width, TableIndexT fromCol, TableIndexT toCol)
{
    mGeometry->SetColWidth(width, fromCol, toCol);
}

void LTableView::SetRowHeight(UInt16 height, TableIndexT fromRow, TableIndexT toRow)
{
    mGeometry->SetRowHeight(height, fromRow, toRow);
}

UInt16 LTableView::GetColWidth(TableIndexT col) const { return mGeometry->GetColWidth(col); }
UInt16 LTableView::GetRowHeight(TableIndexT row) const { return mGeometry->GetRowHeight(row); }

// Fills outRect even when it returns false, which GetHiliteRgn and ScrollCellIntoFrame need for
// cells outside the frame. The result is true only for a valid cell that overlaps the frame. A
// left edge of 200 with the image at -150 gives 50.
bool LTableView::GetLocalCellRect(const STableCell& cell, Rect& outRect) const
{
    SInt32 left = 0, top = 0, right = 0, bottom = 0;
    mGeometry->GetImageCellBounds(cell, left, top, right, bottom);
    const SPoint32 at = GetImageLocation();
    SetRect(outRect, ClampCoordinate(SInt64(left) + at.h), ClampCoordinate(SInt64(top) + at.v),
            ClampCoordinate(SInt64(right) + at.h), ClampCoordinate(SInt64(bottom) + at.v));
    Rect shown;
    return IsValidCell(cell) && SectRect(outRect, mFrame, shown);
}

// outCell is written even on false, when it may be the nearest cell instead of a hit, so callers
// have to check the result.
bool LTableView::GetCellHitBy(Point localPt, STableCell& outCell) const
{
    const SPoint32 at = GetImageLocation();
    return mGeometry->GetCellHitBy(localPt.h - at.h, localPt.v - at.v, outCell)
           && IsValidCell(outCell);
}

void LTableView::FetchIntersectingCells(const Rect& localRect, STableCell& topLeft,
                                        STableCell& botRight) const
{
    const SPoint32 at = GetImageLocation();
    mGeometry->GetCellHitBy(localRect.left - at.h, localRect.top - at.v, topLeft);
    // Right and bottom lie outside the rectangle, hence the minus 1: with the image at 0 and
    // columns 100 wide, a right edge of 200 tests 199 and ends in column 2, not 3. The hit results
    // are ignored because the clamped cells are what is wanted.
    mGeometry->GetCellHitBy(localRect.right - 1 - at.h, localRect.bottom - 1 - at.v, botRight);
}

void LTableView::ScrollCellIntoFrame(const STableCell& cell)
{
    if (!IsValidCell(cell))
        return;
    Rect r;
    GetLocalCellRect(cell, r);
    SInt32 dh = 0;
    SInt32 dv = 0;
    if (r.left < mFrame.left)
        dh = r.left - mFrame.left;
    else if (r.right > mFrame.right)
        dh = std::min<SInt32>(r.right - mFrame.right, r.left - mFrame.left);
    if (r.top < mFrame.top)
        dv = r.top - mFrame.top;
    else if (r.bottom > mFrame.bottom)
        dv = std::min<SInt32>(r.bottom - mFrame.bottom, r.top - mFrame.top);
    ScrollPinnedImageBy(dh, dv, true);
}

bool LTableView::CellIsSelected(const STableCell& cell) const
{
    return mSelector->CellIsSelected(cell);
}

STableCell LTableView::GetFirstSelectedCell() const { return mSelector->GetFirstSelectedCell(); }

bool LTableView::GetFirstSelectedCell(STableCell& outCell) const
{
    outCell = mSelector->GetFirstSelectedCell();
    return !outCell.IsNullCell();
}

void LTableView::SelectCell(const STableCell& cell) { mSelector->SelectCell(cell); }
void LTableView::UnselectCell(const STableCell& cell) { mSelector->UnselectCell(cell); }
void LTableView::SelectAllCells() { mSelector->SelectAllCells(); }
void LTableView::UnselectAllCells() { mSelector->UnselectAllCells(); }

// Tests each cell of the table, so the cost grows with its size and not with the selection.
// Selected cells scrolled out of the frame are included. The caller supplies an existing region,
// whose old contents are dropped.
void LTableView::GetHiliteRgn(RgnHandle ioRegion) const
{
    SetEmptyRgn(ioRegion);
    RgnHandle cellRgn = NewRgn();
    for (TableIndexT r = 1; r <= mRows; ++r)
        for (TableIndexT c = 1; c <= mCols; ++c)
            if (CellIsSelected(STableCell(r, c))) {
                Rect rect;
                GetLocalCellRect(STableCell(r, c), rect);
                RectRgn(cellRgn, rect);
                UnionRgn(ioRegion, cellRgn, ioRegion);
            }
    DisposeRgn(cellRgn);
}

void LTableView::DrawSelf()
{
    if (mRows == 0 || mCols == 0)
        return;
    STableCell first;
    STableCell last;
    // Limits drawing to the cells that meet the frame, so a long table costs no more than its
    // visible part.
    FetchIntersectingCells(mFrame, first, last);
    for (TableIndexT r = first.row; r <= last.row; ++r)
        for (TableIndexT c = first.col; c <= last.col; ++c) {
            Rect rect;
            GetLocalCellRect(STableCell(r, c), rect);
            DrawCell(STableCell(r, c), rect);
        }
    // A second pass, so that drawing a neighbouring cell cannot cover a highlight already drawn.
    for (TableIndexT r = first.row; r <= last.row; ++r)
        for (TableIndexT c = first.col; c <= last.col; ++c)
            if (CellIsSelected(STableCell(r, c)))
                HiliteCell(STableCell(r, c), IsActive());
}

// Draws nothing; a subclass overrides it to paint the contents.
void LTableView::DrawCell(const STableCell&, const Rect&) {}

// Marks the cell with a frame two pixels thick in the palette's highlight colour, so the contents
// stay visible.
void LTableView::HiliteCell(const STableCell& cell, bool active)
{
    Rect rect;
    if (!GetLocalCellRect(cell, rect) || !FocusDraw())
        return;
    const StColorPenState saved;
    const QColor qc = QApplication::palette().color(active ? QPalette::Active : QPalette::Inactive,
                                                    QPalette::Highlight);
    // Multiplying by 257 stretches 8 bits to the full 16-bit range: 255 becomes 65535 and 128
    // becomes 32896.
    const RGBColor hilite{UInt16(qc.red() * 257), UInt16(qc.green() * 257), UInt16(qc.blue() * 257)};
    PenNormal();
    RGBForeColor(&hilite);
    PenSize(2, 2);
    FrameRect(rect);
}

void LTableView::RefreshCell(const STableCell& cell)
{
    Rect rect;
    // The second SectRect trims the rectangle to the frame, so nothing beyond the view is
    // refreshed.
    if (GetLocalCellRect(cell, rect) && SectRect(rect, mFrame, rect))
        RefreshRect(rect);
}

void LTableView::ClickSelf(const SMouseDownEvent& event)
{
    STableCell cell;
    // A click outside the cells leaves the selection as it is. An override of ClickSelect can
    // return false to keep ClickCell from running.
    if (GetCellHitBy(event.whereLocal, cell) && ClickSelect(cell, event))
        ClickCell(cell, event);
}

Boolean LTableView::ClickSelect(const STableCell& cell, const SMouseDownEvent& event)
{
    // The selection is updated before ClickCell runs, so that method already sees the new state.
    mSelector->ClickSelect(cell, event);
    return true;
}

void LTableView::ClickCell(const STableCell&, const SMouseDownEvent&) {}

void LTableView::TableChanged()
{
    UInt32 width = 0;
    UInt32 height = 0;
    mGeometry->GetTableDimensions(width, height);
    // Limited before the cast, as a larger unsigned value would turn negative as SInt32.
    ResizeImageTo(SInt32(std::min<UInt32>(width, 0x7FFFFFFF)),
                  SInt32(std::min<UInt32>(height, 0x7FFFFFFF)), true);
}
