#include "app/CSlidaraApp.h"

#include "files/Files.h"
#include "media/Movies.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"

#include <array>

namespace {

// A file of that name in that folder; a folder of that name is not a file.
OSErr MakeFileSpec(SInt16 vRefNum, SInt32 dirID, const Str63& name, FSSpec& spec)
{
    OSErr err = FSMakeFSSpec(vRefNum, dirID, Str255(name), spec);
    if (err != noErr)
        return err;
    SInt32 folderID = 0;
    Boolean isFolder = false;
    err = FSpGetDirectoryID(spec, folderID, isFolder);
    if (err == noErr && isFolder)
        return notAFileErr;
    return err;
}

} // namespace

CSlidaraApp::CSlidaraApp()
    : mAppResRef(CurResFile())
    , mPlugInManager(std::make_unique<CTransPlugInManager>(this, FSSpec()))
    , mTrack(std::make_unique<CImageTrack>(this))
    , mBGMList(this)
{
    CImageMedia::sApp = this;
    CImageTrans::sApp = this;
    InitShowOptions();
    InitOptionRecords();
}

void CSlidaraApp::InitOptionRecords()
{
    ::InitHTMLOptions(mHTMLOptions);
    {
        StResFileSaver saver(mAppResRef);
        ::InitXMLOptions(mXMLOptions);
    }
    ::InitJPEGOptions(mJPEGOptions);
    ::InitMovieOptions(mMovieOptions);
    ::InitEncapOptions(mEncapOptions);
    ::InitHandoutOptions(mHandoutOptions);
    ::InitPrefs(mPrefs);
}

CSlidaraApp::~CSlidaraApp()
{
    mQuitting = true;
    if (mLaunched) {
        ExitMovies();
        try {
            WritePreferences();
        } catch (const std::exception&) {
            // The alert about it could not be shown; the rest of the clean-up still runs.
        }
    }
    // Gone already after a launch; the score palette's window is one of the windows below.
    mScoreHandler.reset();
    // The windows go before the slide set and the objects their views point at.
    while (!GetSubCommanders().empty())
        delete GetSubCommanders().back();
    mPlugInManager.reset();
    mPrefHandler.reset();
    mTrack.reset();
    mMasterSlidePoster.reset();
    mMasterSlide.reset();
    mSystemSounds.reset();
    mChromatone.reset();
    if (sAppCommander == this)
        sAppCommander = nullptr;
    if (CImageMedia::sApp == this)
        CImageMedia::sApp = nullptr;
    if (CImageTrans::sApp == this)
        CImageTrans::sApp = nullptr;
}

void CSlidaraApp::InitShowOptions()
{
    mShowOptions = ShowOptions::MakeDefault();
}

OSErr CSlidaraApp::FindImageFile(const FSSpec& stored, FSSpec& found) const
{
    return FindFile(stored, found, kImagesFolderItem);
}

OSErr CSlidaraApp::FindAudioFile(const FSSpec& stored, FSSpec& found) const
{
    return FindFile(stored, found, kAudioFolderItem);
}

OSErr CSlidaraApp::FindFile(const FSSpec& stored, FSSpec& found, SInt16 subFolderItem) const
{
    found = FSSpec();
    if (stored.name.IsEmpty())
        return fnfErr;
    OSErr err = MakeFileSpec(stored.vRefNum, stored.parID, stored.name, found);
    if (err == noErr)
        return noErr;

    if (!mCurSetSpec.name.IsEmpty()) {
        err = MakeFileSpec(mCurSetSpec.vRefNum, mCurSetSpec.parID, stored.name, found);
        if (err == noErr)
            return noErr;
        Str255 subFolder;
        {
            StResFileSaver saver(mAppResRef);
            GetIndString(subFolder, kStringListMisc, subFolderItem);
        }
        if (!subFolder.IsEmpty()) {
            SInt32 dirID = 0;
            Boolean isFolder = false;
            err = GetDirectoryID(mCurSetSpec.vRefNum, mCurSetSpec.parID, subFolder, dirID, isFolder);
            if (err == noErr && !isFolder)
                err = dirNFErr;
            if (err == noErr)
                err = MakeFileSpec(mCurSetSpec.vRefNum, dirID, stored.name, found);
            if (err == noErr)
                return noErr;
        }
    }
    found = FSSpec();
    return err;
}

