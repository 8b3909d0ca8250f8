// Basic types of the classic toolbox: fixed-width integers, four-character codes, geometry,
// colours and fixed-point numbers, with the layouts that stored records rely on.
#pragma once

#include <cstdint>
#include <string>

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;
using Boolean = bool;
using Byte = std::uint8_t;
using OSErr = SInt16;
using OSStatus = SInt32;
using ComponentResult = SInt32;
using OSType = UInt32;
using ResType = OSType;
using FourCharCode = UInt32;
using CommandT = SInt32;
using MessageT = SInt32;
using PaneIDT = SInt32;
using ClassIDT = UInt32;
using ResIDT = SInt16;
using Fixed = SInt32;
using Size = SInt64;

// Four-character codes are written as multi-character literals ('XCSL'); both compilers we
// use give them the value with the first character in the high byte, as the stored form wants.
static_assert('ABCD' == 0x41424344, "multi-character literals must be big-endian ordered");

constexpr Fixed kFixed1 = 0x00010000;
constexpr Fixed IntToFixed(int v) { return static_cast<Fixed>(static_cast<SInt64>(v) * kFixed1); }
constexpr double FixedToDouble(Fixed f) { return static_cast<double>(f) / kFixed1; }
// Pinned to the nearest Fixed where the value lies beyond the type, as Fixed arithmetic does; NaN is 0.
constexpr Fixed DoubleToFixed(double d)
{
    const double scaled = d * kFixed1;
    if (!(scaled == scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<Fixed>(scaled);
}

struct Point {
    SInt16 v = 0;
    SInt16 h = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// QuickDraw rectangle: top, left, bottom, right; the bottom and right edges are outside.
struct Rect {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;
    constexpr SInt32 Width() const { return SInt32(right) - left; }
    constexpr SInt32 Height() const { return SInt32(bottom) - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RGBColor {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
};

// Widest value a Rect coordinate can hold.
constexpr SInt32 kMaxCoordinate = 32767;

// QuickDraw's rectangle calls that need no port.
void SetRect(Rect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect& r, SInt16 dh, SInt16 dv);
void InsetRect(Rect& r, SInt16 dh, SInt16 dv);
bool EmptyRect(const Rect& r);
bool PtInRect(Point pt, const Rect& r);
bool SectRect(const Rect& a, const Rect& b, Rect& out);
void UnionRect(const Rect& a, const Rect& b, Rect& out);
bool EqualRect(const Rect& a, const Rect& b);
void SetPt(Point& pt, SInt16 h, SInt16 v);
// Clamps a wide value into a Rect coordinate.
SInt16 ClampCoordinate(SInt64 v);

// Four-character code as printable text ("XCSL"), for messages and file names.
std::string FourCCToString(FourCharCode code);
FourCharCode StringToFourCC(const std::string& text);
