#include "files/ReplacingItem.h"

#include "files/FileErrors.h"
#include "files/FileNames.h"
#include "files/Files.h"
#include "files/ReplacingFile.h"
#include "toolbox/MacErrors.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name beside the target that nothing has: a folder made by mkdtemp, or a file name whose
// placeholder is removed again at once.
OSErr MakeTempBeside(const std::filesystem::path& folder, ReplacingItem::EKind kind, std::filesystem::path& out)
{
    // A short hidden name: the target's own name may already be as long as names can be. Not
    // the name of a replacing file's temporary file, whose leftovers are removed by name.
    std::string pattern = (folder / ".slitem-XXXXXX").string();
    if (kind == ReplacingItem::EKind::Folder) {
        if (::mkdtemp(pattern.data()) == nullptr)
            return LastOSErr();
        // A folder made for the user, not a private one.
        ::chmod(pattern.c_str(), 0777 & ~CurrentUmask());
    } else {
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return LastOSErr();
        ::close(fd);
        ::unlink(pattern.c_str());
    }
    out = pattern;
    return noErr;
}

} // namespace

OSErr FSpDeleteTree(const FSSpec& spec)
{
    SInt32 dirID = 0;
    Boolean isFolder = false;
    if (const OSErr err = FSpGetDirectoryID(spec, dirID, isFolder); err != noErr)
        return err;
    if (!isFolder)
        return FSpDelete(spec);
    const std::optional<std::filesystem::path> path = FSpGetPath(spec);
    if (!path)
        return dirNFErr;
    std::error_code ec;
    std::filesystem::remove_all(*path, ec);
    return ec ? OSErr(ioErr) : OSErr(noErr);
}

ReplacingItem::ReplacingItem(const FSSpec& target, EKind kind)
    : mTarget(target)
    , mKind(kind)
{
    const std::optional<std::filesystem::path> where = FSpGetPath(target);
    if (!where || target.name.IsEmpty()) {
        mError = bdNamErr;
        return;
    }
    std::filesystem::path temp;
    if ((mError = MakeTempBeside(where->parent_path(), kind, temp)) != noErr)
        return;
    const OSErr err = FSpFromPath(temp, mTemp);
    if (kind == EKind::Folder) {
        Boolean isFolder = false;
        mError = err == noErr ? FSpGetDirectoryID(mTemp, mTempDirID, isFolder) : err;
        if (mError != noErr) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            mTemp = FSSpec();
        }
    } else if (err != fnfErr && err != noErr) {
        mError = err;
    }
}

ReplacingItem::~ReplacingItem()
{
    if (!mCommitted)
        Discard();
}

void ReplacingItem::Discard()
{
    if (!mTemp.name.IsEmpty())
        FSpDeleteTree(mTemp);
}

OSErr ReplacingItem::Commit()
{
    if (mError != noErr)
        return mError;
    // The older item moves aside under a temporary name of its own first, so that it can come
    // back when the new one cannot take its place.
    FSSpec old;
    const bool replacing = FSpExists(mTarget);
    if (replacing) {
        std::filesystem::path aside;
        const std::optional<std::filesystem::path> where = FSpGetPath(mTarget);
        OSErr err = where ? MakeTempBeside(where->parent_path(), EKind::File, aside) : OSErr(dirNFErr);
        if (err == noErr)
            err = FSpFromPath(aside, old) == dirNFErr ? OSErr(dirNFErr) : OSErr(noErr);
        if (err == noErr)
            err = FSpRename(mTarget, Str255(old.name));
        if (err != noErr) {
            Discard();
            return mError = err;
        }
    }
    if (const OSErr err = FSpRename(mTemp, Str255(mTarget.name)); err != noErr) {
        if (replacing)
            FSpRename(old, Str255(mTarget.name));
        Discard();
        return mError = err;
    }
    mCommitted = true;
    if (replacing)
        FSpDeleteTree(old);
    return noErr;
}
