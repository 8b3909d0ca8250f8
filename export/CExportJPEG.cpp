/*
 * Draws the slides as framed miniatures on a single reused offscreen sheet and saves it as a JPEG
 * at the end of each page. DoExport runs settings, destination and BuildPages in that order, and a
 * cancel in the first two ends it. MeasureGrid turns the options into the cell and grid sizes that
 * Build1Page relies on. The miniatures come through a pipeline of CellJob objects: PrefetchSlide
 * and PrepareSlide supply it, CellJob::Render scales the picture, and Build1Page takes the jobs in
 * slide order and copies them into their frames.
 */
#include "export/CExportJPEG.h"

#include "engine/ShowOptions.h"
#include "export/CExportSettingsDialog.h"
#include "export/TSettingsPanes.h"
#include "export/CExportWriteError.h"
#include "export/CMarkupText.h"
#include "export/CSlideRendering.h"
#include "export/StExportProgress.h"
#include "export/TExportPipeline.h"
#include "files/Files.h"
#include "framework/UNavServicesDialogs.h"
#include "media/ImagePrefetch.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/UTextDrawing.h"
#include "quickdraw/UTextTraits.h"
#include "resources/StringResources.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

// Items of string list 201.
constexpr SInt16 kDefaultFileNameItem = 8;
constexpr SInt16 kProgressTitleItem = 16;
constexpr SInt16 kTextSlideNameItem = 19;

constexpr ResIDT kSettingsLayoutID = 212;
constexpr ResIDT kCaptionTextTraitsID = 142;
constexpr MessageT kStopMessage = 'stop';

// Items of the error list for refused settings.
constexpr SInt16 kThumbnailSizeErrorItem = 23;
constexpr SInt16 kSheetSizeErrorItem = 24;
// Both limits keep later narrowing to SInt16 in range: the widest cell is 2048 + 10 = 2058 pixels
// and the tallest is 2048 + 10 + 3 * 14 = 2100.
constexpr SInt32 kMaxThumbnailSide = 2048;
constexpr SInt32 kMaxSheetSide = 8192;

// Numbered sheets keep this many characters of the chosen name.
constexpr std::size_t kNumberedNameLength = 28;

constexpr OSType kJPEGCreator = 'ogle';
constexpr OSType kJPEGFileType = 'JPEG';

// Gives the number of lines a cell reserves height for: name and size without dimensions make 2,
// so 28 pixels. DrawCaptions must add its lines under the same conditions, or text would run out
// of the cell.
SInt16 CaptionLines(const JPEGOptions& o)
{
    return o.showInfo ? SInt16(o.showName + o.showSize + o.showDimensions) : 0;
}

} // namespace

// One cell's miniature: prepared on the main thread, drawn by a worker.
struct CExportJPEG::CellJob {
    Rect preview;      // within the cell's inner frame, whose top-left is (0, 0)
    std::unique_ptr<CSlideRendering> rendering;
    // Stays null when the preview is empty or memory ran out; memoryShort tells the two apart.
    std::unique_ptr<LGWorld> world;
    Boolean memoryShort = false;

    // Scales the slide to the preview's size, leaving its position to Build1Page. A lack of memory
    // is recorded instead of thrown, so it costs this cell its picture but does not end the
    // export; other errors pass on.
    void Render()
    {
        const Rect size{0, 0, SInt16(preview.Height()), SInt16(preview.Width())};
        if (!EmptyRect(size)) {
            try {
                world = rendering->Scaled(size);
            } catch (const LException& e) {
                if (e.GetErrorCode() != memFullErr)
                    throw;
                memoryShort = true;
            } catch (const std::bad_alloc&) {
                memoryShort = true;
            }
        }
        // The source is no longer needed once the miniature exists, so finished jobs waiting for
        // the sheet hold just the small picture.
        rendering.reset();
    }
};

CExportJPEG::CExportJPEG(CEngineHost* app, CImageTrack* set, const JPEGOptions& options, StoreOptions storeDefaults,
                         LCommander* super)
    : mApp(app), mSet(set), mOptions(options), mStoreDefaults(std::move(storeDefaults)), mSuper(super)
{
}

