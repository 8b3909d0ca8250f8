/*
 * Shows the slides of an image track as a strip of thumbnails, a table with one row and one column
 * for each slide. The cells hold no slide data: column n draws slide n of the track, so
 * UpdateTable has to follow a change in the number of slides. Selecting a column sets the track's
 * current slide, then updates the preview and the path and info texts. Keys and the Clear command
 * work through that selection, and drawing also refreshes the counts of slides out of view.
 */
#include "app/CThumbListView.h"

#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageTrack.h"
#include "events/KeyCodes.h"
#include "files/Files.h"
#include "framework/LStaticText.h"
#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableSingleSelector.h"
#include "framework/LWindow.h"
#include "quickdraw/ColorIcons.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDText.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StTextState.h"
#include "quickdraw/UTextTraits.h"
#include "resources/StringResources.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Every cell holds this value; nothing reads it.
constexpr UInt32 kCellValue = 1;

// A string list and its 1-based items: the caption of a text-only slide, then the name of the
// Clear command without and with a current slide.
constexpr SInt16 kTextsListID = 201;
constexpr SInt16 kTextSlideNameItem = 19;
constexpr SInt16 kClearItem = 26;
constexpr SInt16 kRemoveSlideItem = 27;

// The icons of a cell.
constexpr ResIDT kMovieIcon = 300;
constexpr ResIDT kPictureIcon = 301;
constexpr ResIDT kTextSlideIcon = 302;
constexpr ResIDT kTransitionIcon = 310;
constexpr ResIDT kTextLayerIcon = 311;
constexpr ResIDT kSoundIcon = 312;
constexpr ResIDT kChromatoneOnIcon = 313;
constexpr ResIDT kChromatoneOffIcon = 314;
constexpr ResIDT kScoredIcon = 315;

constexpr SInt16 kIconSize = 16;
// Icons of 16 pixels at a step of 18 leave a gap of 2 between them.
constexpr SInt16 kIconStep = 18;
constexpr SInt16 kIconInset = 3;
constexpr SInt16 kCaptionHeight = 14;

// Chromatone modes of a slide.
constexpr SInt8 kChromatoneOff = 1;
constexpr SInt8 kChromatoneOn = 2;

// The separator between cells, and the weight that darkens the caption band to 40 %.
constexpr RGBColor kSeparatorGray{43008, 43008, 43008};
// 0x9999 / 0xFFFF is 0.6: blending black at that weight leaves 40 % of what lies below, so a
// component of 200 becomes 80.
constexpr RGBColor kCaptionShade{0x9999, 0x9999, 0x9999};

void PlotIcon(ResIDT id, const Rect& r)
{
    // An icon that cannot be loaded leaves its place empty.
    if (const CIconHandle icon = GetCIcon(id))
        PlotCIcon(r, icon);
}

Rect IconSquare(SInt16 left, SInt16 top)
{
    // Rect takes top before left, the other way round from the parameters.
    return Rect{top, left, SInt16(top + kIconSize), SInt16(left + kIconSize)};
}

// "JPEG, 1.3 M, 72.0dpi, 24bits": type, size, resolution when known, depth (33..40 are gray).
std::string InfoLine(const CImageMedia& slide)
{
    LStr255 size;
    // A negative size is raised to 0 first, since the unsigned conversion would turn it into a
    // huge number.
    CSlidaraApp::GetSizeString(size, UInt64(std::max<SInt64>(slide.GetSize(), 0)));
    std::string line = FourCCToString(slide.GetType()) + ", " + size.ToString();
    const ImageDescription* desc = slide.GetImageDesc();
    char part[64];
    if (desc->hRes != 0) {
        // The resolution is a 16.16 fixed-point number: 4718592 / 65536 = 72.0 dpi.
        std::snprintf(part, sizeof part, ", %.1fdpi", double(desc->hRes) / 65536.0);
        line += part;
    }
    // Gray depths are stored with 32 added, so 40 is shown as 8 bits gray.
    if (desc->depth > 32)
        std::snprintf(part, sizeof part, ", %dbits gray", desc->depth - 32);
    else
        std::snprintf(part, sizeof part, ", %dbits", desc->depth);
    return line + part;
}

} // namespace

