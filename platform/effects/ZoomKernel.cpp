// Zoom: zooming in, B grows out of the centre point over A, which swells toward the viewer
// (magnified up to the zoom distance about the same point); zooming out, A shrinks into the
// point, uncovering B, which settles from that magnification to its own size. Both pictures
// are sampled bilinearly: one vertical pass into a row, then one horizontal pass from it.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"

#include <algorithm>
#include <cmath>

namespace {

void Prepare(EffectPlan& plan)
{
    for (EffectSamples* s : {&plan.backX, &plan.frontX}) {
        s->index.resize(std::size_t(plan.width));
        s->weight.resize(std::size_t(plan.width));
    }
    for (EffectSamples* s : {&plan.backY, &plan.frontY}) {
        s->index.resize(std::size_t(plan.height));
        s->weight.resize(std::size_t(plan.height));
    }
    plan.scratchRows.resize(std::size_t(plan.bands) * std::size_t(plan.width + 1));
}

// Samples of a picture `length` pixels long shown at `scale` with its first pixel's edge at
// `start` (destination pixels); only destination pixels whose centres it covers.
void Sample(EffectSamples& s, SInt32 length, double start, double scale)
{
    s.first = s.last = 0;
    if (scale <= 0)
        return;
    s.first = std::clamp(SInt32(std::ceil(start - 0.5)), 0, length);
    s.last = std::clamp(SInt32(std::ceil(start + length * scale - 0.5)), s.first, length);
    for (SInt32 x = s.first; x < s.last; ++x) {
        const double at = std::clamp((x + 0.5 - start) / scale - 0.5, 0.0, double(length - 1));
        const double whole = std::floor(at);
        s.index[std::size_t(x)] = SInt32(whole);
        s.weight[std::size_t(x)] = UInt16(std::lround((at - whole) * 256.0));
    }
}

bool ZoomsOut(const EffectPlan& plan)
{
    return plan.params.zoomVariant == kZoomOut;
}

void SetUpStep(EffectPlan& plan, const EffectStep& step)
{
    const double p = step.progress;
    const double front = ZoomsOut(plan) ? 1 - p : p;                       // the front picture's size
    const double swell = (plan.params.zoomDistance - 1) * (ZoomsOut(plan) ? 1 - p : p);
    const double back = 1 + std::max(0.0, swell);                          // the back one's magnification
    const double cx = (step.centreX + 1) / 2 * plan.width;
    const double cy = (step.centreY + 1) / 2 * plan.height;
    Sample(plan.backX, plan.width, cx - cx * back, back);
    Sample(plan.backY, plan.height, cy - cy * back, back);
    Sample(plan.frontX, plan.width, cx * (1 - front), front);
    Sample(plan.frontY, plan.height, cy * (1 - front), front);
}

// Destination pixels from..to, each between two neighbours of `line`.
inline void Resample(const UInt32* __restrict line, const SInt32* __restrict index, const UInt16* __restrict weight,
                     UInt32* __restrict out, SInt32 from, SInt32 to)
{
    for (SInt32 x = from; x < to; ++x)
        out[x] = EffectPixels::Mix(line[index[x]], line[index[x] + 1], weight[x]);
}

// One destination row from picture `pic`: its rows blended vertically into `line`, then
// the destination pixels from..to sampled from it.
EFFECT_ROW_LOOPS void ScaledRow(const EffectImage& pic, const EffectSamples& sx, SInt32 iy, UInt32 wy, UInt32* line,
               UInt32* out, SInt32 from, SInt32 to)
{
    if (from >= to)
        return;
    const SInt32 first = sx.index[std::size_t(from)];
    const SInt32 last = std::min(sx.index[std::size_t(to - 1)] + 1, pic.width - 1);
    const UInt32* r0 = pic.Row(iy);
    const UInt32* r1 = pic.Row(std::min(iy + 1, pic.height - 1));
    EffectPixels::MixRow(r0 + first, r1 + first, line + first, last - first + 1, wy);
    line[pic.width] = line[pic.width - 1]; // the last pixel's neighbour is itself
    Resample(line, sx.index.data(), sx.weight.data(), out, from, to);
}

void RenderRows(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32 band)
{
    const bool out = ZoomsOut(plan);
    const EffectImage& back = out ? b : a;
    const EffectImage& front = out ? a : b;
    UInt32* line = plan.scratchRows.data() + std::size_t(band) * std::size_t(plan.width + 1);
    const EffectSamples& fx = plan.frontX;
    const EffectSamples& fy = plan.frontY;
    for (SInt32 y = top; y < bottom; ++y) {
        UInt32* row = dest.Row(y);
        const bool inFront = y >= fy.first && y < fy.last && fx.first < fx.last;
        const std::size_t by = std::size_t(y);
        if (!inFront) {
            ScaledRow(back, plan.backX, plan.backY.index[by], plan.backY.weight[by], line, row, 0, plan.width);
            continue;
        }
        ScaledRow(back, plan.backX, plan.backY.index[by], plan.backY.weight[by], line, row, 0, fx.first);
        ScaledRow(back, plan.backX, plan.backY.index[by], plan.backY.weight[by], line, row, fx.last, plan.width);
        ScaledRow(front, fx, fy.index[by], fy.weight[by], line, row, fx.first, fx.last);
    }
}

} // namespace

extern const EffectKernel kZoomKernel{kZoomEffect, "Zoom", Prepare, SetUpStep, RenderRows};
