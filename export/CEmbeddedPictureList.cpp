/*
 * Appends length-prefixed pictures to an existing file through one buffered stream. Failures go
 * through Fail, which attaches the file to the error. Entries carry no index, so their order is
 * the order of the append calls, and Close comes last, once.
 */
#include "export/CEmbeddedPictureList.h"

#include "export/CExportWriteError.h"
#include "files/FileErrors.h"
#include "files/Files.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <array>
#include <filesystem>
#include <cerrno>
#include <optional>
#include <utility>
#include <unistd.h>

CEmbeddedPictureList::CEmbeddedPictureList(const FSSpec& file)
    : mFile(file)
{
    const std::optional<std::filesystem::path> path = FSpGetPath(file);
    // Append mode would create a missing file, so existence is checked first.
    if (!path || !FSpExists(file))
        Fail(fnfErr);
    mStream = std::fopen(path->c_str(), "ab");
    if (mStream == nullptr)
        Fail(LastOSErr());
}

CEmbeddedPictureList::~CEmbeddedPictureList()
{
    if (mStream != nullptr)
        std::fclose(mStream);
}

void CEmbeddedPictureList::Fail(OSErr err)
{
    // A failure that left no error code is reported as ioErr, not as success.
    CExportWriteError::ThrowIfFailed(err == noErr ? OSErr(ioErr) : err, mFile);
}

void CEmbeddedPictureList::Write(const UInt8* bytes, std::size_t count)
{
    if (count > 0 && std::fwrite(bytes, 1, count, mStream) != count)
        Fail(LastOSErr());
}

Boolean CEmbeddedPictureList::AppendPicture(std::span<const UInt8> pict)
{
    if (!FitsEntry(pict.size()))
        return false;
    std::array<UInt8, 4> length{};
    // 300 bytes give the prefix 00 00 01 2C; an empty span writes the same entry as AppendNone.
    StoreU32(length.data(), UInt32(pict.size()));
    Write(length.data(), length.size());
    Write(pict.data(), pict.size());
    return true;
}

void CEmbeddedPictureList::AppendNone()
{
    const std::array<UInt8, 4> zero{};
    Write(zero.data(), zero.size());
}

void CEmbeddedPictureList::Close()
{
    // Giving up mStream first keeps the destructor from closing it again when Fail throws.
    std::FILE* stream = std::exchange(mStream, nullptr);
    errno = 0;
    const bool flushed = std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
    // Taken before fclose, which can overwrite errno.
    const OSErr err = flushed ? OSErr(noErr) : LastOSErr();
    const bool closed = std::fclose(stream) == 0;
    if (!flushed)
        Fail(err);
    if (!closed)
        Fail(LastOSErr());
}
