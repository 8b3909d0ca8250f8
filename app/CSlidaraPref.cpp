#include "app/CSlidaraPref.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "files/Folders.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr ResType kRecentSetType = 'RCNT';
constexpr ResType kAliasType = 'alis';
constexpr ResType kPaletteType = 'WLOC';
constexpr ResIDT kOptionPaletteID = 128;
constexpr ResIDT kSlidePaletteID = 129;
constexpr ResIDT kScorePaletteID = 130;
constexpr ResIDT kMaxResID = 32767;
// One per file-dialog kind, from ID 128: the 4-byte preference key, then the folder's absolute
// path in UTF-8 (no NUL), at most kMaxFolderPathBytes.
constexpr ResType kDialogFolderType = 'DLOC';
constexpr ResIDT kFirstDialogFolderID = 128;
constexpr std::size_t kMaxFolderPathBytes = 4096;
// Names tried for a file kept aside: " damaged", then " damaged 2" and so on.
constexpr int kMaxSetAsideTries = 99;

// The name of a file kept aside, cut so that it fits a file name field.
Str63 SetAsideName(const Str63& name, int attempt)
{
    const std::string suffix = attempt == 1 ? " damaged" : " damaged " + std::to_string(attempt);
    const std::string_view base = name.Bytes();
    const std::size_t room = Str63::kMaxLength - suffix.size();
    Str63 result;
    result.AssignBytes(std::string(base.substr(0, TextEncoding::CutLength(base, room))) + suffix);
    return result;
}

