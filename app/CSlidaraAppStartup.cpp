/*
 * Brings the application object from launch to a working main window, then looks after its
 * preferences, the documents it is asked to open, and its ending. The launch constructor is one
 * ordered sequence: each step leaves members that a later one reads, such as the folders for the
 * plug-ins and players. Preferences exist twice, as working copies in the application and as the
 * records in mPrefHandler, and CopyPreferencesOut carries the first into the second before a
 * write. Documents named on launch are turned into an open-documents Apple event, the kind
 * HandleAppleEvent either holds back or passes to DoAEOpenDoc.
 */
#include "app/CSlidaraApp.h"
#include "app/CBGMListView.h"
#include "app/CBorderView.h"
#include "app/CLiveResizeAttachment.h"
#include "app/LCFString.h"
#include "app/CNudgeControl.h"
#include "app/CPictFrameView.h"
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CScalePanelView.h"
#include "app/CSlidaraWindow.h"
#include "app/CSortPanelView.h"
#include "app/CSplashView.h"
#include "app/CStyleTextView.h"
#include "app/CTextPosControl.h"
#include "app/CTextStyleGroupView.h"
#include "app/CTextStyleListView.h"
#include "app/CThumbListView.h"
#include "app/CTransListView.h"
#include "app/CURLBevelButton.h"

#include "engine/CChromatone.h"
#include "export/CHandoutPreviewView.h"
#include "export/CPrintFooterView.h"
#include "export/CPrintHeaderView.h"
#include "export/CPrintListView.h"
#include "files/Files.h"
#include "files/Folders.h"
#include "framework/LWindow.h"
#include "framework/UNavServicesDialogs.h"
#include "framework/UTerminationSignals.h"
#include "framework/URegistrar.h"
#include "media/Movies.h"
#include "quickdraw/Screens.h"
#include "resources/ApplicationResFile.h"
#include "resources/StringResources.h"
#include "system/Bundles.h"
#include "toolbox/LException.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"

#include <cstdlib>

// Filled in by the launch constructor, which then uses it to ask for the process information.
ProcessSerialNumber CSlidaraApp::sAppPSN;

namespace {

constexpr SInt16 kErrNoMultimedia = 1;
// Error list items about the preferences file.
constexpr SInt16 kErrPrefsNotRead = 4;
// Used for the write at the end and also for a failed automatic save.
constexpr SInt16 kErrPrefsNotWritten = 5;

// The PlugIns folder name comes from this list, the Modules name from kStringListMisc, so the two
// item numbers below index different lists.
constexpr SInt16 kTitlesListID = 200;
constexpr SInt16 kPlugInsFolderItem = 5;
constexpr SInt16 kModulesFolderItem = 24;


// The bundle's folder of that name (an item of a string list); an empty specification when the
// bundle has no such folder.
FSSpec FindBundleFolder(SInt16 listID, SInt16 item)
{
    Str255 name;
    GetIndString(name, listID, item);
    // Without a name there is nothing to ask the bundle for.
    if (name.IsEmpty())
        return FSSpec();
    const LCFString resourceName(name, kCFStringEncodingMacRoman, kCFAllocatorDefault);
    const CFURLRef url = CFBundleCopyResourceURL(CFBundleGetMainBundle(), resourceName, nullptr, nullptr);
    FSSpec folder;
    FSRef ref;
    // The order matters: the null test guards the two URL calls, and ref is filled before
    // FSRefMakeFSSpec reads it. A plain file of the right name is refused by the directory test.
    const bool found = url != nullptr && CFURLHasDirectoryPath(url) && CFURLGetFSRef(url, &ref)
                       && FSRefMakeFSSpec(ref, folder) == noErr;
    // A Copy function hands over ownership, so the URL is released here whether or not the folder
    // was accepted.
    if (url != nullptr)
        CFRelease(url);
    return found ? folder : FSSpec();
}

} // namespace

