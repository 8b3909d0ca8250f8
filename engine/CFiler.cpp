/*
 * Lists the files of a folder, and on request of its subfolders, that match a type and a creator,
 * and converts one file's record to and from its stored form. MakeFileList gathers through
 * Add1FolderToList and sorts afterwards; Add1FolderToList sets up one Scan, which ScanFolder
 * passes down its recursion so that the list, the filters, the watcher and the visited folders are
 * shared. An alias goes through ValidateFile and is listed under its target, whereas other files
 * use what the catalogue call just returned. False travels up when the watcher stops the scan.
 */
#include "engine/CFiler.h"

#include "engine/CFileComparator.h"
#include "files/Aliases.h"
#include "files/Files.h"
#include "media/GraphicsImport.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

enum : std::size_t {
    kOffSpec = 0,
    kOffCreationDate = 72,
    kOffModificationDate = 76,
    kOffType = 80,
    kOffCreator = 84,
    kOffDataLength = 88,
    kOffResourceLength = 92,
    kOffListed = 96,
};

// An alias chain longer than this is taken as a loop.
constexpr int kMaxAliasHops = 32;
// Error of an alias file whose fork or alias record cannot be used.
constexpr OSErr kUnusableAliasErr = -1;

bool Matches(OSType filter, OSType value)
{
    return filter == kAnyFileCode || filter == value;
}

bool IsInvisible(const CInfoPBRec& pb)
{
    return (pb.ioFlFndrInfo.fdFlags & kIsInvisible) != 0 || pb.ioName.Bytes().starts_with('.');
}

// Fork lengths beyond the field's range are kept at its largest value.
template <typename T>
T ClampLength(SInt64 length)
{
    // A fork of 5,000,000,000 bytes becomes 2,147,483,647 as SInt32 and 4,294,967,295 as UInt32,
    // where a plain cast would wrap.
    return static_cast<T>(std::clamp<SInt64>(length, 0, std::numeric_limits<T>::max()));
}

// Marks the folder as scanned; false when it was scanned already (under any of its paths).
bool FirstVisit(const FSSpec& folder, std::set<std::filesystem::path>& visited)
{
    const auto path = FSpGetPath(folder);
    std::error_code ec;
    // The canonical path has its symbolic links resolved, so two routes to one folder give the
    // same set entry. A folder whose path cannot be resolved counts as not new and is skipped.
    const std::filesystem::path real = path ? std::filesystem::canonical(*path, ec) : std::filesystem::path();
    return path && !ec && visited.insert(real).second;
}

bool IsFolderLink(const FSSpec& item)
{
    const auto path = FSpGetPath(item);
    std::error_code ec;
    return path && std::filesystem::is_symlink(*path, ec);
}

} // namespace

void StoreMyFileInfo(const MyFileInfo& info, UInt8* out100)
{
    // Bytes that no field covers, such as those after the flag at offset 96, are thus stored as
    // zero.
    std::fill(out100, out100 + kMyFileInfoStoredSize, UInt8(0));
    StoreFSSpec(info.spec, out100 + kOffSpec);
    StoreU32(out100 + kOffCreationDate, info.creationDate);
    StoreU32(out100 + kOffModificationDate, info.modificationDate);
    StoreU32(out100 + kOffType, info.fileType);
    StoreU32(out100 + kOffCreator, info.creator);
    StoreS32(out100 + kOffDataLength, info.dataForkLength);
    StoreS32(out100 + kOffResourceLength, info.resourceForkLength);
    out100[kOffListed] = info.listed;
}

MyFileInfo LoadMyFileInfo(const UInt8* in100)
{
    // noPictureImporter has no place in the stored form, so its value does not survive a store and
    // load.
    MyFileInfo info;
    info.spec = LoadFSSpec(in100 + kOffSpec);
    info.creationDate = LoadU32(in100 + kOffCreationDate);
    info.modificationDate = LoadU32(in100 + kOffModificationDate);
    info.fileType = LoadU32(in100 + kOffType);
    info.creator = LoadU32(in100 + kOffCreator);
    info.dataForkLength = LoadS32(in100 + kOffDataLength);
    info.resourceForkLength = LoadS32(in100 + kOffResourceLength);
    info.listed = in100[kOffListed];
    return info;
}

// What one scan looks for and where it puts what it finds.
struct CFiler::Scan {
    // The list and the watcher are references, so a Scan must not outlive the call that supplied
    // them.
    MyFileList& list;
    OSType creator;
    OSType type;
    Boolean recurse;
    const ScanWatcher& watcher;
    VisitedFolders visited;
};

