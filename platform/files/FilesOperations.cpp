// Creating, deleting, renaming and copying items, and whole-fork access.
#include "files/FileBytes.h"
#include "files/FileErrors.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "files/FullIO.h"
#include "files/ItemPaths.h"
#include "files/ReplacingFile.h"
#include "files/Sidecar.h"
#include "toolbox/Handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The path of a named item (not a folder given by an empty name).
OSErr NamedItemPath(const FSSpec& spec, std::filesystem::path& path)
{
    // ItemPath takes an empty name as the folder itself. Refusing it here keeps create, delete,
    // rename and the fork calls from acting on the parent folder when a spec has no name.
    if (spec.name.IsEmpty())
        return bdNamErr;
    return ItemPath(spec.parID, spec.name.Bytes(), path);
}

OSErr CopyContents(int from, int to)
{
    // 256 KiB a round (1 << 18 = 262,144 bytes), on the heap rather than the stack.
    std::vector<UInt8> buffer(1 << 18);
    for (;;) {
        std::size_t got = 0;
        std::size_t put = 0;
        if (const OSErr err = FullIO::Read(from, buffer.data(), buffer.size(), std::nullopt, got); err != noErr)
            return err;
        if (const OSErr err = FullIO::Write(to, buffer.data(), got, std::nullopt, put); err != noErr)
            return err;
        // A read that does not fill the buffer marks the end. A file of 600,000 bytes takes rounds
        // of 262,144, 262,144 and 75,712 bytes and stops there; one of exactly 262,144 bytes needs
        // a second round that reads 0. This relies on FullIO::Read coming back short only at the
        // end of the file.
        if (got < buffer.size())
            return noErr;
    }
}

OSErr CopyDataFork(const std::filesystem::path& source, const struct stat& sourceStat, const std::filesystem::path& target)
{
    // O_NONBLOCK keeps the open from waiting should the path have become a pipe since the caller
    // looked at it; it makes no difference to a regular file.
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from < 0)
        return LastOSErr();
    ReplacingFile copy(target);
    OSErr err = copy.Error();
    if (err == noErr)
        err = CopyContents(from, copy.Descriptor());
    ::close(from);
    if (err != noErr)
        return err;
    ::fchmod(copy.Descriptor(), sourceStat.st_mode & 0777);
    // Set after the contents, because writing would move the modification time again. Commit
    // follows as the last step, so the mode and times are dealt with before it.
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    ::futimens(copy.Descriptor(), times);
    return copy.Commit(true);
}

OSErr CheckSpace(const std::filesystem::path& folder, SInt64 needed)
{
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return LastOSErr();
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1,000 blocks of
    // 4,096 bytes give 4,096,000. Widening before the multiplication keeps a large disk from
    // overflowing. A need of exactly that size still passes.
    const unsigned long long available = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    return static_cast<unsigned long long>(needed) > available ? OSErr(dskFulErr) : OSErr(noErr);
}

} // namespace

OSErr FSpCreate(const FSSpec& spec, OSType creator, OSType fileType, ScriptCode script)
{
    (void)script; // names are UTF-8 whatever the script
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    // O_EXCL makes the test for a taken name and the creation one step, so an existing file is
    // never opened or emptied. It also refuses a name held by a link, wherever the link points.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return LastOSErr();
    ::close(fd);
    // A sidecar left by an earlier file of this name does not belong to the new one.
    ::unlink(SidecarPath(path).c_str());
    FInfo info;
    info.fdType = fileType;
    info.fdCreator = creator;
    // Without its type and creator the new file is taken away again, so a failed call leaves the
    // name free for another try.
    if (const OSErr err = WriteFinderInfo(path, info); err != noErr) {
        ::unlink(path.c_str());
        return err;
    }
    return noErr;
}

OSErr FSpDirCreate(const FSSpec& spec, ScriptCode script, SInt32& createdDirID)
{
    (void)script;
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    if (::mkdir(path.c_str(), 0777) != 0)
        return LastOSErr();
    Boolean isDirectory = false;
    // The name is looked up again now that the folder exists, and the catalogue gives the folder
    // its ID there.
    return GetDirectoryID(spec.vRefNum, spec.parID, Str255(spec.name), createdDirID, isDirectory);
}

OSErr FSpDirCreate(const FSSpec& spec, ScriptCode script)
{
    SInt32 createdDirID = 0;
    return FSpDirCreate(spec, script, createdDirID);
}

OSErr FSpDelete(const FSSpec& spec)
{
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    struct stat st {};
    // lstat looks at the link itself: deleting a link to a folder goes to unlink below and leaves
    // the folder alone.
    if (::lstat(path.c_str(), &st) != 0)
        return LastOSErr();
    if (S_ISDIR(st.st_mode))
        return ::rmdir(path.c_str()) == 0 ? OSErr(noErr) : LastOSErr();
    // The file goes first. If that fails, its sidecar stays, and with it the Finder information
    // and resource fork.
    if (::unlink(path.c_str()) != 0)
        return LastOSErr();
    ::unlink(SidecarPath(path).c_str());
    return noErr;
}

