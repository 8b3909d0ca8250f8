#include "export/CPrintListView.h"

#include "engine/CEngineHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "framework/LPrintSpec.h"
#include "framework/LPrintout.h"
#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableMultiSelector.h"
#include "media/ImagePrefetch.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StGrafPortSaver.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"
#include "files/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr ResIDT kCellTextTraits = 139;
constexpr SInt16 kNoteLineSpacing = 25;
constexpr SInt16 kNoteLineGap = 20;  // from the picture to the first note line
constexpr SInt16 kRowGap = 10;       // below each picture when rows follow one another
constexpr SInt16 kColumnGap = 5;     // on each side of a picture when columns stand side by side
constexpr MessageT kStopMessage = 'stop';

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

// r with its edges multiplied by sx across and sy down.
Rect Scaled(const Rect& r, double sx, double sy)
{
    return Rect{ClampCoordinate(SInt32(std::lround(r.top * sy))), ClampCoordinate(SInt32(std::lround(r.left * sx))),
                ClampCoordinate(SInt32(std::lround(r.bottom * sy))), ClampCoordinate(SInt32(std::lround(r.right * sx)))};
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

// Pictures decoded ahead for pages that were never printed (a stopped print) are not kept.
CPrintListView::~CPrintListView()
{
    if (mDecodedAhead > 0)
        ImagePrefetch::Clear();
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
    // The pages print their cells row by row, one page after the other.
    mPrintOrder.clear();
    for (TableIndexT r = 1; r <= wantRows; ++r)
        for (TableIndexT c = 1; c <= wantCols; ++c)
            if (const SInt32 number = SlideOfCell(STableCell(r, c)); number <= n)
                mPrintOrder.push_back(number);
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

Rect CPrintListView::PictureFrameOf(const Rect& cell, SInt8 layout, SInt8 rows, SInt8 columns, Boolean notes,
                                    Boolean fileInfo)
{
    Rect frame = cell;
    const SInt16 third = SInt16((cell.bottom - cell.top) / 3);
    switch (layout) {
    case kLayoutOnePerPage:
        if (notes)
            frame.bottom = SInt16(cell.bottom - third);
        break;
    case kLayoutRows:
        frame.right = SInt16(cell.left + (cell.right - cell.left) / 2);
        if (rows > 1)
            frame.bottom = SInt16(cell.bottom - kRowGap);
        break;
    default:
        if (notes)
            frame.bottom = SInt16(cell.bottom - third);
        if (rows > 1)
            frame.bottom = SInt16(frame.bottom - kRowGap);
        if (columns > 1) {
            frame.left = SInt16(frame.left + kColumnGap);
            frame.right = SInt16(frame.right - kColumnGap);
        }
        break;
    }
    // The file line hangs below the picture. Note lines below it start far enough down to
    // leave it room; without them the picture leaves the line's height, so that the line stays
    // in its own cell, clear of the gap and of the next cell's frame.
    const bool notesBelow = notes && layout != kLayoutRows;
    if (fileInfo && !notesBelow)
        frame.bottom = SInt16(frame.bottom - kFileLineHeight);
    return frame;
}

Rect CPrintListView::PictureFrame(const Rect& cell) const
{
    return PictureFrameOf(cell, mLayout, mRows, mColumns, mNotes, mFileInfo);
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
    if (slide != nullptr) {
        FSSpec file;
        slide->GetFile(file);
        DecodeAhead();
        ShowProgress(file);
        DrawSlide(*slide, frame);
        ImagePrefetch::Forget(file);
    }
    if (mNotes)
        DrawNoteLines(cellRect, frame);
    if (mFileInfo && slide != nullptr)
        DrawFileLine(*slide, frame);
}

// One more slide in the progress window, which takes the user's clicks meanwhile (the page
// being printed stays the current port). Stop ends the print.
void CPrintListView::ShowProgress(const FSSpec& file)
{
    MessageT answer = msg_Nothing;
    {
        const StGrafPortSaver printingPort;
        answer = mTrack->DoProgressWindow(file, ++mSlidesDrawn);
    }
    if (answer == kStopMessage)
        Throw_(userCanceledErr, "the print was stopped");
}

// The picture files of the next slides to print are decoded on every core, each at the size it
// is printed at, while the slides before them are drawn.
void CPrintListView::DecodeAhead()
{
    const std::size_t ahead = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t until = std::min(mPrintOrder.size(), std::size_t(mSlidesDrawn) + ahead);
    const Rect frame = PictureFrame(Rect{0, 0, SInt16(GetRowHeight(1)), SInt16(GetColWidth(1))});
    for (; mDecodedAhead < until; ++mDecodedAhead) {
        const CImageMedia* slide = mTrack->GetMedia(mPrintOrder[mDecodedAhead]);
        if (slide == nullptr || slide->GetTextOnly() || slide->IsMovie())
            continue;
        const Placement at = Place(*slide, frame);
        FSSpec file;
        slide->GetFile(file);
        if (!EmptyRect(at.drawn))
            ImagePrefetch::Prefetch({file}, SInt16(at.drawn.Width()), SInt16(at.drawn.Height()));
    }
}

CPrintListView::Placement CPrintListView::Place(const CImageMedia& slide, const Rect& frame) const
{
    Placement at;
    slide.GetPosterRect(at.poster);
    OffsetRect(at.poster, SInt16(-at.poster.left), SInt16(-at.poster.top));
    if (EmptyRect(at.poster))
        return at;
    Rect inside = frame;
    InsetRect(inside, 1, 1);
    at.placed = FitAndCentre(inside, at.poster);
    const LPrintSpec* spec = mPrintout != nullptr ? mPrintout->GetPrintSpec() : nullptr;
    const double pixelsPerPoint = spec != nullptr ? spec->GetResolution() / 72.0 : 1.0;
    CImageMedia::CalcFitInRect(at.poster, at.drawn,
                               ClampCoordinate(SInt32(std::ceil(at.placed.Width() * pixelsPerPoint))),
                               ClampCoordinate(SInt32(std::ceil(at.placed.Height() * pixelsPerPoint))));
    return at;
}

// The slide is drawn at the size it takes on the printed page, so that the printer gets as
// many of its pixels as it can print, and a photo is decoded no larger than that.
void CPrintListView::DrawSlide(CImageMedia& slide, const Rect& frame)
{
    const Placement at = Place(slide, frame);
    if (EmptyRect(at.drawn))
        return;
    GrafPtr page = GetQDPort();
    std::unique_ptr<LGWorld> world;
    try {
        world = std::make_unique<LGWorld>(at.drawn, 32, useTempMem);
    } catch (const LException& e) {
        if (e.GetErrorCode() != memFullErr)
            throw;
        CEngineHost::ShowMemoryWarning();
        return;
    }
    const double sx = double(at.drawn.Width()) / at.poster.Width();
    const double sy = double(at.drawn.Height()) / at.poster.Height();
    world->BeginDrawing();
    if (mBackColor && mApp != nullptr) {
        RGBColor back = mApp->GetShowOptions()->backColor;
        if (slide.GetUseBackColor())
            slide.GetBackColor(back);
        RGBForeColor(&back);
        PaintRect(at.drawn);
        ForeColor(blackColor);
    }
    if (mMasterSlide && slide.GetUseMasterSlide() && mMasterPoster != nullptr)
        DrawPicture(mMasterPoster, Scaled(MasterSlideRect(at.poster), sx, sy));
    if (PicHandle pic = slide.GetPosterWithin(ClampCoordinate(at.drawn.Width()), ClampCoordinate(at.drawn.Height()))) {
        DrawPicture(pic, at.drawn);
        KillPicture(pic);
    }
    slide.DrawTextAsShown(at.drawn, CEngineHost::sMainDeviceRect);
    world->EndDrawing();
    world->CopyImage(page, at.placed, srcCopy);
}

// Where the master slide lies on a slide of that size: fitted (shrinking only) and centred.
Rect CPrintListView::MasterSlideRect(const Rect& poster) const
{
    Rect master = mMasterPoster->picFrame;
    OffsetRect(master, SInt16(-master.left), SInt16(-master.top));
    return FitAndCentre(poster, master);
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
    std::snprintf(line, sizeof line, "File: %s, Size: %lld", FSpGetLongName(file).c_str(),
                  static_cast<long long>(slide.GetSize()));
    Str255 text;
    text.Assign(line);
    const Rect box{frame.bottom, frame.left, SInt16(frame.bottom + kFileLineHeight), frame.right};
    UTextDrawing::DrawTruncatedWithJust(text, box, teFlushDefault);
}
