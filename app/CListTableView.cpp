/*
 * Builds and draws a one-column table whose row numbers are the record numbers of the list a
 * subclass shows. The subclass calls MatchRowsTo when its records change and supplies DrawRow.
 * DrawCell prepares pen and text before that call, draws the separating line after it, and
 * restores both states on leaving.
 */
#include "app/CListTableView.h"

#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableSingleSelector.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StTextState.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"

namespace {

constexpr ResIDT kRowTextTraits = 139;
constexpr RGBColor kRowLineColor{55296, 55296, 55296};
// Cell data of a row whose record the list keeps itself; never read.
constexpr SInt32 kRowMark = 1;

} // namespace

CListTableView::CListTableView(const LLayoutData& data, UInt16 rowWidth, UInt16 rowHeight,
                               bool withCellData)
    : LTableView(data)
{
    // Whatever rows and columns the base table starts with are cleared first; the single column is
    // added last, when geometry, selector and storage are in place to serve it.
    RemoveAllRows(false);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    GetTableSize(rows, cols);
    RemoveCols(cols, 1, false);
    SetTableGeometry(new LTableMonoGeometry(this, rowWidth, rowHeight));
    SetTableSelector(new LTableSingleSelector(this));
    SetTableStorage(withCellData ? new LTableArrayStorage(this, sizeof(kRowMark)) : nullptr);
    InsertCols(1, 0, nullptr, 0, false);
}

void CListTableView::DrawSelf()
{
    {
        // The inner scope ends before the base class draws, so the cells do not inherit the white
        // pen.
        const StColorPenState saved;
        StColorPenState::Normalize();
        ForeColor(whiteColor);
        PaintRect(mFrame);
    }
    LTableView::DrawSelf();
}

void CListTableView::DrawCell(const STableCell& cell, const Rect& localRect)
{
    const StColorPenState savedPen;
    const StTextState savedText;
    StColorPenState::Normalize();
    UTextTraits::SetPortTextTraits(kRowTextTraits);
    DrawRow(cell.row, localRect);

    PenNormal();
    RGBForeColor(&kRowLineColor);
    // The bottom edge of a rectangle is exclusive: for a row from 0 to 16 the line runs at 15.
    MoveTo(localRect.left, SInt16(localRect.bottom - 1));
    LineTo(SInt16(localRect.right - 1), SInt16(localRect.bottom - 1));
}

void CListTableView::AdjustMouse(Point, const EventRecord&)
{
    UCursor::SetArrow();
}

TableIndexT CListTableView::GetSelectedRow() const
{
    return GetFirstSelectedCell().row;
}

void CListTableView::SelectRow(TableIndexT row)
{
    const STableCell cell(row, 1);
    SelectCell(cell);
    ScrollCellIntoFrame(cell);
}

void CListTableView::MatchRowsTo(SInt32 count)
{
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    GetTableSize(rows, cols);
    // A negative count is treated as zero.
    const TableIndexT wanted = count > 0 ? TableIndexT(count) : 0;
    // With 5 rows and 3 wanted, 2 rows go from row 4 on; with 3 rows and 5 wanted, 2 are added
    // after row 3.
    if (rows > wanted)
        RemoveRows(rows - wanted, wanted + 1, false);
    else if (rows < wanted)
        InsertRows(wanted - rows, rows, &kRowMark, sizeof(kRowMark), false);
    // Needed even when the count is unchanged, as after a record has moved to another place.
    Refresh();
}

void CListTableView::DrawRowText(const Str255& text, const Rect& rowRect)
{
    const Rect box{SInt16(rowRect.top + 1), SInt16(rowRect.left + 6), SInt16(rowRect.bottom - 2),
                   SInt16(rowRect.right - 6)};
    UTextDrawing::DrawTruncatedWithJust(text, box, teFlushLeft, false);
}
