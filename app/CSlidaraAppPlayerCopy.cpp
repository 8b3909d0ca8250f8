// The player copy: a copy of one of the player programs with the set written into it. The
// set, the general preferences and the transition sounds go into the copy's resource fork;
// the slides' pictures are appended to its data fork. With movies, audio files or plug-ins
// to go beside it, the copy is made in a folder of its own named after the set.
#include "app/CSlidaraApp.h"

#include "export/CEmbeddedPictureList.h"
#include "export/CExportSettingsDialog.h"
#include "export/CExportWriteError.h"
#include "export/CFileCollector.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "files/ReplacingItem.h"
#include "framework/LPane.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "streams/LDataStream.h"
#include "toolbox/LException.h"
#include "toolbox/MemoryRoom.h"

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr ResIDT kPlayerOptionsLayoutID = 220;
constexpr PaneIDT kCopyMoviesPane = 'clmv';
constexpr PaneIDT kCopyAudioPane = 'clad';
constexpr PaneIDT kCopyPlugInsPane = 'clpg';
constexpr PaneIDT kPlayerGroupPane = 'osgp';
constexpr PaneIDT kClassicPlayerPane = 'os9 ';
constexpr PaneIDT kOSXPlayerPane = 'osX ';

// String list 200: the save dialog's title; 201: the folder chooser's message.
constexpr SInt16 kStringListTitles = 200;
constexpr SInt16 kSaveCopyTitleItem = 12;
constexpr SInt16 kChooseFolderItem = 11;

// The player folder's name: the set's name and the folder mark "ƒ".
constexpr std::size_t kFolderNameSetBytes = 29;
constexpr std::string_view kFolderMark = " \xC6\x92";
// The copy's default name: the set's name and " Player".
constexpr std::size_t kCopyNameSetBytes = 24;
constexpr std::string_view kCopyNameSuffix = " Player";

// The memory a player copy asks for before it begins.
constexpr Size kPlayerCopyMemory = 512000;

} // namespace

void CSlidaraApp::UsePlayersFolder(const FSSpec& modulesFolder)
{
    mModulesFolder = modulesFolder;
    FindPlayerApps();
}

void CSlidaraApp::ScanSetContents(Boolean& hasMovies, Boolean& hasAudio, Boolean& hasPlugIns) const
{
    hasMovies = false;
    hasAudio = mShowOptions.playMusic && mShowOptions.musicSource == 2 && mBGMList.GetCount() > 0;
    hasPlugIns = false;
    for (SInt32 i = 1; i <= mTrack->GetMediaCount() && !(hasMovies && hasAudio && hasPlugIns); ++i) {
        const CImageMedia* slide = mTrack->GetMedia(i);
        hasMovies = hasMovies || (!slide->GetTextOnly() && slide->IsMovie());
        FSSpec audio;
        slide->GetAudioFile(audio);
        hasAudio = hasAudio || (slide->GetPlayAudioFile() && !audio.name.IsEmpty());
        const CImageTrans* trans = slide->GetTrans();
        hasPlugIns = hasPlugIns || (trans != nullptr && trans->GetParamsRec().type == kEffectPlugIn);
    }
}

Boolean CSlidaraApp::GetEncapsulateOption(Boolean& hasMovies, Boolean& hasAudio, Boolean& hasPlugIns)
{
    ScanSetContents(hasMovies, hasAudio, hasPlugIns);
    const StResFileSaver saver(mAppResRef);
    CExportSettingsDialog dialog(kPlayerOptionsLayoutID, this);
    dialog.SetValue(kCopyMoviesPane, mEncapOptions.copyMovies);
    dialog.SetValue(kCopyAudioPane, mEncapOptions.copyAudio);
    dialog.SetValue(kCopyPlugInsPane, mEncapOptions.copyPlugIns);
    dialog.SetRadio(kPlayerGroupPane, mEncapOptions.player == 1 ? kOSXPlayerPane : kClassicPlayerPane);
    // A kind of file the set does not have cannot be chosen; the box keeps its value.
    for (const auto& [pane, has] : {std::pair{kCopyMoviesPane, hasMovies}, std::pair{kCopyAudioPane, hasAudio},
                                    std::pair{kCopyPlugInsPane, hasPlugIns}})
        if (!has)
            dialog.GetDialog()->FindPaneByID(pane)->Disable();
    return dialog.Run([this, &dialog] {
        EncapOptions options = mEncapOptions;
        options.copyMovies = dialog.GetValue(kCopyMoviesPane) != 0;
        options.copyAudio = dialog.GetValue(kCopyAudioPane) != 0;
        options.copyPlugIns = dialog.GetValue(kCopyPlugInsPane) != 0;
        options.player = dialog.GetRadio(kPlayerGroupPane) == kOSXPlayerPane ? 1 : 0;
        SetEncapOptions(options);
        return Boolean(true);
    });
}

