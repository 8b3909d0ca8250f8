// Data forks opened by reference number: a table of descriptors and their marks.
#include "files/FileErrors.h"
#include "files/Files.h"
#include "files/FullIO.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mark is kept here and passed as an offset to each transfer; the descriptor's own position is
// not used.
struct OpenFork {
    int fd = -1;
    SInt8 permission = fsRdPerm;
    SInt64 mark = 0;
};

// Guards both the table and the last number given out.
std::mutex gForksMutex;
std::map<SInt16, OpenFork> gForks;
SInt16 gLastRefNum = 0;

// Anything but read-only or write-only, fsCurPerm included, opens for reading and writing.
int OpenFlags(SInt8 permission)
{
    return permission == fsRdPerm ? O_RDONLY : permission == fsWrPerm ? O_WRONLY : O_RDWR;
}

SInt64 Length(const OpenFork& fork)
{
    struct stat st {};
    return ::fstat(fork.fd, &st) == 0 ? st.st_size : 0;
}

// Runs an operation on an open fork under the table's lock.
template <typename Operation>
OSErr WithFork(SInt16 refNum, Operation operation)
{
    // Held for the whole operation, so FSClose cannot close the descriptor during a transfer. An
    // operation must not call another function that takes this lock: the mutex is not recursive.
    std::lock_guard lock(gForksMutex);
    const auto it = gForks.find(refNum);
    return it == gForks.end() ? OSErr(rfNumErr) : operation(it->second);
}

} // namespace

OSErr FSpOpenDF(const FSSpec& spec, SInt8 permission, SInt16* refNum)
{
    const auto path = FSpGetPath(spec);
    // An empty name stands for a folder, which has no data fork. A path that cannot be found is
    // reported before a bad parameter.
    if (!path || spec.name.IsEmpty() || refNum == nullptr)
        return path ? OSErr(paramErr) : OSErr(fnfErr);
    // O_NONBLOCK keeps the open from waiting on a FIFO; the check below then turns away whatever
    // is not a regular file.
    const int fd = ::open(path->c_str(), OpenFlags(permission) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return LastOSErr();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFileErr;
    }
    std::lock_guard lock(gForksMutex);
    // At most 32766 forks are open, so one of the numbers 1 to 32767 is free and the loop below
    // ends.
    if (gForks.size() >= SHRT_MAX - 1) {
        ::close(fd);
        return tmfoErr;
    }
    // Numbers go up and wrap from 32767 to 1, so 0 and negatives are not given out and a closed
    // number is not reused at once.
    do
        gLastRefNum = static_cast<SInt16>(gLastRefNum == SHRT_MAX ? 1 : gLastRefNum + 1);
    while (gForks.count(gLastRefNum) != 0);
    // fsCurPerm is stored as read/write, matching how the file was opened.
    gForks[gLastRefNum] = OpenFork{fd, permission == fsCurPerm ? SInt8(fsRdWrPerm) : permission, 0};
    *refNum = gLastRefNum;
    return noErr;
}

OSErr FSClose(SInt16 refNum)
{
    std::lock_guard lock(gForksMutex);
    const auto it = gForks.find(refNum);
    if (it == gForks.end())
        return rfNumErr;
    const int result = ::close(it->second.fd);
    // The entry goes even when close reports an error, since Linux has released the descriptor by
    // then.
    gForks.erase(it);
    return result == 0 ? OSErr(noErr) : LastOSErr();
}

OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (count == nullptr || *count < 0)
            return paramErr;
        if (fork.permission == fsWrPerm)
            return permErr;
        std::size_t done = 0;
        const OSErr err = FullIO::Read(fork.fd, buffer, std::size_t(*count), UInt64(fork.mark), done);
        // Bytes moved before an error still count. With 100 bytes in the file, the mark at 90 and
        // 20 asked for, 10 are read, the mark becomes 100 and the result is eofErr.
        fork.mark += SInt64(done);
        // Must be worked out before *count is overwritten with the bytes read.
        const bool ended = done < std::size_t(*count);
        *count = SInt32(done);
        if (err != noErr)
            return err;
        return ended ? OSErr(eofErr) : OSErr(noErr);
    });
}

OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (count == nullptr || *count < 0)
            return paramErr;
        if (fork.permission == fsRdPerm)
            return wrPermErr;
        std::size_t done = 0;
        const OSErr err = FullIO::Write(fork.fd, buffer, std::size_t(*count), UInt64(fork.mark), done);
        // After a partial write the mark and *count cover just the bytes written, so the caller
        // can tell where it stopped.
        fork.mark += SInt64(done);
        *count = SInt32(done);
        return err;
    });
}

OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOffset)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        const SInt64 length = Length(fork);
        // The mark is the base for both fsAtMark, which ignores the offset, and fsFromMark.
        SInt64 base = fork.mark;
        if (posMode == fsFromStart)
            base = 0;
        else if (posMode == fsFromLEOF)
            base = length;
        else if (posMode == fsAtMark)
            posOffset = 0;
        else if (posMode != fsFromMark)
            return paramErr;
        const SInt64 target = base + posOffset;
        if (target < 0)
            return posErr;
        // A target past the end stops there: with length 100, asking for 150 sets the mark to 100
        // and gives eofErr. A negative target leaves the mark alone.
        fork.mark = std::min(target, length);
        return target > length ? OSErr(eofErr) : OSErr(noErr);
    });
}

// A mark beyond 2147483647 is reported as that value, the most the result can hold.
OSErr GetFPos(SInt16 refNum, SInt32* position)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (position == nullptr)
            return paramErr;
        *position = static_cast<SInt32>(std::min<SInt64>(fork.mark, INT32_MAX));
        return noErr;
    });
}

OSErr SetEOF(SInt16 refNum, SInt32 length)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (length < 0)
            return paramErr;
        if (fork.permission == fsRdPerm)
            return wrPermErr;
        if (::ftruncate(fork.fd, length) != 0)
            return LastOSErr();
        // Shortening pulls the mark back to the new end: from 80, a length of 50 gives 50, while
        // 200 leaves it at 80.
        fork.mark = std::min<SInt64>(fork.mark, length);
        return noErr;
    });
}

// The length is capped in the same way as the mark in GetFPos.
OSErr GetEOF(SInt16 refNum, SInt32* length)
{
    return WithFork(refNum, [&](OpenFork& fork) -> OSErr {
        if (length == nullptr)
            return paramErr;
        *length = static_cast<SInt32>(std::min<SInt64>(Length(fork), INT32_MAX));
        return noErr;
    });
}
