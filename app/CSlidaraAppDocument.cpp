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

#include "export/CExportWriteError.h"
#include "files/Aliases.h"
#include "files/Files.h"
#include "files/ReplacingFile.h"
#include "framework/LWindow.h"
#include "framework/UModalAlerts.h"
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
    // A caret not followed by 0 or 1 is copied as it stands. Inserted text is not scanned again,
    // so a "^1" inside p0 stays literal. With p0 "3", "^0 pictures" becomes "3 pictures".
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
    // A held key arrives as autoKey, so it counts as well as the first press.
    if (event.what != keyDown && event.what != autoKey)
        return false;
    // The low byte of the message holds the character; both cases are accepted because Shift or
    // Caps Lock gives 'D'.
    const char ch = char(event.message & charCodeMask);
    return (event.modifiers & cmdKey) != 0 && (ch == 'd' || ch == 'D');
}

} // namespace

// True tells the caller that it may replace the open set: nothing had changed, the save succeeded,
// or the user chose not to save. NewSet and OpenSet stop on false.
Boolean CSlidaraApp::CheckSave()
{
    // Applied before the dirty flag is read, so that text typed a moment ago can still count as a
    // change.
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
    // DoDialog also returns for events that choose no button, so the loop runs until one of the
    // three answers comes.
    for (;;) {
        MessageT message = handler.DoDialog();
        EventRecord event;
        handler.GetEventRecord(event);
        // Command-D stands for the Don't Save button. It is looked at only when the dialog made no
        // message of the event itself.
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
    // Cancelling the file dialog gives false, just as a failed write does, so a caller sees only
    // that nothing was saved.
    if (!AskSetFileToSave(file))
        return false;
    return WriteSetDocument(file);
}

Boolean CSlidaraApp::AskSetFileToSave(FSSpec& file)
{
    Str255 title;
    Str255 defaultName;
    {
        // The strings are read with the application's resource file current. The block ends before
        // the file dialog runs, so the file that was current before is back by then.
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
    // Whether the file existed had to be asked before this point, since after a successful write
    // it exists either way. Both failures return early and leave the dirty flag, the window title
    // and the recent sets as they were.
    try {
        WriteSetFile(file);
    } catch (const LException& e) {
        ReportSaveFailure(file, OSErr(e.GetErrorCode()));
        return false;
    } catch (const std::bad_alloc&) {
        // A failed allocation carries no error code of its own, so the Memory Manager's code is
        // reported in its place.
        ReportSaveFailure(file, memFullErr);
        return false;
    }
    // What saves killed part-way left beside the set goes now.
    if (const auto where = FSpGetPath(file))
        RemoveLeftoverReplacements(where->parent_path());
    if (replacing) {
        FInfo info;
        // Replacing keeps the old file's type and creator, so they are corrected here, and written
        // only when one of them differs.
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
        // The entry's count is 16 bits wide: 40000 slides are kept as 32767, where a plain cast
        // would give -25536.
        entry.slideCount = SInt16(std::min<SInt32>(mTrack->GetStoredCount(), 0x7FFF));
        AliasHandle alias = nullptr;
        // Without an alias the entry is still added, with the file spec alone.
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
    // The save question comes before the file dialog, so refusing either one leaves the open set
    // in place.
    if (!CheckSave())
        return;
    FSSpec file;
    if (!AskSetFileToOpen(file))
        return;
    // The show starts only when the set really opened and the preference asks for it.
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
    // Cleared before the track is replaced further down, so that no step in between, nor the
    // typing applied by SetCurMedia, reaches a slide of the old track.
    mCurMedia = nullptr;
    // An empty name marks an untitled set: SetWindowTitle, SetPlugInsFolder and OpenTransSndFile
    // all test for it.
    mCurSetSpec = FSSpec();

    mMasterSlidePoster.reset();
    mMasterSlide.reset();
    mShowOptions.masterSlide = FSSpec();
    UseResFile(mAppResRef);

    mTextStyles.Clear();
    mTextStyles.AddDefaultStyles();
    BuildTextStylePopup();
    mBGMList.Clear();

    // The assignment destroys the old track and its slides. That has to happen before
    // LoadSetPlugIns clears the plug-ins which their transitions may come from.
    mTrack = std::make_unique<CImageTrack>(this);
    // The old slides are gone with their plug-in transitions.
    LoadSetPlugIns(mCurSetSpec);
    ShowTrack();
    SetCurMedia(nullptr);
    ShowSetPanels();
    // Comes last, so that nothing done while the empty set is built and shown leaves it marked as
    // changed.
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

// Gives a spec with an empty name when there is no such folder, which LoadSetPlugIns takes to mean
// that there is nothing to load.
FSSpec CSlidaraApp::SetPlugInsFolder(const FSSpec& setFile) const
{
    FSSpec folder;
    if (setFile.name.IsEmpty())
        return folder;
    const Str255 name = GetAppIndString(kStringListMisc, kSetPlugInsFolderItem);
    SInt32 dirID = 0;
    Boolean isFolder = false;
    // A plain file that happens to bear the folder's name is not accepted.
    if (!name.IsEmpty() && GetDirectoryID(setFile.vRefNum, setFile.parID, name, dirID, isFolder) == noErr && isFolder)
        FSMakeFSSpec(setFile.vRefNum, setFile.parID, name, folder);
    return folder;
}

void CSlidaraApp::LoadSetPlugIns(const FSSpec& setFile)
{
    // The plug-ins of the set before go; those of the folder beside the new set come.
    mPlugInManager->ClearSetPlugIns();
    if (const FSSpec folder = SetPlugInsFolder(setFile); !folder.name.IsEmpty())
        mPlugInManager->InitSetPlugIns(folder);
    if (mPalette.transList != nullptr) {
        // The list is emptied and filled again because its transitions may belong to plug-ins that
        // have just gone or come.
        mPalette.transList->DisposeTransAry();
        mPalette.transList->InitTransAry();
    }
}

// To be called whenever mTrack is replaced: the strip and the sort panel are given the bare
// pointer, while mTrack keeps the ownership. The canvas is emptied because its slide belonged to
// the track before.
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
        // Slides count from 1, and 0 stands for no current slide in an empty track.
        mTrack->SetCurIdx(mTrack->GetMediaCount() > 0 ? 1 : 0);
        return;
    }
    const STableCell first(1, 1);
    // Read before SelectCell changes the selection. If the first cell was selected already,
    // selecting it again may report no change, although sorting may have put another slide there;
    // SelectionChanged is then called by hand.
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
    // Closing first means that every early return below leaves no sound file open and
    // mTransSndResRef at 0.
    CloseTransSndFile();
    if (mCurSetSpec.name.IsEmpty())
        return fnfErr;
    // Beside the set file, else in its audio folder.
    FSSpec beside = mCurSetSpec;
    {
        StResFileSaver saver(mAppResRef);
        Str255 name;
        GetIndString(name, kStringListMisc, kTransSndFileItem);
        // Only the name is exchanged; the volume and folder remain those of the set file.
        beside.name = Str63(name);
    }
    FSSpec found;
    OSErr err = FindAudioFile(beside, found);
    if (err != noErr)
        return err;
    StResFileSaver saver;   // opening makes the file current; the application's stays so
    const SInt16 refNum = FSpOpenResFile(found, fsRdPerm);
    // The Resource Manager answers -1 on failure. The error is read before the saver's destructor
    // runs, which could change it.
    if (refNum == -1)
        return ResError();
    // The two fields are set together and only on success; CloseTransSndFile clears them together.
    mTransSndSpec = found;
    mTransSndResRef = refNum;
    return noErr;
}

void CSlidaraApp::ReportLeftOutSlides()
{
    const CImageTrack::LeftOutSlides& leftOut = mTrack->GetLeftOut();
    const std::vector<Str63> music = mBGMList.GetNotFoundNames();
    // Missing files take precedence. Their alert mentions damaged slides too, so the separate
    // message below is only for sets where damage is the sole trouble.
    if (leftOut.NotFound() > 0 || !music.empty()) {
        if (AskKeepNotFound(leftOut, music))
            RemoveNotFound();
        return;
    }
    if (leftOut.damaged == 0)
        return;
    Str255 whole;
    Str255 damaged;
    {
        StResFileSaver saver(mAppResRef);
        GetIndString(whole, kErrorListID, kErrSlidesLeftOut);
        GetIndString(damaged, kErrorListID, kErrDamagedSlides);
    }
    const std::string count = std::to_string(leftOut.damaged);
    // Substituted in two steps: the count goes into the sentence about damaged slides, and that
    // sentence then becomes ^1 of the whole message, whose ^0 is the count again.
    GiveError(Str255(Substitute(whole, count, Substitute(damaged, count))));
}

namespace {

// Items of the string list of the files-not-found alert.
enum ENotFoundItem : SInt16 {
    // Each kind's plural must directly follow its singular, because CountedKinds reaches it by
    // adding 1: kOneMovie is 3 and kMovies is 4.
    kOnePicture = 1, kPictures, kOneMovie, kMovies, kOneSound, kSounds, kOneMusicFile, kMusicFiles,
    kListComma, kListAnd, kNamesItem, kOneDamaged, kDamaged
};

Str255 ListItem(SInt16 listID, SInt16 item)
{
    Str255 text;
    GetIndString(text, listID, item);
    return text;
}

// "3 pictures, 1 movie and 2 music files": the kinds with a count, joined as a sentence.
std::string CountedKinds(SInt16 listID, const std::vector<std::pair<SInt32, SInt16>>& counts)
{
    std::vector<std::string> parts;
    for (const auto& [count, oneItem] : counts) {
        if (count == 1)
            parts.push_back(ListItem(listID, oneItem).ToString());
        else if (count > 1)
            parts.push_back(Substitute(ListItem(listID, SInt16(oneItem + 1)), std::to_string(count)));
    }
    std::string text;
    // With three parts, the second is preceded by the comma text and the third by the "and" text;
    // with two parts only "and" is used. Kinds with a count of zero never became parts.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += ListItem(listID, i + 1 == parts.size() ? kListAnd : kListComma).ToString();
        text += parts[i];
    }
    return text;
}

} // namespace

// The answer is the reverse of what the name suggests: true means that the user chose to remove
// the missing items, and ReportLeftOutSlides then does so.
Boolean CSlidaraApp::AskKeepNotFound(const CImageTrack::LeftOutSlides& leftOut, const std::vector<Str63>& music)
{
    std::string kinds;
    std::string names;
    std::string damaged;
    {
        StResFileSaver saver(mAppResRef);
        kinds = CountedKinds(kStringListNotFound, {{leftOut.pictures, kOnePicture}, {leftOut.movies, kOneMovie},
                                                   {leftOut.sounds, kOneSound}, {SInt32(music.size()), kOneMusicFile}});
        // The first few names (of at most 63 bytes each, so that they always fit), then "…"
        // when there are more.
        std::vector<Str63> first = leftOut.firstNames;
        // Slide names come first, so music names appear only where the slides leave room within
        // kNamesKept.
        first.insert(first.end(), music.begin(), music.end());
        first.resize(std::min(first.size(), CImageTrack::LeftOutSlides::kNamesKept));
        const std::string comma = ListItem(kStringListNotFound, kListComma).ToString();
        std::string list;
        for (const Str63& name : first)
            list += (list.empty() ? "" : comma) + name.ToString();
        // Compared with the full counts rather than with the names collected, since firstNames may
        // itself hold fewer names than there are missing slides.
        if (first.size() < std::size_t(leftOut.NotFound()) + music.size())
            list += comma + "…";
        names = Substitute(ListItem(kStringListNotFound, kNamesItem), list);
        if (leftOut.damaged > 0)
            damaged = "\n\n" + Substitute(ListItem(kStringListNotFound, leftOut.damaged == 1 ? kOneDamaged : kDamaged),
                                            std::to_string(leftOut.damaged));
    }
    // Fills ^0 to ^3 of the alert's text and so must precede it. The third text stays empty when
    // no slide is damaged.
    ParamText(Str255(kinds), Str255(names), Str255(damaged), Str255());
    const StResFileSaver saver(mAppResRef);
    return UModalAlerts::CautionAlert(kFilesNotFoundAlertID) == kRemoveNotFoundItem;
}

void CSlidaraApp::RemoveNotFound()
{
    // Each removal has its own statement so that both run; joined by ||, the music would be
    // skipped whenever slides had changed.
    const Boolean slides = mTrack->RemoveNotFound();
    const Boolean music = mBGMList.RemoveNotFound();
    if (!slides && !music)
        return;
    // The slides' sounds kept are gone: the slide panel and the strip's marks follow.
    SetCurMedia(mCurMedia);
    if (CThumbListView* strip = GetThumbListView())
        strip->Refresh();
    SetDirty(true);
}

void CSlidaraApp::CloseTransSndFile()
{
    // Zero stands for no open file, so a second call in a row closes nothing.
    if (mTransSndResRef != 0)
        CloseResFile(mTransSndResRef);
    mTransSndResRef = 0;
    mTransSndSpec = FSSpec();
}
