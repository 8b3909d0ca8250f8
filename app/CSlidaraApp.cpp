#include "app/CSlidaraApp.h"

#include "files/Files.h"
#include "framework/UTerminationSignals.h"
#include "media/Movies.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"

#include <array>
#include <optional>
#include <utility>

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
    mPrefAutoSave.reset();
    if (mLaunched) {
        UTerminationSignals::Uninstall();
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

Str255 CSlidaraApp::GetAppIndString(SInt16 listID, SInt16 item) const
{
    StResFileSaver saver(mAppResRef);
    Str255 text;
    GetIndString(text, listID, item);
    return text;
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
    // While a set is read, its files are looked for beside it, not beside the open one.
    const FSSpec& setFile = mSetBeingRead ? *mSetBeingRead : mCurSetSpec;
    OSErr err = noErr;
    {
        // A folder of the set's that was renamed or moved is looked for near its last place,
        // then in the set's own folder tree.
        const StMovedFoldersSearchIn setFolder(setFile.name.IsEmpty() ? 0 : setFile.parID);
        err = FSMakeFileSpec(stored.vRefNum, stored.parID, Str255(stored.name), found);
    }
    if (err == noErr)
        return noErr;

    if (!setFile.name.IsEmpty()) {
        err = FSMakeFileSpec(setFile.vRefNum, setFile.parID, Str255(stored.name), found);
        if (err == noErr)
            return noErr;
        const Str255 subFolder = GetAppIndString(kStringListMisc, subFolderItem);
        if (!subFolder.IsEmpty()) {
            SInt32 dirID = 0;
            Boolean isFolder = false;
            err = GetDirectoryID(setFile.vRefNum, setFile.parID, subFolder, dirID, isFolder);
            if (err == noErr && !isFolder)
                err = dirNFErr;
            if (err == noErr)
                err = FSMakeFileSpec(setFile.vRefNum, dirID, Str255(stored.name), found);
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
    ReportLeftOutSlides();
    return 0;
}

// The new set is read aside and takes the place of the open one only when all of it was
// read: a read that fails part-way (a read error, damage that throws, memory running short)
// leaves the open set as it was, still bound to its own file.
SInt16 CSlidaraApp::ReadSet(LStream& stream, const FSSpec& file, Boolean showProgress)
{
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    stream.ReadBlock(headerBytes.data(), SInt32(headerBytes.size()));
    const ShowOptions header = ShowOptions::Load(headerBytes.data());
    if (stream.RanOut() || header.signature != kSetSignature)
        return kErrNotASetFile;

    struct SetBeingRead {
        std::optional<FSSpec>& reading;
        SetBeingRead(std::optional<FSSpec>& r, const FSSpec& f) : reading(r) { reading = f; }
        ~SetBeingRead() { reading.reset(); }
    } setBeingRead(mSetBeingRead, file);

    // The pad at 166 is the application's own; everything else comes from the file.
    ShowOptions options = header;
    options.pad166 = mShowOptions.pad166;
    MasterSlide master = LookUpMasterSlide(options);
    CTextStyleList styles;
    styles.Read(stream);
    CBGMList music(this);
    music.Read(stream);

    // The new slides make their plug-in transitions as they are read, with the plug-ins of
    // the new set; the old slides keep theirs alive until they go. A read that fails puts the
    // plug-ins of the open set back in the table.
    struct SetPlugIns {
        CSlidaraApp& app;
        const FSSpec& reading;
        bool read = false;
        SetPlugIns(CSlidaraApp& a, const FSSpec& f) : app(a), reading(f) { app.LoadSetPlugIns(reading); }
        ~SetPlugIns()
        {
            if (read)
                return;
            try {
                app.LoadSetPlugIns(app.mCurSetSpec);
            } catch (...) {
                // The read's own failure is the one reported.
            }
        }
    } plugIns(*this, file);
    auto track = std::make_unique<CImageTrack>(this);
    track->Read(stream, header.version, showProgress);
    plugIns.read = true;
    // The views let go of the old slides before they go.
    std::unique_ptr<CImageTrack> oldTrack = std::exchange(mTrack, std::move(track));
    mCurMedia = nullptr;
    ShowTrack();
    oldTrack.reset();

    mCurSetSpec = file;
    mCurMedia = nullptr;
    // Text typed for a slide of the set before has no slide to go to.
    mTypingPending = false;
    mShowOptions = options;
    mTextStyles = std::move(styles);
    mBGMList = std::move(music);
    mMasterSlidePoster = std::move(master.poster);
    mMasterSlide = std::move(master.slide);
    BuildTextStylePopup();
    // The set's transition sounds come with it.
    OpenTransSndFile();
    RebuildSndPopups();
    // The panels and the link panel's popup follow the new set, which has no current slide.
    SetCurMedia(nullptr);
    ShowSetPanels();
    SetDirty(false);
    return 0;
}

// The master slide that the options name, where it is found now; a file that is not found
// clears the options' master slide, one that cannot be shown leaves them as read.
CSlidaraApp::MasterSlide CSlidaraApp::LookUpMasterSlide(ShowOptions& options) const
{
    MasterSlide master;
    if (options.masterSlide.name.IsEmpty())
        return master;
    FSSpec found;
    if (FindImageFile(options.masterSlide, found) != noErr) {
        options.masterSlide = FSSpec();
        return master;
    }
    auto slide = std::make_unique<CImageMedia>(found);
    if (slide->GetUnsupported())
        return master;
    options.masterSlide = found;
    master.poster.reset(slide->GetPoster());
    master.slide = std::move(slide);
    return master;
}

Boolean CSlidaraApp::SaveSet()
{
    if (!sSetDirty)
        return true;
    FSSpec file = mCurSetSpec;
    if (file.name.IsEmpty() && !AskSetFileToSave(file))
        return false;
    return WriteSetDocument(file);
}

void CSlidaraApp::WriteSetFile(const FSSpec& file)
{
    LFileStream::WriteWhole(file, kCreator, kSetFileType, [this](LStream& stream) { WriteSet(stream); });
    mCurSetSpec = file;
}

void CSlidaraApp::WriteSet(LStream& stream) const
{
    WriteSetWithFiles(stream, {});
}

void CSlidaraApp::WriteSetWithFiles(LStream& stream, const StoredFileRefs& refs) const
{
    ShowOptions header = mShowOptions;
    header.version = kSetVersion;
    header.masterSlide = StoredFileRef(refs, header.masterSlide);
    std::array<UInt8, ShowOptions::kStoredSize> headerBytes{};
    header.Store(headerBytes.data());
    stream.WriteBlock(headerBytes.data(), SInt32(headerBytes.size()));
    mTextStyles.Save(stream);
    mBGMList.Save(stream, refs);
    if (refs)
        mTrack->SaveWithFiles(stream, refs);
    else
        mTrack->Save(stream);
}
