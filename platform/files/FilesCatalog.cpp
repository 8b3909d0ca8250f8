// Catalogue information and Finder information.
#include "files/CDirectoryCatalogue.h"
#include "files/FileNames.h"
#include "files/FileErrors.h"
#include "files/Files.h"
#include "files/FolderListing.h"
#include "files/ItemPaths.h"
#include "files/Sidecar.h"
#include "toolbox/Ticks.h"

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

// The creation date where the file system keeps one, else the modification date.
UInt32 CreationDate(const struct statx& sx)
{
    return UnixTimeToMacDate((sx.stx_mask & STATX_BTIME) != 0 ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec);
}

// The item a catalogue request names, the folder it lies in, and whether it may have a
// sidecar: the listing of a pass by index tells, any other request looks on the disk.
struct RequestedItem {
    std::filesystem::path path;
    SInt32 parentID = 0;
    bool mayHaveSidecar = true;
};

OSErr FindRequestedItem(const CInfoPBRec& pb, RequestedItem& item)
{
    if (pb.ioFDirIndex > 0) {
        std::filesystem::path folder;
        if (const OSErr err = ItemPath(pb.ioDirID, {}, folder); err != noErr)
            return err;
        const FolderItems items = ListFolderForIndex(folder, std::size_t(pb.ioFDirIndex));
        if (static_cast<std::size_t>(pb.ioFDirIndex) > items->names.size())
            return fnfErr;
        const std::string& name = items->names[static_cast<std::size_t>(pb.ioFDirIndex - 1)];
        item.path = folder / name;
        item.parentID = pb.ioDirID == fsRtParID ? CDirectoryCatalogue::Instance().IDForFolder(folder) : pb.ioDirID;
        item.mayHaveSidecar = items->HasSidecar(name);
        return noErr;
    }
    const bool folderItself = pb.ioFDirIndex < 0 || pb.ioName.IsEmpty();
    if (const OSErr err = ItemPath(pb.ioDirID, folderItself ? std::string_view() : pb.ioName.Bytes(), item.path);
        err != noErr)
        return err;
    item.parentID = folderItself ? CDirectoryCatalogue::Instance().IDForFolder(item.path.parent_path()) : pb.ioDirID;
    return noErr;
}

// One look at the item gives every date and length.
bool LookAt(const std::filesystem::path& item, struct statx& sx)
{
    return ::statx(AT_FDCWD, item.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
}

// The requested item and the look at it. An item of a pass that has gone since its folder
// was listed gives way to the item at that index in the folder as it is now, so that the
// pass goes on.
OSErr LookAtRequestedItem(const CInfoPBRec& pb, RequestedItem& item, struct statx& sx)
{
    if (const OSErr err = FindRequestedItem(pb, item); err != noErr)
        return err;
    if (LookAt(item.path, sx))
        return noErr;
    if (pb.ioFDirIndex <= 1)
        return LastOSErr();
    ForgetFolderPass(item.path.parent_path());
    if (const OSErr err = FindRequestedItem(pb, item); err != noErr)
        return err;
    return LookAt(item.path, sx) ? OSErr(noErr) : LastOSErr();
}

} // namespace

