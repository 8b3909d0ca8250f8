// A memory stream whose reads fail from a given offset on, as a disk that cannot be read.
#pragma once

#include "streams/LDataStream.h"

#include <utility>
#include <vector>

class FailingStream : public LDataStream {
public:
    FailingStream(std::vector<UInt8> bytes, SInt64 failFrom) : LDataStream(std::move(bytes)), mFailFrom(failFrom) {}
    ExceptionCode GetBytes(void* buffer, SInt32& ioCount) override
    {
        if (GetMarker() + ioCount > mFailFrom)
            return ioErr;
        return LDataStream::GetBytes(buffer, ioCount);
    }

private:
    SInt64 mFailFrom;
};
