// A picture as the effect kernels see it: rows of native-endian 32-bit premultiplied ARGB
// words (the ports' pixel format), owned by whoever lends them.
#pragma once

#include "toolbox/MacTypes.h"

struct EffectImage {
    UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt32 width = 0;
    SInt32 height = 0;

    UInt32* Row(SInt32 y) const { return reinterpret_cast<UInt32*>(base + SInt64(y) * rowBytes); }
    bool IsEmpty() const { return base == nullptr || width <= 0 || height <= 0; }
    // The part from (left, top) of the given size, which must lie inside.
    EffectImage Part(SInt32 left, SInt32 top, SInt32 w, SInt32 h) const
    {
        return EffectImage{base + SInt64(top) * rowBytes + SInt64(left) * 4, rowBytes, w, h};
    }
};
