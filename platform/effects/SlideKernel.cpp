// Slide: B pushes A out of the picture in the direction of travel (degrees clockwise from up).
// Both travel one picture length along the direction; between them, on diagonals, the black
// of an empty screen shows.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void SetUpStep(EffectPlan& plan, const EffectStep& step)
{
    const double radians = double(step.angle) * std::numbers::pi / 180.0;
    const double sx = std::sin(radians);
    const double sy = -std::cos(radians);
    const double longest = std::max(std::abs(sx), std::abs(sy));
    // One full picture along the direction's longer axis.
    const double dx = sx / longest * plan.width;
    const double dy = sy / longest * plan.height;
    const double p = step.progress;
    plan.aLeft = SInt32(std::lround(p * dx));
    plan.aTop = SInt32(std::lround(p * dy));
    plan.bLeft = SInt32(std::lround(p * dx - dx));
    plan.bTop = SInt32(std::lround(p * dy - dy));
}

// Copies the part of source row sy that lands in [0, width) when the picture starts at left.
void Place(const EffectImage& source, SInt32 sy, SInt32 left, UInt32* out, SInt32 width)
{
    const SInt32 from = std::max<SInt32>(0, left);
    const SInt32 to = std::min<SInt32>(width, left + width);
    if (from < to)
        EffectPixels::CopyRow(source.Row(sy) + (from - left), out + from, to - from);
}

void RenderSlide(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    const SInt32 w = plan.width;
    const SInt32 h = plan.height;
    for (SInt32 y = top; y < bottom; ++y) {
        UInt32* out = dest.Row(y);
        const SInt32 ay = y - plan.aTop;
        const SInt32 by = y - plan.bTop;
        const bool aHere = ay >= 0 && ay < h && std::abs(plan.aLeft) < w;
        const bool bHere = by >= 0 && by < h && std::abs(plan.bLeft) < w;
        // Side by side (a horizontal slide), or one of them in place, they fill the row.
        const bool filled = (aHere && plan.aLeft == 0) || (bHere && plan.bLeft == 0)
                            || (aHere && bHere && plan.aTop == plan.bTop);
        if (!filled)
            EffectPixels::FillRow(out, w, EffectPixels::kOpaqueBlack);
        if (aHere)
            Place(a, ay, plan.aLeft, out, w);
        if (bHere)
            Place(b, by, plan.bLeft, out, w);
    }
}

} // namespace

extern const EffectKernel kSlideKernel{kSlideEffect, "Slide", true, nullptr, SetUpStep, RenderSlide};
