// The set document commands: new, open, save as, the save question, the window title and the
// set's transition-sound file.
#include "app/CMyDialogHandler.h"
#include "app/CBGMListView.h"
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CSlidaraApp.h"
#include "app/CSortPanelView.h"
#include "app/CTextStyleListView.h"
#include "app/CThumbListView.h"
#include "app/CTransListView.h"
#include "app/UOptionalCalls.h"

#include "export/CExportWriteError.h"
#include "files/Aliases.h"
#include "files/Files.h"
#include "files/ReplacingFile.h"
#include "framework/LWindow.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "toolbox/Handles.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// String list 200: the application's name and the file dialogs' titles.
constexpr SInt16 kStringListTitles = 200;
constexpr SInt16 kAppNameItem = 1;
constexpr SInt16 kOpenTitleItem = 3;
constexpr SInt16 kSaveTitleItem = 4;
// String list 201: the name of an untitled set.
constexpr SInt16 kUntitledItem = 4;
constexpr SInt16 kErrorListID = 210;

// The text with ^0 and ^1 replaced.
std::string Substitute(const Str255& text, const std::string& p0, const std::string& p1 = {})
{
    std::string out;
    const std::string_view in = text.Bytes();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '^' && i + 1 < in.size() && (in[i + 1] == '0' || in[i + 1] == '1'))
            out += in[++i] == '0' ? p0 : p1;
        else
            out += in[i];
    }
    return out;
}

bool IsCommandD(const EventRecord& event)
{
    if (event.what != keyDown && event.what != autoKey)
        return false;
    const char ch = char(event.message & charCodeMask);
    return (event.modifiers & cmdKey) != 0 && (ch == 'd' || ch == 'D');
}

} // namespace

Boolean CSlidaraApp::CheckSave()
{
    ApplyPendingTyping();
    if (!sSetDirty)
        return true;
    switch (AskSaveChanges()) {
    case msg_OK: return SaveSet();
    case msg_DontSave: return true;
    default: return false;
    }
}

MessageT CSlidaraApp::AskSaveChanges()
{
    StResFileSaver saver(mAppResRef);
    CMyDialogHandler handler(kSaveChangesDialogID, this);
    for (;;) {
        MessageT message = handler.DoDialog();
        EventRecord event;
        handler.GetEventRecord(event);
        if (message == msg_Nothing && handler.GetGotEvent() && IsCommandD(event)) {
            CMyDialogHandler::SimulateButtonClick(
                dynamic_cast<LControlPane*>(handler.GetDialog()->FindPaneByID(msg_DontSave)));
            message = msg_DontSave;
        }
        if (message == msg_OK || message == msg_Cancel || message == msg_DontSave)
            return message;
    }
}

Boolean CSlidaraApp::SaveSetAs()
{
    FSSpec file;
    if (!AskSetFileToSave(file))
        return false;
    return WriteSetDocument(file);
}

Boolean CSlidaraApp::AskSetFileToSave(FSSpec& file)
{
    Str255 title;
    Str255 defaultName;
    {
        StResFileSaver saver(mAppResRef);
        GetIndString(title, kStringListTitles, kSaveTitleItem);
        GetIndString(defaultName, kStringListMisc, kUntitledItem);
    }
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kSetFileType);
    designator.SetFileCreator(kCreator);
    designator.SetTitle(title.ToString());
    designator.SetPreferenceKey(kSetFileType); // set files open and save in one folder
    return designator.AskDesignateFile(defaultName.ToString(), file);
}