OSErr PBGetCatInfoSync(CInfoPBRec& pb)
{
    RequestedItem requested;
    struct statx sx {};
    if (const OSErr err = LookAtRequestedItem(pb, requested, sx); err != noErr)
        return err;
    const std::filesystem::path& item = requested.path;
    if (pb.ioFDirIndex != 0)
        pb.ioName = StoredNameFor(item == item.root_path() ? std::string() : item.filename().string(), sx.stx_ino);
    pb.ioFlParID = item == item.root_path() ? fsRtParID : requested.parentID;
    pb.ioFlCrDat = CreationDate(sx);
    pb.ioFlMdDat = UnixTimeToMacDate(sx.stx_mtime.tv_sec);
    pb.ioFlHead.clear();
    if (S_ISDIR(sx.stx_mode)) {
        pb.ioFlAttrib = kioFlAttribDirMask;
        pb.ioFlFndrInfo = FInfo{};
        pb.ioFlLgLen = 0;
        pb.ioFlRLgLen = 0;
        pb.ioDirID = CDirectoryCatalogue::Instance().IDForFolder(item);
        pb.ioDrNmFls = static_cast<SInt32>(ListFolder(item)->names.size());
        return noErr;
    }
    pb.ioFlAttrib = 0;
    const SidecarSummary sidecar = requested.mayHaveSidecar ? ReadSidecarSummary(item) : SidecarSummary{};
    const auto regularSize = S_ISREG(sx.stx_mode) ? std::optional<UInt64>(sx.stx_size) : std::nullopt;
    pb.ioFlFndrInfo = FinderInfoOver(item, sidecar.finderInfo, &pb.ioFlHead, regularSize);
    pb.ioFlLgLen = SInt64(sx.stx_size);
    pb.ioFlRLgLen = sidecar.forkLength;
    pb.ioDrNmFls = 0;
    return noErr;
}

OSErr PBSetCatInfoSync(const CInfoPBRec& pb)
{
    std::filesystem::path item;
    if (const OSErr err = ItemPath(pb.ioDirID, pb.ioName.Bytes(), item); err != noErr)
        return err;
    struct stat st {};
    if (::stat(item.c_str(), &st) != 0)
        return LastOSErr();
    if (!S_ISDIR(st.st_mode))
        if (const OSErr err = WriteFinderInfo(item, pb.ioFlFndrInfo); err != noErr)
            return err;
    // The creation date cannot be set on Linux; it stays.
    const timespec times[2] = {{0, UTIME_OMIT}, {MacDateToUnixTime(pb.ioFlMdDat), 0}};
    if (pb.ioFlMdDat != 0 && ::utimensat(AT_FDCWD, item.c_str(), times, 0) != 0)
        return LastOSErr();
    return noErr;
}

OSErr FSpGetCatInfo(const FSSpec& spec, CInfoPBRec& pb)
{
    pb = CInfoPBRec{};
    pb.ioVRefNum = spec.vRefNum;
    pb.ioDirID = spec.parID;
    pb.ioName = spec.name;
    return PBGetCatInfoSync(pb);
}

OSErr FSpGetFInfo(const FSSpec& spec, FInfo& info)
{
    const auto path = FSpGetPath(spec);
    struct stat st {};
    // A folder has no Finder information of a file: not found, as callers expect.
    if (!path || spec.name.IsEmpty() || ::stat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return fnfErr;
    info = ReadFinderInfo(*path);
    return noErr;
}

OSErr FSpSetFInfo(const FSSpec& spec, const FInfo& info)
{
    const auto path = FSpGetPath(spec);
    if (!path || spec.name.IsEmpty())
        return fnfErr;
    return WriteFinderInfo(*path, info);
}

OSErr FSpSetModDate(const FSSpec& spec, UInt32 macDate)
{
    const auto path = FSpGetPath(spec);
    if (!path)
        return fnfErr;
    const timespec times[2] = {{0, UTIME_OMIT}, {MacDateToUnixTime(macDate), 0}};
    return ::utimensat(AT_FDCWD, path->c_str(), times, 0) == 0 ? OSErr(noErr) : LastOSErr();
}

OSErr FSpGetFileStamp(const FSSpec& spec, FileStamp& stamp)
{
    const auto path = FSpGetPath(spec);
    struct stat st {};
    if (!path || spec.name.IsEmpty() || ::stat(path->c_str(), &st) != 0)
        return fnfErr;
    if (!S_ISREG(st.st_mode))
        return notAFileErr;
    const std::optional<FileStamp> found = StampOf(*path);
    if (!found)
        return fnfErr;
    stamp = *found;
    return noErr;
}
