#include "files/ReplacingFile.h"

#include "files/FileErrors.h"
#include "files/FullIO.h"
#include "toolbox/MacErrors.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary name: a short hidden one, for the target's own name may already be as long as
// names can be. mkostemp fills the six places with letters and digits.
constexpr std::string_view kTempPrefix = ".sltmp-";
constexpr std::size_t kTempRandomChars = 6;
// A file of that name that no writer holds is taken for a leftover only when it has not been
// written to for this long: a writer locks its file just after making it.
constexpr std::chrono::seconds kLeftoverAge{60};

bool IsTempName(std::string_view name)
{
    if (name.size() != kTempPrefix.size() + kTempRandomChars || !name.starts_with(kTempPrefix))
        return false;
    for (const char c : name.substr(kTempPrefix.size())) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alphanumeric)
            return false;
    }
    return true;
}

bool WrittenBefore(const timespec& modified, std::chrono::seconds age)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::seconds(modified.tv_sec) + std::chrono::nanoseconds(modified.tv_nsec) + age < now;
}

// Removes the file when it is a leftover: a regular file of this user that no writer holds.
bool RemoveIfLeftover(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    struct stat there {};
    bool removed = false;
    // The lock is taken on the file that is opened; it is removed only while that file is the
    // one under the name.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && WrittenBefore(opened.st_mtim, kLeftoverAge) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(file.c_str(), &there) == 0 && there.st_dev == opened.st_dev && there.st_ino == opened.st_ino)
        removed = ::unlink(file.c_str()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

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
    std::string pattern = (mTarget.parent_path() / (std::string(kTempPrefix) + std::string(kTempRandomChars, 'X'))).string();
    mFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (mFd < 0) {
        mError = LastOSErr();
        return;
    }
    mTemp = pattern;
    // Held until the file is renamed or removed, through a descriptor of its own that outlives
    // the closing of the written one: a file of this name that is not held is a leftover.
    ::flock(mFd, LOCK_EX);
    mLockFd = ::fcntl(mFd, F_DUPFD_CLOEXEC, 0);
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
    if (mError == noErr)
        mError = FullIO::Write(mFd, bytes.data(), bytes.size(), std::nullopt, done);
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
    if (mLockFd >= 0)
        ::close(mLockFd);
    mLockFd = -1;
}

std::size_t RemoveLeftoverReplacements(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::size_t removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsTempName(name) && RemoveIfLeftover(entry.path()))
            ++removed;
    }
    return removed;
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
