#include "export/CPrintListView.h"

#include "engine/CEngineHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableMultiSelector.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr ResIDT kCellTextTraits = 139;
constexpr SInt16 kNoteLineSpacing = 25;
constexpr SInt16 kNoteLineGap = 20;  // from the picture to the first note line
constexpr SInt16 kRowGap = 10;       // below each picture when rows follow one another
constexpr SInt16 kColumnGap = 5;     // on each side of a picture when columns stand side by side
constexpr SInt16 kFileLineHeight = 14;

void InstallTable(LTableView& table)
{
    table.SetTableGeometry(new LTableMonoGeometry(&table, 10, 10));
    table.SetTableSelector(new LTableMultiSelector(&table));
    table.SetTableStorage(new LTableArrayStorage(&table, 4));
}

// The source's size fitted into the box (shrinking only, aspect kept) and centred in it.
Rect FitAndCentre(const Rect& box, const Rect& source)
{
    Rect fitted;
    CImageMedia::CalcFitInRect(source, fitted, SInt16(box.Width()), SInt16(box.Height()));
    Rect centred;
    CImageMedia::CalcCenterRect(fitted, box, centred, 1.0);
    return centred;
}

} // namespace

CPrintListView::CPrintListView()
{
    InstallTable(*this);
    InsertCols(1, 0, nullptr, 0, false);
}

CPrintListView::CPrintListView(const LLayoutData& data) : LTableView(data)
{
    InstallTable(*this);
    InsertCols(1, 0, nullptr, 0, false);
}

void CPrintListView::SetTableInfo(SInt8 layout, SInt8 order, SInt8 rows, SInt8 columns, SInt16 cellWidth,
                                  SInt16 cellHeight, Boolean notes, Boolean fileInfo, Boolean backColor,
                                  Boolean masterSlide)
{
    mLayout = layout;
    mOrder = order;
    mRows = std::max<SInt8>(rows, 1);
    mColumns = std::max<SInt8>(columns, 1);
    mNotes = notes;
    mFileInfo = fileInfo;
    mBackColor = backColor;
    mMasterSlide = masterSlide;
    TableIndexT tableRows = 0;
    TableIndexT tableCols = 0;
    GetTableSize(tableRows, tableCols);
    SetColWidth(UInt16(std::max<SInt16>(cellWidth, 1)), 1, std::max<TableIndexT>(tableCols, 1));
    SetRowHeight(UInt16(std::max<SInt16>(cellHeight, 1)), 1, std::max<TableIndexT>(tableRows, 1));
    UpdateTable();
}

void CPrintListView::UpdateTable()
{
    const SInt32 n = mTrack != nullptr ? mTrack->GetMediaCount() : 0;
    TableIndexT wantRows = TableIndexT(n);
    TableIndexT wantCols = 1;
    if (mLayout == kLayoutGrid) {
        wantCols = TableIndexT(mColumns);
        if (mOrder == kOrderAcross) {
            wantRows = TableIndexT((n + mColumns - 1) / mColumns);
        } else {
            const SInt32 perPage = SInt32(mRows) * mColumns;
            wantRows = TableIndexT((n / perPage) * mRows + std::min<SInt32>(mRows, n % perPage));
        }
    }
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    GetTableSize(rows, cols);
    if (cols < wantCols)
        InsertCols(wantCols - cols, cols, nullptr, 0, false);
    else if (cols > wantCols)
        RemoveCols(cols - wantCols, wantCols + 1, false);
    if (rows < wantRows)
        InsertRows(wantRows - rows, rows, nullptr, 0, false);
    else if (rows > wantRows)
        RemoveRows(rows - wantRows, wantRows + 1, false);
    Refresh();
}

SInt32 CPrintListView::SlideOfCell(const STableCell& cell) const
{
    if (mLayout != kLayoutGrid)
        return SInt32(cell.row);
    if (mOrder == kOrderAcross)
        return SInt32(cell.col) + SInt32(cell.row - 1) * mColumns;
    const SInt32 page = SInt32(cell.row - 1) / mRows;
    return page * mRows * mColumns + SInt32(cell.col - 1) * mRows + SInt32(cell.row - 1) % mRows + 1;
}

