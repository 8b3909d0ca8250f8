#include "files/ReplacingFile.h"

#include "files/FileErrors.h"
#include "toolbox/MacErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The process's umask, read without changing it (umask() would race with other threads).
unsigned int CurrentUmask()
{
    FILE* status = std::fopen("/proc/self/status", "re");
    unsigned int mask = 022;
    if (status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return mask;
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // File systems without RENAME_NOREPLACE get the same through a hard link (files only).
    if (errno != EINVAL || ::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

ReplacingFile::ReplacingFile(std::filesystem::path target)
    : mTarget(std::move(target))
{
    // A link stays a link: what it points at is replaced.
    std::error_code ec;
    if (std::filesystem::is_symlink(mTarget, ec))
        if (auto resolved = std::filesystem::canonical(mTarget, ec); !ec)
            mTarget = resolved;
    // A short hidden name: the target's own name may already be as long as names can be.
    std::string pattern = (mTarget.parent_path() / ".sltmp-XXXXXX").string();
    mFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (mFd < 0) {
        mError = LastOSErr();
        return;
    }
    mTemp = pattern;
    struct stat old {};
    const mode_t mode = ::stat(mTarget.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0666 & ~CurrentUmask();
    ::fchmod(mFd, mode);
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

OSErr ReplacingFile::WriteAll(std::span<const UInt8> bytes)
{
    std::size_t done = 0;
    while (mError == noErr && done < bytes.size()) {
        const ssize_t n = ::write(mFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            mError = LastOSErr();
        else if (n == 0)
            mError = ioErr; // no progress: never loop on it
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    return mError;
}

OSErr ReplacingFile::Commit(bool noReplace, bool durable)
{
    if (mError == noErr && durable && ::fsync(mFd) != 0)
        mError = LastOSErr();
    if (mError == noErr && ::close(mFd) != 0)
        mError = LastOSErr();
    mFd = -1;
    if (mError == noErr) {
        const int moved = noReplace ? RenameNoReplace(mTemp, mTarget)
                                    : ::rename(mTemp.c_str(), mTarget.c_str());
        if (moved != 0)
            mError = LastOSErr();
        else
            mTemp.clear();
    }
    Discard();
    return mError;
}

void ReplacingFile::Discard()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    if (!mTemp.empty())
        ::unlink(mTemp.c_str());
    mTemp.clear();
}

OSErr WriteFileReplacing(const std::filesystem::path& target, std::span<const UInt8> bytes, bool durable)
{
    ReplacingFile file(target);
    if (file.Error() != noErr)
        return file.Error();
    if (const OSErr err = file.WriteAll(bytes); err != noErr)
        return err;
    return file.Commit(false, durable);
}