// Runs a step of reading or writing; what it throws becomes an error code.
template <typename Fn>
OSErr CatchErrors(Fn&& step)
{
    try {
        step();
        return noErr;
    } catch (const LException& e) {
        const SInt32 code = e.GetErrorCode();
        return code != 0 && code == SInt32(OSErr(code)) ? OSErr(code) : OSErr(ioErr);
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (const std::exception&) {
        return ioErr;
    }
}

// Whether the recent set's file is still there: at its stored place, else where its alias
// leads (the entry then takes that place).
bool LocateRecentSet(MyRecentSets& entry)
{
    FSSpec found;
    if (FSMakeFSSpec(entry.spec.vRefNum, entry.spec.parID, Str255(entry.spec.name), found) == noErr)
        return true;
    Boolean changed = false;
    if (entry.GetAlias() == nullptr || ResolveAlias(nullptr, entry.GetAlias(), found, changed) != noErr)
        return false;
    entry.spec = found;
    return true;
}

bool IsStorableFolder(OSType key, std::string_view path)
{
    return key != 0 && !path.empty() && path.front() == '/' && path.size() <= kMaxFolderPathBytes
           && path.find('\0') == std::string_view::npos;
}

// A dialog folder record; nothing when it is damaged.
std::optional<std::pair<OSType, std::string>> LoadDialogFolder(const std::vector<UInt8>& bytes)
{
    if (bytes.size() < 5)
        return std::nullopt;
    const OSType key = LoadU32(bytes.data());
    std::string path(bytes.begin() + 4, bytes.end());
    if (!IsStorableFolder(key, path))
        return std::nullopt;
    return std::pair(key, std::move(path));
}

template <typename R>
void LoadRecord(Handle h, R& rec)
{
    rec = R::Load(h->bytes, rec);
}

// The IDs of the current resource file's resources of that type, in ID order whatever gaps
// they have.
std::vector<ResIDT> SortedIDs(ResType type)
{
    std::vector<ResIDT> ids;
    const SInt16 count = Count1Resources(type);
    for (SInt16 i = 1; i <= count; ++i) {
        if (Handle h = Get1IndResource(type, i)) {
            ResIDT id = 0;
            ResType found = 0;
            Str255 name;
            GetResInfo(h, id, found, name);
            ids.push_back(id);
            ReleaseResource(h);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

CSlidaraPref::CSlidaraPref(const Str255& fileName, Boolean createFolder)
    : LPreferencesFile(fileName, createFolder)
{
    ReadSelf();
}

// Writing is the application's explicit WriteSelf: a destructor must not fail.
CSlidaraPref::~CSlidaraPref() = default;

SInt16 CSlidaraPref::OpenOrCreateResourceFork(SInt16 privileges, OSType creator, OSType fileType,
                                              ScriptCode script)
{
    if (mMacFileSpec.parID == 0)
        LocateFile(kCreateFolder);
    const SInt16 refNum = FSpOpenResFileDF(mMacFileSpec, SInt8(privileges));
    if (refNum != -1) {
        mResourceForkRefNum = refNum;
        return refNum;
    }
    // A file that is there but cannot be read is kept aside; a new one takes its place.
    if (privileges == fsRdPerm && ResError() != fnfErr)
        SetAsideUnreadableFile(ResError());
    return LPreferencesFile::OpenOrCreateResourceFork(privileges, creator, fileType, script);
}

void CSlidaraPref::SetAsideUnreadableFile(OSErr why)
{
    mReadProblem = why;
    for (int attempt = 1; attempt <= kMaxSetAsideTries; ++attempt) {
        const Str63 newName = SetAsideName(mMacFileSpec.name, attempt);
        const OSErr err = FSpRename(mMacFileSpec, Str255(newName));
        if (err == dupFNErr)
            continue;
        ThrowIfOSErr_(err);
        mSetAsideSpec = mMacFileSpec;
        mSetAsideSpec.name = newName;
        return;
    }
    Throw_(dupFNErr);
}

Handle CSlidaraPref::Read1Resource(ResType type, ResIDT id)
{
    return Get1Resource(type, id);
}

OSErr CSlidaraPref::Write1Resource(Handle resource)
{
    ChangedResource(resource);
    WriteResource(resource);
    const OSErr err = ResError();
    if (err == noErr)
        ReleaseResource(resource);
    return err;
}

void CSlidaraPref::ReadSelf()
{
    const SInt16 savedResFile = CurResFile();
    // The defaults come from the application's resources, before the file joins the chain.
    InitAll();
    const OSErr err = CatchErrors([this] {
        UseResFile(OpenOrCreateResourceFork(fsRdPerm, kCreator, kFileType, smSystemScript));
        ReadRecords();
        ReadRecentSets();
        ReadPalettes();
        ReadDialogFolders();
    });
    CloseResourceFork();
    UseResFile(savedResFile);
    if (err != noErr) {
        InitAll();
        if (mReadProblem == noErr)
            mReadProblem = err;
    }
}

void CSlidaraPref::ReadRecords()
{
    auto read = [this](ResType type, auto& rec) {
        if (Handle h = Read1Resource(type, kRecordID)) {
            LoadRecord(h, rec);
            ReleaseResource(h);
        }
    };
    read('JPEG', mJPEGOptions);
    read('MOOV', mMovieOptions);
    read('HTML', mHTMLOptions);
    read('XML ', mXMLOptions);
    read('ENCP', mEncapOptions);
    read('HAND', mHandoutOptions);
    read('PREF', mPrefs);
}

void CSlidaraPref::ReadRecentSets()
{
    // The entries are numbered from 128 without gaps: as many IDs are read as the file has
    // entries, and one beyond a gap is not read.
    const SInt16 count = Count1Resources(kRecentSetType);
    for (SInt16 i = 0; i < count; ++i) {
        const ResIDT id = ResIDT(kFirstRecentID + i);
        Handle h = Read1Resource(kRecentSetType, id);
        if (h == nullptr)
            continue;
        std::optional<MyRecentSets> entry = MyRecentSets::Load(h->bytes);
        ReleaseResource(h);
        if (!entry)
            continue;
        if (Handle alias = Read1Resource(kAliasType, id)) {
            DetachResource(alias);
            if (ResError() == noErr)
                entry->AdoptAlias(alias);
        }
        if (LocateRecentSet(*entry) && !entry->spec.name.IsEmpty())
            mRecentSets.push_back(std::move(*entry));
    }
}

void CSlidaraPref::ReadPalettes()
{
    const std::array<std::pair<ResIDT, WinPosRec*>, 3> palettes{
        {{kOptionPaletteID, &mOptionPalette},
         {kSlidePaletteID, &mSlidePalette},
         {kScorePaletteID, &mScorePalette}}};
    for (auto [id, rec] : palettes) {
        if (Handle h = Read1Resource(kPaletteType, id)) {
            LoadRecord(h, *rec);
            ReleaseResource(h);
        }
    }
}

void CSlidaraPref::ReadDialogFolders()
{
    // The first record of a key counts.
    const std::vector<ResIDT> ids = SortedIDs(kDialogFolderType);
    for (ResIDT id : ids) {
        Handle h = Read1Resource(kDialogFolderType, id);
        if (h == nullptr)
            continue;
        if (auto folder = LoadDialogFolder(h->bytes))
            mDialogFolders.insert(std::move(*folder));
        ReleaseResource(h);
    }
}

OSErr CSlidaraPref::WriteSelf()
{
    const SInt16 savedResFile = CurResFile();
    const OSErr err = CatchErrors([this] {
        const SInt16 refNum = OpenOrCreateResourceFork(fsRdWrPerm, kCreator, kFileType, smSystemScript);
        UseResFile(refNum);
        WriteRecords();
        WriteRecentSets();
        WritePalettes();
        WriteDialogFolders();
        // One write of the whole file: the old one is replaced only when this one is complete.
        UpdateResFile(refNum);
        ThrowIfOSErr_(ResError());
    });
    const OSErr closeErr = CloseResourceFork();
    UseResFile(savedResFile);
    return err != noErr ? err : closeErr;
}

std::vector<UInt8> CSlidaraPref::StoredImage() const
{
    std::vector<UInt8> image;
    // Each piece with its length, so that pieces never run into each other.
    const auto add = [&image](std::span<const UInt8> bytes) {
        std::array<UInt8, 4> size{};
        StoreU32(size.data(), UInt32(bytes.size()));
        image.insert(image.end(), size.begin(), size.end());
        image.insert(image.end(), bytes.begin(), bytes.end());
    };
    add(mJPEGOptions.Store());
    add(mMovieOptions.Store());
    add(mHTMLOptions.Store());
    add(mXMLOptions.Store());
    add(mEncapOptions.Store());
    add(mHandoutOptions.Store());
    add(mPrefs.Store());
    for (const MyRecentSets& entry : mRecentSets) {
        add(entry.Store());
        add(entry.alias ? std::span<const UInt8>(entry.alias->bytes) : std::span<const UInt8>());
    }
    add(mOptionPalette.Store());
    add(mSlidePalette.Store());
    add(mScorePalette.Store());
    for (const auto& [key, path] : mDialogFolders) {
        std::array<UInt8, 4> stored{};
        StoreU32(stored.data(), key);
        add(stored);
        add(std::span<const UInt8>(reinterpret_cast<const UInt8*>(path.data()), path.size()));
    }
    return image;
}

void CSlidaraPref::WriteBytes(ResType type, ResIDT id, std::span<const UInt8> bytes)
{
    Handle h = Read1Resource(type, id);
    if (h == nullptr) {
        h = NewHandle(Size(bytes.size()));
        if (h == nullptr)
            Throw_(memFullErr);
        AddResource(h, type, id, Str255());
        if (const OSErr err = ResError(); err != noErr) {
            DisposeHandle(h);
            Throw_(err);
        }
    } else if (!SetHandleSize(h, Size(bytes.size()))) {
        Throw_(memFullErr);
    }
    // An empty alias has no bytes, and no data pointer to copy from.
    std::copy(bytes.begin(), bytes.end(), h->bytes.begin());
    ThrowIfOSErr_(Write1Resource(h));
}

void CSlidaraPref::WriteRecords()
{
    WriteBytes('JPEG', kRecordID, mJPEGOptions.Store());
    WriteBytes('MOOV', kRecordID, mMovieOptions.Store());
    WriteBytes('HTML', kRecordID, mHTMLOptions.Store());
    WriteBytes('XML ', kRecordID, mXMLOptions.Store());
    WriteBytes('ENCP', kRecordID, mEncapOptions.Store());
    WriteBytes('HAND', kRecordID, mHandoutOptions.Store());
    WriteBytes('PREF', kRecordID, mPrefs.Store());
}

void CSlidaraPref::RemoveAll(ResType type)
{
    while (Count1Resources(type) > 0) {
        Handle h = Get1IndResource(type, 1);
        if (h == nullptr)
            Throw_(ResError());
        RemoveResource(h);
        ThrowIfOSErr_(ResError());
        DisposeHandle(h);
    }
}

void CSlidaraPref::RemoveIfPresent(ResType type, ResIDT id)
{
    Handle h = Read1Resource(type, id);
    if (h == nullptr)
        return;
    RemoveResource(h);
    ThrowIfOSErr_(ResError());
    DisposeHandle(h);
}

void CSlidaraPref::WriteRecentSets()
{
    // The IDs that reading takes go; the list is written again from ID 128 without gaps.
    const SInt16 count = Count1Resources(kRecentSetType);
    for (SInt16 i = 0; i < count; ++i) {
        RemoveIfPresent(kRecentSetType, ResIDT(kFirstRecentID + i));
        RemoveIfPresent(kAliasType, ResIDT(kFirstRecentID + i));
    }
    ResIDT id = kFirstRecentID;
    for (MyRecentSets& entry : mRecentSets) {
        if (id == kMaxResID)
            break;
        if (!LocateRecentSet(entry))
            continue;
        WriteBytes(kRecentSetType, id, entry.Store());
        // An entry beyond a gap that this one takes the place of leaves no alias to it.
        if (entry.alias)
            WriteBytes(kAliasType, id, entry.alias->bytes);
        else
            RemoveIfPresent(kAliasType, id);
        ++id;
    }
}

void CSlidaraPref::WritePalettes()
{
    WriteBytes(kPaletteType, kOptionPaletteID, mOptionPalette.Store());
    WriteBytes(kPaletteType, kSlidePaletteID, mSlidePalette.Store());
    WriteBytes(kPaletteType, kScorePaletteID, mScorePalette.Store());
}

void CSlidaraPref::WriteDialogFolders()
{
    RemoveAll(kDialogFolderType);
    ResIDT id = kFirstDialogFolderID;
    for (const auto& [key, path] : mDialogFolders) {
        if (id == kMaxResID)
            break;
        if (!IsStorableFolder(key, path))
            continue;
        std::vector<UInt8> bytes(4 + path.size());
        StoreU32(bytes.data(), key);
        std::copy(path.begin(), path.end(), bytes.begin() + 4);
        WriteBytes(kDialogFolderType, id++, bytes);
    }
}

OSErr CSlidaraPref::TakeReadProblem()
{
    const OSErr problem = mReadProblem;
    mReadProblem = noErr;
    return problem;
}

void CSlidaraPref::InitAll()
{
    InitJPEGOptions();
    InitMovieOptions();
    InitHTMLOptions();
    InitXMLOptions();
    InitEncapOptions();
    InitHandoutOptions();
    InitPrefs();
    mRecentSets.clear();
    mDialogFolders.clear();
    InitWinPos(mOptionPalette, true);
    InitWinPos(mSlidePalette, true);
    InitWinPos(mScorePalette, false);
}

void CSlidaraPref::InitHTMLOptions() { ::InitHTMLOptions(mHTMLOptions); }
void CSlidaraPref::InitJPEGOptions() { ::InitJPEGOptions(mJPEGOptions); }
void CSlidaraPref::InitMovieOptions() { ::InitMovieOptions(mMovieOptions); }
void CSlidaraPref::InitEncapOptions() { ::InitEncapOptions(mEncapOptions); }
void CSlidaraPref::InitHandoutOptions() { ::InitHandoutOptions(mHandoutOptions); }
void CSlidaraPref::InitPrefs() { ::InitPrefs(mPrefs); }

void CSlidaraPref::InitXMLOptions() { ::InitXMLOptions(mXMLOptions); }
