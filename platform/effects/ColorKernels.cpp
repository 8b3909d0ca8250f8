// HSL balance and brightness/contrast as transitions: A dissolves into B while both take on
// the colour change, which rises to its full values halfway and falls back, so the effect
// starts on A and ends on B. Either change is an affine colour matrix, applied to the mix
// (premultiplied pixels take the offsets in proportion to their alpha).
#include "effects/EffectKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Matrix = double[3][4]; // three rows of (red, green, blue, offset), offsets on 0..1

void Store(EffectPlan& plan, const Matrix& m, double progress)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            plan.matrix[i][j] = SInt32(std::lround(m[i][j] * 4096.0));
    }
    plan.mixWeight = UInt32(std::lround(progress * 256.0));
    plan.colorWeights = EffectRowVectors::WeightsFor(plan.matrix);
}

// rows of b := rows of a applied after b (a x b on the 3 x 3 part, offsets carried).
void Apply(const Matrix& a, Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? a[i][3] : 0;
            for (int k = 0; k < 3; ++k)
                v += a[i][k] * b[k][j];
            r[i][j] = v;
        }
    }
    std::copy(&r[0][0], &r[0][0] + 12, &b[0][0]);
}

void SetUpHSL(EffectPlan& plan, const EffectStep& step)
{
    // Hue turns about the grey axis, saturation moves away from or toward the grey of the
    // same luminance, lightness darkens toward black below 100 % and lightens toward white above.
    constexpr double lr = 0.213, lg = 0.715, lb = 0.072;
    const double rad = step.hue * std::numbers::pi / 180;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    Matrix m{{lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0},
             {lr - c * lr + s * 0.143, lg + c * (1 - lg) + s * 0.140, lb - c * lb - s * 0.283, 0},
             {lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0}};
    const double sat = std::max(0.0, double(step.saturation) / 100);
    const Matrix saturate{{lr + (1 - lr) * sat, lg - lg * sat, lb - lb * sat, 0},
                          {lr - lr * sat, lg + (1 - lg) * sat, lb - lb * sat, 0},
                          {lr - lr * sat, lg - lg * sat, lb + (1 - lb) * sat, 0}};
    Apply(saturate, m);
    const double l = std::clamp(double(step.lightness) / 100, 0.0, 2.0);
    const double gain = l <= 1 ? l : 2 - l;
    const double lift = l <= 1 ? 0 : l - 1;
    const Matrix light{{gain, 0, 0, lift}, {0, gain, 0, lift}, {0, 0, gain, lift}};
    Apply(light, m);
    Store(plan, m, step.progress);
}

void SetUpBrightnessContrast(EffectPlan& plan, const EffectStep& step)
{
    // Contrast stretches about middle grey (up to 5 times at +100, flat grey at -100);
    // brightness adds up to the whole range (white at +100, black at -100).
    const double c = std::clamp(double(step.contrast), -100.0, 100.0);
    const double f = c >= 0 ? 1 + c / 25 : 1 + c / 100;
    const double lift = 0.5 * (1 - f) + std::clamp(double(step.brightness), -100.0, 100.0) / 100;
    const Matrix m{{f, 0, 0, lift}, {0, f, 0, lift}, {0, 0, f, lift}};
    Store(plan, m, step.progress);
}

void RenderColors(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                  const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    for (SInt32 y = top; y < bottom; ++y)
        EffectRowVectors::ColorRow(a.Row(y), b.Row(y), dest.Row(y), plan.width, plan.mixWeight, plan.matrix,
                                   plan.colorWeights, plan.streams);
    if (plan.streams)
        EffectRowVectors::StreamsDone();
}

void Prepare(EffectPlan& plan)
{
    plan.streams = EffectRowVectors::StreamsFor(plan.width, plan.height);
}

} // namespace

extern const EffectKernel kHSLBalanceKernel{kHSLBalanceEffect, "HSL Balance", false, Prepare, SetUpHSL, RenderColors};
extern const EffectKernel kBrightnessContrastKernel{kBrightnessContrastEffect, "Brightness and Contrast", false, Prepare,
                                                    SetUpBrightnessContrast, RenderColors};
