// The pages of the web-page export: index pages with their thumbnail table and info rows,
// slide pages with their picture or movie, image map and navigation bars, and the writers
// that put fragments, texts, numbers, colours and link areas into them.
#include "export/CExportHTML.h"

#include "engine/CImageMedia.h"
#include "export/TExportPipeline.h"
#include "export/CExportWriteError.h"
#include "export/CExportedFiles.h"
#include "export/CMarkupText.h"
#include "files/Files.h"
#include "streams/LDataStream.h"

#include <algorithm>
#include <cstdio>

namespace {

// An attribute value is written with kQ, plus kS where another attribute follows it. The number,
// colour and coordinate writers add kS in every case, so they may stand anywhere in a tag.
constexpr SInt32 kQ = CMarkupText::kQuote;
constexpr SInt32 kS = CMarkupText::kSpace;
constexpr SInt32 kC = CMarkupText::kLineEnd;
// Build1Page compares the progress window's answer with this to end the table early.
constexpr MessageT kStopMessage = 'stop';

// A height the movie controller adds below an embedded movie.
constexpr SInt32 kControllerHeight = 16;
// Ovals this much longer one way than the other are written as rectangles.
constexpr double kCircleRatio = 1.5;

// The creator code given to every page file. Only the value 1 selects 'MSIE'; 0 and all other
// values get 'MOSS'.
OSType BrowserCreator(SInt8 browser)
{
    return browser == 1 ? OSType('MSIE') : OSType('MOSS');
}

} // namespace

// ---- Writers.

void CExportHTML::WriteHTML(LStream& stream, std::string_view text, SInt32 flags)
{
    // Names, titles and finished URLs all pass through here, so a URL is percent-encoded first and
    // then escaped as markup. Callers must not escape the text themselves, or it would be escaped
    // twice.
    CMarkupText::Write(stream, CMarkupText::Escape(text), flags);
}

void CExportHTML::WriteHTML(LStream& stream, SInt32 index, SInt32 flags)
{
    // Fragments are markup themselves and go out unescaped. Text from the user or from a file must
    // take the string_view overload instead.
    CMarkupText::Write(stream, Fragment(index), flags);
}

void CExportHTML::WriteHTMLNumber(LStream& stream, SInt32 index, SInt32 value, Boolean percent)
{
    // The fragment opens the attribute and the value completes it, so nothing may be written
    // between the two.
    WriteHTML(stream, index, 0);
    CMarkupText::Write(stream, std::to_string(value) + (percent ? "%" : ""), kQ | kS);
}

void CExportHTML::WriteHTMLColor(LStream& stream, SInt32 index, const RGBColor& color)
{
    char hex[8];
    // Each colour channel has 16 bits and the high byte is kept: red 0xFFFF, green 0x8000, blue 0
    // gives FF8000. Six digits and the terminator fit the eight bytes of hex.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", color.red >> 8, color.green >> 8, color.blue >> 8);
    WriteHTML(stream, index, 0);
    CMarkupText::Write(stream, Fragment(kColorPrefix) + hex, kQ | kS);
}

void CExportHTML::WriteHTMLRect(LStream& stream, const ImageLinkRec& link)
{
    // The coordinates go out as stored, unscaled, in the order left, top, right, bottom that HTML
    // expects of a rectangle.
    const Rect& r = link.area;
    WriteHTML(stream, kRectShape, kQ | kS);
    WriteHTML(stream, kCoordsAttr, 0);
    CMarkupText::Write(stream,
                       std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
                           + std::to_string(r.bottom),
                       kQ | kS);
}

void CExportHTML::WriteHTMLOval(LStream& stream, const ImageLinkRec& link)
{
    const Rect& r = link.area;
    const SInt32 w = r.right - r.left;
    const SInt32 h = r.bottom - r.top;
    // The tests for an empty area come first so that neither division meets a zero. An area of 60
    // by 40 has the ratio 1.5 and is still a circle; 61 by 40 is written as a rectangle.
    if (w <= 0 || h <= 0 || double(w) / h > kCircleRatio || double(h) / w > kCircleRatio) {
        WriteHTMLRect(stream, link);
        return;
    }
    WriteHTML(stream, kCircleShape, kQ | kS);
    WriteHTML(stream, kCoordsAttr, 0);
    // Centre, then radius. The radius is the mean of the two half axes: an area from 0,0 to 60,40
    // gives 30,20 and (60 + 40) / 4 = 25, a compromise between the half axes 30 and 20.
    CMarkupText::Write(stream,
                       std::to_string(r.left + w / 2) + "," + std::to_string(r.top + h / 2) + ","
                           + std::to_string((w + h) / 4),
                       kQ | kS);
}

