// The strip's drags: a thumbnail dragged to another place, and files and folders dropped on
// the strip from the desktop.
#include "app/CThumbListView.h"

#include "app/CMyDragTask.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageTrack.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/LException.h"

#include <algorithm>

namespace {

// The drag image is made smaller than the thumbnail when the thumbnail is bigger than this.
constexpr SInt16 kDragImageShrinkAbove = 75;
constexpr SInt16 kDragImageShrink = 25;
// How near the frame's side the mouse scrolls the strip.
constexpr SInt16 kAutoScrollMargin = 10;

bool HasFlavor(DragReference drag, DragItemRef item, FlavorType type)
{
    FlavorFlags flags = 0;
    return GetFlavorFlags(drag, item, type, &flags) == noErr;
}

// Reads exactly size bytes of the flavour; a failure or a short flavour throws.
void ReadFlavor(DragReference drag, DragItemRef item, FlavorType type, void* data, Size size)
{
    Size got = size;
    ThrowIfOSErr_(GetFlavorData(drag, item, type, data, &got, 0));
    if (got != size)
        Throw_(cantGetFlavorErr);
}

} // namespace

void CThumbListView::ClickCell(const STableCell& cell, const SMouseDownEvent& event)
{
    SwitchTarget(this);
    if (!DragAndDropIsPresent() || !WaitMouseMoved(event.macEvent.where))
        return;
    StRegion outline;
    GetHiliteRgn(outline);
    if (EmptyRgn(outline))
        return;
    {
        StRegion inner;
        CopyRgn(outline, inner);
        InsetRgn(inner, 2, 2);
        DiffRgn(outline, inner, outline);
    }
    mDragSourceCol = cell.col;
    mDropCol = 0;
    Point origin{};
    PortToGlobalPoint(origin);
    OffsetRgn(outline, origin.h, origin.v);

    Point offset{};
    const CImageMedia* slide = mTrack != nullptr ? mTrack->GetMedia(SInt32(cell.col)) : nullptr;
    const std::unique_ptr<LGWorld> image = slide != nullptr ? MakeDragImage(*slide, outline, offset) : nullptr;
    UInt8 column[4];
    StoreU32(column, cell.col);
    const CMyDragTask drag(event.macEvent, outline, image ? image->GetMacGWorld() : nullptr, offset, 1,
                           kReorderFlavor, column, sizeof column, 0);
    mDragSourceCol = 0;
}

// The thumbnail centred in the outline (global coordinates), a little smaller when it is big,
// on white; nullptr without a thumbnail or without memory.
std::unique_ptr<LGWorld> CThumbListView::MakeDragImage(const CImageMedia& slide, RgnHandle outline, Point& offset)
{
    const PicHandle thumb = slide.GetThumbnail();
    if (thumb == nullptr)
        return nullptr;
    Rect bounds;
    GetRegionBounds(outline, &bounds);
    Rect r;
    CImageMedia::CalcPictureCenter(thumb, bounds, r, 1.0);
    const SInt16 width = SInt16(r.Width());
    const SInt16 height = SInt16(r.Height());
    if (width > kDragImageShrinkAbove && height > kDragImageShrinkAbove)
        InsetRect(r, kDragImageShrink, SInt16(kDragImageShrink * height / width));
    offset = Point{r.top, r.left};
    OffsetRect(r, SInt16(-r.left), SInt16(-r.top));
    try {
        auto image = std::make_unique<LGWorld>(r, 8, keepLocal);
        if (image->BeginDrawing()) {
            EraseRect(r);
            DrawPicture(thumb, r);
            image->EndDrawing();
        }
        return image;
    } catch (const LException&) {
        CSlidaraApp::ShowMemoryWarning();
        return nullptr;
    }
}

Boolean CThumbListView::ItemIsAcceptable(DragReference drag, DragItemRef item)
{
    if (!IsEnabled())
        return false;
    return HasFlavor(drag, item, flavorTypeHFS) || HasFlavor(drag, item, kReorderFlavor);
}

void CThumbListView::EnterDropArea(DragReference drag, Boolean dragHasLeftSender)
{
    mDropCol = 0;
    LDragAndDrop::EnterDropArea(drag, dragHasLeftSender);
}

void CThumbListView::InsideDropArea(DragReference drag)
{
    if (GetColCount() == 0) {
        mDropCol = 1;
        return;
    }
    Point mouse{};
    GetDragMouse(drag, &mouse, nullptr);
    GlobalToPortPoint(mouse);
    const UInt32 index = DropIndexAt(mouse);
    if (index != mDropCol) {
        ClearDropHilite();
        mDropCol = index;
        DrawInsertionMarker();
    }
    AutoScrollImage(mouse);
}

// Where slides dropped at the point go: before the cell under it, or after it when the point
// is right of the cell's middle. 1 for an empty strip.
UInt32 CThumbListView::DropIndexAt(Point portPt) const
{
    const TableIndexT cols = GetColCount();
    if (cols == 0)
        return 1;
    STableCell cell;
    GetCellHitBy(portPt, cell);
    cell.row = 1;
    cell.col = std::clamp<TableIndexT>(cell.col, 1, cols);
    Rect r;
    GetLocalCellRect(cell, r);
    return portPt.h > r.left + GetColWidth(cell.col) / 2 ? cell.col + 1 : cell.col;
}

