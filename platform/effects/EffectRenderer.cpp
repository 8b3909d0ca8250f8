/*
 * Ties a kernel to a plan and runs it. Prepare chooses the kernel and fills the plan; Render turns
 * a time into a step, and RenderStep updates the plan for that step and then hands out the rows in
 * bands. mKernel doubles as the mark of being prepared.
 */
#include "effects/EffectRenderer.h"

#include "effects/EffectWorkers.h"

#include <new>

OSErr EffectRenderer::Prepare(const EffectParameters& params, SInt32 width, SInt32 height)
{
    // Cleared first and set only at the end, so any failure, even an exception that passes
    // through, leaves the renderer unprepared.
    mKernel = nullptr;
    const EffectKernel* kernel = FindEffectKernel(params.type);
    if (kernel == nullptr || width <= 0 || height <= 0)
        return paramErr;
    mPlan = EffectPlan{};
    mPlan.params = params;
    mPlan.width = width;
    mPlan.height = height;
    mPlan.bands = EffectWorkers::BandsFor(width, height, kernel->light);
    try {
        if (kernel->prepare)
            kernel->prepare(mPlan);
    } catch (const std::bad_alloc&) {
        mPlan = EffectPlan{};
        return memFullErr;
    }
    mKernel = kernel;
    return noErr;
}

OSErr EffectRenderer::Render(const EffectImage& a, const EffectImage& b, const EffectImage& dest, double t)
{
    return RenderStep(a, b, dest, mPlan.params.StepAt(t));
}

OSErr EffectRenderer::RenderStep(const EffectImage& a, const EffectImage& b, const EffectImage& dest,
                                 const EffectStep& step)
{
    const auto fits = [this](const EffectImage& pic) {
        return !pic.IsEmpty() && pic.width >= mPlan.width && pic.height >= mPlan.height;
    };
    if (mKernel == nullptr || !fits(a) || !fits(b) || !fits(dest))
        return paramErr;
    // Must finish before the bands start, since they all share this one plan.
    if (mKernel->setUpStep)
        mKernel->setUpStep(mPlan, step);
    const EffectKernel* kernel = mKernel;
    const EffectPlan& plan = mPlan;
    EffectWorkers::Run(plan.bands, plan.height, [&](SInt32 top, SInt32 bottom, SInt32 band) {
        kernel->renderRows(a, b, dest, step, plan, top, bottom, band);
    });
    return noErr;
}
