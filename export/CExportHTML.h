// The slide set as a small web site in a folder the user chooses: index pages with a table of
// thumbnails, one page per slide with its picture (or its movie), an image map for its link
// areas and a navigation bar, and the JPEG pictures and thumbnails the pages show. The tags
// and labels come from the HTML fragment list (string list 202).
#pragma once

#include "engine/CEngineHost.h"
#include "engine/CImageTrack.h"
#include "engine/PrefRecords.h"
#include "export/CSlideRendering.h"
#include "files/FSSpec.h"
#include "toolbox/PString.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CExportSettingsDialog;
template <class Options>
class TSettingsPanes;
class CExportedFiles;
class LCommander;
class LStream;
template <class Job>
class TExportPipeline;

class CExportHTML {
public:
    using StoreOptions = std::function<void(const HTMLOptions&)>;

    // The HTML fragment list and the roles of the fragments the pages use.
    static constexpr SInt16 kFragmentListID = 202;
    enum : SInt16 {
        kTagEnd = 3, kColorPrefix = 6, kBlockSeparator = 8, kPageEdge = 9, kHeadOpen = 11, kHeadClose = 12,
        kTitleOpen = 13, kTitleClose = 14, kBodyOpen = 15, kBodyClose = 16, kTableOpen = 17, kTableClose = 18,
        kInfoRowOpen = 19, kRowOpen = 20, kRowClose = 21, kCellOpen = 22, kCellClose = 24, kCenterOpen = 25,
        kCenterClose = 26, kBlockOpen = 27, kBlockClose = 28, kInfoSeparator = 29, kLinkOpen = 32,
        kLinkClose = 33, kImageOpen = 34, kEmbedOpen = 35, kEmbedClose = 36, kFontOpen = 37, kFontClose = 38,
        kHeadingBreak = 39, kAlignValue = 42, kBorderAttr = 43, kSpacingAttr = 44, kPaddingAttr = 45,
        kWidthAttr = 46, kHeightAttr = 47, kAlignAttr = 48, kRowAlignAttr = 49, kAltAttr = 50, kUseMapAttr = 51,
        kAfterUseMap = 52, kMapOpen = 53, kMapClose = 54, kAreaOpen = 55, kCoordsAttr = 56, kRectShape = 57,
        kCircleShape = 58, kAreaHrefAttr = 59, kTextColorAttr = 60, kBackColorAttr = 61, kLinkColorAttr = 62,
        kVisitedColorAttr = 63, kPagesLabel = 64, kIndexLabel = 65, kPreviousLabel = 66, kNextLabel = 67,
        kBarSeparator = 68, kUpPath = 69, kIndexBaseName = 70, kPagesFolder = 71, kThumbnailsFolder = 72,
        kPicturesFolder = 73,
    };

    // One exported slide as its index page keeps it for the info row.
    struct HTMLMediaDesc {
        LStr255 name;
        UInt64 fileSize = 0;
        Rect posterRect;
    };

    // storeDefaults receives the options that OK or 'save' in the settings dialog confirmed;
    // super is the dialogs' super-commander.
    CExportHTML(CEngineHost* app, CImageTrack* set, const HTMLOptions& options, StoreOptions storeDefaults,
                LCommander* super = CEngineHost::sAppCommander);
    virtual ~CExportHTML();
    CExportHTML(const CExportHTML&) = delete;
    CExportHTML& operator=(const CExportHTML&) = delete;

    // Settings, folder, pages, browser. Either cancel writes nothing. A file that cannot be
    // written ends the export with an alert naming it; false then, and no browser opens.
    virtual Boolean DoExport();
    // The first index page in the user's browser, when the options ask for it.
    virtual void LaunchBrowser();
    virtual Boolean DoSettings();
    virtual void GetCurrentSettings();
    virtual Boolean GetDestinationFolder(FSSpec& folder);
    // Writes the pages into the chosen folder behind the progress window; throws
    // CExportWriteError when a file cannot be written.
    virtual void BuildPages();
    virtual void Build1Page(SInt32 page, SInt32 pages, SInt32 first, SInt32 last);
    virtual void AddPageIndexes(LStream& stream, SInt32 pages, SInt32 current);
    virtual void MakeIndexPageName(LStr255& name, SInt32 pages, SInt32 page) const;

    // Writers and the image pages (CExportHTMLPages.cpp, which writes the page indexes too). A
    // text (the user's or a file's) is escaped where it is written.
    virtual void WriteHTML(LStream& stream, std::string_view text, SInt32 flags);
    virtual void WriteHTML(LStream& stream, SInt32 index, SInt32 flags);
    virtual void WriteHTMLColor(LStream& stream, SInt32 index, const RGBColor& color);
    virtual void WriteHTMLNumber(LStream& stream, SInt32 index, SInt32 value, Boolean percent);
    virtual void WriteHTMLRect(LStream& stream, const ImageLinkRec& link);
    virtual void WriteHTMLOval(LStream& stream, const ImageLinkRec& link);
    // A relative URL of a file of the export: the prefix fragment as it stands, then the
    // folder fragment (0: none) and the file name, each percent-encoded.
    virtual std::string VerifyFileName(SInt16 prefixIndex, SInt16 folderIndex, const Str255& fileName) const;

