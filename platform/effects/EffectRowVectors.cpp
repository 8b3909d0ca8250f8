/*
 * Blends, scales up and recolours rows of pixels, eight at a time where the processor has AVX2 and
 * through plain loops elsewhere. MixRow, ScaleUpRow and ColorRow choose the path at run time; both
 * paths give the same pixels, because the vector code repeats the scalar arithmetic and leaves the
 * ends of a row to it. StreamsFor and WeightsFor supply what callers pass in, and StreamsDone is
 * the fence to call after streamed rows.
 */
#include "effects/EffectRowVectors.h"

#include "effects/EffectPixels.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Where this stays undefined, #if reads it as 0 and the AVX2 code drops out.
#define EFFECT_ROW_VECTORS 1
#include <immintrin.h>
#endif

namespace EffectRowVectors {

namespace {

// A premultiplied colour cannot exceed its alpha, so alpha is the upper bound, not 255.
inline UInt32 Channel(SInt32 v, SInt32 alpha)
{
    return UInt32(std::clamp(v, 0, alpha));
}

// The matrix is in 1/4096, so adding 2048 before the shift by 12 rounds to the nearest value: red
// 100 with weight 4096 on itself alone gives (409600 + 2048) >> 12 = 100. The fourth column
// multiplies alpha, so a constant offset shrinks with transparency, as premultiplied colours do.
inline UInt32 ColorPixel(UInt32 p, const SInt32 (&m)[3][4])
{
    const SInt32 al = SInt32(p >> 24);
    const SInt32 r = SInt32((p >> 16) & 0xFF);
    const SInt32 g = SInt32((p >> 8) & 0xFF);
    const SInt32 bl = SInt32(p & 0xFF);
    const SInt32 r2 = (m[0][0] * r + m[0][1] * g + m[0][2] * bl + m[0][3] * al + 2048) >> 12;
    const SInt32 g2 = (m[1][0] * r + m[1][1] * g + m[1][2] * bl + m[1][3] * al + 2048) >> 12;
    const SInt32 b2 = (m[2][0] * r + m[2][1] * g + m[2][2] * bl + m[2][3] * al + 2048) >> 12;
    return UInt32(al) << 24 | Channel(r2, al) << 16 | Channel(g2, al) << 8 | Channel(b2, al);
}

EFFECT_ROW_LOOPS void ScaleUpRowPortable(const UInt32* row, SInt32 length, const SInt32* index, const UInt16* weight,
                                         UInt32* out, SInt32 from, SInt32 to)
{
    // The last source pixel has no right-hand neighbour, so min pairs it with itself.
    for (SInt32 x = from; x < to; ++x)
        out[x] = EffectPixels::Mix(row[index[x]], row[std::min(index[x] + 1, length - 1)], weight[x]);
}

#if EFFECT_ROW_VECTORS

constexpr SInt32 kLanes = 8; // pixels to a vector

bool Avx2()
{
    // The processor is asked once; the static keeps the answer for later calls.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Pixels as two vectors of 16-bit lanes: blue and red, green and alpha (each in the low byte).
struct Halves {
    __m256i rb, ag;
};

__attribute__((target("avx2"))) inline Halves Split(__m256i p)
{
    // A 16-bit lane for each 8-bit channel leaves room for its product with a weight of up to 256.
    return {_mm256_and_si256(p, _mm256_set1_epi16(0x00FF)), _mm256_srli_epi16(p, 8)};
}

// EffectPixels::Mix on eight pixels: each channel is (a * v + b * w) >> 8, which fits 16 bits.
__attribute__((target("avx2"))) inline Halves Mix(const UInt32* a, const UInt32* b, __m256i v, __m256i w)
{
    const Halves x = Split(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)));
    const Halves y = Split(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
    // The two weights add up to 256, so a sum is at most 255 * 256 = 65280. The low 16 bits that
    // mullo keeps are therefore the whole product, and the logical shift treats them as unsigned.
    return {_mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x.rb, v), _mm256_mullo_epi16(y.rb, w)), 8),
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x.ag, v), _mm256_mullo_epi16(y.ag, w)), 8)};
}

__attribute__((target("avx2"))) inline __m256i Join(const Halves& h)
{
    // Needs values of 0..255 in the lanes: anything larger in rb would run into the green and
    // alpha bytes.
    return _mm256_or_si256(h.rb, _mm256_slli_epi16(h.ag, 8));
}

// Streamed stores need whole 32-byte blocks: the pixels before the first go through the cache.
SInt32 HeadBeforeBlocks(const UInt32* out)
{
    // An address 8 bytes past a block gives (32 - 8) / 4 = 6 pixels; the outer % 32 turns a full
    // 32 into 0 when out is already on a block.
    return SInt32((32 - reinterpret_cast<std::uintptr_t>(out) % 32) % 32 / 4);
}