CThumbListView::CThumbListView(const LLayoutData& data) : LTableView(data), LDragAndDrop(this)
{
    SetTableGeometry(new LTableMonoGeometry(this, kLargeWidth, kLargeHeight));
    SetTableSelector(new LTableSingleSelector(this));
    // The table is emptied before the storage is set, then gets its single row. That row stays for
    // good; from here on only columns come and go, through UpdateTable and RemoveCurMedia.
    RemoveCols(GetColCount(), 1, false);
    RemoveAllRows(false);
    SetTableStorage(new LTableArrayStorage(this, sizeof kCellValue));
    InsertRows(1, 0, &kCellValue, sizeof kCellValue, false);
    MakeInsertionMarker();
}

CThumbListView::~CThumbListView() = default;

void CThumbListView::FinishCreateSelf()
{
    // Commands and keys that reach the strip go on to its window.
    if (GetSuperCommander() == nullptr)
        SetSuperCommander(GetContainingWindow());
}

// The marker picture drawn once into an offscreen image; without memory the strip works
// without a marker.
void CThumbListView::MakeInsertionMarker()
{
    const UniquePicture pict(GetPicture(kMarkerPictID));
    if (!pict)
        return;
    Rect frame = pict->picFrame;
    // Moves the frame's top left corner to 0, 0, so that the image has its own coordinates
    // wherever the picture's frame lay.
    OffsetRect(frame, SInt16(-frame.left), SInt16(-frame.top));
    try {
        auto world = std::make_unique<LGWorld>(frame);
        if (world->BeginDrawing()) {
            EraseRect(frame);
            DrawPicture(pict.get(), frame);
            world->EndDrawing();
        }
        // Stored only after the image is built, so an exception on the way leaves the marker
        // members as they were.
        mMarker = std::move(world);
        mMarkerWidth = SInt16(frame.Width());
    } catch (const LException&) {
        CSlidaraApp::ShowMemoryWarning();
    }
}

TableIndexT CThumbListView::GetColCount() const
{
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    GetTableSize(rows, cols);
    return cols;
}

TableIndexT CThumbListView::GetSelectedCol() const
{
    return GetFirstSelectedCell().col;
}

void CThumbListView::UpdateTable()
{
    // Without a track the count is 0 and all columns go. With 5 columns and 3 slides, 2 columns
    // are removed from column 4 on. Adding or removing at the end is enough, because Refresh has
    // the remaining columns redrawn from the track.
    const TableIndexT count = mTrack != nullptr ? TableIndexT(mTrack->GetMediaCount()) : 0;
    const TableIndexT cols = GetColCount();
    if (cols > count)
        RemoveCols(cols - count, count + 1, false);
    else if (cols < count)
        InsertCols(count - cols, cols, &kCellValue, sizeof kCellValue, false);
    Refresh();
}

void CThumbListView::UpdateCurCell()
{
    const STableCell cell = GetFirstSelectedCell();
    if (!cell.IsNullCell())
        RefreshCell(cell);
}

// Selects the column; when it is selected already, its slide is made current again all the
// same (the slide in that column may have changed).
void CThumbListView::SelectCol(TableIndexT col)
{
    if (GetSelectedCol() == col)
        SelectionChanged();
    else
        SelectCell(STableCell(1, col));
}

void CThumbListView::ScrollColIntoFrame(TableIndexT col)
{
    ScrollCellIntoFrame(STableCell(1, col));
}

void CThumbListView::RemoveCurMedia(Boolean selectNext)
{
    if (mTrack == nullptr || mTrack->GetCurMedia() == nullptr)
        return;
    // Has to be asked before the removal, after which the current slide is a different one or
    // none.
    const Boolean hadText = mTrack->GetCurMedia()->GetTextLayer() != nullptr;
    // The index is the removed slide's old place, which is also the column to take out. The
    // selection moves to the column before it first, so that it does not rest on the column being
    // removed.
    const SInt32 index = mTrack->RemoveCurMedia();
    if (hadText)
        mTrack->UpdateAllTextLayer();
    // The slide before the removed one (none when it was the first).
    SelectCol(TableIndexT(index - 1));
    RemoveCols(1, TableIndexT(index), false);
    Refresh();
    // After slide 3 of 5 goes, column 3 holds the former slide 4 and is selected. After slide 5 of
    // 5 goes, 5 exceeds the 4 left and the slide before stays selected.
    if (selectNext && index <= mTrack->GetMediaCount())
        SelectCell(STableCell(1, TableIndexT(index)));
    CSlidaraApp::SetDirty(true);
}