CExportJPEG::~CExportJPEG() = default;

Boolean CExportJPEG::DoExport()
{
    if (!DoSettings())
        return false;
    FSSpec file;
    if (!GetDestinationFile(file))
        return false;
    // Set before BuildPages, since SheetFile derives the name of each sheet from it.
    mFile = file;
    // A failed save arrives here as an exception from Build1Page, after BuildPages has freed the
    // sheet and the pipeline.
    return CExportWriteError::Reporting([this] { return BuildPages(); });
}

// ---- Settings.

const TSettingsPanes<JPEGOptions>& CExportJPEG::Panes()
{
    using P = TSettingsPanes<JPEGOptions>;
    // A new option with a pane needs an entry here: GetCurrentSettings starts from a default
    // JPEGOptions, so a field missing from the table would fall back to its default on each read.
    static const P panes{
        P::Number('gwid', &JPEGOptions::sheetWidth),
        P::Number('ghgt', &JPEGOptions::sheetHeight),
        P::Number('pwid', &JPEGOptions::thumbWidth),
        P::Number('phgt', &JPEGOptions::thumbHeight),
        P::Color('colb', &JPEGOptions::backColor),
        P::Color('coli', &JPEGOptions::cellColor),
        P::Color('colf', &JPEGOptions::frameColor),
        P::Color('colt', &JPEGOptions::textColor),
        P::Quality('imgq', &JPEGOptions::quality),
        P::Check('cii ', &JPEGOptions::showInfo),
        P::Check('inam', &JPEGOptions::showName),
        P::Check('ifsz', &JPEGOptions::showSize),
        P::Check('idmn', &JPEGOptions::showDimensions),
    };
    return panes;
}

Boolean CExportJPEG::DoSettings()
{
    return TJobSettings<JPEGOptions>{
        .layoutID = kSettingsLayoutID,
        .super = mSuper,
        .panes = Panes(),
        .options = mOptions,
        .openDialog = mDialog,
        .store = mStoreDefaults,
        .getCurrentSettings = [this] { GetCurrentSettings(); },
        .prepare = EnableInformationLines,
        .check = [this](CExportSettingsDialog& dialog) { return CheckSettings(dialog); },
    }
        .Run();
}

void CExportJPEG::GetCurrentSettings()
{
    if (mDialog == nullptr)
        return;
    JPEGOptions o;
    Panes().Read(*mDialog, o);
    mOptions = o;
}

// Pictures of a sensible size, and a sheet that holds at least one cell; a refused number
// shows its old value again.
Boolean CExportJPEG::CheckSettings(CExportSettingsDialog& dialog) const
{
    const SInt32 boxWidth = dialog.GetNumber('pwid');
    const SInt32 boxHeight = dialog.GetNumber('phgt');
    if (!CExportSettingsDialog::CheckRange({boxWidth, boxHeight}, 1, kMaxThumbnailSide, kThumbnailSizeErrorItem)) {
        dialog.SetNumber('pwid', mOptions.thumbWidth);
        dialog.SetNumber('phgt', mOptions.thumbHeight);
        return false;
    }
    // CaptionLines wants an options record, so the check boxes go into a scratch one and mOptions
    // keeps the values to restore after a refusal.
    JPEGOptions captions;
    captions.showInfo = dialog.GetValue('cii ') != 0;
    captions.showName = dialog.GetValue('inam') != 0;
    captions.showSize = dialog.GetValue('ifsz') != 0;
    captions.showDimensions = dialog.GetValue('idmn') != 0;
    // The smallest sheet is one cell as MeasureGrid computes it. Miniatures of 100 by 100 with
    // three caption lines need 110 by 152.
    const SInt32 minWidth = boxWidth + 2 * kCellMargin;
    const SInt32 minHeight = boxHeight + 2 * kCellMargin + kCaptionLineHeight * CaptionLines(captions);
    const SInt32 width = dialog.GetNumber('gwid');
    const SInt32 height = dialog.GetNumber('ghgt');
    if (width < minWidth || height < minHeight || width > kMaxSheetSide || height > kMaxSheetSide) {
        CExportSettingsDialog::Refuse(kSheetSizeErrorItem, {std::to_string(minWidth), std::to_string(minHeight),
                                                            std::to_string(kMaxSheetSide)});
        dialog.SetNumber('gwid', mOptions.sheetWidth);
        dialog.SetNumber('ghgt', mOptions.sheetHeight);
        return false;
    }
    return true;
}