Boolean CSlidaraApp::WriteSetDocument(const FSSpec& file)
{
    // A file that is replaced is written over whole rather than deleted first, so that a
    // failed write leaves it as it was; it becomes a set file all the same.
    const bool replacing = FSpExists(file);
    try {
        WriteSetFile(file);
    } catch (const LException& e) {
        ReportSaveFailure(file, OSErr(e.GetErrorCode()));
        return false;
    } catch (const std::bad_alloc&) {
        ReportSaveFailure(file, memFullErr);
        return false;
    }
    // What saves killed part-way left beside the set goes now.
    if (const auto where = FSpGetPath(file))
        RemoveLeftoverReplacements(where->parent_path());
    if (replacing) {
        FInfo info;
        if (FSpGetFInfo(file, info) == noErr
            && (info.fdType != kSetFileType || info.fdCreator != kCreator)) {
            info.fdType = kSetFileType;
            info.fdCreator = kCreator;
            FSpSetFInfo(file, info);
        }
    }
    SetDirty(false);
    SetWindowTitle();
    // The saved set heads the recent sets, unless it is listed already.
    if (CRecentSetsListView* recent = GetRecentSetsListView()) {
        MyRecentSets entry;
        entry.spec = file;
        entry.slideCount = SInt16(std::min<SInt32>(mTrack->GetMediaCount(), 0x7FFF));
        AliasHandle alias = nullptr;
        if (NewAlias(nullptr, file, alias) == noErr)
            entry.AdoptAlias(alias);
        recent->AddNewRecentSets(std::move(entry), false);
    }
    return true;
}

void CSlidaraApp::ReportSaveFailure(const FSSpec& file, OSErr err)
{
    const StResFileSaver saver(mAppResRef);
    // Asked before quitting, the alert says why the program is still there.
    CExportWriteError(file, err).Report(mSavingToQuit ? CExportWriteError::kQuitCancelledItem
                                                      : CExportWriteError::kSetNotSavedItem);
}

void CSlidaraApp::OpenSet()
{
    if (!CheckSave())
        return;
    FSSpec file;
    if (!AskSetFileToOpen(file))
        return;
    if (_OpenSet(file) == noErr && mPrefs.startShowOnOpen)
        PlayShowFrom(0);
}

Boolean CSlidaraApp::AskSetFileToOpen(FSSpec& file)
{
    const Str255 title = GetAppIndString(kStringListTitles, kOpenTitleItem);
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetTitle(title.ToString());
    chooser.SetPreferenceKey(kSetFileType);
    return chooser.AskChooseOneFile(LFileTypeList(std::vector<OSType>{kSetFileType}), file);
}

void CSlidaraApp::NewSet()
{
    if (!CheckSave())
        return;
    CloseTransSndFile();
    RebuildSndPopups();
    mCurMedia = nullptr;
    mCurSetSpec = FSSpec();

    mMasterSlidePoster.reset();
    mMasterSlide.reset();
    mShowOptions.masterSlide = FSSpec();
    UseResFile(mAppResRef);

    mTextStyles.Clear();
    mTextStyles.AddDefaultStyles();
    BuildTextStylePopup();
    mBGMList.Clear();

    mTrack = std::make_unique<CImageTrack>(this);
    // The old slides are gone with their plug-in transitions.
    LoadSetPlugIns(mCurSetSpec);
    ShowTrack();
    SetCurMedia(nullptr);
    ShowSetPanels();
    SetDirty(false);
}

void CSlidaraApp::ShowSetPanels()
{
    if (mPalette.styleList != nullptr) {
        mPalette.styleList->UpdateTable();
        mPalette.musicList->UpdateTable();
    }
    UpdateSoundControls();
    UpdateBGMControls();
    UpdateTimingControls();
    // The set's background colour and master slide, which the preferences panel shows.
    UpdatePrefsControls();
    UpdateMiscControls();
    UpdateScorePalette();
    BuildSlideFilePopup();
    SetRecentSetsControls(nullptr);
    SetWindowTitle();
}

FSSpec CSlidaraApp::SetPlugInsFolder(const FSSpec& setFile) const
{
    FSSpec folder;
    if (setFile.name.IsEmpty())
        return folder;
    const Str255 name = GetAppIndString(kStringListMisc, kSetPlugInsFolderItem);
    SInt32 dirID = 0;
    Boolean isFolder = false;
    if (!name.IsEmpty() && GetDirectoryID(setFile.vRefNum, setFile.parID, name, dirID, isFolder) == noErr && isFolder)
        FSMakeFSSpec(setFile.vRefNum, setFile.parID, name, folder);
    return folder;
}

void CSlidaraApp::LoadSetPlugIns(const FSSpec& setFile)
{
    UOptionalCalls::ReplaceSetPlugIns(*mPlugInManager, SetPlugInsFolder(setFile));
    if (mPalette.transList != nullptr) {
        mPalette.transList->DisposeTransAry();
        mPalette.transList->InitTransAry();
    }
}

