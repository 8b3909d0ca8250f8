// Renders one effect between two pictures, step by step: Prepare once for a size and set of
// parameters (this is where memory is taken), then Render each step, which allocates nothing.
#pragma once

#include "effects/EffectImage.h"
#include "effects/EffectKernels.h"
#include "effects/EffectParameters.h"
#include "toolbox/MacErrors.h"

class EffectRenderer {
public:
    // paramErr for a type no kernel renders or an empty size, memFullErr when the plan's
    // memory cannot be had. The renderer is unprepared after a failure.
    OSErr Prepare(const EffectParameters& params, SInt32 width, SInt32 height);
    bool IsPrepared() const { return mKernel != nullptr; }
    const EffectParameters& GetParameters() const { return mPlan.params; }

    // The effect at time t (0..1 of its duration) over the prepared size, from the top-left
    // corner of each picture. paramErr (and nothing drawn) when unprepared or when a picture
    // is smaller than that.
    OSErr Render(const EffectImage& a, const EffectImage& b, const EffectImage& dest, double t);
    // The same for a given moment.
    OSErr RenderStep(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep& step);

private:
    const EffectKernel* mKernel = nullptr;
    EffectPlan mPlan;
};