// The delegated constructor has finished before this body starts, so an exception thrown below
// still runs the destructor.
CSlidaraApp::CSlidaraApp(LaunchTag) : CSlidaraApp()
{
    // Has to come before cmd_New, because the window layouts refer to these classes by ID.
    RegisterClasses();
    // The multimedia libraries are part of the program; this only fails when they cannot start.
    if (EnterMovies() != noErr) {
        GiveError(kErrNoMultimedia);
        // This exit does not unwind the stack. No preferences have been read yet, so there are
        // none to save.
        std::exit(EXIT_FAILURE);
    }
    sAppCommander = this;
    GetCurrentProcess(sAppPSN);
    ProcessInfoRec info;
    // GetProcessInformation writes the program's file specification through this pointer, straight
    // into mAppSpec. GetAppPackageFolder must therefore come afterwards, or its bundle folder
    // would be overwritten.
    info.processAppSpec = &mAppSpec;
    GetProcessInformation(sAppPSN, info);
    GetAppPackageFolder();
    // The two folders are needed at once: the plug-in manager is built with mPlugInsFolder, and
    // FindPlayerApps searches mModulesFolder.
    LocateModulesFolder();
    LocatePlugInsFolder();
    mPlugInManager = std::make_unique<CTransPlugInManager>(this, mPlugInsFolder);
    FindPlayerApps();
    OpenPreferences();
    sMainDeviceRect = GetMainDevice().gdRect;
    // The clock as seed makes the random sequence differ from one launch to the next.
    QDRandSeed() = SInt32(GetDateTime());
    ListSystemSounds();
    mChromatone = std::make_unique<CChromatone>();
    // The player's notes open the sound device: a failure is told now, once.
    CheckSoundOutput();
    mLaunched = true;
    // Installed only after OpenPreferences, since QuitOnSignal uses mPrefAutoSave without a test.
    UTerminationSignals::Install([this] { QuitOnSignal(); });
    ObeyCommand(cmd_New, nullptr);
    // The problem was noted while OpenPreferences built the handler, but is told only after the
    // command that builds the windows. Taking it also clears it, so it is reported once.
    if (mPrefHandler->TakeReadProblem() != noErr)
        GiveError(kErrPrefsNotRead);
}

// Ties each pane class to its class_ID, which is how a window layout names the class to create. A
// new custom pane class needs its line here before a layout can use it.
void CSlidaraApp::RegisterClasses()
{
    URegistrar::RegisterFrameworkClasses();
    URegistrar::RegisterClass<CSlidaraWindow>(CSlidaraWindow::class_ID);
    URegistrar::RegisterClass<CPictFrameView>(CPictFrameView::class_ID);
    URegistrar::RegisterClass<CPreviewView>(CPreviewView::class_ID);
    URegistrar::RegisterClass<CTransListView>(CTransListView::class_ID);
    URegistrar::RegisterClass<CBGMListView>(CBGMListView::class_ID);
    URegistrar::RegisterClass<CTextStyleListView>(CTextStyleListView::class_ID);
    URegistrar::RegisterClass<CThumbListView>(CThumbListView::class_ID);
    URegistrar::RegisterClass<CScalePanelView>(CScalePanelView::class_ID);
    URegistrar::RegisterClass<CSortPanelView>(CSortPanelView::class_ID);
    URegistrar::RegisterClass<CTextStyleGroupView>(CTextStyleGroupView::class_ID);
    URegistrar::RegisterClass<CURLBevelButton>(CURLBevelButton::class_ID);
    URegistrar::RegisterClass<CStyleTextView>(CStyleTextView::class_ID);
    URegistrar::RegisterClass<CBorderView>(CBorderView::class_ID);
    URegistrar::RegisterClass<CSplashView>(CSplashView::class_ID);
    URegistrar::RegisterClass<CTextPosControl>(CTextPosControl::class_ID);
    URegistrar::RegisterClass<CNudgeControl>(CNudgeControl::class_ID);
    URegistrar::RegisterClass<CRecentSetsListView>(CRecentSetsListView::class_ID);
    URegistrar::RegisterClass<CLiveResizeAttachment>(CLiveResizeAttachment::class_ID);
    URegistrar::RegisterClass<CHandoutPreviewView>(CHandoutPreviewView::class_ID);
    URegistrar::RegisterClass<CPrintListView>(CPrintListView::class_ID);
    URegistrar::RegisterClass<CPrintHeaderView>(CPrintHeaderView::class_ID);
    URegistrar::RegisterClass<CPrintFooterView>(CPrintFooterView::class_ID);
    CImageTrack::RegisterShowClasses();
}

