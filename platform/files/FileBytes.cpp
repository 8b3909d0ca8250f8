/*
 * Opens a path read-only and reads the whole file, its head or a range into a vector. OpenRegular
 * holds the descriptor for one call and keeps a failure in mError, so Error() has to be tested
 * before the size, the stamp or Read is used. ReadRegularFileHead omits the type check and relies
 * on the size it is given. StampOf looks at the path without opening it.
 */
#include "files/FileBytes.h"

#include "files/FileErrors.h"
#include "files/FullIO.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileStamp StampFrom(const struct stat& st)
{
    // Seconds and nanoseconds merge into one count: 5 s and 20 ns become 5000000020.
    constexpr SInt64 kNano = 1'000'000'000;
    return FileStamp{UInt64(st.st_dev), UInt64(st.st_ino), SInt64(st.st_size),
                     SInt64(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec,
                     SInt64(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec};
}

class OpenRegular {
public:
    explicit OpenRegular(const std::filesystem::path& path)
    {
        // O_NONBLOCK lets the open of a pipe without a writer return at once, so that the type
        // check below can refuse it.
        mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (mFd < 0) {
            mError = LastOSErr();
            return;
        }
        struct stat st {};
        // Asking the descriptor rather than the path means the file checked is the one read, even
        // if the path is replaced meanwhile.
        if (::fstat(mFd, &st) != 0)
            mError = LastOSErr();
        else if (!S_ISREG(st.st_mode))
            mError = notAFileErr;
        mSize = st.st_size;
        mStamp = StampFrom(st);
    }
    // A file that the caller has just seen to be a regular file of that size.
    OpenRegular(const std::filesystem::path& path, UInt64 size)
        : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)),
          mSize(static_cast<SInt64>(size))
    {
        // The type is not checked here and mStamp keeps its zeros, so Stamp() says nothing about a
        // file opened this way.
        if (mFd < 0)
            mError = LastOSErr();
    }
    ~OpenRegular()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    // A copy would close the same descriptor twice.
    OpenRegular(const OpenRegular&) = delete;
    OpenRegular& operator=(const OpenRegular&) = delete;

    OSErr Error() const { return mError; }
    SInt64 Size() const { return mSize; }
    const FileStamp& Stamp() const { return mStamp; }

    // Reads until count bytes or the end; the vector shrinks to what was read.
    OSErr Read(std::vector<UInt8>& bytes, std::size_t count, UInt64 offset = 0)
    {
        bytes.resize(count);
        std::size_t done = 0;
        // On an error the vector stays at count bytes, so its size then does not tell how much was
        // read.
        if (const OSErr err = FullIO::Read(mFd, bytes.data(), count, offset, done); err != noErr)
            return err;
        bytes.resize(done);
        return noErr;
    }

private:
    int mFd = -1;
    OSErr mError = noErr;
    SInt64 mSize = 0;
    FileStamp mStamp;
};

} // namespace

OSErr ReadWholeFile(const std::filesystem::path& path, std::vector<UInt8>& bytes, SInt64 maxSize)
{
    OpenRegular file(path);
    if (file.Error() != noErr)
        return file.Error();
    // Tested before the vector is sized, so an oversized file costs no memory; a file of exactly
    // maxSize passes.
    if (file.Size() > maxSize)
        return memFullErr;
    return file.Read(bytes, static_cast<std::size_t>(file.Size()));
}

namespace {

// A file shorter than the head is read in one go, without a read that finds its end.
OSErr ReadHead(OpenRegular& file, std::vector<UInt8>& bytes, std::size_t count)
{
    if (file.Error() != noErr)
        return file.Error();
    return file.Read(bytes, static_cast<std::size_t>(std::min<UInt64>(count, static_cast<UInt64>(file.Size()))));
}

} // namespace

OSErr ReadFileHead(const std::filesystem::path& path, std::vector<UInt8>& bytes, std::size_t count)
{
    OpenRegular file(path);
    return ReadHead(file, bytes, count);
}

OSErr ReadRegularFileHead(const std::filesystem::path& path, std::vector<UInt8>& bytes, std::size_t count,
                          UInt64 size)
{
    // This gives noErr even if the file has gone since the caller looked.
    if (size == 0) {
        bytes.clear();
        return noErr;
    }
    OpenRegular file(path, size);
    return ReadHead(file, bytes, count);
}

OSErr ReadFileRange(const std::filesystem::path& path, UInt64 offset, std::size_t count, std::vector<UInt8>& bytes,
                    UInt64& fileSize, FileStamp* stamp)
{
    OpenRegular file(path);
    if (file.Error() != noErr)
        return file.Error();
    // Set before the offset is tested, so a caller asking past the end still learns the length and
    // the stamp.
    fileSize = static_cast<UInt64>(file.Size());
    if (stamp)
        *stamp = file.Stamp();
    if (offset >= fileSize) {
        bytes.clear();
        return noErr;
    }
    // The offset is below fileSize here, so the subtraction cannot wrap: 200 bytes from 900 in a
    // file of 1000 become 100.
    return file.Read(bytes, static_cast<std::size_t>(std::min<UInt64>(count, fileSize - offset)), offset);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return StampFrom(st);
}