std::string CExportHTML::VerifyFileName(SInt16 prefixIndex, SInt16 folderIndex, const Str255& fileName) const
{
    // An index of 0 means no prefix. Slide pages pass kUpPath to reach the index pages and the
    // pictures; links between pages of the same folder pass neither prefix nor folder.
    const std::string prefix = prefixIndex > 0 ? Fragment(prefixIndex) : std::string();
    if (folderIndex > 0)
        return prefix + CMarkupText::EncodePath({Fragment(folderIndex), fileName.Bytes()});
    return prefix + CMarkupText::EncodePath({fileName.Bytes()});
}

void CExportHTML::WriteFile(const FSSpec& file, LStream& stream) const
{
    // The stream must be an LDataStream; the cast throws std::bad_cast for any other kind. Pages
    // are built completely in memory, so an exception while one is being built leaves no partial
    // file of it.
    const auto& bytes = dynamic_cast<LDataStream&>(stream).GetData();
    CExportWriteError::WriteTextFile(file, BrowserCreator(mOptions.browser), bytes, true);
}

// ---- Page parts.

// From the page's first fragment to the line break under its heading.
void CExportHTML::WriteHead(LStream& stream, std::string_view heading, std::string_view fontSize)
{
    // Leaves the body and the centring open. The caller ends the page with kCenterClose,
    // kBodyClose and a second kPageEdge, in that order.
    WriteHTML(stream, kPageEdge, 0);
    WriteHTML(stream, kHeadOpen, 0);
    WriteHTML(stream, kTitleOpen, 0);
    // The title is the slide set's on every page; only the heading differs, being the set's title
    // on index pages and the slide's name on slide pages.
    WriteHTML(stream, mOptions.title.Bytes(), kC);
    WriteHTML(stream, kTitleClose, 0);
    WriteHTML(stream, kHeadClose, kC);
    // The body tag stays open here for the four colour attributes, until kTagEnd ends it.
    WriteHTML(stream, kBodyOpen, 0);
    WriteHTMLColor(stream, kTextColorAttr, mOptions.textColor);
    WriteHTMLColor(stream, kBackColorAttr, mOptions.backColor);
    WriteHTMLColor(stream, kLinkColorAttr, mOptions.linkColor);
    WriteHTMLColor(stream, kVisitedColorAttr, mOptions.visitedColor);
    WriteHTML(stream, kTagEnd, kC);
    WriteHTML(stream, kCenterOpen, kC);
    WriteHTML(stream, kFontOpen, 0);
    // Written without escaping, since the callers pass only the constants "+3" and "+2".
    CMarkupText::Write(stream, fontSize, kQ);
    WriteHTML(stream, kTagEnd, 0);
    WriteHTML(stream, heading, 0);
    WriteHTML(stream, kFontClose, kC);
    WriteHTML(stream, kHeadingBreak, kC);
}

void CExportHTML::AddNavigationTool(LStream& stream, SInt32 number, const FSSpec& indexPage)
{
    WriteHTML(stream, kBlockOpen, 0);
    WriteHTML(stream, kLinkOpen, 0);
    // indexPage is the index page that shows this slide, not necessarily the first one, so the
    // reader returns to the table he came from.
    WriteHTML(stream, VerifyFileName(kUpPath, 0, Str255(indexPage.name)), kQ);
    WriteHTML(stream, kTagEnd, 0);
    WriteHTML(stream, kIndexLabel, 0);
    WriteHTML(stream, kLinkClose, 0);
    WriteHTML(stream, kBarSeparator, 0);
    // The label is written in either case and only the link around it depends on linked, so the
    // bar keeps its layout on the first and last slide.
    const auto entry = [&](bool linked, SInt32 target, SInt16 label) {
        if (linked) {
            WriteHTML(stream, kLinkOpen, 0);
            WriteHTML(stream, VerifyFileName(0, 0, Str255(SlidePageName(target))), kQ);
            WriteHTML(stream, kTagEnd, 0);
        }
        WriteHTML(stream, label, 0);
        if (linked)
            WriteHTML(stream, kLinkClose, 0);
    };
    // For slide 1 the target would be 0, but it is not used because linked is false then.
    entry(number > 1, number - 1, kPreviousLabel);
    WriteHTML(stream, kBarSeparator, 0);
    entry(number < mSet->GetMediaCount(), number + 1, kNextLabel);
    WriteHTML(stream, kBlockClose, kC);
}

