// Cross fade: every pixel moves from A to B by the same weight.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"

#include <cmath>

namespace {

EFFECT_ROW_LOOPS void RenderCrossFade(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep& step,
                const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    const UInt32 w = UInt32(std::lround(step.progress * 256.0f));
    for (SInt32 y = top; y < bottom; ++y)
        EffectPixels::MixRow(a.Row(y), b.Row(y), dest.Row(y), plan.width, w);
}

} // namespace

extern const EffectKernel kCrossFadeKernel{kCrossFadeEffect, "Cross Fade", true, nullptr, nullptr, RenderCrossFade};