void CThumbListView::SwitchThumbSize()
{
    // mSmallThumb still tells the old size here, so each choice gives the size being switched to;
    // the flag flips only after both are set.
    const UInt16 width = mSmallThumb ? kLargeWidth : kSmallSize;
    const UInt16 height = mSmallThumb ? kLargeHeight : kSmallSize;
    SetColWidth(width, 1, GetColCount());
    SetRowHeight(height, 1, 1);
    mSmallThumb = !mSmallThumb;
    const TableIndexT col = GetSelectedCol();
    // The new widths shift every column after the first, so the selected one is brought back into
    // view, or the first when none is selected.
    ScrollColIntoFrame(col != 0 ? col : 1);
    Refresh();
}

void CThumbListView::SelectionChanged()
{
    if (mTrack == nullptr)
        return;
    const TableIndexT col = GetSelectedCol();
    CImageMedia* slide = mTrack->GetMedia(SInt32(col));
    // A column without a slide makes the track's current index 0, which stands for no current
    // slide. The index is set before the preview and the texts are updated.
    mTrack->SetCurIdx(slide != nullptr ? SInt32(col) : 0);
    if (mPreview != nullptr)
        mPreview->SetCurMedia(slide, false, true, false);
    ShowMediaText(slide);
    if (mPreview != nullptr)
        mPreview->Refresh();
}

// The path and the info line of the slide's file; both empty without a file.
void CThumbListView::ShowMediaText(CImageMedia* slide)
{
    Str255 path;
    Str255 info;
    if (slide != nullptr && !slide->GetTextOnly()) {
        FSSpec file;
        slide->GetFile(file);
        std::string fullPath;
        // If the path cannot be found it stays empty, but the info line is still shown.
        if (FSpGetFullPath(file, fullPath) == noErr)
            path.Assign(fullPath);
        info.Assign(InfoLine(*slide));
    }
    if (mFullPath != nullptr)
        mFullPath->SetDescriptor(path);
    if (mMediaInfo != nullptr)
        mMediaInfo->SetDescriptor(info);
}

Boolean CThumbListView::ObeyCommand(CommandT command, void* param)
{
    if (command != cmd_Clear)
        return LCommander::ObeyCommand(command, param);
    // Clear counts as handled even without a current slide, so it is not passed up the command
    // chain. With false, the selection stays on the slide before the removed one.
    if (mTrack != nullptr && mTrack->GetCurMedia() != nullptr)
        RemoveCurMedia(false);
    return true;
}

void CThumbListView::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                       UInt16& outMark, Str255& outName)
{
    if (command != cmd_Clear) {
        LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
        return;
    }
    outEnabled = mTrack != nullptr && mTrack->GetCurMedia() != nullptr;
    GetIndString(outName, kTextsListID, outEnabled ? kRemoveSlideItem : kClearItem);
}

// Keys the strip does not handle go nowhere else.
Boolean CThumbListView::HandleKeyPress(const EventRecord& keyEvent)
{
    const TableIndexT col = GetSelectedCol();
    // The virtual key code sits in bits 8 to 15 of the message: a low word of 0x7B1C gives 0x7B,
    // the left arrow.
    switch (UInt16((keyEvent.message & keyCodeMask) >> 8)) {
    case kKeyLeftArrow:
        // Does nothing in the first column or without a selection, where the column is 0.
        if (col >= 2) {
            SelectCell(STableCell(1, col - 1));
            ScrollColIntoFrame(col - 1);
        }
        return true;
    case kKeyRightArrow:
        // Also needs a selection to start from, and stops at the last slide.
        if (col >= 1 && mTrack != nullptr && col < TableIndexT(mTrack->GetMediaCount())) {
            SelectCell(STableCell(1, col + 1));
            ScrollColIntoFrame(col + 1);
        }
        return true;
    // Home, End and the page keys only scroll; the current slide does not change.
    case kKeyHome:
        ScrollColIntoFrame(1);
        return true;
    case kKeyEnd:
        ScrollColIntoFrame(GetColCount());
        return true;
    case kKeyPageUp:
        ScrollPage(false);
        return true;
    case kKeyPageDown:
        ScrollPage(true);
        return true;
    case kKeyDelete:
        ObeyCommand(cmd_Clear, nullptr);
        return false;
    default:
        return false;
    }
}