void CExportHTML::AddPageIndexes(LStream& stream, SInt32 pages, SInt32 current)
{
    WriteHTML(stream, kBlockOpen, 0);
    WriteHTML(stream, kPagesLabel, 0);
    for (SInt32 i = 1; i <= pages; ++i) {
        // The current page is a plain number, the others are links. With three pages and the
        // second current, 1 and 3 are links and 2 is not.
        if (i == current) {
            WriteHTML(stream, std::to_string(i), 0);
        } else {
            LStr255 name;
            // The name must be made with the same page count that Build1Page uses for the file, or
            // the link could miss it.
            MakeIndexPageName(name, pages, i);
            WriteHTML(stream, kLinkOpen, 0);
            WriteHTML(stream, VerifyFileName(0, 0, name), kQ);
            WriteHTML(stream, kTagEnd, 0);
            WriteHTML(stream, std::to_string(i), 0);
            WriteHTML(stream, kLinkClose, 0);
        }
        if (i < pages)
            WriteHTML(stream, kBarSeparator, 0);
    }
    WriteHTML(stream, kBlockClose, kC);
}

// The page number an area leads to, 0 when it is left out: a page has no slide before the
// first, after the last or "shown before", and no audio to replay or show to end.
SInt32 CExportHTML::LinkTarget(const ImageLinkRec& link, SInt32 number) const
{
    const SInt32 count = mSet->GetMediaCount();
    switch (link.kind) {
    // A stored number outside the set is moved to the nearest slide: in a set of 8, 0 leads to 1
    // and 12 to 8. std::clamp needs a count of at least 1, which holds while a slide's page is
    // being written.
    case kLinkKindSlide: return std::clamp<SInt32>(link.GetTargetSlide(), 1, count);
    case kLinkKindFile: return mSet->FindLinkFile(link.GetTargetFileName());
    case kLinkKindCommand:
        switch (link.GetTargetCommand()) {
        case kLinkFirstSlide: return 1;
        case kLinkLastSlide: return count;
        // Next and previous do not wrap around; at either end the area is left out.
        case kLinkNextSlide: return number < count ? number + 1 : 0;
        case kLinkPrevSlide: return number > 1 ? number - 1 : 0;
        default: return 0;
        }
    default: return 0;
    }
}

void CExportHTML::WriteImageMap(LStream& stream, CImageMedia* slide, SInt32 number, const LStr255& name)
{
    WriteHTML(stream, kBlockSeparator, 0);
    WriteHTML(stream, kMapOpen, 0);
    // This name must be the one the picture's tag refers to after its '#'. CreateImagePage passes
    // job.name to both.
    WriteHTML(stream, name.Bytes(), kQ);
    WriteHTML(stream, kTagEnd, kC);
    for (const ImageLinkRec& link : slide->GetLinks()) {
        const SInt32 target = LinkTarget(link, number);
        // Tested before anything of the area is written, so a link without a target leaves no half
        // tag behind.
        if (target == 0)
            continue;
        WriteHTML(stream, kAreaOpen, 0);
        // Every shape other than the rectangle goes to the oval writer, which may itself fall back
        // to a rectangle.
        if (link.shape == kLinkShapeRect)
            WriteHTMLRect(stream, link);
        else
            WriteHTMLOval(stream, link);
        WriteHTML(stream, kAreaHrefAttr, 0);
        WriteHTML(stream, VerifyFileName(0, 0, Str255(SlidePageName(target))), kQ);
        WriteHTML(stream, kTagEnd, kC);
    }
    WriteHTML(stream, kMapClose, kC);
}

// ---- Index pages.