SInt16 CSlidaraApp::_OpenSet(const FSSpec& file, Boolean askSave)
{
    if (askSave && !CheckSave())
        return userCanceledErr;
    LFileStream stream(file);
    stream.OpenDataFork(fsRdPerm);
    // The slides are read behind the progress window of the new slide set (stop disabled).
    if (ReadSet(stream, file, true) == kErrNotASetFile) {
        GiveError(kErrNotASetFile);
        return kErrNotASetFile;
    }
    return 0;
}

SInt16 CSlidaraApp::ReadSet(LStream& stream, const FSSpec& file, Boolean showProgress)
{
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    stream.ReadBlock(headerBytes.data(), SInt32(headerBytes.size()));
    const ShowOptions header = ShowOptions::Load(headerBytes.data());
    if (stream.RanOut() || header.signature != kSetSignature)
        return kErrNotASetFile;

    mCurSetSpec = file;
    mCurMedia = nullptr;
    // Text typed for a slide of the set before has no slide to go to.
    mTypingPending = false;
    // The set's transition sounds come with it.
    OpenTransSndFile();
    RebuildSndPopups();
    // The pad at 166 is the application's own; everything else comes from the file.
    const UInt16 pad = mShowOptions.pad166;
    mShowOptions = header;
    mShowOptions.pad166 = pad;
    LookUpMasterSlide();

    mTextStyles.Clear();
    mTextStyles.Read(stream);
    BuildTextStylePopup();
    mBGMList.Clear();
    mBGMList.Read(stream);
    mTrack.reset();
    // The old slides are gone with their plug-in transitions: the set's plug-ins can change
    // before the new slides make theirs.
    LoadSetPlugIns();
    mTrack = std::make_unique<CImageTrack>(this);
    // The views let go of the old slides before the progress window lets them draw.
    ShowTrack();
    mTrack->Read(stream, header.version, showProgress);
    ShowTrack();
    // The panels and the link panel's popup follow the new set, which has no current slide.
    SetCurMedia(nullptr);
    ShowSetPanels();
    SetDirty(false);
    return 0;
}

void CSlidaraApp::LookUpMasterSlide()
{
    mMasterSlidePoster.reset();
    mMasterSlide.reset();
    if (mShowOptions.masterSlide.name.IsEmpty())
        return;
    FSSpec found;
    if (FindImageFile(mShowOptions.masterSlide, found) != noErr) {
        mShowOptions.masterSlide = FSSpec();
        return;
    }
    auto slide = std::make_unique<CImageMedia>(found);
    if (slide->GetUnsupported())
        return;
    mMasterSlide = std::move(slide);
    mShowOptions.masterSlide = found;
    mMasterSlidePoster.reset(mMasterSlide->GetPoster());
}

Boolean CSlidaraApp::SaveSet()
{
    if (!sSetDirty)
        return true;
    FSSpec file = mCurSetSpec;
    if (file.name.IsEmpty() && !AskSetFileToSave(file))
        return false;
    WriteSetDocument(file);
    return true;
}

void CSlidaraApp::WriteSetFile(const FSSpec& file)
{
    LFileStream::WriteWhole(file, kCreator, kSetFileType, [this](LStream& stream) { WriteSet(stream); });
    mCurSetSpec = file;
}

void CSlidaraApp::WriteSet(LStream& stream) const
{
    ShowOptions header = mShowOptions;
    header.version = kSetVersion;
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    header.Store(headerBytes.data());
    stream.WriteBlock(headerBytes.data(), SInt32(headerBytes.size()));
    mTextStyles.Save(stream);
    mBGMList.Save(stream);
    mTrack->Save(stream);
}