Boolean CSlidaraApp::GetEncapsulateDestFile(FSSpec& dest)
{
    const Str255 title = GetAppIndString(kStringListTitles, kSaveCopyTitleItem);
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kPlayerType);
    designator.SetFileCreator(kPlayerCreator);
    designator.SetTitle(title.ToString());
    // A file the user chose to replace stays until the new copy takes its place.
    return designator.AskDesignateFile(SetBaseName(kCopyNameSetBytes) + std::string(kCopyNameSuffix), dest);
}

Boolean CSlidaraApp::GetEncapsulateDestFolder(FSSpec& dest)
{
    const Str255 message = GetAppIndString(kStringListMisc, kChooseFolderItem);
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetTitle(message.ToString());
    return chooser.AskChooseFolder(dest);
}

SInt16 CSlidaraApp::OpenCopyResFile(const FSSpec& copy) const
{
    // A player without resources gets an empty resource fork first.
    if (FSpResourceForkLength(copy) <= 0) {
        FSpCreateResFile(copy, kPlayerCreator, kPlayerType, smSystemScript);
        CExportWriteError::ThrowIfFailed(ResError(), copy);
    }
    const SInt16 refNum = FSpOpenResFile(copy, fsRdWrPerm);
    CExportWriteError::ThrowIfFailed(refNum == -1 ? ResError() : OSErr(noErr), copy);
    return refNum;
}

void CSlidaraApp::AddResourceToCopy(const FSSpec& copy, ResType type, std::vector<UInt8> bytes)
{
    const StResFileSaver saver(mAppResRef);
    const SInt16 refNum = OpenCopyResFile(copy);
    Handle data = NewHandle(0);
    data->bytes = std::move(bytes);
    AddResource(data, type, kEmbeddedResID, Str255());
    OSErr err = ResError();
    if (err != noErr) {
        DisposeHandle(data);
    } else {
        WriteResource(data);
        UpdateResFile(refNum);
        err = ResError();
    }
    CloseResFile(refNum);
    if (err == noErr)
        err = ResError();
    CExportWriteError::ThrowIfFailed(err, copy);
}

void CSlidaraApp::EncapsulateSet(const FSSpec& copy, const StoredFileRefs& refs)
{
    // The set as it is now, so that it agrees slide by slide with the pictures appended
    // below, also when the user chose not to save it.
    LDataStream set;
    WriteSetWithFiles(set, refs);
    AddResourceToCopy(copy, kEmbeddedSetType, set.GetData());
}

void CSlidaraApp::EncapsulatePref(const FSSpec& copy)
{
    const auto prefs = mPrefs.Store();
    AddResourceToCopy(copy, kEmbeddedPrefsType, std::vector<UInt8>(prefs.begin(), prefs.end()));
}

Boolean CSlidaraApp::EncapsulateImages(const FSSpec& copy)
{
    CEmbeddedPictureList list(copy);
    // A picture too large for its entry ends the copy with a message: a length that wrapped
    // would leave the player reading the wrong bytes.
    const auto append = [this, &list](PicHandle picture, const FSSpec& file) {
        const UniqueHandle bytes = PictureToHandle(picture);
        if (bytes == nullptr)
            throw CExportWriteError(file, memFullErr);
        if (list.AppendPicture(bytes->bytes))
            return true;
        GiveError(Str255(ErrorListText(kErrPictureTooLarge, FSpGetLongName(file))));
        return false;
    };
    if (PicHandle master = GetMasterSlidePoster(); master != nullptr && !append(master, mShowOptions.masterSlide))
        return false;
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        CImageMedia* slide = mTrack->GetMedia(i);
        UniquePicture poster;
        if (!slide->GetTextOnly() && !slide->IsMovie())
            poster.reset(slide->GetPoster());
        if (poster == nullptr) {
            list.AppendNone();
            continue;
        }
        FSSpec file;
        slide->GetFile(file);
        if (!append(poster.get(), file))
            return false;
    }
    list.Close();
    return true;
}

void CSlidaraApp::EncapsulateSnds(const FSSpec& copy)
{
    const StResFileSaver saver(mAppResRef);
    const SInt16 refNum = OpenCopyResFile(copy);
    OSErr err = noErr;
    try {
        AddTransSnds(refNum);
    } catch (const LException& e) {
        err = OSErr(e.GetErrorCode());
    }
    CloseResFile(refNum);
    if (err == noErr)
        err = ResError();
    CExportWriteError::ThrowIfFailed(err, copy);
}