void CSlidaraApp::GetAppPackageFolder()
{
    // The package is the bundle folder, which holds the resource file, Modules and PlugIns;
    // the program file lies elsewhere (bin/), so the folder is not found from it.
    FSSpec bundle;
    // If the path cannot be converted, mAppSpec keeps the program file that GetProcessInformation
    // stored.
    if (FSpFromPath(GetBundleFolder(), bundle) == noErr)
        mAppSpec = bundle;
}

void CSlidaraApp::LocateModulesFolder()
{
    mModulesFolder = FindBundleFolder(kStringListMisc, kModulesFolderItem);
}

void CSlidaraApp::LocatePlugInsFolder()
{
    mPlugInsFolder = FindBundleFolder(kTitlesListID, kPlugInsFolderItem);
}

// Both specifications are cleared first, so they stay empty when there is no Modules folder or no
// matching file in it.
void CSlidaraApp::FindPlayerApps()
{
    mClassicPlayerSpec = FSSpec();
    mOSXPlayerSpec = FSSpec();
    if (mModulesFolder.IsNone())
        return;
    const std::unique_ptr<MyFileList> players =
        CFiler::MakeFileList(&mModulesFolder, kPlayerCreator, kPlayerType, true);
    if (players == nullptr)
        return;
    for (const MyFileInfo& entry : *players) {
        // A capital X anywhere in the file name decides: "Player X" would go to mOSXPlayerSpec,
        // "Player" to mClassicPlayerSpec. When several files fall on the same side, the last one
        // listed wins.
        if (entry.spec.name.Bytes().find('X') != std::string_view::npos)
            mOSXPlayerSpec = entry.spec;
        else
            mClassicPlayerSpec = entry.spec;
    }
}

void CSlidaraApp::OpenPreferences()
{
    Str255 fileName;
    GetIndString(fileName, CSlidaraPref::kFileNameListID, CSlidaraPref::kFileNameIndex);
    // The constructor already reads the file and falls back to defaults when that fails, so the
    // copies below always have usable values to take.
    mPrefHandler = std::make_unique<CSlidaraPref>(fileName, kCreateFolder);
    // CopyPreferencesOut mirrors these assignments. An option record added here needs its line
    // there too, or changes to it would not be saved.
    mHTMLOptions = mPrefHandler->mHTMLOptions;
    mXMLOptions = mPrefHandler->mXMLOptions;
    mJPEGOptions = mPrefHandler->mJPEGOptions;
    mMovieOptions = mPrefHandler->mMovieOptions;
    mEncapOptions = mPrefHandler->mEncapOptions;
    mHandoutOptions = mPrefHandler->mHandoutOptions;
    mPrefs = mPrefHandler->mPrefs;
    UNavServicesDialogs::SetLastFolders(mPrefHandler->mDialogFolders);
    // Choices are kept as they are made, not only at quit.
    mPrefAutoSave = std::make_unique<CPrefAutoSave>(
        *mPrefHandler, [this] { CopyPreferencesOut(); }, [this](OSErr) { GiveError(kErrPrefsNotWritten); });
}

