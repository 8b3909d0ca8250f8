// Cross fade: every pixel moves from A to B by the same weight. Its time is memory's: a picture
// larger than the caches is stored past them, so that its rows are not read in before they are
// overwritten.
#include "effects/EffectKernels.h"
#include "effects/EffectRowVectors.h"

#include <cmath>

namespace {

void Prepare(EffectPlan& plan)
{
    plan.streams = EffectRowVectors::StreamsFor(plan.width, plan.height);
}

void RenderCrossFade(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep& step,
                     const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    const UInt32 w = UInt32(std::lround(step.progress * 256.0f));
    for (SInt32 y = top; y < bottom; ++y)
        EffectRowVectors::MixRow(a.Row(y), b.Row(y), dest.Row(y), plan.width, w, plan.streams);
    if (plan.streams)
        EffectRowVectors::StreamsDone();
}

} // namespace

extern const EffectKernel kCrossFadeKernel{kCrossFadeEffect, "Cross Fade", true, Prepare, nullptr, RenderCrossFade};