Boolean CExportJPEG::GetDestinationFile(FSSpec& file)
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kJPEGFileType);
    designator.SetFileCreator(kJPEGCreator);
    // A sheet that replaces a file is written whole first; the old file goes only then.
    return designator.AskDesignateFile(IndText(CEngineHost::kStringListMisc, kDefaultFileNameItem), file);
}

// ---- Sheets.

void CExportJPEG::CalcPreviewRect(Rect& ioBox, const Rect& inSource)
{
    const SInt32 bw = ioBox.Width();
    const SInt32 bh = ioBox.Height();
    const SInt32 sw = inSource.Width();
    const SInt32 sh = inSource.Height();
    SInt32 w = sw;
    SInt32 h = sh;
    // A source that fits both ways keeps its own size. The tests for zero guard the divisions
    // below.
    if ((sw > bw || sh > bh) && bw > 0 && bh > 0 && sw > 0 && sh > 0) {
        // The side that overflows more sets the scale. For a 400 by 200 source in a 100 by 100 box
        // the ratios are 4 and 2, so w = 100 and h = 100 / 400 * 200 = 50.
        if (double(sw) / bw > double(sh) / bh) {
            w = bw;
            h = SInt32(double(bw) / sw * sh);
        } else {
            h = bh;
            w = SInt32(double(bh) / sh * sw);
        }
    }
    // Truncation can bring a very thin picture to nothing: 1000 by 1 in a 100 by 100 box gives h =
    // 0. CellJob::Render makes no world for an empty preview.
    const Rect fitted{0, 0, ClampCoordinate(h), ClampCoordinate(w)};
    Rect centred;
    CImageMedia::CalcCenterRect(fitted, ioBox, centred, 1.0);
    ioBox = centred;
}

// Derives the grid from the options, counting whole cells. With 110 by 152 cells, an 800 by 600
// sheet gets 7 columns and 3 rows. A cell size that is not positive gives 0 instead of a division
// by zero.
void CExportJPEG::MeasureGrid()
{
    mCellWidth = SInt16(mOptions.thumbWidth + 2 * kCellMargin);
    mCellHeight = SInt16(mOptions.thumbHeight + 2 * kCellMargin + kCaptionLineHeight * CaptionLines(mOptions));
    mColumns = mCellWidth > 0 ? SInt16(mOptions.sheetWidth / mCellWidth) : 0;
    mRows = mCellHeight > 0 ? SInt16(mOptions.sheetHeight / mCellHeight) : 0;
}

FSSpec CExportJPEG::SheetFile(SInt32 sheet, SInt32 sheets) const
{
    if (sheets <= 1)
        return mFile;
    // The number goes before the extension, so that the file still reads as a JPEG.
    const std::string name = mFile.name.ToString();
    // The last dot counts, and a leading dot does not start an extension: "a.b.jpg" as sheet 2
    // becomes "a.b.2.jpg", while ".name" becomes ".name.2".
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    FSSpec file = mFile;
    file.name.Assign(CMarkupText::FirstCharacters(base, kNumberedNameLength) + "." + std::to_string(sheet) + extension);
    return file;
}

