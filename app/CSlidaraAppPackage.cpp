// The package folder: the saved set with every file it uses, in one new folder that can be
// moved to another computer and opened there. The set file in the package points at the
// copies, which the moved-file search finds in the package's sub-folders wherever the folder
// goes; the set plug-ins folder is the one the plug-in host looks in beside a set file.
#include "app/CSlidaraApp.h"

#include "export/CExportWriteError.h"
#include "export/CFileCollector.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "files/ReplacingItem.h"
#include "files/SystemSounds.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "streams/LDataStream.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"
#include "toolbox/TextEncoding.h"

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

// String list 200: the title of the package's save dialog.
constexpr SInt16 kStringListTitles = 200;
constexpr SInt16 kPackageTitleItem = 6;
constexpr SInt16 kErrorListID = 210;
// The extension of set files, which names made from a set's name leave out.
constexpr std::string_view kSetFileExtension = ".pset";

// True when path lies at or below folder.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::weakly_canonical(path, ec);
    const std::filesystem::path b = std::filesystem::weakly_canonical(folder, ec);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty())
            continue;   // a trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

} // namespace

std::string CSlidaraApp::SetBaseName(std::size_t maxBytes) const
{
    std::string name = FSpGetLongName(mCurSetSpec);
    if (name.size() > kSetFileExtension.size() && name.ends_with(kSetFileExtension))
        name.erase(name.size() - kSetFileExtension.size());
    return name.substr(0, TextEncoding::CutLength(name, maxBytes));
}

Boolean CSlidaraApp::GetPackageDest(FSSpec& dest)
{
    const Str255 title = GetAppIndString(kStringListTitles, kPackageTitleItem);
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kSetFileType);
    designator.SetFileCreator(kCreator);
    designator.SetTitle(title.ToString());
    // An item the user chose to replace stays until the new package takes its place.
    // The package is named after the set.
    return designator.AskDesignateFile(SetBaseName(Str63::kMaxLength), dest);
}

Boolean CSlidaraApp::HoldsSetFiles(const FSSpec& item) const
{
    const std::optional<std::filesystem::path> where = FSpGetPath(item);
    if (!where)
        return false;
    std::vector<FSSpec> used{mCurSetSpec, mShowOptions.masterSlide};
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        FSSpec file;
        mTrack->GetMedia(i)->GetFile(file);
        used.push_back(file);
        mTrack->GetMedia(i)->GetAudioFile(file);
        used.push_back(file);
    }
    for (SInt32 i = 1; i <= mBGMList.GetCount(); ++i) {
        FSSpec file;
        if (mBGMList.GetFile(i, file))
            used.push_back(file);
    }
    for (const FSSpec& file : used) {
        if (file.name.IsEmpty())
            continue;
        if (const auto path = FSpGetPath(file); path && IsWithin(*path, *where))
            return true;
    }
    return false;
}

Boolean CSlidaraApp::RefuseReplacingSetFiles(const FSSpec& dest) const
{
    if (!FSpExists(dest) || !HoldsSetFiles(dest))
        return false;
    GiveError(Str255(ErrorListText(kErrWouldReplaceSetFiles, dest.name.ToString())));
    return true;
}

std::string CSlidaraApp::ErrorListText(SInt16 item, std::string_view param) const
{
    const Str255 text = GetAppIndString(kErrorListID, item);
    std::string out = text.ToString();
    if (const std::size_t at = out.find("^0"); at != std::string::npos)
        out.replace(at, 2, param);
    return out;
}

FSSpec CSlidaraApp::MakeCollectFolder(const FSSpec& parent, SInt32 parentDirID, SInt16 item) const
{
    const Str255 name = GetAppIndString(kStringListMisc, item);
    // The names come from the application's own texts; one that could lead outside the
    // package (a '/', "..") is never used.
    FSSpec folder;
    OSErr err = name.IsEmpty() || CheckStoredName(name.Bytes()) != noErr ? OSErr(bdNamErr) : OSErr(noErr);
    if (err == noErr) {
        err = FSMakeFSSpec(parent.vRefNum, parentDirID, name, folder);
        err = err == fnfErr ? FSpDirCreate(folder, smSystemScript) : (err == noErr ? OSErr(dupFNErr) : err);
    }
    CExportWriteError::ThrowIfFailed(err, err == noErr || folder.name.IsEmpty() ? parent : folder);
    return folder;
}