// Eight pixels stored at out, which is on a 32-byte block when they are streamed.
__attribute__((target("avx2"))) inline void Store(UInt32* out, __m256i pixels, bool stream)
{
    // The streaming store faults on an address that is not a multiple of 32; the other store takes
    // any address.
    if (stream)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out), pixels);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
}

__attribute__((target("avx2"))) void MixRowAvx2(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w,
                                                bool stream)
{
    const __m256i vv = _mm256_set1_epi16(short(256 - w));
    const __m256i vw = _mm256_set1_epi16(short(w));
    SInt32 x = 0;
    if (stream) {
        // Single pixels until out + x reaches a block; min covers a row that ends before that.
        for (const SInt32 head = std::min(n, HeadBeforeBlocks(out)); x < head; ++x)
            out[x] = EffectPixels::Mix(a[x], b[x], w);
    }
    for (; x + kLanes <= n; x += kLanes)
        Store(out + x, Join(Mix(a + x, b + x, vv, vw)), stream);
    for (; x < n; ++x)
        out[x] = EffectPixels::Mix(a[x], b[x], w);
}

__attribute__((target("avx2"))) void ScaleUpRowAvx2(const UInt32* row, SInt32 length, const SInt32* index,
                                                    const UInt16* weight, UInt32* out, SInt32 from, SInt32 to)
{
    SInt32 x = from;
    // Eight destination pixels scaled up take at most eight neighbouring source pixels and
    // the one after each: both runs are loaded whole and picked from, while they lie in the row.
    for (; x + kLanes <= to && index[x] + kLanes + 1 <= length && index[x + kLanes - 1] - index[x] < kLanes;
         x += kLanes) {
        // Both loads stay within the row: the second ends at row[index[x] + 8], which the loop
        // condition keeps below length. The indexes must not decrease along x, because only the
        // first and last of the eight are compared.
        const UInt32* at = row + index[x];
        // Positions relative to the first one, which the permutes use to pick pixels: indexes 10,
        // 10, 11, 11 become 0, 0, 1, 1.
        const __m256i offsets = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + x)),
                                                 _mm256_set1_epi32(index[x]));
        const __m256i first = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), offsets);
        const __m256i second =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), offsets);
        const __m256i w32 = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + x)));
        // The weight is repeated in the upper half of each 32-bit lane, because every pixel has
        // two channels there.
        const __m256i w = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
        const __m256i v = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
        const Halves p = Split(first);
        const Halves q = Split(second);
        const Halves mixed{
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p.rb, v), _mm256_mullo_epi16(q.rb, w)), 8),
            _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p.ag, v), _mm256_mullo_epi16(q.ag, w)), 8)};
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Join(mixed));
    }
    // Takes the rest one by one, whether fewer than eight pixels remain or the loads above would
    // pass the end of the row.
    for (; x < to; ++x)
        out[x] = EffectPixels::Mix(row[index[x]], row[std::min(index[x] + 1, length - 1)], weight[x]);
}

// A pair of 16-bit weights in every 32-bit lane.
__attribute__((target("avx2"))) inline __m256i Pairs(SInt16 low, SInt16 high)
{
    // Going through UInt16 keeps a negative low weight from spreading its sign bits over the high
    // one.
    return _mm256_set1_epi32(SInt32(UInt32(UInt16(low)) | UInt32(UInt16(high)) << 16));
}

// One channel of eight mixed pixels through one row of the matrix: 16-bit weight pairs for
// (blue, red) and (green, alpha), rounded and kept within 0..alpha.
__attribute__((target("avx2"))) inline __m256i Through(const Halves& p, __m256i rbWeights, __m256i agWeights,
                                                       __m256i alpha)
{
    // madd multiplies signed 16-bit lanes and adds each neighbouring pair in 32 bits, so the two
    // calls together sum the four products of a matrix row.
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(p.rb, rbWeights), _mm256_madd_epi16(p.ag, agWeights));
    const __m256i v = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(2048)), 12);
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), alpha);
}