void CExportHTML::Build1Page(SInt32 page, SInt32 pages, SInt32 first, SInt32 last)
{
    LStr255 name;
    MakeIndexPageName(name, pages, page);
    const FSSpec indexPage = PageSpec(mFolderDirID, name);
    // Remembered before the page is written; GetFirstIndexPage returns it.
    if (page == 1)
        mFirstIndexPage = indexPage;
    LDataStream stream;
    WriteHead(stream, mOptions.title.Bytes(), "+3");
    WriteHTML(stream, kTableOpen, 0);
    WriteHTMLNumber(stream, kBorderAttr, 0, false);
    WriteHTMLNumber(stream, kSpacingAttr, 0, false);
    WriteHTMLNumber(stream, kPaddingAttr, 10, false);
    WriteHTMLNumber(stream, kWidthAttr, 100, true);
    WriteHTML(stream, kTagEnd, kC);

    // At least one column, since the count divides below.
    const SInt32 columns = std::max<SInt32>(1, mOptions.columns);
    // Rounded up so that a partly filled last row counts: slides 1 to 10 in 4 columns give 10 / 4
    // = 2, and the remainder 2 adds a third row.
    const SInt32 rows = (last - first + 1) / columns + ((last - first + 1) % columns != 0 ? 1 : 0);
    // showInfo alone gives no info row; without any of the three items its cells would be empty.
    const bool infoRow = mOptions.showInfo && (mOptions.showName || mOptions.showSize || mOptions.showDimensions);
    SInt32 n = first;
    for (SInt32 row = 0; row < rows; ++row) {
        // Collected for one row at a time, because the info row follows the whole row of
        // thumbnails and needs the same slides in the same order.
        std::vector<HTMLMediaDesc> descs;
        WriteHTML(stream, kRowOpen, 0);
        WriteHTML(stream, kRowAlignAttr, 0);
        WriteHTML(stream, kAlignValue, kQ);
        WriteHTML(stream, kTagEnd, kC);
        for (SInt32 column = 0; column < columns && n <= last; ++column, ++n) {
            CImageMedia* slide = mSet->GetMedia(n);
            FSSpec file;
            slide->GetFile(file);
            // Asked before the slide's cell is opened, so a stop leaves only complete cells. The
            // row, the table and the page are still closed and the file is written with the slides
            // done so far.
            if (mSet->DoProgressWindow(file, n) == kStopMessage) {
                mStop = true;
                break;
            }
            HTMLMediaDesc desc;
            WriteHTML(stream, kCellOpen, 0);
            WriteHTML(stream, kBlockOpen, 0);
            WriteHTML(stream, kCenterOpen, 0);
            // Must come before CreateImagePreview and the reads of mCurrent below, because it
            // takes the slide's job from the pipeline and puts it there.
            CreateImagePage(slide, n, indexPage, desc);
            Rect thumbnailRect;
            CreateImagePreview(slide, desc, thumbnailRect);
            WriteHTML(stream, kLinkOpen, 0);
            WriteHTML(stream, VerifyFileName(0, kPagesFolder, Str255(SlidePageName(n))), kQ);
            WriteHTML(stream, kTagEnd, 0);
            // False after a failure for lack of memory too, which does not throw; the cell then
            // still links to the slide's page.
            if (mCurrent->thumbnailWritten) {
                WriteHTML(stream, kImageOpen, 0);
                WriteHTML(stream, VerifyFileName(0, kThumbnailsFolder, Str255(mCurrent->thumbnail.name)), kQ | kS);
                WriteHTMLNumber(stream, kWidthAttr, thumbnailRect.Width(), false);
                WriteHTMLNumber(stream, kHeightAttr, thumbnailRect.Height(), false);
                WriteHTMLNumber(stream, kBorderAttr, 0, false);
                WriteHTML(stream, kAlignAttr, 0);
                WriteHTML(stream, kAlignValue, kQ);
                WriteHTML(stream, kTagEnd, 0);
            } else {
                // Without a thumbnail the slide's name is the link.
                WriteHTML(stream, desc.name.Bytes(), 0);
            }
            WriteHTML(stream, kLinkClose, 0);
            WriteHTML(stream, kCenterClose, 0);
            WriteHTML(stream, kBlockClose, 0);
            WriteHTML(stream, kCellClose, kC);
            descs.push_back(desc);
            // The slide is finished, so its job and the rendering it owns are let go before the
            // next one is taken.
            mCurrent.reset();
        }
        WriteHTML(stream, kRowClose, 0);
        if (infoRow) {
            WriteHTML(stream, kInfoRowOpen, 0);
            for (const HTMLMediaDesc& desc : descs) {
                WriteHTML(stream, kCellOpen, 0);
                WriteHTML(stream, kBlockOpen, 0);
                WriteHTML(stream, kCenterOpen, 0);
                bool written = false;
                // Puts the separator before each item except the first, whichever items are
                // chosen: name and dimensions without size give a single separator.
                const auto item = [&](const std::string& text) {
                    if (written)
                        WriteHTML(stream, kInfoSeparator, 0);
                    WriteHTML(stream, text, 0);
                    written = true;
                };
                if (mOptions.showName)
                    item(desc.name.ToString());
                if (mOptions.showSize) {
                    LStr255 size;
                    CEngineHost::GetSizeString(size, desc.fileSize);
                    item(size.ToString());
                }
                if (mOptions.showDimensions)
                    item(std::to_string(desc.posterRect.Width()) + " x " + std::to_string(desc.posterRect.Height()));
                WriteHTML(stream, kCenterClose, 0);
                WriteHTML(stream, kBlockClose, 0);
                WriteHTML(stream, kCellClose, kC);
            }
            WriteHTML(stream, kRowClose, 0);
        }
        // Left only here, after the row and its info row have been closed.
        if (mStop)
            break;
    }
    WriteHTML(stream, kTableClose, 0);
    if (pages > 1)
        AddPageIndexes(stream, pages, page);
    WriteHTML(stream, kCenterClose, kC);
    WriteHTML(stream, kBodyClose, 0);
    WriteHTML(stream, kPageEdge, 0);
    WriteFile(indexPage, stream);
    // Recorded only after the write succeeded, so a page that could not be written is not counted
    // among the exported files.
    mExported->Add(indexPage);
}

