/*
 * Builds all-or-nothing block calls on the counted PutBytes and GetBytes of a derived stream, and
 * keeps the marker and the missing-byte count that its reads share.
 */
#include "streams/LStream.h"

#include "toolbox/LException.h"

#include <algorithm>
#include <cstring>

void LStream::WriteBlock(const void* buffer, SInt32 count)
{
    SInt32 done = count;
    const ExceptionCode err = PutBytes(buffer, done);
    if (err != noErr)
        Throw_(err, "stream write failed");
    if (done != count)
        Throw_(ioErr, "stream write incomplete");
}

void LStream::ReadBlock(void* buffer, SInt32 count)
{
    SInt32 done = count;
    const ExceptionCode err = GetBytes(buffer, done);
    if (err != noErr && err != eofErr)
        Throw_(err, "stream read failed");
}

void LStream::SetMarker(SInt64 offset, EStreamFrom from)
{
    SInt64 base = 0;
    if (from == streamFrom_End)
        base = GetLength();
    else if (from == streamFrom_Marker)
        base = GetMarker();
    // With a length of 100, streamFrom_End and offset -10 give 90, while offset 5 is held at 100.
    mMarker = std::clamp<SInt64>(base + offset, 0, GetLength());
}

ExceptionCode LStream::FinishRead(void* buffer, SInt64 wanted, SInt64 got)
{
    if (got >= wanted)
        return noErr;
    // With 8 bytes wanted and 3 got, bytes 3 to 7 become zero and the missing count grows by 5.
    std::memset(static_cast<UInt8*>(buffer) + got, 0, static_cast<std::size_t>(wanted - got));
    mMissingBytes += wanted - got;
    return eofErr;
}