SInt32 CSlidaraApp::CollectImageFiles(const FSSpec& folder, CFileCollector& files, Boolean moviesOnly)
{
    SInt32 count = 0;
    if (!moviesOnly && !mShowOptions.masterSlide.name.IsEmpty())
        count += files.Collect(mShowOptions.masterSlide, folder) ? 1 : 0;
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        const CImageMedia* slide = mTrack->GetMedia(i);
        if (slide->GetTextOnly() || (moviesOnly && !slide->IsMovie()))
            continue;
        FSSpec file;
        slide->GetFile(file);
        count += files.Collect(file, folder) ? 1 : 0;
    }
    return count;
}

SInt32 CSlidaraApp::CollectAudioFiles(const FSSpec& folder, CFileCollector& files)
{
    SInt32 count = 0;
    if (mShowOptions.playMusic && mShowOptions.musicSource == 2) {
        for (SInt32 i = 1; i <= mBGMList.GetCount(); ++i) {
            FSSpec file;
            if (mBGMList.GetFile(i, file))
                count += files.Collect(file, folder) ? 1 : 0;
        }
    }
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        const CImageMedia* slide = mTrack->GetMedia(i);
        if (!slide->GetPlayAudioFile())
            continue;
        FSSpec file;
        slide->GetAudioFile(file);
        if (!file.name.IsEmpty())
            count += files.Collect(file, folder) ? 1 : 0;
    }
    return count;
}

SInt32 CSlidaraApp::CollectPlugIns(const FSSpec& folder, CFileCollector& files)
{
    SInt32 count = 0;
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        const CImageTrans* trans = mTrack->GetMedia(i)->GetTrans();
        if (trans == nullptr || trans->GetParamsRec().type != kEffectPlugIn)
            continue;
        const SInt32 index = mPlugInManager->FindPlugIn(UInt32(trans->GetParamsRec().p1));
        FSSpec file;
        if (index > 0 && mPlugInManager->GetPlugInFile(index, file))
            count += files.Collect(file, folder) ? 1 : 0;
    }
    return count;
}

Boolean CSlidaraApp::FindTransSnd(const Str255& name, std::vector<UInt8>& bytes) const
{
    if (name.IsEmpty())
        return false;
    // A sound resource of that name in the open files (the set's own transition-sound file,
    // say, when the set came from a package), else the system Sounds folder's file.
    if (Handle found = GetNamedResource(kSoundResType, name)) {
        bytes = found->bytes;
        return true;
    }
    FSSpec file;
    return FindSystemSound(name.ToString(), file) == noErr && FSpReadDataFork(file, bytes) == noErr;
}

SInt32 CSlidaraApp::AddTransSnds(SInt16 refNum)
{
    ResIDT id = kFirstTransSndID;
    SInt32 written = 0;
    const auto add = [&](const Str255& name) {
        std::vector<UInt8> bytes;
        UseResFile(refNum);
        if (!FindTransSnd(name, bytes))
            return;
        Handle sound = NewHandle(0);
        sound->bytes = std::move(bytes);
        UseResFile(refNum);
        AddResource(sound, kSoundResType, id, name);
        if (const OSErr err = ResError(); err != noErr) {
            DisposeHandle(sound);
            Throw_(err, "a transition sound could not be added");
        }
        ChangedResource(sound);
        WriteResource(sound);
        UpdateResFile(refNum);
        if (const OSErr err = ResError(); err != noErr)
            Throw_(err, "a transition sound could not be written");
        ReleaseResource(sound);
        ++id;
        ++written;
    };
    if (mShowOptions.oneTransSound)
        add(Str255(mShowOptions.transSoundName));
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        const CImageMedia* slide = mTrack->GetMedia(i);
        if (slide->GetPlayTransSnd())
            add(Str255(slide->GetNameTransSnd()));
    }
    return written;
}

