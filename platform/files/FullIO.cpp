#include "files/FullIO.h"

#include "files/FileErrors.h"
#include "toolbox/MacErrors.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Calls transfer(bytes done, bytes left) until the run is done; a call that moves nothing
// ends it with `nothing` (the end of a file read, a write that makes no progress).
template <class Transfer>
OSErr WholeRun(std::size_t count, std::size_t& done, OSErr nothing, const Transfer& transfer)
{
    done = 0;
    while (done < count) {
        const ssize_t n = transfer(done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastOSErr();
        if (n == 0)
            return nothing;
        done += std::size_t(n);
    }
    return noErr;
}

} // namespace

namespace FullIO {

OSErr Read(int fd, void* buffer, std::size_t count, std::optional<UInt64> offset, std::size_t& done)
{
    return WholeRun(count, done, noErr, [&](std::size_t at, std::size_t left) {
        UInt8* into = static_cast<UInt8*>(buffer) + at;
        return offset ? ::pread(fd, into, left, off_t(*offset + at)) : ::read(fd, into, left);
    });
}

OSErr Write(int fd, const void* buffer, std::size_t count, std::optional<UInt64> offset, std::size_t& done)
{
    return WholeRun(count, done, ioErr, [&](std::size_t at, std::size_t left) {
        const UInt8* from = static_cast<const UInt8*>(buffer) + at;
        return offset ? ::pwrite(fd, from, left, off_t(*offset + at)) : ::write(fd, from, left);
    });
}

} // namespace FullIO
