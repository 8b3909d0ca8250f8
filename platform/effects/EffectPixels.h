// Pixel arithmetic the kernels share, on native 32-bit premultiplied ARGB words: two channels
// travel together in the even and odd bytes, so one multiply weighs both.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstring>

// Row loops compiled twice where the processor may have wider vectors: the better one is
// chosen when the program loads. Such functions need names of their own across the library
// (their load-time choosers are named after them). ThreadSanitizer would instrument the
// choosers, which run before it is set up: its builds compile the loops once.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define EFFECT_ROW_LOOPS_ONCE
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define EFFECT_ROW_LOOPS_ONCE
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(EFFECT_ROW_LOOPS_ONCE)
#define EFFECT_ROW_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define EFFECT_ROW_LOOPS
#endif

namespace EffectPixels {

constexpr UInt32 kOpaqueBlack = 0xFF000000u;

// a weighed against b: w = 0 gives a, 256 gives b (exactly).
inline UInt32 Mix(UInt32 a, UInt32 b, UInt32 w)
{
    const UInt32 v = 256 - w;
    const UInt32 rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const UInt32 ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

inline void MixRow(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w)
{
    for (SInt32 x = 0; x < n; ++x)
        out[x] = Mix(a[x], b[x], w);
}

inline void CopyRow(const UInt32* from, UInt32* to, SInt32 n)
{
    if (from != to && n > 0)
        std::memcpy(to, from, std::size_t(n) * 4);
}

inline void FillRow(UInt32* to, SInt32 n, UInt32 pixel)
{
    for (SInt32 x = 0; x < n; ++x)
        to[x] = pixel;
}

// A colour as an opaque pixel.
inline UInt32 OpaquePixel(const RGBColor& c)
{
    return kOpaqueBlack | UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8);
}

} // namespace EffectPixels