// The marker at the left edge of the drop column's cell, or at the right edge of the last cell.
void CThumbListView::DrawInsertionMarker()
{
    const TableIndexT cols = GetColCount();
    if (!mMarker || mDropCol == 0 || cols == 0 || !FocusDraw())
        return;
    const Boolean afterLast = mDropCol > cols;
    Rect cellRect;
    GetLocalCellRect(STableCell(1, afterLast ? cols : mDropCol), cellRect);
    const SInt16 edge = afterLast ? cellRect.right : cellRect.left;
    const SInt16 left = SInt16(edge - mMarkerWidth / 2 - 1);
    mMarkerRect = Rect{cellRect.top, left, cellRect.bottom, SInt16(left + mMarkerWidth)};

    GrafPtr port = GetQDPort();
    StRegion clip(mFrame);
    StRegion visible;
    GetPortVisibleRegion(port, visible);
    SectRgn(clip, visible, clip);
    Rect source;
    mMarker->GetBounds(source);
    {
        const StColorPenState saved;
        StColorPenState::Normalize();
        CopyBits(mMarker->GetMacGWorld(), port, source, mMarkerRect, srcOr, clip);
    }
    if (LWindow* window = GetContainingWindow())
        window->PresentPort(&mMarkerRect);
}

Boolean CThumbListView::AutoScrollImage(Point portPt)
{
    SInt32 dh = 0;
    if (portPt.h < mFrame.left + kAutoScrollMargin)
        dh = -GetScrollUnit().h;
    else if (portPt.h > mFrame.right - kAutoScrollMargin)
        dh = GetScrollUnit().h;
    if (dh == 0)
        return false;
    // The marker goes with the update; the next move draws it anew.
    if (mDropCol != 0) {
        RefreshRect(mMarkerRect);
        mDropCol = 0;
    }
    return ScrollPinnedImageBy(dh, 0, true);
}

void CThumbListView::ClearDropHilite()
{
    const TableIndexT cols = GetColCount();
    if (mDropCol == 0 || cols == 0 || !FocusDraw())
        return;
    for (const TableIndexT col : {mDropCol - 1, mDropCol}) {
        if (col < 1 || col > cols)
            continue;
        const STableCell cell(1, col);
        Rect r;
        GetLocalCellRect(cell, r);
        DrawCell(cell, r);
        if (CellIsSelected(cell))
            HiliteCell(cell, IsActive());
    }
    if (LWindow* window = GetContainingWindow())
        window->PresentPort(&mMarkerRect);
    mMarkerRect = Rect{};
}

void CThumbListView::LeaveDropArea(DragReference drag)
{
    ClearDropHilite();
    LDragAndDrop::LeaveDropArea(drag);
    mDropCol = 0;
}

// Files are only gathered here; the application adds them at its next idle time, outside the
// drop.
void CThumbListView::DoDragReceive(DragReference drag)
{
    if (mDropCol == 0) {
        Point mouse{};
        GetDragMouse(drag, &mouse, nullptr);
        GlobalToPortPoint(mouse);
        mDropCol = DropIndexAt(mouse);
    }
    mDroppedFiles = std::make_unique<std::vector<FSSpec>>();
    try {
        LDragAndDrop::DoDragReceive(drag);
    } catch (...) {
        mDroppedFiles.reset();
        throw;
    }
    auto files = std::move(mDroppedFiles);
    if (!files->empty() && mApp != nullptr)
        mApp->HandleDroppedFiles(std::move(files), mDropCol);
}

void CThumbListView::ReceiveDragItem(DragReference drag, DragItemRef item)
{
    if (HasFlavor(drag, item, flavorTypeHFS)) {
        UInt8 bytes[kHFSFlavorSize];
        ReadFlavor(drag, item, flavorTypeHFS, bytes, sizeof bytes);
        ReceiveHFSFlavor(LoadHFSFlavor(bytes));
    } else if (HasFlavor(drag, item, kReorderFlavor)) {
        UInt8 column[4];
        ReadFlavor(drag, item, kReorderFlavor, column, sizeof column);
        MoveSlide(mDragSourceCol, mDropCol);
    }
}

// A dropped folder is scanned with the files at idle time, behind the progress window.
void CThumbListView::ReceiveHFSFlavor(const HFSFlavor& flavor)
{
    if (mDroppedFiles != nullptr)
        mDroppedFiles->push_back(flavor.fileSpec);
}

// Moves the slide in column `from` so that it lands before column `to` as it was before the
// move; a slide dropped next to itself stays.
void CThumbListView::MoveSlide(UInt32 from, UInt32 to)
{
    if (mTrack == nullptr)
        return;
    const UInt32 count = UInt32(mTrack->GetMediaCount());
    if (from < 1 || from > count || to < 1 || to > count + 1 || from == to || from + 1 == to)
        return;
    std::unique_ptr<CImageMedia> slide = mTrack->RemoveMedia(SInt32(from), false);
    const Boolean hasText = slide->GetTextLayer() != nullptr;
    const UInt32 landed = from < to ? to - 1 : to;
    mTrack->AddMedia(SInt32(landed), std::move(slide));
    // A text layer takes the parts it does not set from the slides before it.
    if (hasText)
        mTrack->UpdateAllTextLayer();
    Refresh();
    SelectCol(landed);
}
