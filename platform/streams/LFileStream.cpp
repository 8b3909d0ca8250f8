#include "streams/LFileStream.h"

#include "files/FileErrors.h"
#include "files/FullIO.h"
#include "files/ReplacingFile.h"
#include "files/Sidecar.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SInt16> gNextRefNum{1};

int OpenFlags(SInt16 permission)
{
    switch (permission) {
    case fsRdPerm:
        return O_RDONLY;
    case fsWrPerm:
        return O_WRONLY;
    default:
        return O_RDWR;
    }
}

bool CanRead(SInt16 permission) { return permission != fsWrPerm; }
bool CanWrite(SInt16 permission) { return permission != fsRdPerm; }

// A file that its owner made read-only is locked: the owner's write permission, or ours for a
// file of another owner, decides (the folder may well allow replacing it).
bool IsLocked(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() ? (st.st_mode & S_IWUSR) == 0 : ::access(path.c_str(), W_OK) != 0;
}

} // namespace

LFileStream::LFileStream(const FSSpec& spec)
    : mSpec(spec)
{
}

LFileStream::~LFileStream()
{
    CloseDataFork();
}

void LFileStream::SetSpecifier(const FSSpec& spec)
{
    CloseDataFork();
    mSpec = spec;
}

std::filesystem::path LFileStream::PathOrThrow() const
{
    const auto path = FSpGetPath(mSpec);
    if (!path || mSpec.name.IsEmpty())
        Throw_(fnfErr, "no such file");
    return *path;
}

void LFileStream::CreateNewDataFile(OSType creator, OSType fileType, ScriptCode script)
{
    ThrowIfOSErr_(FSpCreate(mSpec, creator, fileType, script));
}

SInt16 LFileStream::OpenDataFork(SInt16 permission)
{
    if (IsOpen())
        Throw_(opWrErr, "file already open");
    const std::filesystem::path path = PathOrThrow();
    int fd = ::open(path.c_str(), OpenFlags(permission) | O_CLOEXEC | O_NONBLOCK);
    // The current permission falls back to reading when writing is not allowed.
    if (fd < 0 && permission == fsCurPerm && (errno == EACCES || errno == EROFS)) {
        permission = fsRdPerm;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0)
        Throw_(LastOSErr(), "cannot open " + path.string());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Throw_(notAFileErr, "not a file: " + path.string());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    mFd = fd;
    mPermission = permission;
    mReadOnlyLength = permission == fsRdPerm ? SInt64(st.st_size) : -1;
    mMarker = 0;
    ClearRanOut();
    return gNextRefNum.fetch_add(1) & 0x7FFF;
}

void LFileStream::OpenDataForkForReplace()
{
    if (IsOpen())
        Throw_(opWrErr, "file already open");
    const std::filesystem::path path = PathOrThrow();
    if (IsLocked(path))
        Throw_(fLckdErr, "locked: " + path.string());
    auto replacement = std::make_unique<ReplacingFile>(path);
    ThrowIfOSErr_(replacement->Error());
    mReplacement = std::move(replacement);
    mFd = mReplacement->Descriptor();
    mPermission = fsRdWrPerm;
    mReadOnlyLength = -1;
    mMarker = 0;
    ClearRanOut();
}

void LFileStream::CommitReplace(bool durable)
{
    if (!mReplacement)
        Throw_(rfNumErr, "no replacement open");
    const OSErr err = mReplacement->Commit(false, durable);
    mReplacement.reset();
    mFd = -1;
    ThrowIfOSErr_(err);
}

void LFileStream::CommitNew(OSType creator, OSType fileType, bool durable)
{
    if (!mReplacement)
        Throw_(rfNumErr, "no replacement open");
    const OSErr err = mReplacement->Commit(true, durable);
    mReplacement.reset();
    mFd = -1;
    ThrowIfOSErr_(err);
    // As a file made by FSpCreate: a sidecar left by an earlier file of this name does not
    // belong to the new one, whose Finder information goes to one only when its name does not
    // imply it.
    const std::filesystem::path path = PathOrThrow();
    ::unlink(SidecarPath(path).c_str());
    FInfo info;
    info.fdType = fileType;
    info.fdCreator = creator;
    if (const OSErr infoErr = WriteFinderInfo(path, info); infoErr != noErr) {
        ::unlink(path.c_str());
        Throw_(infoErr, "cannot keep the Finder information of " + path.string());
    }
}