    virtual void CreateImagePage(CImageMedia* slide, SInt32 number, const FSSpec& indexPage, HTMLMediaDesc& desc);
    virtual void CreateImagePreview(CImageMedia* slide, HTMLMediaDesc& desc, Rect& thumbnailRect);
    // Cuts the name before its last '.', unless that '.' is its first character.
    static void RemoveExtension(LStr255& name);
    // The name cut to 24 characters plus ".jpg", or plus 1, 2, ... 999 and ".jpg", the first
    // that no file in the folder has and no picture of this export has taken. A name that
    // could leave the folder or hide in it ('/', control characters, leading dots) is made
    // safe first.
    virtual void MakeImageName(LStr255& name, SInt16 vRefNum, SInt32 dirID);
    virtual void AddNavigationTool(LStream& stream, SInt32 number, const FSSpec& indexPage);

    const HTMLOptions& GetOptions() const { return mOptions; }
    // The first index page, once the pages were written.
    const FSSpec& GetFirstIndexPage() const { return mFirstIndexPage; }
    void SetDestinationFolder(const FSSpec& folder) { mFolder = folder; }

private:
    // One slide's pictures: named on the main thread in slide order, drawn and written by a
    // worker (Render).
    struct SlideJob {
        SInt32 number = 0;
        Boolean textOnly = false;
        Boolean embedMovie = false;
        LStr255 name;
        FSSpec picture;            // no name: no picture is drawn (an embedded movie)
        FSSpec thumbnail;
        Boolean pictureReplaces = false;     // the name is an earlier export's file
        Boolean thumbnailReplaces = false;
        Rect thumbnailRect;
        UInt32 quality = 0;
        std::unique_ptr<CSlideRendering> rendering;

        OSErr pictureError = noErr;
        OSErr thumbnailError = noErr;
        Boolean pictureWritten = false;
        Boolean thumbnailWritten = false;
        Boolean memoryWarned = false;

        void Render();
    };

    static void ShowBrowsers(CExportSettingsDialog& dialog);
    std::string Fragment(SInt32 index) const;
    FSSpec PageSpec(SInt32 dirID, const LStr255& name) const;
    std::string SlidePageName(SInt32 number) const;
    void WriteHead(LStream& stream, std::string_view heading, std::string_view fontSize);
    void WriteImageMap(LStream& stream, CImageMedia* slide, SInt32 number, const LStr255& name);
    SInt32 LinkTarget(const ImageLinkRec& link, SInt32 number) const;
    // Makes the sub-folders that are missing; returns those it made.
    std::vector<FSSpec> MakeSubFolders();
    // Pages have fixed names: one that a file of the user's holds stops the export before
    // anything is written (the sub-folders made for it go again).
    void CheckPageNames(SInt32 count, SInt32 perPage, const std::vector<FSSpec>& madeFolders) const;
    // The movie copied into the pictures sub-folder under its own name, unless a file of that
    // name is there already; the copy's name, empty when there is none.
    std::string CopyMovie(const FSSpec& movie);
    // The pictures of a slide that no page shows: removed, but an earlier export's file that
    // one of them replaced stays the export's own.
    void SettleUnshown(const SlideJob& job);
    void WriteFile(const FSSpec& file, LStream& stream) const;
    // The settings dialog's panes and the options' fields they show.
    static const TSettingsPanes<HTMLOptions>& Panes();
    Boolean CheckSettings(CExportSettingsDialog& dialog) const;

    // The pictures of the slides, drawn ahead on the workers in slide order.
    std::shared_ptr<SlideJob> PrepareSlide(SInt32 number);
    void DropQueuedSlides();

    CEngineHost* mApp;
    CImageTrack* mSet;
    HTMLOptions mOptions;
    StoreOptions mStoreDefaults;
    LCommander* mSuper;
    CExportSettingsDialog* mDialog = nullptr;   // while the settings dialog is open

    FSSpec mFolder;
    SInt32 mFolderDirID = 0;
    SInt32 mPagesDirID = 0;
    SInt32 mThumbnailsDirID = 0;
    SInt32 mPicturesDirID = 0;
    FSSpec mFirstIndexPage;
    Boolean mStop = false;

    std::vector<std::string> mFragments;
    std::set<std::pair<SInt32, std::string>> mTakenNames;   // (folder, name) of pictures chosen
    std::unique_ptr<CExportedFiles> mExported;   // while the pages are written
    std::unique_ptr<TExportPipeline<SlideJob>> mPipeline;
    std::shared_ptr<SlideJob> mCurrent;          // the slide being written
};
