// Big-endian reads and writes of stored fields: every record is stored field by field at its
// own offset, so the in-memory layout of a struct never reaches a file.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstring>
#include <vector>

inline UInt16 LoadU16(const UInt8* p) { return static_cast<UInt16>((UInt16(p[0]) << 8) | p[1]); }
inline UInt32 LoadU32(const UInt8* p)
{
    return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}
inline UInt64 LoadU64(const UInt8* p) { return (UInt64(LoadU32(p)) << 32) | LoadU32(p + 4); }
inline SInt16 LoadS16(const UInt8* p) { return static_cast<SInt16>(LoadU16(p)); }
inline SInt32 LoadS32(const UInt8* p) { return static_cast<SInt32>(LoadU32(p)); }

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
inline void StoreU64(UInt8* p, UInt64 v)
{
    StoreU32(p, static_cast<UInt32>(v >> 32));
    StoreU32(p + 4, static_cast<UInt32>(v));
}
inline void StoreS16(UInt8* p, SInt16 v) { StoreU16(p, static_cast<UInt16>(v)); }
inline void StoreS32(UInt8* p, SInt32 v) { StoreU32(p, static_cast<UInt32>(v)); }

// Appends the low `bytes` bytes of v (1 to 8), most significant first.
inline void AppendBigEndian(std::vector<UInt8>& out, UInt64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<UInt8>(v >> (8 * i)));
}
inline void AppendU16(std::vector<UInt8>& out, UInt16 v) { AppendBigEndian(out, v, 2); }
inline void AppendU32(std::vector<UInt8>& out, UInt32 v) { AppendBigEndian(out, v, 4); }

// RGBColor: red, green, blue (u16 each).
inline RGBColor LoadRGB(const UInt8* p) { return {LoadU16(p), LoadU16(p + 2), LoadU16(p + 4)}; }
inline void StoreRGB(UInt8* p, const RGBColor& c)
{
    StoreU16(p, c.red);
    StoreU16(p + 2, c.green);
    StoreU16(p + 4, c.blue);
}

// Rect: top, left, bottom, right (s16 each).
inline Rect LoadRect(const UInt8* p) { return {LoadS16(p), LoadS16(p + 2), LoadS16(p + 4), LoadS16(p + 6)}; }
inline void StoreRect(UInt8* p, const Rect& r)
{
    StoreS16(p, r.top);
    StoreS16(p + 2, r.left);
    StoreS16(p + 4, r.bottom);
    StoreS16(p + 6, r.right);
}

// Between native and big-endian order, for data whose stored form is big-endian but which is
// handed over in memory (atom data, parameter blocks). The same swap undoes itself.
template <typename T>
inline T EndianNtoB(T v)
{
    UInt8 b[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<UInt8>(static_cast<UInt64>(v) >> (8 * (sizeof(T) - 1 - i)));
    T out;
    std::memcpy(&out, b, sizeof(T));
    return out;
}
inline UInt16 EndianU16_NtoB(UInt16 v) { return EndianNtoB(v); }
inline UInt32 EndianU32_NtoB(UInt32 v) { return EndianNtoB(v); }
inline SInt32 EndianS32_NtoB(SInt32 v) { return static_cast<SInt32>(EndianNtoB(static_cast<UInt32>(v))); }
inline UInt16 EndianU16_BtoN(UInt16 v) { return EndianNtoB(v); }
inline UInt32 EndianU32_BtoN(UInt32 v) { return EndianNtoB(v); }
inline SInt32 EndianS32_BtoN(SInt32 v) { return EndianS32_NtoB(v); }