void CSlidaraApp::CollectTransSnd(const FSSpec& folder)
{
    const Str255 name = GetAppIndString(kStringListMisc, kTransSndFileItem);
    SInt32 dirID = 0;
    Boolean isFolder = false;
    FSSpec file;
    if (name.IsEmpty() || CheckStoredName(name.Bytes()) != noErr || FSpGetDirectoryID(folder, dirID, isFolder) != noErr
        || !isFolder || FSMakeFSSpec(folder.vRefNum, dirID, name, file) != fnfErr)
        return;
    FSpCreateResFile(file, kCreator, kTransSndFileType, smSystemScript);
    CExportWriteError::ThrowIfFailed(ResError(), file);
    const StResFileSaver saver(mAppResRef);
    const SInt16 refNum = FSpOpenResFile(file, fsRdWrPerm);
    CExportWriteError::ThrowIfFailed(refNum == -1 ? ResError() : OSErr(noErr), file);
    SInt32 written = 0;
    try {
        written = AddTransSnds(refNum);
    } catch (const LException& e) {
        CloseResFile(refNum);
        CExportWriteError::ThrowIfFailed(OSErr(e.GetErrorCode()), file);
    }
    CloseResFile(refNum);
    CExportWriteError::ThrowIfFailed(ResError(), file);
    if (written == 0)
        FSpDelete(file);
}

void CSlidaraApp::BuildReportingFailures(const FSSpec& dest, const std::function<void()>& build)
{
    try {
        build();
    } catch (const CExportWriteError& error) {
        error.Report();
    } catch (const LException& e) {
        CExportWriteError(dest, OSErr(e.GetErrorCode())).Report();
    } catch (const std::bad_alloc&) {
        // Nothing is left behind: the item built aside is removed.
        ShowMemoryWarning();
    }
}

void CSlidaraApp::CreatePackage()
{
    if (!CheckSave())
        return;
    FSSpec dest;
    if (!GetPackageDest(dest))
        return;
    BuildReportingFailures(dest, [&] {
        if (RefuseReplacingSetFiles(dest))
            return;
        // Built aside; an older item of the name goes only once the package is complete.
        ReplacingItem package(dest, ReplacingItem::EKind::Folder);
        CExportWriteError::ThrowIfFailed(package.Error(), dest);
        const FSSpec& root = package.GetTemp();
        const SInt32 rootID = package.GetTempDirID();
        const FSSpec images = MakeCollectFolder(root, rootID, kImagesFolderItem);
        const FSSpec audio = MakeCollectFolder(root, rootID, kAudioFolderItem);
        const FSSpec plugIns = MakeCollectFolder(root, rootID, kSetPlugInsFolderItem);

        CFileCollector files;
        CollectImageFiles(images, files, false);
        CollectAudioFiles(audio, files);
        CollectTransSnd(audio);
        CollectPlugIns(plugIns, files);

        // The set file under its own name, with its Finder information and resource fork;
        // its data is the set as it is now, pointing at the copies in the package.
        FSSpec setCopy;
        FSMakeFSSpec(root.vRefNum, rootID, Str255(mCurSetSpec.name), setCopy);
        const OSErr copied = FSpFileCopy(mCurSetSpec, root, nullptr, true);
        if (copied != noErr && copied != fnfErr)
            CExportWriteError::ThrowIfFailed(copied, setCopy);
        LDataStream set;
        WriteSetWithFiles(set, files.GetRefs());
        if (copied == noErr)
            CExportWriteError::ThrowIfFailed(FSpWriteDataForkReplacing(setCopy, set.GetData()), setCopy);
        else
            LFileStream::WriteWhole(setCopy, kCreator, kSetFileType, [&set](LStream& out) {
                out.WriteBlock(set.GetData().data(), SInt32(set.GetData().size()));
            });

        // Sub-folders that stayed empty go (the audio folder stays for the sounds alone).
        for (const FSSpec& folder : {images, audio, plugIns})
            FSpDelete(folder);
        CExportWriteError::ThrowIfFailed(package.Commit(), dest);
    });
}