SInt32 CSlidaraApp::EncapsulateMovies(const FSSpec& folder, CFileCollector& files)
{
    return CollectImageFiles(folder, files, true);
}

SInt32 CSlidaraApp::EncapsulateAudio(const FSSpec& folder, CFileCollector& files)
{
    return CollectAudioFiles(folder, files);
}

SInt32 CSlidaraApp::EncapsulatePlugIns(const FSSpec& folder, CFileCollector& files)
{
    return CollectPlugIns(folder, files);
}

void CSlidaraApp::CreateEncapsulated()
{
    // The copy needs room to work in; without it nothing is begun and nothing asked.
    if (CompactMem(kPlayerCopyMemory) < kPlayerCopyMemory) {
        GiveError(kErrPlayerCopyMemory);
        return;
    }
    if (!CheckSave())
        return;
    Boolean hasMovies = false;
    Boolean hasAudio = false;
    Boolean hasPlugIns = false;
    if (!GetEncapsulateOption(hasMovies, hasAudio, hasPlugIns))
        return;
    const Boolean withMovies = mEncapOptions.copyMovies && hasMovies;
    const Boolean withAudio = mEncapOptions.copyAudio && hasAudio;
    const Boolean withPlugIns = mEncapOptions.copyPlugIns && hasPlugIns;
    const FSSpec player = mEncapOptions.player == 1 ? mOSXPlayerSpec : mClassicPlayerSpec;
    if (player.name.IsEmpty())
        return;
    const Boolean folderMode = withMovies || withAudio || withPlugIns;

    FSSpec dest;
    if (folderMode) {
        FSSpec chosen;
        if (!GetEncapsulateDestFolder(chosen))
            return;
        SInt32 chosenID = 0;
        Boolean isFolder = false;
        const std::string name = SetBaseName(kFolderNameSetBytes) + std::string(kFolderMark);
        if (FSpGetDirectoryID(chosen, chosenID, isFolder) != noErr || !isFolder || CheckStoredName(name) != noErr) {
            CExportWriteError(chosen, dirNFErr).Report();
            return;
        }
        const OSErr err = FSMakeFSSpec(chosen.vRefNum, chosenID, Str255(name), dest);
        if (err == noErr) {
            // The folder is there from an earlier copy: replaced only when the user agrees.
            if (RefuseReplacingSetFiles(dest) || !AskDelete(Str255(ErrorListText(kErrReplacePlayerFolder, name))))
                return;
        }
    } else if (!GetEncapsulateDestFile(dest) || RefuseReplacingSetFiles(dest)) {
        return;
    }

    BuildReportingFailures(dest, [&] {
        // Built aside; an older item of the name goes only once the copy is complete.
        ReplacingItem built(dest, folderMode ? ReplacingItem::EKind::Folder : ReplacingItem::EKind::File);
        CExportWriteError::ThrowIfFailed(built.Error(), dest);
        FSSpec folder;
        FSSpec copy;
        Str255 copyName;
        if (folderMode) {
            folder = built.GetTemp();
            copyName = Str255(player.name);
            FSMakeFSSpec(folder.vRefNum, built.GetTempDirID(), copyName, copy);
        } else {
            const std::optional<std::filesystem::path> where = FSpGetPath(dest);
            CExportWriteError::ThrowIfFailed(where ? FSpFromPath(where->parent_path(), folder) : OSErr(dirNFErr), dest);
            copyName = Str255(built.GetTemp().name);
            copy = built.GetTemp();
        }
        CExportWriteError::ThrowIfFailed(FSpFileCopy(player, folder, &copyName, true), copy);

        CFileCollector files;
        if (folderMode) {
            const SInt32 folderID = built.GetTempDirID();
            for (const auto& [wanted, item] : {std::pair{withMovies, kMoviesFolderItem}, std::pair{withAudio, kAudioFolderItem},
                                               std::pair{withPlugIns, kSetPlugInsFolderItem}}) {
                if (!wanted)
                    continue;
                const FSSpec sub = MakeCollectFolder(folder, folderID, item);
                if (item == kMoviesFolderItem)
                    EncapsulateMovies(sub, files);
                else if (item == kAudioFolderItem)
                    EncapsulateAudio(sub, files);
                else
                    EncapsulatePlugIns(sub, files);
                // Gone again when nothing was copied into it.
                FSpDelete(sub);
            }
        }
        EncapsulateSet(copy, files.GetRefs());
        EncapsulatePref(copy);
        if (!EncapsulateImages(copy))
            return;
        EncapsulateSnds(copy);
        CExportWriteError::ThrowIfFailed(built.Commit(), dest);
    });
}
