// A stream over bytes held in memory, growing as it is written.
#pragma once

#include "streams/LStream.h"

#include <span>
#include <vector>

class LDataStream : public LStream {
public:
    LDataStream() = default;
    explicit LDataStream(std::vector<UInt8> bytes);
    explicit LDataStream(std::span<const UInt8> bytes);

    ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) override;
    ExceptionCode GetBytes(void* buffer, SInt32& ioCount) override;
    SInt64 GetLength() const override { return static_cast<SInt64>(mBytes.size()); }
    // memFullErr (thrown) past kMaxHandleSize.
    void SetLength(SInt64 length) override;

    const std::vector<UInt8>& GetData() const { return mBytes; }
    std::vector<UInt8> TakeData();

private:
    std::vector<UInt8> mBytes;
};