// ---- Slide pages.

void CExportHTML::CreateImagePage(CImageMedia* slide, SInt32 number, const FSSpec& indexPage, HTMLMediaDesc& desc)
{
    // The job stays in mCurrent after this method returns, for CreateImagePreview and for the
    // thumbnail cell in Build1Page.
    mCurrent = mPipeline->Take(number);
    SlideJob& job = *mCurrent;
    desc.name = job.name;
    // A negative size counts as 0; converted to unsigned, -1 would become an enormous file size in
    // the info row.
    desc.fileSize = UInt64(std::max<SInt64>(slide->GetSize(), 0));
    slide->GetPosterRect(desc.posterRect);

    // The picture the page shows: a copy of the movie, or the picture a worker wrote.
    std::string pictureFile;
    if (job.embedMovie) {
        FSSpec movie;
        slide->GetFile(movie);
        pictureFile = CopyMovie(movie);
    } else if (job.pictureError == memFullErr) {
        CEngineHost::ShowMemoryWarning();
        // Lack of memory costs the page its picture but not the export. The flag keeps
        // CreateImagePreview from showing the same warning again for this slide.
        job.memoryWarned = true;
    } else {
        // Any other error ends the export here, before the slide's page is written. It is thrown
        // on this side because the worker only stores its error in the job.
        CExportWriteError::ThrowIfFailed(job.pictureError, job.picture);
        if (job.pictureWritten) {
            mExported->Add(job.picture);
            pictureFile = job.picture.name.ToString();
        }
    }
    // Without a picture the page still gets its heading and both navigation bars, so the links of
    // its neighbours and of the index page lead somewhere.
    const bool hasPicture = !pictureFile.empty();

    const FSSpec slidePage = PageSpec(mPagesDirID, LStr255(SlidePageName(number)));
    LDataStream stream;
    WriteHead(stream, job.name.Bytes(), "+2");
    AddNavigationTool(stream, number, indexPage);
    const Str255 pictureName(pictureFile);
    // Link areas are written for still pictures only; an embedded movie gets no image map.
    const bool withMap = hasPicture && !job.embedMovie && slide->GetLinkCount() > 0;
    if (hasPicture) {
        WriteHTML(stream, kBlockOpen, 0);
        WriteHTML(stream, kCenterOpen, 0);
        if (job.embedMovie) {
            WriteHTML(stream, kEmbedOpen, 0);
            WriteHTML(stream, VerifyFileName(kUpPath, kPicturesFolder, pictureName), kQ | kS);
            WriteHTMLNumber(stream, kWidthAttr, desc.posterRect.Width(), false);
            // A poster 240 high gives an embed height of 256, so that the controller does not cut
            // into the movie.
            WriteHTMLNumber(stream, kHeightAttr, desc.posterRect.Height() + kControllerHeight, false);
            WriteHTML(stream, kAltAttr, 0);
            WriteHTML(stream, pictureName.Bytes(), kQ | kS);
            WriteHTML(stream, kAlignAttr, 0);
            WriteHTML(stream, kAlignValue, kQ);
            WriteHTML(stream, kTagEnd, 0);
            WriteHTML(stream, kEmbedClose, 0);
        } else {
            WriteHTML(stream, kImageOpen, 0);
            WriteHTML(stream, VerifyFileName(kUpPath, kPicturesFolder, pictureName), kQ | kS);
            WriteHTML(stream, kAltAttr, 0);
            WriteHTML(stream, pictureName.Bytes(), kQ | kS);
            WriteHTML(stream, kAlignAttr, 0);
            // With a map more attributes follow the alignment, hence kS there; without one the tag
            // ends right after it.
            if (withMap) {
                WriteHTML(stream, kAlignValue, kQ | kS);
                WriteHTML(stream, kUseMapAttr, 0);
                // Escaped but not percent-encoded, exactly as WriteImageMap writes the map's name,
                // so the two match.
                WriteHTML(stream, "#" + job.name.ToString(), kQ | kS);
                WriteHTML(stream, kAfterUseMap, 0);
            } else {
                WriteHTML(stream, kAlignValue, kQ);
            }
            WriteHTML(stream, kTagEnd, 0);
        }
        WriteHTML(stream, kCenterClose, 0);
        WriteHTML(stream, kBlockClose, 0);
    }
    if (withMap)
        WriteImageMap(stream, slide, number, job.name);
    WriteHTML(stream, kBlockSeparator, 0);
    AddNavigationTool(stream, number, indexPage);
    WriteHTML(stream, kCenterClose, kC);
    WriteHTML(stream, kBodyClose, 0);
    WriteHTML(stream, kPageEdge, 0);
    WriteFile(slidePage, stream);
    mExported->Add(slidePage);
}

