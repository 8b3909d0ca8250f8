// Row loops written for 256-bit vectors (AVX2), for the kernels whose time is their arithmetic
// or their stores rather than their reads: the cross fade and the colour effects. They give
// exactly what the portable loops in EffectPixels and the kernels give, and fall back to those
// where the processor has no such vectors.
#pragma once

#include "toolbox/MacTypes.h"

namespace EffectRowVectors {

// A colour matrix (three rows of red, green, blue and alpha weights in 1/4096) as the vector
// loop takes it: 16-bit weights, or none when a weight does not fit.
struct ColorWeights {
    bool fits = false;
    SInt16 w[3][4] = {};
};
ColorWeights WeightsFor(const SInt32 (&matrix)[3][4]);

// Whether a picture of this size is stored past the caches: the pictures read and written no
// longer fit them, and reading in what is about to be overwritten would cost as much again.
bool StreamsFor(SInt32 width, SInt32 height);

// EffectPixels::MixRow; `stream` stores past the cache (for pictures larger than it), after
// which StreamsDone must run before another thread reads the row.
void MixRow(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w, bool stream);
void StreamsDone();

// A row scaled up across (by 1 or more): destination pixels from..to, each mixed by weight[x]
// from row[index[x]] and the pixel after it (or, at the row's end, with weight 0, none).
void ScaleUpRow(const UInt32* row, SInt32 length, const SInt32* index, const UInt16* weight, UInt32* out, SInt32 from,
                SInt32 to);

// Each pixel of a mixed into b by w (EffectPixels::Mix), then taken through the matrix:
// premultiplied, so that the alpha weights scale with alpha and each channel stays within
// 0..alpha; alpha is kept. Streamed as MixRow.
void ColorRow(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w, const SInt32 (&matrix)[3][4],
              const ColorWeights& weights, bool stream);

// The same without vectors, for processors that lack them and for comparing the two.
void ColorRowPortable(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w, const SInt32 (&matrix)[3][4]);
// Whether ColorRow and MixRow use vectors on this processor.
bool HasVectors();

} // namespace EffectRowVectors