void LFileStream::CloseDataFork()
{
    if (mReplacement)
        mReplacement.reset(); // closes and removes the temporary file
    else if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mReadOnlyLength = -1;
    mReadAhead.clear();
    mMarker = 0;
}

ExceptionCode LFileStream::PutBytes(const void* buffer, SInt32& ioCount)
{
    const SInt32 wanted = ioCount;
    ioCount = 0;
    if (!IsOpen())
        return rfNumErr;
    if (!CanWrite(mPermission))
        return wrPermErr;
    if (wanted < 0)
        return paramErr;
    std::size_t done = 0;
    const OSErr err = FullIO::Write(mFd, buffer, std::size_t(wanted), UInt64(mMarker), done);
    ioCount = SInt32(done);
    mMarker += SInt64(done);
    return err;
}

ExceptionCode LFileStream::GetBytes(void* buffer, SInt32& ioCount)
{
    const SInt32 wanted = ioCount;
    ioCount = 0;
    if (!IsOpen())
        return rfNumErr;
    if (!CanRead(mPermission))
        return permErr;
    if (wanted < 0)
        return paramErr;
    if (mReadOnlyLength >= 0 && wanted > 0 && wanted < SInt32(kReadAheadSize)) {
        if (const OSErr err = ReadAhead(); err != noErr)
            return err;
        // Nothing is held at or past the end of the fork.
        if (const SInt64 held = mReadAheadStart + SInt64(mReadAhead.size()) - mMarker; held > 0) {
            ioCount = SInt32(std::min<SInt64>(held, wanted));
            std::copy_n(mReadAhead.data() + (mMarker - mReadAheadStart), ioCount, static_cast<UInt8*>(buffer));
            mMarker += ioCount;
        }
    }
    if (ioCount < wanted) {
        std::size_t done = 0;
        const OSErr err = FullIO::Read(mFd, static_cast<UInt8*>(buffer) + ioCount, std::size_t(wanted - ioCount),
                                       UInt64(mMarker), done);
        ioCount += SInt32(done);
        mMarker += SInt64(done);
        if (err != noErr)
            return err;
    }
    return FinishRead(buffer, wanted, ioCount);
}

// A fork open for reading alone is read a block at a time: a reader of records asks for a few
// hundred bytes at once, and each read of the disk costs far more than copying them.
OSErr LFileStream::ReadAhead()
{
    const bool held = mMarker >= mReadAheadStart && mMarker < mReadAheadStart + SInt64(mReadAhead.size());
    if (held || mMarker >= mReadOnlyLength)
        return noErr;
    mReadAhead.resize(kReadAheadSize);
    std::size_t done = 0;
    const OSErr err = FullIO::Read(mFd, mReadAhead.data(), mReadAhead.size(), UInt64(mMarker), done);
    mReadAheadStart = mMarker;
    mReadAhead.resize(err == noErr ? done : 0);
    return err;
}

SInt64 LFileStream::GetLength() const
{
    if (IsOpen() && mReadOnlyLength >= 0)
        return mReadOnlyLength;
    struct stat st {};
    if (!IsOpen() || ::fstat(mFd, &st) != 0)
        return 0;
    return st.st_size;
}

void LFileStream::SetLength(SInt64 length)
{
    if (!IsOpen())
        Throw_(rfNumErr, "file not open");
    if (!CanWrite(mPermission))
        Throw_(wrPermErr, "file open for reading");
    if (length < 0 || ::ftruncate(mFd, static_cast<off_t>(length)) != 0)
        Throw_(length < 0 ? OSErr(paramErr) : LastOSErr(), "cannot set the file's length");
    mMarker = std::min(mMarker, length);
}

bool LFileStream::WriteWhole(const FSSpec& file, OSType creator, OSType fileType,
                             const std::function<void(LStream&)>& write, bool durable)
{
    // A new file, too, is written aside: its name appears only with all of it behind it.
    const bool isNew = !FSpExists(file);
    LFileStream stream(file);
    stream.OpenDataForkForReplace();
    write(stream);
    if (isNew)
        stream.CommitNew(creator, fileType, durable);
    else
        stream.CommitReplace(durable);
    stream.CloseDataFork();
    return isNew;
}