std::string CExportHTML::CopyMovie(const FSSpec& movie)
{
    const std::string name = FSpGetLongName(movie);
    const FSSpec folder = PageSpec(mFolderDirID, LStr255(Fragment(kPicturesFolder)));
    const auto folderPath = FSpGetPath(folder);
    // An empty result makes the slide page go out without a movie; it is not an error.
    if (name.empty() || !folderPath)
        return {};
    FSSpec copy;
    // A movie of that name copied before (another slide's, or an earlier export's) is used.
    if (FSpFromPath(*folderPath / name, copy) == noErr) {
        // A copy made in this run was recorded when it was made, so only an earlier export's file
        // is added here. A file that is neither is linked to but not recorded as the export's own.
        if (mExported->IsEarlier(copy))
            mExported->Add(copy);
        return name;
    }
    // A movie that cannot be copied (missing, unreadable) is left out of its page; the export
    // goes on.
    if (FSpFileCopy(movie, folder, nullptr) != noErr || FSpFromPath(*folderPath / name, copy) != noErr)
        return {};
    // Reached only when the copy was made and also found under the expected name.
    mExported->Add(copy);
    return name;
}

void CExportHTML::CreateImagePreview(CImageMedia*, HTMLMediaDesc&, Rect& thumbnailRect)
{
    // Relies on CreateImagePage having set mCurrent; the slide and the description passed in are
    // not used.
    SlideJob& job = *mCurrent;
    thumbnailRect = job.thumbnailRect;
    if (job.thumbnailError == memFullErr) {
        // At most one memory warning for each slide, whether the picture, the thumbnail or both
        // failed.
        if (!job.memoryWarned)
            CEngineHost::ShowMemoryWarning();
        job.memoryWarned = true;
        return;
    }
    // As with the picture, other errors end the export, naming the thumbnail's file.
    CExportWriteError::ThrowIfFailed(job.thumbnailError, job.thumbnail);
    if (job.thumbnailWritten)
        mExported->Add(job.thumbnail);
}
