// Big-endian reads and writes of stored fields.
#pragma once

#include "toolbox/MacTypes.h"

// Reads and writes 16-bit and 32-bit fields with the highest byte first, whatever the machine's
// own order: StoreU16 writes 0x1234 as 0x12, 0x34, and LoadU16 restores it.
inline UInt16 LoadU16(const UInt8* p) { return static_cast<UInt16>((p[0] << 8) | p[1]); }
inline UInt32 LoadU32(const UInt8* p)
{
    return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}
inline void StoreU16(UInt8* p, UInt16 v)
{
    p[0] = static_cast<UInt8>(v >> 8);
    p[1] = static_cast<UInt8>(v);
}
inline void StoreU32(UInt8* p, UInt32 v)
{
    StoreU16(p, static_cast<UInt16>(v >> 16));
    StoreU16(p + 2, static_cast<UInt16>(v));
}