Rect CPrintListView::PictureFrame(const Rect& cell) const
{
    Rect frame = cell;
    const SInt16 third = SInt16((cell.bottom - cell.top) / 3);
    switch (mLayout) {
    case kLayoutOnePerPage:
        if (mNotes)
            frame.bottom = SInt16(cell.bottom - third);
        break;
    case kLayoutRows:
        frame.right = SInt16(cell.left + (cell.right - cell.left) / 2);
        if (mRows > 1)
            frame.bottom = SInt16(cell.bottom - kRowGap);
        break;
    default:
        if (mNotes)
            frame.bottom = SInt16(cell.bottom - third);
        if (mRows > 1)
            frame.bottom = SInt16(frame.bottom - kRowGap);
        if (mColumns > 1) {
            frame.left = SInt16(frame.left + kColumnGap);
            frame.right = SInt16(frame.right - kColumnGap);
        }
        break;
    }
    return frame;
}

void CPrintListView::DrawCell(const STableCell& cell, const Rect& cellRect)
{
    const StColorPenState savedPen;
    UTextTraits::SetPortTextTraits(kCellTextTraits);
    const Rect frame = PictureFrame(cellRect);
    PenNormal();
    FrameRect(frame);
    const SInt32 number = SlideOfCell(cell);
    CImageMedia* slide =
        mTrack != nullptr && number >= 1 && number <= mTrack->GetMediaCount() ? mTrack->GetMedia(number) : nullptr;
    if (slide != nullptr)
        DrawSlide(*slide, frame);
    if (mNotes)
        DrawNoteLines(cellRect, frame);
    if (mFileInfo && slide != nullptr)
        DrawFileLine(*slide, frame);
}

void CPrintListView::DrawSlide(CImageMedia& slide, const Rect& frame)
{
    Rect poster;
    slide.GetPosterRect(poster);
    OffsetRect(poster, SInt16(-poster.left), SInt16(-poster.top));
    if (EmptyRect(poster))
        return;
    GrafPtr page = GetQDPort();
    std::unique_ptr<LGWorld> world;
    try {
        // The slide at its own size, so that the printer gets every pixel of the picture.
        world = std::make_unique<LGWorld>(poster, 32, useTempMem);
    } catch (const LException& e) {
        if (e.GetErrorCode() != memFullErr)
            throw;
        CEngineHost::ShowMemoryWarning();
        return;
    }
    world->BeginDrawing();
    if (mBackColor && mApp != nullptr) {
        RGBColor back = mApp->GetShowOptions()->backColor;
        if (slide.GetUseBackColor())
            slide.GetBackColor(back);
        RGBForeColor(&back);
        PaintRect(poster);
        ForeColor(blackColor);
    }
    if (mMasterSlide && slide.GetUseMasterSlide() && mMasterPoster != nullptr)
        CImageMedia::DrawPictureMode(mMasterPoster, poster, 2, nullptr);
    if (PicHandle pic = slide.GetPoster()) {
        DrawPicture(pic, poster);
        KillPicture(pic);
    }
    slide.DrawTextAsShown(poster, CEngineHost::sMainDeviceRect);
    world->EndDrawing();
    Rect inside = frame;
    InsetRect(inside, 1, 1);
    world->CopyImage(page, FitAndCentre(inside, poster), srcCopy);
}

void CPrintListView::DrawNoteLines(const Rect& cell, const Rect& frame) const
{
    PenNormal();
    PenSize(1, 1);
    PenPat(&GetQDGlobalsGray());
    const auto across = [](SInt16 left, SInt16 right, SInt16 top, SInt16 bottom) {
        SInt16 y = top;
        do {
            MoveTo(left, y);
            LineTo(SInt16(right - 1), y);
            y = SInt16(y + kNoteLineSpacing);
        } while (y < bottom);
    };
    switch (mLayout) {
    case kLayoutOnePerPage: across(cell.left, cell.right, SInt16(frame.bottom + kNoteLineGap), cell.bottom); break;
    case kLayoutRows: across(SInt16(frame.right + kNoteLineGap), cell.right, cell.top, frame.bottom); break;
    default: across(frame.left, frame.right, SInt16(frame.bottom + kNoteLineGap), cell.bottom); break;
    }
    PenNormal();
}

void CPrintListView::DrawFileLine(CImageMedia& slide, const Rect& frame) const
{
    FSSpec file;
    slide.GetFile(file);
    if (file.name.IsEmpty())
        return;
    char line[400];
    std::snprintf(line, sizeof line, "File: %s, Size: %lld", file.name.ToString().c_str(),
                  static_cast<long long>(slide.GetSize()));
    Str255 text;
    text.Assign(line);
    const Rect box{frame.bottom, frame.left, SInt16(frame.bottom + kFileLineHeight), frame.right};
    UTextDrawing::DrawTruncatedWithJust(text, box, teFlushDefault);
}