void CSlidaraApp::ListSystemSounds()
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    FSSpec folder;
    if (FindFolder(kOnSystemDisk, kSystemSoundsFolderType, kDontCreateFolder, vRefNum, dirID) != noErr
        || FSMakeFSSpec(vRefNum, dirID, Str255(), folder) != noErr)
        return;
    // The member is replaced only by a list that was really made; otherwise it keeps what it had.
    if (auto sounds = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true))
        mSystemSounds = std::move(sounds);
}

// Meant for the end of the program, since it destroys the score palette's handler. WriteSelf comes
// last so that the file receives both the copied options and what that handler stored.
void CSlidaraApp::WritePreferences()
{
    CopyPreferencesOut();
    // The score palette's handler stores the palette's place and visibility as it goes.
    mScoreHandler.reset();
    if (mPrefHandler->WriteSelf() != noErr)
        GiveError(kErrPrefsNotWritten);
}

// Only updates the records in memory; writing them is left to the caller. It also serves as the
// automatic save's callback, which brings the records up to date.
void CSlidaraApp::CopyPreferencesOut()
{
    mPrefHandler->mHTMLOptions = mHTMLOptions;
    mPrefHandler->mXMLOptions = mXMLOptions;
    mPrefHandler->mJPEGOptions = mJPEGOptions;
    mPrefHandler->mMovieOptions = mMovieOptions;
    mPrefHandler->mEncapOptions = mEncapOptions;
    mPrefHandler->mHandoutOptions = mHandoutOptions;
    mPrefHandler->mPrefs = mPrefs;
    mPrefHandler->mDialogFolders = UNavServicesDialogs::GetLastFolders();
    if (mOptionPalette != nullptr) {
        WinPosRec pos;
        // The stored record is loaded first, so that only its bounds and visibility change.
        // Without an option palette the stored position stays as it is.
        mPrefHandler->GetWinBound_Option(pos);
        mOptionPalette->GetGlobalBounds(pos.bounds);
        pos.visible = mOptionPalette->IsVisible();
        mPrefHandler->SetWinBound_Option(pos);
    }
}

// Asked to end by a signal (a kill, Ctrl-C, the end of the session), the program ends without
// the save question, which nobody may be there to answer: the set file stays as last saved,
// the preferences are written now and again as the program ends.
void CSlidaraApp::QuitOnSignal()
{
    mPrefAutoSave->WriteIfChanged();
    // The qualified name selects the base class's version; a plain DoQuit(0) would come back to
    // the override below and its CheckSave.
    LApplication::DoQuit(0);
}

void CSlidaraApp::DoQuit(SInt32 saveOption)
{
    {
        // Keeps mSavingToQuit true exactly while CheckSave runs. The destructor clears it on
        // success, on the early return and on an exception alike.
        struct SavingToQuit {
            Boolean& flag;
            explicit SavingToQuit(Boolean& f) : flag(f) { flag = true; }
            ~SavingToQuit() { flag = false; }
        } saving(mSavingToQuit);
        // A false answer calls the quit off and the program goes on running.
        if (!CheckSave())
            return;
    }
    if (GetPreview() != nullptr)
        GetPreview()->SetCurMedia(nullptr, false, false, false);
    LApplication::DoQuit(saveOption);
}

void CSlidaraApp::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& outResult,
                                   SInt32 eventNumber)
{
    // During a show the event is copied and kept in order of arrival, so the track does not gain
    // slides while it plays. Other events go to the framework even then.
    if (eventNumber == ae_OpenDoc && mTrack->IsShowRunning())
        mHeldAppleEvents.push_back(event);
    else if (eventNumber == ae_OpenDoc)
        DoAEOpenDoc(event, reply, eventNumber);
    else
        LApplication::HandleAppleEvent(event, reply, outResult, eventNumber);
}

