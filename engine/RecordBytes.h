// Big-endian field access for the stored images of records: every field is written and read
// at its own offset, so the in-memory layout of a struct never reaches a file.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>

namespace RecordBytes {

inline UInt16 GetU16(const UInt8* p)
{
    return static_cast<UInt16>((UInt16(p[0]) << 8) | p[1]);
}
inline UInt32 GetU32(const UInt8* p)
{
    return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}
inline SInt16 GetS16(const UInt8* p) { return static_cast<SInt16>(GetU16(p)); }
inline SInt32 GetS32(const UInt8* p) { return static_cast<SInt32>(GetU32(p)); }

inline void PutU16(UInt8* p, UInt16 v)
{
    p[0] = static_cast<UInt8>(v >> 8);
    p[1] = static_cast<UInt8>(v);
}
inline void PutU32(UInt8* p, UInt32 v)
{
    p[0] = static_cast<UInt8>(v >> 24);
    p[1] = static_cast<UInt8>(v >> 16);
    p[2] = static_cast<UInt8>(v >> 8);
    p[3] = static_cast<UInt8>(v);
}
inline void PutS16(UInt8* p, SInt16 v) { PutU16(p, static_cast<UInt16>(v)); }
inline void PutS32(UInt8* p, SInt32 v) { PutU32(p, static_cast<UInt32>(v)); }

inline RGBColor GetRGB(const UInt8* p) { return {GetU16(p), GetU16(p + 2), GetU16(p + 4)}; }
inline void PutRGB(UInt8* p, const RGBColor& c)
{
    PutU16(p, c.red);
    PutU16(p + 2, c.green);
    PutU16(p + 4, c.blue);
}

inline Rect GetRect(const UInt8* p) { return {GetS16(p), GetS16(p + 2), GetS16(p + 4), GetS16(p + 6)}; }
inline void PutRect(UInt8* p, const Rect& r)
{
    PutS16(p, r.top);
    PutS16(p + 2, r.left);
    PutS16(p + 4, r.bottom);
    PutS16(p + 6, r.right);
}

} // namespace RecordBytes