OSErr FSpRename(const FSSpec& spec, const Str255& newName)
{
    std::filesystem::path from;
    if (const OSErr err = NamedItemPath(spec, from); err != noErr)
        return err;
    if (newName.IsEmpty())
        return bdNamErr;
    // CheckStoredName gives fnfErr for "." and "..", which suits looking an item up. Here the name
    // is a new one, so the caller is told that the name is bad.
    if (const OSErr err = CheckStoredName(newName.Bytes()); err != noErr)
        return err == fnfErr ? OSErr(bdNamErr) : err;
    // The new name is converted, not resolved in the folder: ResolveStoredName could lead to an
    // item already there.
    const std::filesystem::path to = from.parent_path() / LinuxNameOf(newName.Bytes());
    // Renaming an item to its own name succeeds here; RenameNoReplace would find the name taken,
    // by the item itself.
    if (to == from)
        return noErr;
    if (RenameNoReplace(from, to) != 0)
        return LastOSErr();
    // The sidecar moves only after the file has its new name, so a refused rename leaves both as
    // they were. rename replaces a sidecar already at the new name; when there is no old one to
    // move, the unlink clears that place.
    const std::filesystem::path oldSidecar = SidecarPath(from);
    if (::rename(oldSidecar.c_str(), SidecarPath(to).c_str()) != 0)
        ::unlink(SidecarPath(to).c_str()); // a stale sidecar must not attach to the renamed file
    return noErr;
}

OSErr FSpReadDataFork(const FSSpec& spec, std::vector<UInt8>& bytes)
{
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    return ReadWholeFile(path, bytes, kMaxHandleSize);
}

OSErr FSpReadResourceFork(const FSSpec& spec, std::vector<UInt8>& bytes)
{
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    return ReadResourceFork(path, bytes);
}

OSErr FSpWriteDataForkReplacing(const FSSpec& spec, std::span<const UInt8> bytes)
{
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    return WriteFileReplacing(path, bytes);
}

OSErr FSpWriteResourceFork(const FSSpec& spec, std::span<const UInt8> bytes)
{
    std::filesystem::path path;
    if (const OSErr err = NamedItemPath(spec, path); err != noErr)
        return err;
    return WriteResourceFork(path, bytes);
}

SInt64 FSpResourceForkLength(const FSSpec& spec)
{
    const auto path = FSpGetPath(spec);
    // A spec whose path cannot be made reads as length 0, not as an error.
    return path ? ResourceForkLength(*path) : 0;
}

OSErr FSpFileCopy(const FSSpec& source, const FSSpec& destFolder, const Str255* copyName, Boolean preflight)
{
    std::filesystem::path from;
    if (const OSErr err = NamedItemPath(source, from); err != noErr)
        return err;
    struct stat st {};
    // stat follows a link, so copying one copies the file it points to. Pipes, devices and folders
    // are turned away before anything is opened.
    if (::stat(from.c_str(), &st) != 0)
        return LastOSErr();
    if (!S_ISREG(st.st_mode))
        return notAFileErr;
    SInt32 folderID = 0;
    Boolean isDirectory = false;
    if (const OSErr err = FSpGetDirectoryID(destFolder, folderID, isDirectory); err != noErr)
        return err;
    // FSpGetDirectoryID gives noErr for a plain file too, so its result alone does not show that
    // destFolder is a folder.
    if (!isDirectory)
        return dirNFErr;
    const Str255 name = copyName != nullptr ? *copyName : Str255(source.name);
    std::filesystem::path to;
    // An empty copyName would make ItemPath return the destination folder itself as the target.
    if (const OSErr err = name.IsEmpty() ? OSErr(bdNamErr) : ItemPath(folderID, name.Bytes(), to); err != noErr)
        return err;
    // Only the folder of to is kept. A stored name such as "A very long
    // na#~3FA2B19C04DE~1F2E3.jpg" carries the source's inode, which means nothing for the copy.
    if (copyName == nullptr)
        to = to.parent_path() / from.filename(); // the source's full name, not its stored form
    struct stat existing {};
    // lstat also counts a link with a missing target as a taken name.
    if (::lstat(to.c_str(), &existing) == 0)
        return dupFNErr;
    std::vector<UInt8> sidecar;
    // Read before the space check because its size counts there. The limit lies 65,536 bytes above
    // that of a handle, as a sidecar holds more than the resource fork.
    const bool hasSidecar = ReadWholeFile(SidecarPath(from), sidecar, kMaxHandleSize + 65536) == noErr;
    // A data fork of 5,000,000 bytes with a sidecar of 2,000 asks for 5,002,000 bytes.
    if (preflight)
        if (const OSErr err = CheckSpace(to.parent_path(), st.st_size + SInt64(sidecar.size())); err != noErr)
            return err;
    if (const OSErr err = CopyDataFork(from, st, to); err != noErr)
        return err;
    // A source without a sidecar still has an empty AppleDouble written for the copy, so that a
    // sidecar left under the target's name does not lend it a foreign type or resource fork.
    const OSErr err = hasSidecar ? WriteFileReplacing(SidecarPath(to), sidecar) : WriteSidecar(to, AppleDouble{});
    // The data fork is already in place by now; removing it keeps a failed copy from passing for a
    // complete one.
    if (err != noErr)
        ::unlink(to.c_str());
    return err;
}