Boolean CExportJPEG::BuildPages()
{
    mStop = false;
    try {
        // Allocated before the progress object exists, so a shortage here ends the export before
        // any slide is prepared.
        mSheet = std::make_unique<LGWorld>(Rect{0, 0, mOptions.sheetHeight, mOptions.sheetWidth}, 32, useTempMem);
    } catch (const LException& e) {
        if (e.GetErrorCode() != memFullErr)
            throw;
        CEngineHost::ShowMemoryWarning();
        return false;
    }
    // Has to come before perSheet is computed and before Build1Page places cells.
    MeasureGrid();
    const SInt32 count = mSet->GetMediaCount();
    // At least one slide per page, so that a grid of zero cells cannot give a page size of zero.
    const SInt32 perSheet = std::max(1, SInt32(mRows) * mColumns);
    StExportProgress progress(*mSet, count, kProgressTitleItem);
    mPipeline = std::make_unique<TExportPipeline<CellJob>>(
        count, [this](SInt32 n) { return PrepareSlide(n); }, [this](SInt32 n) { PrefetchSlide(n); });
    try {
        ForEachPage(count, perSheet, mStop, [this](SInt32 sheet, SInt32 sheets, SInt32 first, SInt32 last) {
            Build1Page(sheet, sheets, first, last);
        });
    } catch (...) {
        // Both are members and would outlive the failed export. The pipeline goes first here and
        // on the normal path, as its callbacks work through this object.
        mPipeline.reset();
        mSheet.reset();
        throw;
    }
    mPipeline.reset();
    mSheet.reset();
    // Numbered sheets take the place of the chosen file, which the user agreed to replace.
    if (PageCount(count, perSheet) > 1 && FSpExists(mFile))
        FSpDelete(mFile);
    return true;
}

void CExportJPEG::Build1Page(SInt32 sheet, SInt32 sheets, SInt32 first, SInt32 last)
{
    const Rect sheetRect{0, 0, mOptions.sheetHeight, mOptions.sheetWidth};
    mSheet->BeginDrawing();
    PenNormal();
    RGBForeColor(&mOptions.backColor);
    PaintRect(sheetRect);
    // The pixels that whole cells cannot fill are split between both sides: 7 columns of 110 on
    // 800 leave 30, so the grid starts at 15.
    const SInt16 x0 = SInt16((mOptions.sheetWidth - mCellWidth * mColumns) / 2);
    const SInt16 y0 = SInt16((mOptions.sheetHeight - mCellHeight * mRows) / 2);
    // The frame starts kCellMargin inside the cell at the top and left but reaches its right edge,
    // so neighbouring frames are 5 pixels apart. Below it, the captions fill the rest of the cell.
    Rect frame{SInt16(y0 + kCellMargin), SInt16(x0 + kCellMargin), SInt16(y0 + mOptions.thumbHeight + 2 * kCellMargin),
               SInt16(x0 + mCellWidth)};
    SInt32 inRow = 0;
    for (SInt32 n = first; n <= last; ++n) {
        CImageMedia* slide = mSet->GetMedia(n);
        FSSpec file;
        slide->GetFile(file);
        if (mSet->DoProgressWindow(file, n) == kStopMessage) {
            // A stop leaves the loop but not the method: the sheet is still saved with the cells
            // drawn so far.
            mStop = true;
            break;
        }
        const std::shared_ptr<CellJob> job = mPipeline->Take(n);
        // Drawing is directed at the sheet again after the progress call and the wait for the job,
        // and once more after the memory warning.
        mSheet->BeginDrawing();
        RGBForeColor(&mOptions.frameColor);
        FrameRect(frame);
        Rect inner = frame;
        // Inside the one-pixel frame lies a box of InnerFrame's size. The preview was fitted to
        // that box at (0, 0), so adding this corner puts it in place.
        InsetRect(inner, 1, 1);
        RGBForeColor(&mOptions.cellColor);
        PaintRect(inner);
        if (job->world) {
            Rect at = job->preview;
            OffsetRect(at, inner.left, inner.top);
            CopyBits(job->world->GetMacGWorld(), mSheet->GetMacGWorld(), Rect{0, 0, SInt16(at.Height()), SInt16(at.Width())}, at,
                     srcCopy, nullptr);
        } else if (job->memoryShort) {
            CEngineHost::ShowMemoryWarning();
            mSheet->BeginDrawing();
        }
        if (mOptions.showInfo)
            DrawCaptions(slide, frame);
        // At the end of a row the frame goes back by the other columns and down one cell: with 7
        // columns of 110, that is 660 pixels to the left.
        if (++inRow == mColumns) {
            inRow = 0;
            OffsetRect(frame, SInt16(-mCellWidth * (mColumns - 1)), mCellHeight);
        } else {
            OffsetRect(frame, mCellWidth, 0);
        }
        ForeColor(blackColor);
    }
    mSheet->EndDrawing();
    const FSSpec sheetFile = SheetFile(sheet, sheets);
    // A failed save is thrown with the sheet's own file, which lets the alert name that sheet and
    // not the chosen file.
    CExportWriteError::ThrowIfFailed(
        CImageMedia::QT_SaveJPEG(mSheet.get(), CSlideRendering::CodecQuality(mOptions.quality), sheetFile, true),
        sheetFile);
}

