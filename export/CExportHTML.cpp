// The web-page export: its settings, the folder, the loop over the index pages, and the
// pictures of the slides, drawn on every core while the pages are written in slide order.
#include "export/CExportHTML.h"

#include "engine/CFiler.h"
#include "engine/ShowOptions.h"
#include "export/CExportSettingsDialog.h"
#include "export/CExportWriteError.h"
#include "export/CExportedFiles.h"
#include "export/CMarkupText.h"
#include "export/CSlideRendering.h"
#include "export/StExportProgress.h"
#include "export/TExportPipeline.h"
#include "export/TSettingsPanes.h"
#include "files/Files.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/StringResources.h"
#include "system/UInternetConfig.h"
#include "system/WebBrowsers.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <new>

namespace {

// Items of string list 201.
constexpr SInt16 kFolderChooserTitleItem = 5;
constexpr SInt16 kProgressTitleItem = 15;
constexpr SInt16 kTextSlideNameItem = 19;

constexpr ResIDT kSettingsLayoutID = 210;

// Items of the error list for refused settings.
constexpr SInt16 kRowsColumnsErrorItem = 22;
constexpr SInt16 kThumbnailSizeErrorItem = 23;
constexpr SInt32 kMaxRowsOrColumns = 100;
constexpr SInt32 kMaxThumbnailSide = 2048;

// Picture names keep this many characters of the slide's name.
constexpr std::size_t kImageNameLength = 24;
constexpr int kMaxImageNameNumber = 999;

// A name that stays a plain, visible file of its folder: no '/', no control characters, no
// leading dot.
std::string SafeFileName(std::string name)
{
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    for (char& c : name) {
        if (c != '.')
            break;
        c = '_';
    }
    return name.empty() ? std::string("_") : name;
}

// The error of a drawing step: the writer's, or memFullErr for a lack of memory.
template <class Step>
OSErr Attempt(Step step)
{
    try {
        return step();
    } catch (const LException& e) {
        return OSErr(e.GetErrorCode());
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}

} // namespace

// The picture at the poster's size, then the thumbnail: the poster alone, or a text-only
// slide's miniature of its whole picture.
void CExportHTML::SlideJob::Render()
{
    const Rect posterRect = rendering->GetPosterRect();
    if (!picture.name.IsEmpty() && !EmptyRect(posterRect)) {
        pictureError = Attempt(
            [this] { return CImageMedia::QT_SaveJPEG(&rendering->Whole(), quality, picture, pictureReplaces); });
        pictureWritten = pictureError == noErr;
    }
    if (!EmptyRect(thumbnailRect)) {
        thumbnailError = Attempt([this] {
            const std::unique_ptr<LGWorld> world =
                textOnly ? rendering->Scaled(thumbnailRect) : rendering->PosterScaled(thumbnailRect);
            return world ? CImageMedia::QT_SaveJPEG(world.get(), quality, thumbnail, thumbnailReplaces) : OSErr(fnfErr);
        });
        thumbnailWritten = thumbnailError == noErr;
        // A slide without a poster simply has no thumbnail.
        if (thumbnailError == fnfErr)
            thumbnailError = noErr;
    }
    rendering.reset();
}

CExportHTML::CExportHTML(CEngineHost* app, CImageTrack* set, const HTMLOptions& options, StoreOptions storeDefaults,
                         LCommander* super)
    : mApp(app), mSet(set), mOptions(options), mStoreDefaults(std::move(storeDefaults)), mSuper(super)
{
    mFragments.emplace_back();
    for (SInt16 i = 1; i <= kPicturesFolder; ++i)
        mFragments.push_back(IndText(kFragmentListID, i));
}

CExportHTML::~CExportHTML()
{
    DropQueuedSlides();
}

Boolean CExportHTML::DoExport()
{
    if (!DoSettings())
        return false;
    FSSpec folder;
    if (!GetDestinationFolder(folder))
        return false;
    mFolder = folder;
    if (!CExportWriteError::Reporting([this] { BuildPages(); return Boolean(true); }))
        return false;
    LaunchBrowser();
    return true;
}

void CExportHTML::LaunchBrowser()
{
    // Browser 1 is the desktop's default, 2 the other one the settings offered.
    if (mOptions.openInBrowser && !mFirstIndexPage.name.IsEmpty())
        UInternetConfig::PP_ICLaunchPage(mFirstIndexPage, mOptions.browser == 1 ? 0 : 1);
}

// ---- Settings.

const TSettingsPanes<HTMLOptions>& CExportHTML::Panes()
{
    using P = TSettingsPanes<HTMLOptions>;
    static const P panes{
        P::Text('titl', &HTMLOptions::title),
        P::Radio('extg', &HTMLOptions::extension, {{1, 'ext1'}, {2, 'ext2'}}),
        P::Radio('brwg', &HTMLOptions::browser, {{1, 'brw1'}, {2, 'brw2'}}),
        P::Color('colb', &HTMLOptions::backColor),
        P::Color('colt', &HTMLOptions::textColor),
        P::Color('coll', &HTMLOptions::linkColor),
        P::Color('colv', &HTMLOptions::visitedColor),
        P::Number('trow', &HTMLOptions::rows),
        P::Number('tcol', &HTMLOptions::columns),
        P::Number('pwid', &HTMLOptions::thumbWidth),
        P::Number('phgt', &HTMLOptions::thumbHeight),
        P::Quality('imgq', &HTMLOptions::quality),
        P::Check('embq', &HTMLOptions::embedMovies),
        P::Check('cii ', &HTMLOptions::showInfo),
        P::Check('inam', &HTMLOptions::showName),
        P::Check('ifsz', &HTMLOptions::showSize),
        P::Check('idmn', &HTMLOptions::showDimensions),
        P::Check('lnbw', &HTMLOptions::openInBrowser),
    };
    return panes;
}

Boolean CExportHTML::DoSettings()
{
    return TJobSettings<HTMLOptions>{
        .layoutID = kSettingsLayoutID,
        .super = mSuper,
        .panes = Panes(),
        .options = mOptions,
        .openDialog = mDialog,
        .store = mStoreDefaults,
        .getCurrentSettings = [this] { GetCurrentSettings(); },
        .prepare =
            [](CExportSettingsDialog& dialog) {
                ShowBrowsers(dialog);
                EnableInformationLines(dialog);
            },
        .check = [this](CExportSettingsDialog& dialog) { return CheckSettings(dialog); },
    }
        .Run();
}

// The two browser choices by the names of this desktop's browsers: its default one, and
// another when it has one (else the second choice cannot be made).
void CExportHTML::ShowBrowsers(CExportSettingsDialog& dialog)
{
    const std::vector<WebBrowser> browsers = UWebBrowsers::Find();
    if (!browsers.empty())
        dialog.SetCaption('brw1', browsers[0].name);
    if (browsers.size() >= 2) {
        dialog.SetCaption('brw2', browsers[1].name);
        return;
    }
    dialog.SetRadio('brwg', 'brw1');
    dialog.GetDialog()->FetchPaneByID<LPane>('brw2')->Disable();
}

void CExportHTML::GetCurrentSettings()
{
    if (mDialog == nullptr)
        return;
    HTMLOptions o;
    Panes().Read(*mDialog, o);
    mOptions = o;
}

// Rows and columns of at least one, and thumbnails of a sensible size; a refused number shows
// its old value again.
Boolean CExportHTML::CheckSettings(CExportSettingsDialog& dialog) const
{
    if (!CExportSettingsDialog::CheckRange({dialog.GetNumber('trow'), dialog.GetNumber('tcol')}, 1,
                                           kMaxRowsOrColumns, kRowsColumnsErrorItem)) {
        dialog.SetNumber('trow', mOptions.rows);
        dialog.SetNumber('tcol', mOptions.columns);
        return false;
    }
    if (!CExportSettingsDialog::CheckRange({dialog.GetNumber('pwid'), dialog.GetNumber('phgt')}, 1,
                                           kMaxThumbnailSide, kThumbnailSizeErrorItem)) {
        dialog.SetNumber('pwid', mOptions.thumbWidth);
        dialog.SetNumber('phgt', mOptions.thumbHeight);
        return false;
    }
    return true;
}

Boolean CExportHTML::GetDestinationFolder(FSSpec& folder)
{
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetTitle(IndText(CEngineHost::kStringListMisc, kFolderChooserTitleItem));
    return chooser.AskChooseFolder(folder);
}

// ---- Pages.

void CExportHTML::BuildPages()
{
    mStop = false;
    mFirstIndexPage = FSSpec();
    mFolderDirID = CFiler::GetDirID(&mFolder);
    if (mFolderDirID == 0)
        throw CExportWriteError(mFolder, dirNFErr);
    const std::vector<FSSpec> madeFolders = MakeSubFolders();
    mExported = std::make_unique<CExportedFiles>(
        mFolder, std::vector<std::string>{Fragment(kPagesFolder), Fragment(kThumbnailsFolder), Fragment(kPicturesFolder)});

    const SInt32 count = mSet->GetMediaCount();
    const SInt32 perPage = std::max(1, SInt32(mOptions.rows)) * std::max(1, SInt32(mOptions.columns));
    CheckPageNames(count, perPage, madeFolders);
    StExportProgress progress(*mSet, count, kProgressTitleItem);
    mPipeline = std::make_unique<TExportPipeline<SlideJob>>(
        count, [this](SInt32 n) { return PrepareSlide(n); },
        // Nothing is decoded ahead: the worker that draws a slide decodes its picture itself,
        // whole, for the picture and the thumbnail both, instead of waiting for another thread
        // to hand it over.
        [](SInt32) {});
    try {
        ForEachPage(count, perPage, mStop, [this](SInt32 page, SInt32 pages, SInt32 first, SInt32 last) {
            Build1Page(page, pages, first, last);
        });
    } catch (...) {
        // The pictures of the slide whose page failed are of no use either.
        if (mCurrent)
            SettleUnshown(*mCurrent);
        DropQueuedSlides();
        mExported->Finish(false);
        mExported.reset();
        throw;
    }
    DropQueuedSlides();
    mExported->Finish(!mStop);
    mExported.reset();
}

// Each sub-folder is made, or taken as it is when an earlier export made it.
std::vector<FSSpec> CExportHTML::MakeSubFolders()
{
    std::vector<FSSpec> made;
    const std::pair<SInt16, SInt32*> folders[] = {
        {kPagesFolder, &mPagesDirID}, {kThumbnailsFolder, &mThumbnailsDirID}, {kPicturesFolder, &mPicturesDirID}};
    for (const auto& [fragment, dirID] : folders) {
        const FSSpec spec = PageSpec(mFolderDirID, LStr255(Fragment(fragment)));
        OSErr err = FSpDirCreate(spec, smSystemScript, *dirID);
        if (err == noErr) {
            made.push_back(spec);
        } else if (err == dupFNErr) {
            Boolean isDirectory = false;
            err = FSpGetDirectoryID(spec, *dirID, isDirectory);
            if (err == noErr && !isDirectory)
                err = dupFNErr;
        }
        CExportWriteError::ThrowIfFailed(err, spec);
    }
    return made;
}

void CExportHTML::CheckPageNames(SInt32 count, SInt32 perPage, const std::vector<FSSpec>& madeFolders) const
{
    std::vector<FSSpec> pages;
    const SInt32 indexPages = PageCount(count, perPage);
    for (SInt32 page = 1; page <= indexPages; ++page) {
        LStr255 name;
        MakeIndexPageName(name, indexPages, page);
        pages.push_back(PageSpec(mFolderDirID, name));
    }
    for (SInt32 n = 1; n <= count; ++n)
        pages.push_back(PageSpec(mPagesDirID, LStr255(SlidePageName(n))));
    const auto taken = std::find_if(pages.begin(), pages.end(), [this](const FSSpec& page) { return !mExported->IsFree(page); });
    if (taken == pages.end())
        return;
    for (const FSSpec& folder : madeFolders)
        FSpDelete(folder);
    throw CExportWriteError(*taken, dupFNErr);
}

void CExportHTML::SettleUnshown(const SlideJob& job)
{
    const auto settle = [this](const FSSpec& file, Boolean written, Boolean replaces) {
        if (written && !replaces)
            FSpDelete(file);
        else if (written && mExported)
            mExported->Add(file);
    };
    settle(job.picture, job.pictureWritten, job.pictureReplaces);
    settle(job.thumbnail, job.thumbnailWritten, job.thumbnailReplaces);
}

FSSpec CExportHTML::PageSpec(SInt32 dirID, const LStr255& name) const
{
    FSSpec spec;
    spec.vRefNum = mFolder.vRefNum;
    spec.parID = dirID;
    spec.name.Assign(name.ToString());
    return spec;
}

void CExportHTML::MakeIndexPageName(LStr255& name, SInt32 pages, SInt32 page) const
{
    std::string text = Fragment(kIndexBaseName);
    if (pages != 1)
        text += std::to_string(page);
    text += mOptions.extension == 2 ? ".html" : ".htm";
    name.Assign(text);
}

std::string CExportHTML::SlidePageName(SInt32 number) const
{
    return std::to_string(number) + (mOptions.extension == 2 ? ".html" : ".htm");
}

void CExportHTML::RemoveExtension(LStr255& name)
{
    const std::string bytes(name.Bytes());
    const auto dot = bytes.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.AssignBytes(bytes.substr(0, dot));
}

void CExportHTML::MakeImageName(LStr255& name, SInt16 vRefNum, SInt32 dirID)
{
    const std::string base = CMarkupText::FirstCharacters(SafeFileName(name.ToString()), kImageNameLength);
    std::string candidate;
    for (int i = 0; i <= kMaxImageNameNumber; ++i) {
        candidate = base + (i > 0 ? std::to_string(i) : std::string()) + ".jpg";
        FSSpec spec;
        // An earlier export's own picture of that name is replaced.
        const bool onDisk = FSMakeFSSpec(vRefNum, dirID, Str255(candidate), spec) == noErr
            && !(mExported && mExported->IsEarlier(spec));
        if (!onDisk && !mTakenNames.contains({dirID, candidate}))
            break;
    }
    mTakenNames.emplace(dirID, candidate);
    name.Assign(candidate);
}

// ---- The slides' pictures, ahead of the pages.

std::shared_ptr<CExportHTML::SlideJob> CExportHTML::PrepareSlide(SInt32 number)
{
    auto job = std::make_shared<SlideJob>();
    CImageMedia* slide = mSet->GetMedia(number);
    job->number = number;
    job->textOnly = slide->GetTextOnly();
    job->embedMovie = slide->IsMovie() && mOptions.embedMovies;
    job->quality = CSlideRendering::CodecQuality(mOptions.quality);
    if (job->textOnly) {
        job->name.Assign(IndText(CEngineHost::kStringListMisc, kTextSlideNameItem));
    } else {
        FSSpec file;
        slide->GetFile(file);
        // The file's whole name, also past the 63 bytes a stored name keeps.
        job->name.Assign(FSpGetLongName(file));
        RemoveExtension(job->name);
    }
    Rect posterRect;
    slide->GetPosterRect(posterRect);
    CImageMedia::CalcFitInRect(posterRect, job->thumbnailRect, mOptions.thumbWidth, mOptions.thumbHeight);
    if (!job->embedMovie) {
        LStr255 pictureName = job->name;
        MakeImageName(pictureName, mFolder.vRefNum, mPicturesDirID);
        job->picture = PageSpec(mPicturesDirID, pictureName);
        job->pictureReplaces = FSpExists(job->picture);
    }
    LStr255 thumbnailName = job->name;
    MakeImageName(thumbnailName, mFolder.vRefNum, mThumbnailsDirID);
    job->thumbnail = PageSpec(mThumbnailsDirID, thumbnailName);
    job->thumbnailReplaces = FSpExists(job->thumbnail);
    const RGBColor setBack = mApp != nullptr ? mApp->GetShowOptions()->backColor : RGBColor{};
    job->rendering = std::make_unique<CSlideRendering>(*slide, setBack);
    return job;
}

// Pictures drawn for slides that no page will show (the export stopped) are removed again.
void CExportHTML::DropQueuedSlides()
{
    mCurrent.reset();
    if (!mPipeline)
        return;
    for (const auto& job : mPipeline->Drop())
        SettleUnshown(*job);
    mPipeline.reset();
}

std::string CExportHTML::Fragment(SInt32 index) const
{
    return index >= 1 && std::size_t(index) < mFragments.size() ? mFragments[std::size_t(index)] : std::string();
}