void CSlidaraApp::DoAEOpenDoc(const AppleEvent& event, AppleEvent&, SInt32)
{
    AEDescList docList;
    ThrowIfOSErr_(AEGetParamDesc(event, keyDirectObject, typeWildCard, docList));
    std::vector<FSSpec> sets;
    std::vector<FSSpec> folders;
    std::vector<FSSpec> others;
    SortOpenedItems(docList, sets, folders, others);
    AEDisposeDesc(docList);

    // The items below go into the track and its thumbnail list, so the windows are built first.
    if (!mWindowsBuilt)
        ObeyCommand(cmd_New, nullptr);
    if (!others.empty())
        mTrack->AddFiles(others, CImageTrack::kAtEnd);
    for (const FSSpec& folder : folders)
        mTrack->AddFromFolder(folder, CImageTrack::kAtEnd);
    // Only the first set is opened. Given a.set, b.set and c.jpg, c.jpg is added to the track,
    // then a.set is opened, and b.set is passed over.
    const bool opened = !sets.empty() && _OpenSet(sets.front(), true) == noErr;
    if ((!others.empty() || !folders.empty()) && GetThumbListView() != nullptr)
        GetThumbListView()->UpdateTable();
    // Pictures or folders alone do not start a show; a set must have opened without error.
    if (opened && mPrefs.startShowOnOpen)
        PlayShowFrom(0);
}

void CSlidaraApp::SortOpenedItems(const AEDescList& docList, std::vector<FSSpec>& sets,
                                  std::vector<FSSpec>& folders, std::vector<FSSpec>& others) const
{
    SInt32 count = 0;
    ThrowIfOSErr_(AECountItems(docList, count));
    // Apple event lists count from 1.
    for (SInt32 i = 1; i <= count; ++i) {
        UInt8 stored[kFSSpecStoredSize];
        AEKeyword keyword = 0;
        DescType type = 0;
        Size actual = 0;
        // An item that cannot be had as a file specification of the expected size is skipped, and
        // the rest are still sorted.
        if (AEGetNthPtr(docList, i, typeFSS, keyword, type, stored, Size(sizeof stored), actual) != noErr
            || actual != Size(sizeof stored))
            continue;
        const FSSpec item = LoadFSSpec(stored);
        FInfo info;
        const bool known = FSpGetFInfo(item, info) == noErr;
        // Both creator and type must match for a set. A file whose information cannot be read is
        // not lost: it lands among the others unless it is a directory.
        if (known && info.fdCreator == kCreator && info.fdType == kSetFileType)
            sets.push_back(item);
        else if (CFiler::IsDirectory(&item))
            folders.push_back(item);
        else
            others.push_back(item);
    }
}

void CSlidaraApp::HandleLaterLaunch(const std::vector<std::filesystem::path>& documents)
{
    // The window is looked up when the posted step runs, not now, so it may be missing or built in
    // between.
    PostToEventLoop([this] {
        if (mMain.window != nullptr)
            mMain.window->Select();
    });
    OpenLaunchDocuments(documents);
}

void CSlidaraApp::OpenLaunchDocuments(const std::vector<std::filesystem::path>& documents)
{
    std::vector<std::filesystem::path> present;
    std::string missing;
    for (const std::filesystem::path& document : documents) {
        // With an error code exists does not throw; a path that cannot be examined counts as
        // missing.
        std::error_code ec;
        if (std::filesystem::exists(document, ec))
            present.push_back(document);
        else
            missing += (missing.empty() ? "" : "”, “") + document.string();
    }
    if (!present.empty())
        PostAppleEvent(MakeOpenDocumentsEvent(present));
    // The text is captured by copy, because the local string is gone when the posted step runs.
    // Two missing files a and b give a”, “b, so the outermost quotation marks have to come from
    // the error text.
    if (!missing.empty())
        PostToEventLoop([this, missing] { GiveError(Str255(ErrorListText(kErrNoSuchDocument, missing))); });
}

void CSlidaraApp::EventMouseDown(const EventRecord& event)
{
    // While this holds, mouse clicks are dropped here and do not reach the framework.
    if (EffectsDialogOn())
        return;
    LApplication::EventMouseDown(event);
}