// The caption lines under a frame, each centred and cut to the frame's width.
void CExportJPEG::DrawCaptions(CImageMedia* slide, const Rect& frame)
{
    UTextTraits::SetPortTextTraits(kCaptionTextTraitsID);
    RGBForeColor(&mOptions.textColor);
    std::vector<std::string> lines;
    if (mOptions.showName) {
        FSSpec file;
        slide->GetFile(file);
        // A text slide is captioned with a fixed string instead of a file name.
        lines.push_back(slide->GetTextOnly() ? IndText(CEngineHost::kStringListMisc, kTextSlideNameItem)
                                             : FSpGetLongName(file));
    }
    if (mOptions.showSize) {
        LStr255 size;
        // A negative size is raised to 0 first, since the conversion to unsigned would make it
        // enormous.
        CEngineHost::GetSizeString(size, UInt64(std::max<SInt64>(slide->GetSize(), 0)));
        lines.push_back(size.ToString());
    }
    if (mOptions.showDimensions) {
        Rect poster;
        slide->GetPosterRect(poster);
        lines.push_back(std::to_string(poster.Width()) + " x " + std::to_string(poster.Height()));
    }
    // Lines are stacked from the frame's bottom edge, so an option that is off leaves no gap
    // between the others.
    SInt16 top = frame.bottom;
    for (const std::string& line : lines) {
        const Rect box{top, frame.left, SInt16(top + kCaptionLineHeight), frame.right};
        UTextDrawing::DrawTruncatedWithJust(Str255(line), box, teCenter, false);
        top = SInt16(top + kCaptionLineHeight);
    }
}

// ---- The cells' miniatures, ahead of the sheet.

Rect CExportJPEG::InnerFrame() const
{
    // The frame in Build1Page is the miniature's size plus 5 each way, and its border takes 1
    // pixel on each side, which leaves plus 3. A change to either place must be made in both.
    return Rect{0, 0, SInt16(mOptions.thumbHeight + 3), SInt16(mOptions.thumbWidth + 3)};
}

// A picture file is decoded at about the size of its miniature.
void CExportJPEG::PrefetchSlide(SInt32 number)
{
    const CImageMedia* slide = mSet->GetMedia(number);
    FSSpec file;
    slide->GetFile(file);
    const Rect inner = InnerFrame();
    // Text slides and movies are left out, as there is no still picture file to decode ahead.
    if (!slide->GetTextOnly() && !slide->IsMovie())
        ImagePrefetch::Prefetch({file}, inner.right, inner.bottom);
}

std::shared_ptr<CExportJPEG::CellJob> CExportJPEG::PrepareSlide(SInt32 number)
{
    CImageMedia* slide = mSet->GetMedia(number);
    auto job = std::make_shared<CellJob>();
    Rect poster;
    slide->GetPosterRect(poster);
    // The preview goes in as the box to fit into and comes out as the fitted, centred rectangle.
    job->preview = InnerFrame();
    CalcPreviewRect(job->preview, poster);
    // Without an application object there are no show options, and a default colour stands in.
    const RGBColor setBack = mApp != nullptr ? mApp->GetShowOptions()->backColor : RGBColor{};
    job->rendering = std::make_unique<CSlideRendering>(*slide, setBack);
    return job;
}
