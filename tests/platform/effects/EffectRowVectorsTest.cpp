// The vector row loops give exactly what the plain ones give, at every weight, for rows of any
// length and alignment, streamed or not, and for colour matrices whose weights need more than
// 16 bits (which fall back to the plain loop).
#include "effects/EffectPixels.h"
#include "effects/EffectRowVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Premultiplied pixels: no channel above its alpha; some opaque, some clear, some between.
std::vector<UInt32> Pixels(std::size_t n, unsigned seed)
{
    // A fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<UInt32> pixels(n);
    for (UInt32& p : pixels) {
        const UInt32 kind = random() % 4;
        // About a quarter of the pixels are clear, a quarter have any alpha from 0 to 255, and
        // half are opaque.
        const UInt32 alpha = kind == 0 ? 0 : kind == 1 ? random() % 256 : 255;
        // The remainder by alpha + 1 keeps a channel within its alpha: alpha 100 gives 0 to 100.
        // Clear pixels get 0 in each channel.
        const auto channel = [&] { return alpha == 0 ? 0 : UInt32(random() % (alpha + 1)); };
        p = alpha << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return pixels;
}

// Weights run from 0 to 256 with both ends included, so the full weight of 256 does not fit in a
// byte.
constexpr UInt32 kWeights[] = {0, 1, 77, 128, 129, 255, 256};
// Lengths on and beside multiples of 8: 7, 8 and 9, 31 (one below 32), and 1921, which is 240
// groups of 8 and one pixel left over.
constexpr SInt32 kLengths[] = {1, 7, 8, 9, 31, 64, 1921};

TEST(EffectRowVectors, MixRowIsThePlainMixStreamedOrNot)
{
    for (const SInt32 n : kLengths) {
        for (const SInt32 shift : {0, 1, 3}) { // destinations off the vectors' alignment
            const std::vector<UInt32> a = Pixels(std::size_t(n), 1);
            const std::vector<UInt32> b = Pixels(std::size_t(n), 2);
            for (const UInt32 w : kWeights) {
                std::vector<UInt32> expected(static_cast<std::size_t>(n));
                EffectPixels::MixRow(a.data(), b.data(), expected.data(), n, w);
                for (const bool stream : {false, true}) {
                    // The marker value fills the whole buffer and 8 spare pixels follow the row,
                    // so a small overrun lands inside the buffer and shows. With n 7 and shift 3
                    // the row is pixels 3 to 9 and pixel 10 must keep the marker.
                    std::vector<UInt32> out(std::size_t(n + shift) + 8, 0xDEADBEEF);
                    EffectRowVectors::MixRow(a.data(), b.data(), out.data() + shift, n, w, stream);
                    // Has to come before the row is read, so that streamed writes are finished.
                    EffectRowVectors::StreamsDone();
                    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + shift))
                        << "n " << n << " w " << w << " stream " << stream;
                    EXPECT_EQ(out[std::size_t(n + shift)], 0xDEADBEEF) << "wrote past the row";
                }
            }
        }
    }
}

TEST(EffectRowVectors, ColorRowIsThePlainColorRow)
{
    // The first matrix changes nothing and has 4096 on its diagonal, so 4096 stands for 1 and
    // 20480 is a gain of 5. In the last one 40000 and -50000 lie outside -32768 to 32767.
    const SInt32 matrices[][3][4] = {
        {{4096, 0, 0, 0}, {0, 4096, 0, 0}, {0, 0, 4096, 0}},                         // none
        {{20480, 0, 0, -8192}, {0, 20480, 0, -8192}, {0, 0, 20480, -8192}},          // strong contrast
        {{3000, 2500, -1400, 0}, {-900, 5200, -200, 1000}, {1200, -3100, 6000, 0}},  // hue and saturation
        {{0, 0, 0, 4096}, {0, 0, 0, -4096}, {32767, -32768, 0, 0}},                  // the ends of 16 bits
        {{40000, 0, 0, 0}, {0, 4096, 0, 0}, {0, 0, -50000, 0}},                      // beyond them
    };
    for (const auto& m : matrices) {
        // Worked out once for each matrix and used for all its rows. ColorRow takes the matrix as
        // well, which the plain loop works from.
        const EffectRowVectors::ColorWeights weights = EffectRowVectors::WeightsFor(m);
        for (const SInt32 n : kLengths) {
            const std::vector<UInt32> a = Pixels(std::size_t(n), 3);
            const std::vector<UInt32> b = Pixels(std::size_t(n), 4);
            for (const UInt32 w : kWeights) {
                std::vector<UInt32> expected(static_cast<std::size_t>(n));
                EffectRowVectors::ColorRowPortable(a.data(), b.data(), expected.data(), n, w, m);
                for (const bool stream : {false, true}) {
                    std::vector<UInt32> out(std::size_t(n + 1) + 8, 0xDEADBEEF);
                    EffectRowVectors::ColorRow(a.data(), b.data(), out.data() + 1, n, w, m, weights, stream);
                    EffectRowVectors::StreamsDone();
                    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + 1))
                        << "n " << n << " w " << w << " matrix " << m[0][0] << " stream " << stream;
                    EXPECT_EQ(out[std::size_t(n + 1)], 0xDEADBEEF) << "wrote past the row";
                }
            }
        }
    }
}

TEST(EffectRowVectors, ScaleUpRowMixesEachPixelWithTheNext)
{
    for (const SInt32 length : {5, 9, 16, 700}) {
        const std::vector<UInt32> row = Pixels(std::size_t(length), 5);
        for (const double scale : {1.0, 1.37, 2.0, 7.9}) {
            // Positions as a zoom takes them: the last ones held at the row's end with weight 0.
            const SInt32 n = SInt32(length * scale) + 3;
            std::vector<SInt32> index(static_cast<std::size_t>(n));
            std::vector<UInt16> weight(static_cast<std::size_t>(n));
            std::mt19937 random(6);
            for (SInt32 x = 0; x < n; ++x) {
                // Maps the centre of an output pixel back into the row, a quarter pixel further
                // on. For length 5 at scale 2, x 0 gives 0 and x 12 gives 6, held at 4. At scale
                // 7.9, x 0 gives about -0.19, which the cast below turns into index 0.
                const double at = std::min((x + 0.5) / scale - 0.5 + 0.25, double(length - 1));
                index[std::size_t(x)] = SInt32(at);
                // At the last pixel there is no next one to mix in, so its weight must be 0.
                weight[std::size_t(x)] = at >= length - 1 ? 0 : UInt16(random() % 257);
            }
            // Starting at 3 checks that a row can be taken up partway: the pixels before it must
            // keep their 0.
            for (const SInt32 from : {0, 3}) {
                std::vector<UInt32> out(std::size_t(n), 0);
                EffectRowVectors::ScaleUpRow(row.data(), length, index.data(), weight.data(), out.data(), from, n);
                for (SInt32 x = 0; x < n; ++x) {
                    const std::size_t i = std::size_t(x);
                    const UInt32 expected = x < from ? 0
                        : EffectPixels::Mix(row[std::size_t(index[i])],
                                            row[std::size_t(std::min(index[i] + 1, length - 1))], weight[i]);
                    ASSERT_EQ(out[i], expected) << "length " << length << " scale " << scale << " x " << x;
                }
            }
        }
    }
}

} // namespace
