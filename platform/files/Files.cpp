// Specifications, paths and directory IDs.
#include "files/Files.h"

#include "files/CDirectoryCatalogue.h"
#include "files/FileNames.h"
#include "files/ItemPaths.h"

#include <sys/stat.h>

namespace {

// The FSSpec for name in folder dirID, and whether the item is a folder, from one look at the disk.
OSErr SpecInFolder(SInt32 dirID, const Str255& name, FSSpec& spec, bool& isFolder)
{
    std::filesystem::path path;
    // An error here leaves spec and isFolder untouched, unlike the fnfErr at the end, which comes
    // with a filled spec.
    if (const OSErr err = ItemPath(dirID, name.Bytes(), path); err != noErr)
        return err;
    if (name.IsEmpty() || dirID == fsRtParID) {
        // The folder itself (ItemPath names nothing else in the root's parent).
        isFolder = true;
        return SpecForPath(path, spec);
    }
    // stat follows links, so a link to a folder counts as a folder and a link whose target is gone
    // counts as missing.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    const std::string linuxName = path.filename().string();
    isFolder = exists && S_ISDIR(st.st_mode);
    // The volume comes from the path, since the callers drop their vRefNum. Only an existing item
    // has an inode to put into a shortened name. For a missing one StoredNameForNew remembers the
    // long name, so that a file created later through this spec gets its whole name.
    spec = FSSpec{CDirectoryCatalogue::Instance().VolumeFor(path.parent_path()), dirID,
                  exists ? StoredNameFor(linuxName, st.st_ino) : StoredNameForNew(linuxName)};
    return exists ? noErr : fnfErr;
}

} // namespace

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, const Str255& name, FSSpec& spec)
{
    (void)vRefNum; // directory IDs are unique over all volumes
    bool isFolder = false;
    return SpecInFolder(dirID, name, spec, isFolder);
}

OSErr FSMakeFileSpec(SInt16 vRefNum, SInt32 dirID, const Str255& name, FSSpec& spec)
{
    (void)vRefNum;
    bool isFolder = false;
    const OSErr err = SpecInFolder(dirID, name, spec, isFolder);
    // Only success turns into notAFileErr. A missing item keeps fnfErr, so a caller about to
    // create the file can still use the filled spec.
    return err == noErr && isFolder ? OSErr(notAFileErr) : err;
}

StFolderChecksHeld::StFolderChecksHeld()
{
    // Paired with ReleaseChecks in the destructor. The class cannot be copied, so each hold is
    // released once.
    CDirectoryCatalogue::Instance().HoldChecks();
}

StFolderChecksHeld::~StFolderChecksHeld()
{
    CDirectoryCatalogue::Instance().ReleaseChecks();
}

StMovedFoldersSearchIn::StMovedFoldersSearchIn(SInt32 dirID)
{
    CDirectoryCatalogue& catalogue = CDirectoryCatalogue::Instance();
    std::filesystem::path folder;
    // With ID 0 or an unknown folder nothing is added and mAdded stays false, which keeps the
    // destructor from removing a tree that this object did not add.
    if (dirID != 0 && catalogue.FolderForID(dirID, folder) == noErr) {
        catalogue.AddSearchTree(folder);
        mAdded = true;
    }
}

StMovedFoldersSearchIn::~StMovedFoldersSearchIn()
{
    if (mAdded)
        CDirectoryCatalogue::Instance().RemoveSearchTree();
}

std::optional<std::filesystem::path> FSpGetPath(const FSSpec& spec)
{
    std::filesystem::path path;
    if (ItemPath(spec.parID, spec.name.Bytes(), path) != noErr)
        return std::nullopt;
    return path;
}

OSErr FSpFromPath(const std::filesystem::path& path, FSSpec& spec)
{
    return SpecForPath(path, spec);
}

bool FSpExists(const FSSpec& spec)
{
    const auto path = FSpGetPath(spec);
    struct stat st {};
    // True for a folder as well as a file, and false for a link whose target is gone.
    return path && ::stat(path->c_str(), &st) == 0;
}

OSErr FSpGetFullPath(const FSSpec& spec, std::string& fullPath)
{
    const auto path = FSpGetPath(spec);
    // Every failure to build the path comes back as dirNFErr, even one caused by the name.
    if (!path)
        return dirNFErr;
    // Set before the look at the disk, so a caller that gets fnfErr still has the path.
    fullPath = path->string();
    struct stat st {};
    return ::stat(path->c_str(), &st) == 0 ? noErr : fnfErr;
}

std::string FSpGetLongName(const FSSpec& spec)
{
    // An empty name resolves to the folder itself, whose own name would otherwise be returned
    // below.
    if (spec.name.IsEmpty())
        return {};
    const auto path = FSpGetPath(spec);
    struct stat st {};
    // Only shortened names need the disk: an ordinary name reads the same whether or not its item
    // is there. lstat lets a link with a missing target still show its whole name.
    if (!path || (IsShortenedName(spec.name.Bytes()) && ::lstat(path->c_str(), &st) != 0))
        return ShownNameOf(spec.name.Bytes());
    return path->filename().string();
}

OSErr GetDirectoryID(SInt16 vRefNum, SInt32 dirID, const Str255& name, SInt32& foundDirID, Boolean& isDirectory)
{
    (void)vRefNum;
    std::filesystem::path path;
    if (const OSErr err = ItemPath(dirID, name.Bytes(), path); err != noErr)
        return err;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fnfErr;
    isDirectory = S_ISDIR(st.st_mode);
    // 0 means "no ID": right for a file, but for a folder it means that the catalogue gave none,
    // which becomes dirNFErr below.
    foundDirID = isDirectory ? CDirectoryCatalogue::Instance().IDForFolder(path) : 0;
    return isDirectory && foundDirID == 0 ? dirNFErr : noErr;
}

OSErr FSpGetDirectoryID(const FSSpec& spec, SInt32& dirID, Boolean& isDirectory)
{
    return GetDirectoryID(spec.vRefNum, spec.parID, Str255(spec.name), dirID, isDirectory);
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref)
{
    if (url == nullptr || ref == nullptr)
        return false;
    // A Copy function hands over ownership, so the string is released once its text is in item.
    const CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    const std::filesystem::path item = CFStringGetUTF8(path);
    CFRelease(path);
    std::error_code ec;
    // The error_code form makes a failed look count as "not there" instead of throwing. ref is
    // written only after this test.
    if (!std::filesystem::exists(item, ec))
        return false;
    ref->path = item;
    return true;
}

OSErr FSRefMakeFSSpec(const FSRef& ref, FSSpec& spec)
{
    // Filled aside so that spec changes only on noErr. FSpFromPath differs: it passes spec
    // straight on, and fnfErr can come with it filled.
    FSSpec made;
    const OSErr err = SpecForPath(ref.path, made);
    if (err == noErr)
        spec = made;
    return err;
}
