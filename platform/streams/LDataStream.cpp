/*
 * Keeps a growable byte buffer with one marker that reads and writes share and move forward;
 * ioCount brings in the size wanted and takes back the size done.
 */
#include "streams/LDataStream.h"

#include "toolbox/Handles.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <cstring>
#include <utility>

LDataStream::LDataStream(std::vector<UInt8> bytes)
    : mBytes(std::move(bytes))
{
}

LDataStream::LDataStream(std::span<const UInt8> bytes)
    : mBytes(bytes.begin(), bytes.end())
{
}

ExceptionCode LDataStream::PutBytes(const void* buffer, SInt32& ioCount)
{
    if (ioCount < 0) {
        ioCount = 0;
        return paramErr;
    }
    const SInt64 end = mMarker + ioCount;
    if (end > kMaxHandleSize) {
        ioCount = 0;
        return memFullErr;
    }
    // Must come before the copy, which needs the room; a write inside the existing bytes keeps the
    // length.
    if (end > GetLength())
        mBytes.resize(static_cast<std::size_t>(end));
    if (ioCount > 0)
        std::memcpy(mBytes.data() + mMarker, buffer, static_cast<std::size_t>(ioCount));
    mMarker = end;
    return noErr;
}

ExceptionCode LDataStream::GetBytes(void* buffer, SInt32& ioCount)
{
    if (ioCount < 0) {
        ioCount = 0;
        return paramErr;
    }
    const SInt64 wanted = ioCount;
    // With 10 bytes and the marker at 8, asking for 5 gives 2.
    const SInt64 available = std::clamp<SInt64>(GetLength() - mMarker, 0, wanted);
    if (available > 0)
        std::memcpy(buffer, mBytes.data() + mMarker, static_cast<std::size_t>(available));
    mMarker += available;
    ioCount = static_cast<SInt32>(available);
    return FinishRead(buffer, wanted, available);
}

void LDataStream::SetLength(SInt64 length)
{
    if (length < 0 || length > kMaxHandleSize)
        Throw_(memFullErr, "stream too long");
    mBytes.resize(static_cast<std::size_t>(length));
    // A shortened stream must not leave the marker past its end.
    mMarker = std::min(mMarker, length);
}

std::vector<UInt8> LDataStream::TakeData()
{
    // The stream is empty afterwards, so the marker goes back to its start.
    mMarker = 0;
    return std::exchange(mBytes, {});
}
