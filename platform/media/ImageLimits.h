// Limits that keep a decoded picture within what a Rect can describe and what memory allows:
// a larger picture is decoded at reduced size or refused, never allocated whole.
#pragma once

#include "toolbox/MacTypes.h"

namespace ImageLimits {

// Most pixels one decoded image may hold (256 MB at 32 bits a pixel).
constexpr SInt64 kMaxPixels = SInt64(64) * 1024 * 1024;

constexpr bool FitsRect(SInt64 width, SInt64 height)
{
    return width > 0 && height > 0 && width <= kMaxCoordinate && height <= kMaxCoordinate;
}

constexpr bool CanAllocate(SInt64 width, SInt64 height)
{
    return FitsRect(width, height) && width * height <= kMaxPixels;
}

} // namespace ImageLimits