std::unique_ptr<MyFileList> CFiler::MakeFileList(const FSSpec* folder, OSType creator, OSType type,
                                                 Boolean recurse, const ScanWatcher& watcher)
{
    std::unique_ptr<MyFileList> list(new (std::nothrow) MyFileList);
    std::unique_ptr<CFileComparator> comparator(new (std::nothrow) CFileComparator);
    if (!list || !comparator)
        return nullptr;
    // The result is ignored on purpose of the return value: a scan the watcher stopped still
    // yields the files found so far, sorted.
    Add1FolderToList(list.get(), folder, creator, type, recurse, watcher);
    std::sort(list->begin(), list->end(), [&](const MyFileInfo& a, const MyFileInfo& b) {
        return comparator->Compare(a, b) < 0;
    });
    return list;
}

Boolean CFiler::Add1FolderToList(MyFileList* list, const FSSpec* folder, OSType creator, OSType type,
                                 Boolean recurse, const ScanWatcher& watcher)
{
    if (list == nullptr || folder == nullptr)
        return true;
    // The visited set starts empty here, so a folder is listed once per call, not once per list.
    Scan scan{*list, creator, type, recurse, watcher, {}};
    return ScanFolder(scan, *folder);
}

Boolean CFiler::ScanFolder(Scan& scan, const FSSpec& folder)
{
    const SInt16 vRefNum = folder.vRefNum;
    const SInt32 dirID = GetDirID(&folder);
    // Skipping a folder returns true, since false would end the whole scan and not just this
    // branch.
    if (dirID == 0 || !FirstVisit(folder, scan.visited))
        return true;
    // The index is as wide as the catalogue's: a folder of any size is listed whole.
    for (SInt32 index = 1; index > 0; ++index) {
        // A fresh record for each index: the call replaces ioDirID with the item's own ID when the
        // item is a folder, which GetDirID relies on.
        CInfoPBRec pb;
        pb.ioVRefNum = vRefNum;
        pb.ioDirID = dirID;
        pb.ioFDirIndex = index;
        // Running past the last item is reported as an error too, so this is the loop's normal way
        // out.
        if (PBGetCatInfoSync(pb) != noErr)
            return true;
        // The catalogue has just described the item: only an alias file needs resolving, and
        // the information of any other file is what GetFileInfo would read again.
        const Boolean isAlias = !pb.IsDirectory() && (pb.ioFlFndrInfo.fdFlags & kIsAlias) != 0;
        FSSpec item{vRefNum, dirID, pb.ioName};
        if (isAlias && ValidateFile(Str255(pb.ioName), vRefNum, dirID, &item) != noErr)
            continue;
        // The watcher also sees folders and files that the filters later reject; the count it gets
        // excludes the current item.
        if (scan.watcher && !scan.watcher(item, scan.list.size()))
            return false;
        if (pb.IsDirectory()) {
            if (scan.recurse && !IsFolderLink(item) && !ScanFolder(scan, item))
                return false;
            continue;
        }
        // For an alias, pb still describes the alias file, so its own visibility decides and not
        // its target's.
        if (IsInvisible(pb))
            continue;
        MyFileInfo entry;
        entry.spec = item;
        if (isAlias)
            GetFileInfo(&entry);
        else
            TakeFileInfo(pb, entry);
        // An alias is matched by its target's type and creator, because entry was filled from the
        // resolved item.
        if (!Matches(scan.type, entry.fileType) || !Matches(scan.creator, entry.creator))
            continue;
        entry.listed = 1;
        try {
            scan.list.push_back(entry);
        } catch (const std::bad_alloc&) {
            // Out of memory ends this folder but keeps the entries already listed, and the result
            // does not count as a stop by the watcher.
            return true;
        }
    }
    return true;
}

OSErr CFiler::ValidateFile(const Str255& name, SInt16 vRefNum, SInt32 dirID, FSSpec* spec)
{
    if (spec == nullptr)
        return paramErr;
    if (const OSErr err = FSMakeFSSpec(vRefNum, dirID, name, *spec); err != noErr)
        return err;
    FInfo info;
    OSErr err = FSpGetFInfo(*spec, info);
    // FSMakeFSSpec has just found the item, so "file not found" here means that it is no file.
    if (err == fnfErr)
        return noErr; // a folder
    // A chain of 32 aliases still resolves; if the item reached after that is an alias as well,
    // the chain is refused. On failure spec may already name a later link of the chain.
    for (int hops = 0; err == noErr && (info.fdFlags & kIsAlias) != 0; ++hops) {
        if (hops == kMaxAliasHops)
            return kUnusableAliasErr;
        if (err = ResolveAliasFile(*spec); err != noErr)
            return err;
        err = FSpGetFInfo(*spec, info);
        if (err == fnfErr && IsDirectory(spec))
            return noErr; // an alias of a folder: listed, not entered
    }
    return err;
}