// One frame's worth of whole columns back or forward; the selection stays.
void CThumbListView::ScrollPage(Boolean forward)
{
    const TableIndexT cols = GetColCount();
    if (cols == 0)
        return;
    // A frame 500 wide with columns of 120 gives a page of 4 columns. The minimum of 1 keeps
    // paging moving when a column is wider than the frame.
    const TableIndexT pageCols = std::max<TableIndexT>(1, TableIndexT(mFrame.Width()) / GetColWidth(1));
    STableCell first;
    STableCell last;
    FetchIntersectingCells(mFrame, first, last);
    // Forward, the target is a page beyond the last column in view, held to the final column. Back
    // with pages of 4, a first column of 7 leads to 3, while 3 leads to 1; comparing before
    // subtracting keeps the result from falling below 1.
    if (forward)
        ScrollColIntoFrame(std::min(cols, last.col + pageCols));
    else
        ScrollColIntoFrame(first.col > pageCols ? first.col - pageCols : 1);
}

void CThumbListView::AdjustMouse(Point, const EventRecord&)
{
    UCursor::SetArrow();
}

void CThumbListView::DrawSelf()
{
    {
        // The white ground covers the part of the frame that no column reaches. The block ends
        // before the cells are drawn, so they start from the restored pen and colours.
        const StColorPenState saved;
        StColorPenState::Normalize();
        ForeColor(whiteColor);
        PaintRect(mFrame);
    }
    UpdateCounts();
    LTableView::DrawSelf();
}

// How many slides are scrolled out of view on the left and on the right.
void CThumbListView::UpdateCounts()
{
    SInt32 left = 0;
    SInt32 right = 0;
    if (const TableIndexT cols = GetColCount(); cols > 0) {
        STableCell first;
        STableCell last;
        FetchIntersectingCells(mFrame, first, last);
        // With 10 columns and 3 to 6 in the frame, left is 2 and right is 4. A column that is
        // partly in view counts as visible.
        left = std::max<SInt32>(SInt32(first.col) - 1, 0);
        right = SInt32(cols) - SInt32(last.col);
    }
    if (mLeftCount != nullptr)
        mLeftCount->SetValue(left);
    if (mRightCount != nullptr)
        mRightCount->SetValue(right);
}

void CThumbListView::DrawCell(const STableCell& cell, const Rect& localRect)
{
    const CImageMedia* slide = mTrack != nullptr ? mTrack->GetMedia(SInt32(cell.col)) : nullptr;
    const StColorPenState saved;
    StColorPenState::Normalize();
    // Erasing comes before the slide test, so a column without a slide is left blank rather than
    // showing an old thumbnail.
    EraseRect(localRect);
    if (slide == nullptr)
        return;
    if (mSmallThumb)
        slide->DrawSmallThumbnailCenter(localRect);
    else
        slide->DrawThumbnailCenter(localRect);
    RGBForeColor(&kSeparatorGray);
    // A Rect's right edge lies outside it, so right - 1 puts the line on the cell's last column of
    // pixels.
    MoveTo(SInt16(localRect.right - 1), localRect.top);
    LineTo(SInt16(localRect.right - 1), localRect.bottom);
    ForeColor(blackColor);
    // Small cells show only the thumbnail and the separator.
    if (mSmallThumb)
        return;
    DrawCaption(cell, localRect, *slide);
    DrawIcons(localRect, *slide);
}

