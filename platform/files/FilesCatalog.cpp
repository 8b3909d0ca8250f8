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
#include <sys/stat.h>

namespace {

// The creation date where the file system keeps one, else the modification date.
UInt32 CreationDate(const struct statx& sx)
{
    return UnixTimeToMacDate((sx.stx_mask & STATX_BTIME) != 0 ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec);
}

// Which item a catalogue request names, and the folder it lies in.
OSErr RequestedItem(CInfoPBRec& pb, std::filesystem::path& item, SInt32& parentID)
{
    if (pb.ioFDirIndex > 0) {
        std::filesystem::path folder;
        if (const OSErr err = ItemPath(pb.ioDirID, {}, folder); err != noErr)
            return err;
        const FolderItems items = ListFolderForIndex(folder, std::size_t(pb.ioFDirIndex));
        if (static_cast<std::size_t>(pb.ioFDirIndex) > items->size())
            return fnfErr;
        item = folder / (*items)[static_cast<std::size_t>(pb.ioFDirIndex - 1)];
        parentID = pb.ioDirID == fsRtParID ? CDirectoryCatalogue::Instance().IDForFolder(folder) : pb.ioDirID;
        return noErr;
    }
    const bool folderItself = pb.ioFDirIndex < 0 || pb.ioName.IsEmpty();
    if (const OSErr err = ItemPath(pb.ioDirID, folderItself ? std::string_view() : pb.ioName.Bytes(), item); err != noErr)
        return err;
    parentID = folderItself ? CDirectoryCatalogue::Instance().IDForFolder(item.parent_path()) : pb.ioDirID;
    return noErr;
}

} // namespace

OSErr PBGetCatInfoSync(CInfoPBRec& pb)
{
    std::filesystem::path item;
    SInt32 parentID = 0;
    if (const OSErr err = RequestedItem(pb, item, parentID); err != noErr)
        return err;
    // One look at the item gives every date and length.
    struct statx sx {};
    if (::statx(AT_FDCWD, item.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return LastOSErr();
    if (pb.ioFDirIndex != 0)
        pb.ioName = StoredNameFor(item == item.root_path() ? std::string() : item.filename().string(), sx.stx_ino);
    pb.ioFlParID = item == item.root_path() ? fsRtParID : parentID;
    pb.ioFlCrDat = CreationDate(sx);
    pb.ioFlMdDat = UnixTimeToMacDate(sx.stx_mtime.tv_sec);
    pb.ioFlHead.clear();
    if (S_ISDIR(sx.stx_mode)) {
        pb.ioFlAttrib = kioFlAttribDirMask;
        pb.ioFlFndrInfo = FInfo{};
        pb.ioFlLgLen = 0;
        pb.ioFlRLgLen = 0;
        pb.ioDirID = CDirectoryCatalogue::Instance().IDForFolder(item);
        pb.ioDrNmFls = static_cast<SInt32>(ListFolder(item)->size());
        return noErr;
    }
    pb.ioFlAttrib = 0;
    const SidecarSummary sidecar = ReadSidecarSummary(item);
    pb.ioFlFndrInfo = FinderInfoOver(item, sidecar.finderInfo, &pb.ioFlHead);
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