OSErr CFiler::ResolveAliasFile(FSSpec& spec)
{
    // Puts the current resource file back on every return, as UseResFile below changes it.
    const StResFileSaver saver;
    const SInt16 ref = FSpOpenResFile(spec, fsRdPerm);
    if (ref == -1)
        return kUnusableAliasErr;
    UseResFile(ref);
    OSErr err = resNotFound;
    if (Handle alias = Get1Resource('alis', 0)) {
        // Detaching takes the handle out of the resource map, so it must be freed with
        // DisposeHandle here and not left to CloseResFile.
        DetachResource(alias);
        FSSpec target;
        Boolean changed = false;
        err = ResolveAlias(nullptr, alias, target, changed);
        DisposeHandle(alias);
        // An alias that leads back to itself names nothing usable.
        if (err == noErr && target == spec)
            err = kUnusableAliasErr;
        // spec changes only on success; longer loops, such as two aliases naming each other, are
        // left to the hop limit in ValidateFile.
        if (err == noErr)
            spec = target;
    }
    CloseResFile(ref);
    return err;
}

void CFiler::TakeFileInfo(const CInfoPBRec& pb, MyFileInfo& entry)
{
    entry.fileType = pb.ioFlFndrInfo.fdType;
    entry.creator = pb.ioFlFndrInfo.fdCreator;
    entry.creationDate = pb.ioFlCrDat;
    entry.modificationDate = pb.ioFlMdDat;
    entry.dataForkLength = ClampLength<SInt32>(pb.ioFlLgLen);
    entry.resourceForkLength = ClampLength<SInt32>(pb.ioFlRLgLen);
    // With no leading bytes to examine, the flag stays false: a file is marked only when its
    // content was looked at and not recognised.
    entry.noPictureImporter = !pb.ioFlHead.empty() && !GraphicsImportRecognises(pb.ioFlHead, pb.ioName.Bytes());
}

OSErr CFiler::GetFileInfo(MyFileInfo* entry)
{
    if (entry == nullptr)
        return paramErr;
    // Working on a copy keeps the fields that the lookup does not supply, and leaves the caller's
    // entry untouched on failure.
    MyFileInfo filled = *entry;
    UInt32 dataLength = 0;
    UInt32 resourceLength = 0;
    const OSErr err = GetFileInfo(&entry->spec, &filled.fileType, &filled.creator, &filled.creationDate,
                                  &filled.modificationDate, &dataLength, &resourceLength);
    if (err != noErr)
        return err;
    filled.dataForkLength = ClampLength<SInt32>(dataLength);
    filled.resourceForkLength = ClampLength<SInt32>(resourceLength);
    *entry = filled;
    return noErr;
}

OSErr CFiler::GetFileInfo(const FSSpec* file, OSType* type, OSType* creator, UInt32* creationDate,
                          UInt32* modificationDate, UInt32* dataLength, UInt32* resourceLength)
{
    if (file == nullptr)
        return paramErr;
    CInfoPBRec pb;
    const OSErr err = FSpGetCatInfo(*file, pb);
    if (err != noErr)
        return err;
    // Both failure checks come before the first write, so the outputs are either untouched or
    // filled wherever a pointer was given.
    if (pb.IsDirectory())
        return notAFileErr;
    if (type)
        *type = pb.ioFlFndrInfo.fdType;
    if (creator)
        *creator = pb.ioFlFndrInfo.fdCreator;
    if (creationDate)
        *creationDate = pb.ioFlCrDat;
    if (modificationDate)
        *modificationDate = pb.ioFlMdDat;
    if (dataLength)
        *dataLength = ClampLength<UInt32>(pb.ioFlLgLen);
    if (resourceLength)
        *resourceLength = ClampLength<UInt32>(pb.ioFlRLgLen);
    return noErr;
}

SInt32 CFiler::GetDirID(const FSSpec* folder)
{
    if (folder == nullptr)
        return 0;
    CInfoPBRec pb;
    // Zero stands for "no folder" here, and ScanFolder tests for it before it indexes anything.
    if (FSpGetCatInfo(*folder, pb) != noErr || !pb.IsDirectory())
        return 0;
    return pb.ioDirID;
}

Boolean CFiler::IsDirectory(const FSSpec* item)
{
    if (item == nullptr)
        return false;
    SInt32 dirID = 0;
    Boolean isDirectory = false;
    // A failed lookup answers false as well, so ValidateFile can tell an alias of a folder from
    // one whose target is gone.
    return FSpGetDirectoryID(*item, dirID, isDirectory) == noErr && isDirectory;
}