// The number and name of the slide, white with a black shadow on a darkened band.
void CThumbListView::DrawCaption(const STableCell& cell, const Rect& cellRect, const CImageMedia& slide)
{
    Rect band = cellRect;
    // In a cell 120 wide and 100 high at 0, 0 the band runs from 2 to 117 across and from 84 to 98
    // down. The extra pixel taken off the right makes up for the separator, leaving 2 clear pixels
    // on both sides.
    InsetRect(band, 2, 2);
    band.right -= 1;
    band.top = SInt16(band.bottom - kCaptionHeight);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    ForeColor(blackColor);
    OpColor(&kCaptionShade);
    PenMode(blend);
    PaintRect(band);
    // The blend is for the band alone; the pen goes back to plain copying before the text.
    PenMode(patCopy);
    OpColor(&white);

    std::string name;
    if (slide.GetTextOnly()) {
        Str255 item;
        GetIndString(item, kTextsListID, kTextSlideNameItem);
        name = item.ToString();
    } else {
        FSSpec file;
        slide.GetFile(file);
        name = FSpGetLongName(file);
    }
    const StTextState savedText;
    UTextTraits::SetPortTextTraits(kCaptionTraitsID);
    Str255 caption(std::to_string(cell.col) + ": " + name);
    const SInt16 width = SInt16(band.Width());
    // The caption is cut to the band first, so that the centring below measures the text that is
    // really drawn. A band of 115 and a text of 75 give an offset of 20.
    TruncString(width, caption, truncEnd);
    FontInfo font;
    GetFontInfo(&font);
    const SInt16 h = SInt16(band.left + (width - StringWidth(caption)) / 2);
    const SInt16 v = SInt16(band.top + font.ascent);
    ForeColor(blackColor);
    // The shadow lies one pixel down and to the right, and is drawn first so that the white text
    // covers it.
    MoveTo(SInt16(h + 1), SInt16(v + 1));
    DrawString(caption);
    ForeColor(whiteColor);
    MoveTo(h, v);
    DrawString(caption);
}

// Left: kind, transition, text, sound, own background colour. Right: Chromatone, score.
void CThumbListView::DrawIcons(const Rect& cellRect, const CImageMedia& slide)
{
    Rect square = IconSquare(SInt16(cellRect.left + kIconInset), SInt16(cellRect.top + kIconInset));
    const ResIDT kind = slide.IsMovie() ? kMovieIcon : slide.GetTextOnly() ? kTextSlideIcon : kPictureIcon;
    // Both arrays share one order, so a new icon needs an entry in each. The sound icon stands for
    // a transition sound or an audio file.
    const bool shown[] = {true, slide.GetTrans() != nullptr, slide.GetTextLayer() != nullptr,
                          slide.GetPlayTransSnd() || slide.GetPlayAudioFile()};
    const ResIDT icons[] = {kind, kTransitionIcon, kTextLayerIcon, kSoundIcon};
    for (std::size_t i = 0; i < std::size(icons); ++i) {
        if (shown[i])
            PlotIcon(icons[i], square);
        // The square moves on even when no icon was drawn, so each kind keeps its place: the text
        // icon is always 3 + 2 * 18 = 39 pixels below the cell's top.
        OffsetRect(square, 0, kIconStep);
    }
    if (slide.GetUseBackColor()) {
        // The colour swatch takes the fifth place at half height, 16 by 8 pixels, with a black
        // frame one pixel wide around the colour.
        square.bottom = SInt16(square.top + kIconSize / 2);
        RGBColor color;
        slide.GetBackColor(color);
        ForeColor(blackColor);
        FrameRect(square);
        Rect inside = square;
        InsetRect(inside, 1, 1);
        RGBForeColor(&color);
        PaintRect(inside);
        ForeColor(blackColor);
    }

    square = IconSquare(SInt16(cellRect.right - kIconInset - kIconSize), SInt16(cellRect.top + kIconInset));
    const SInt8 mode = slide.GetChromatoneMode();
    // Other modes show no icon. The square moves down only when one is drawn, so without it the
    // score icon takes the top place, unlike the fixed places on the left.
    if (mode == kChromatoneOn || mode == kChromatoneOff) {
        PlotIcon(mode == kChromatoneOn ? kChromatoneOnIcon : kChromatoneOffIcon, square);
        OffsetRect(square, 0, kIconStep);
    }
    ScoreRec score;
    slide.GetScoreRec(score);
    if (score.scored != 0)
        PlotIcon(kScoredIcon, square);
}