void CSlidaraApp::ShowTrack()
{
    if (CThumbListView* strip = GetThumbListView()) {
        strip->SetTrack(mTrack.get());
        strip->UpdateTable();
    }
    if (mMain.sortPanel != nullptr)
        mMain.sortPanel->SetTrack(mTrack.get());
    if (CPreviewView* canvas = GetPreview())
        canvas->SetCurMedia(nullptr, false, true, false);
}

void CSlidaraApp::TrackSorted()
{
    CThumbListView* strip = GetThumbListView();
    if (strip == nullptr) {
        mTrack->SetCurIdx(mTrack->GetMediaCount() > 0 ? 1 : 0);
        return;
    }
    const STableCell first(1, 1);
    const Boolean firstWasSelected = strip->CellIsSelected(first);
    strip->UpdateTable();
    strip->SelectCell(first);
    if (firstWasSelected)
        strip->SelectionChanged();
}

void CSlidaraApp::SetWindowTitle()
{
    LWindow* window = GetMainWindow();
    if (window == nullptr)
        return;
    Str255 appName;
    Str255 setName;
    {
        StResFileSaver saver(mAppResRef);
        GetIndString(appName, kStringListTitles, kAppNameItem);
        if (mCurSetSpec.name.IsEmpty())
            GetIndString(setName, kStringListMisc, kUntitledItem);
        else
            setName = Str255(FSpGetLongName(mCurSetSpec));
    }
    window->SetDescriptor(appName.ToString() + " : " + setName.ToString());
}

OSErr CSlidaraApp::OpenTransSndFile()
{
    CloseTransSndFile();
    if (mCurSetSpec.name.IsEmpty())
        return fnfErr;
    // Beside the set file, else in its audio folder.
    FSSpec beside = mCurSetSpec;
    {
        StResFileSaver saver(mAppResRef);
        Str255 name;
        GetIndString(name, kStringListMisc, kTransSndFileItem);
        beside.name = Str63(name);
    }
    FSSpec found;
    OSErr err = FindAudioFile(beside, found);
    if (err != noErr)
        return err;
    StResFileSaver saver;   // opening makes the file current; the application's stays so
    const SInt16 refNum = FSpOpenResFile(found, fsRdPerm);
    if (refNum == -1)
        return ResError();
    mTransSndSpec = found;
    mTransSndResRef = refNum;
    return noErr;
}

void CSlidaraApp::ReportLeftOutSlides()
{
    const CImageTrack::LeftOutSlides& leftOut = mTrack->GetLeftOut();
    if (leftOut.Count() == 0)
        return;
    Str255 whole;
    Str255 notFound;
    Str255 damaged;
    {
        StResFileSaver saver(mAppResRef);
        GetIndString(whole, kErrorListID, kErrSlidesLeftOut);
        GetIndString(notFound, kErrorListID, kErrPicturesNotFound);
        GetIndString(damaged, kErrorListID, kErrDamagedSlides);
    }
    // As many of the first names as the alert's text has room for.
    std::string text;
    for (std::size_t shown = leftOut.firstNames.size() + 1; shown-- > 0;) {
        std::string names;
        for (std::size_t i = 0; i < shown; ++i)
            names += (i > 0 ? ", " : "") + leftOut.firstNames[i].ToString();
        if (SInt32(shown) < leftOut.notFound)
            names += shown > 0 ? ", …" : "…";
        std::string reasons;
        if (leftOut.notFound > 0)
            reasons = Substitute(notFound, std::to_string(leftOut.notFound), names);
        if (leftOut.damaged > 0)
            reasons += (reasons.empty() ? "" : " ") + Substitute(damaged, std::to_string(leftOut.damaged));
        text = Substitute(whole, std::to_string(leftOut.Count()), reasons);
        if (text.size() <= Str255::kMaxLength)
            break;
    }
    GiveError(Str255(text));
}

void CSlidaraApp::CloseTransSndFile()
{
    if (mTransSndResRef != 0)
        CloseResFile(mTransSndResRef);
    mTransSndResRef = 0;
    mTransSndSpec = FSSpec();
}
