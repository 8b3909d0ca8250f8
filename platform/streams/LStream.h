// A stream of bytes with a marker: big-endian numbers in and out. Reading past the end gives
// zeros and never throws; RanOut() and MissingBytes() tell the reader that the data ended.
// Writing errors throw LException.
#pragma once

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <concepts>
#include <type_traits>

enum EStreamFrom {
    streamFrom_Start = 1,
    streamFrom_End = 2,
    streamFrom_Marker = 3,
};

using ExceptionCode = SInt32;

class LStream {
public:
    LStream() = default;
    virtual ~LStream() = default;
    LStream(const LStream&) = delete;
    LStream& operator=(const LStream&) = delete;

    // Write or read up to ioCount bytes at the marker and move it; ioCount returns what was
    // done. A read that reaches the end zero-fills the rest of the buffer and gives eofErr.
    virtual ExceptionCode PutBytes(const void* buffer, SInt32& ioCount) = 0;
    virtual ExceptionCode GetBytes(void* buffer, SInt32& ioCount) = 0;

    // Throws on any error.
    void WriteBlock(const void* buffer, SInt32 count);
    // Zero-fills what lies past the end (counted in MissingBytes); throws on I/O errors only.
    void ReadBlock(void* buffer, SInt32 count);

    virtual SInt64 GetMarker() const { return mMarker; }
    // The marker is clamped to 0 .. GetLength().
    virtual void SetMarker(SInt64 offset, EStreamFrom from);
    virtual SInt64 GetLength() const = 0;
    virtual void SetLength(SInt64 length) = 0;
    bool AtEnd() const { return GetMarker() >= GetLength(); }

    bool RanOut() const { return mMissingBytes > 0; }
    SInt64 MissingBytes() const { return mMissingBytes; }
    void ClearRanOut() { mMissingBytes = 0; }

    // Integers go in their own width: stored fields want SInt16/SInt32 (long is 8 bytes here).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    LStream& operator<<(T value)
    {
        UInt8 bytes[sizeof(T)];
        auto v = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = sizeof(T); i-- > 0;) {
            bytes[i] = static_cast<UInt8>(v & 0xFF);
            if constexpr (sizeof(T) > 1)
                v >>= 8;
        }
        WriteBlock(bytes, sizeof(T));
        return *this;
    }

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    LStream& operator>>(T& value)
    {
        UInt8 bytes[sizeof(T)];
        ReadBlock(bytes, sizeof(T));
        std::make_unsigned_t<T> v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            if constexpr (sizeof(T) > 1)
                v = static_cast<std::make_unsigned_t<T>>(v << 8);
            v = static_cast<std::make_unsigned_t<T>>(v | bytes[i]);
        }
        value = static_cast<T>(v);
        return *this;
    }

    // A Boolean is one byte: 1 or 0; any non-zero byte reads as true.
    LStream& operator<<(bool value) { return *this << UInt8(value ? 1 : 0); }
    LStream& operator>>(bool& value)
    {
        UInt8 byte = 0;
        *this >> byte;
        value = byte != 0;
        return *this;
    }

    // Pascal strings: the length byte, then the bytes (not the whole field).
    template <std::size_t N>
    LStream& operator<<(const TPString<N>& text)
    {
        WriteBlock(text.PascalData(), static_cast<SInt32>(text.Length() + 1));
        return *this;
    }

    template <std::size_t N>
    LStream& operator>>(TPString<N>& text)
    {
        UInt8 field[256] = {};
        ReadBlock(field, 1);
        ReadBlock(field + 1, field[0]);
        text.AssignStored(field, sizeof field);
        return *this;
    }

protected:
    // Ends a read that got `got` of `wanted` bytes: zero-fills and counts the rest.
    ExceptionCode FinishRead(void* buffer, SInt64 wanted, SInt64 got);
    SInt64 mMarker = 0;

private:
    SInt64 mMissingBytes = 0;
};