__attribute__((target("avx2"))) void ColorRowAvx2(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w,
                                                  const SInt32 (&matrix)[3][4], const ColorWeights& weights, bool stream)
{
    const __m256i vv = _mm256_set1_epi16(short(256 - w));
    const __m256i vw = _mm256_set1_epi16(short(w));
    // Per output channel (red, green, blue): the weights of (blue, red) and of (green, alpha).
    __m256i rbWeights[3], agWeights[3];
    for (int i = 0; i < 3; ++i) {
        // The order matches Split: blue and green lie in the low half of each 32-bit lane, red and
        // alpha in the high half.
        rbWeights[i] = Pairs(weights.w[i][2], weights.w[i][0]);
        agWeights[i] = Pairs(weights.w[i][1], weights.w[i][3]);
    }
    SInt32 x = 0;
    if (stream) {
        for (const SInt32 head = std::min(n, HeadBeforeBlocks(out)); x < head; ++x)
            out[x] = ColorPixel(EffectPixels::Mix(a[x], b[x], w), matrix);
    }
    for (; x + kLanes <= n; x += kLanes) {
        const Halves p = Mix(a + x, b + x, vv, vw);
        // Alpha is the upper half of the ag lane. It passes through unchanged and bounds the three
        // colours.
        const __m256i alpha = _mm256_srli_epi32(p.ag, 16);
        const __m256i r = Through(p, rbWeights[0], agWeights[0], alpha);
        const __m256i g = Through(p, rbWeights[1], agWeights[1], alpha);
        const __m256i bl = Through(p, rbWeights[2], agWeights[2], alpha);
        const Halves result{_mm256_or_si256(bl, _mm256_slli_epi32(r, 16)), _mm256_or_si256(g, _mm256_slli_epi32(alpha, 16))};
        Store(out + x, Join(result), stream);
    }
    for (; x < n; ++x)
        out[x] = ColorPixel(EffectPixels::Mix(a[x], b[x], w), matrix);
}

#endif

} // namespace

ColorWeights WeightsFor(const SInt32 (&matrix)[3][4])
{
    ColorWeights weights;
    weights.fits = true;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            const SInt32 m = matrix[i][j];
            // A single entry beyond 16 bits clears fits for the whole matrix. ColorRow then
            // ignores the clamped weights and uses the full entries. At 4096 to the unit, the
            // largest weight that fits is just under 8.
            weights.fits = weights.fits && m >= std::numeric_limits<SInt16>::min() && m <= std::numeric_limits<SInt16>::max();
            weights.w[i][j] = SInt16(std::clamp<SInt32>(m, std::numeric_limits<SInt16>::min(), std::numeric_limits<SInt16>::max()));
        }
    }
    return weights;
}

bool StreamsFor(SInt32 width, SInt32 height)
{
    constexpr SInt64 kPixelsPastCaches = 1280 * 720;
    // Widened before multiplying, so large sizes cannot overflow. 1280 x 720 is 921600 pixels and
    // just qualifies.
    return SInt64(width) * height >= kPixelsPastCaches;
}

bool HasVectors()
{
#if EFFECT_ROW_VECTORS
    return Avx2();
#else
    return false;
#endif
}

void MixRow(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w, bool stream)
{
#if EFFECT_ROW_VECTORS
    if (Avx2()) {
        MixRowAvx2(a, b, out, n, w, stream);
        return;
    }
#endif
    static_cast<void>(stream);
    // The plain loop stores through the cache whatever stream says.
    EffectPixels::MixRow(a, b, out, n, w);
}

void ScaleUpRow(const UInt32* row, SInt32 length, const SInt32* index, const UInt16* weight, UInt32* out, SInt32 from,
                SInt32 to)
{
#if EFFECT_ROW_VECTORS
    if (Avx2()) {
        ScaleUpRowAvx2(row, length, index, weight, out, from, to);
        return;
    }
#endif
    ScaleUpRowPortable(row, length, index, weight, out, from, to);
}

void StreamsDone()
{
#if EFFECT_ROW_VECTORS
    // Streamed stores are weakly ordered; the fence puts them before any later store, such as one
    // that tells another thread the rows are ready. It acts only for the thread that runs it, so
    // each thread that streamed must call this itself. It needs no AVX2 check, being part of basic
    // x86-64.
    _mm_sfence();
#endif
}

EFFECT_ROW_LOOPS void ColorRowPortable(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w,
                                       const SInt32 (&matrix)[3][4])
{
    // Copied, so that the loop knows no store can change them.
    SInt32 m[3][4];
    std::copy(&matrix[0][0], &matrix[0][0] + 12, &m[0][0]);
    for (SInt32 x = 0; x < n; ++x)
        out[x] = ColorPixel(EffectPixels::Mix(a[x], b[x], w), m);
}

void ColorRow(const UInt32* a, const UInt32* b, UInt32* out, SInt32 n, UInt32 w, const SInt32 (&matrix)[3][4],
              const ColorWeights& weights, bool stream)
{
#if EFFECT_ROW_VECTORS
    // The weights must come from WeightsFor on this same matrix: the vector loop uses weights,
    // while the single pixels at a row's ends use matrix, and a mismatch would show as differing
    // colours.
    if (weights.fits && Avx2()) {
        ColorRowAvx2(a, b, out, n, w, matrix, weights, stream);
        return;
    }
#endif
    static_cast<void>(weights);
    static_cast<void>(stream);
    ColorRowPortable(a, b, out, n, w, matrix);
}

} // namespace EffectRowVectors
