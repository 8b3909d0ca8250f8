// Zoom: zooming in, B grows out of the centre point over A, which swells toward the viewer
// (magnified up to the zoom distance about the same point); zooming out, A shrinks into the
// point, uncovering B, which settles from that magnification to its own size. Both pictures
// are sampled bilinearly. The magnified picture behind is scaled across first, each of its
// rows once per step (consecutive destination rows share them), then blended down; the
// shrunken one in front is blended down first, then scaled across.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"
#include "effects/EffectRowVectors.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows each band keeps: two scaled rows of the picture behind and one blended row in front.
constexpr std::size_t kRowsPerBand = 3;

void Prepare(EffectPlan& plan)
{
    for (EffectSamples* s : {&plan.backX, &plan.frontX, &plan.backY, &plan.frontY}) {
        const std::size_t n = std::size_t(s == &plan.backX || s == &plan.frontX ? plan.width : plan.height);
        s->index.resize(n);
        s->next.resize(n);
        s->weight.resize(n);
    }
    plan.streams = EffectRowVectors::StreamsFor(plan.width, plan.height);
    plan.scratchRows.resize(std::size_t(plan.bands) * kRowsPerBand * std::size_t(plan.width));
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
        const std::size_t i = std::size_t(x);
        s.index[i] = SInt32(whole);
        s.next[i] = std::min(SInt32(whole) + 1, length - 1);
        s.weight[i] = UInt16(std::lround((at - whole) * 256.0));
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

// Destination pixels from..to, each between two pixels of `row`.
inline void Across(const UInt32* __restrict row, const SInt32* __restrict index, const SInt32* __restrict next,
                   const UInt16* __restrict weight, UInt32* __restrict out, SInt32 from, SInt32 to)
{
    for (SInt32 x = from; x < to; ++x)
        out[x] = EffectPixels::Mix(row[index[x]], row[next[x]], weight[x]);
}

// The shrunken picture in front.
EFFECT_ROW_LOOPS void ScaleAcross(const UInt32* row, const EffectSamples& sx, UInt32* out, SInt32 from, SInt32 to)
{
    Across(row, sx.index.data(), sx.next.data(), sx.weight.data(), out, from, to);
}

void BlendDown(const UInt32* upper, const UInt32* lower, UInt32* out, SInt32 from, SInt32 to, UInt32 w, bool stream)
{
    if (to > from)
        EffectRowVectors::MixRow(upper + from, lower + from, out + from, to - from, w, stream);
}

// The picture behind: its source rows scaled across, kept while the next destination rows use them.
class BackRows {
public:
    BackRows(const EffectImage& pic, const EffectSamples& sx, UInt32* slots, SInt32 width)
        : mPic(pic), mSx(sx), mSlots{slots, slots + width}, mWidth(width)
    {
    }
    const UInt32* Row(SInt32 sy)
    {
        for (int k = 0; k < 2; ++k) {
            if (mRow[k] == sy)
                return mSlots[k];
        }
        const int k = mRow[0] < mRow[1] ? 0 : 1; // rows only move down: drop the upper one
        EffectRowVectors::ScaleUpRow(mPic.Row(sy), mWidth, mSx.index.data(), mSx.weight.data(), mSlots[k], 0, mWidth);
        mRow[k] = sy;
        return mSlots[k];
    }

private:
    const EffectImage& mPic;
    const EffectSamples& mSx;
    UInt32* mSlots[2];
    SInt32 mRow[2] = {-1, -1};
    SInt32 mWidth;
};

void RenderZoom(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32 band)
{
    const bool out = ZoomsOut(plan);
    const EffectImage& back = out ? b : a;
    const EffectImage& front = out ? a : b;
    const SInt32 w = plan.width;
    UInt32* scratch = plan.scratchRows.data() + std::size_t(band) * kRowsPerBand * std::size_t(w);
    BackRows behind(back, plan.backX, scratch, w);
    UInt32* line = scratch + 2 * std::size_t(w);
    const EffectSamples& fx = plan.frontX;
    const EffectSamples& fy = plan.frontY;
    for (SInt32 y = top; y < bottom; ++y) {
        UInt32* row = dest.Row(y);
        const std::size_t i = std::size_t(y);
        const UInt32* upper = behind.Row(plan.backY.index[i]);
        const UInt32* lower = behind.Row(plan.backY.next[i]);
        const bool inFront = y >= fy.first && y < fy.last && fx.first < fx.last;
        if (!inFront) {
            BlendDown(upper, lower, row, 0, w, plan.backY.weight[i], plan.streams);
            continue;
        }
        BlendDown(upper, lower, row, 0, fx.first, plan.backY.weight[i], plan.streams);
        BlendDown(upper, lower, row, fx.last, w, plan.backY.weight[i], plan.streams);
        // The front: its two rows blended over the columns it uses, then scaled across.
        const SInt32 first = fx.index[std::size_t(fx.first)];
        const SInt32 last = fx.next[std::size_t(fx.last - 1)] + 1;
        BlendDown(front.Row(fy.index[i]), front.Row(fy.next[i]), line, first, last, fy.weight[i], false);
        ScaleAcross(line, fx, row, fx.first, fx.last);
    }
    if (plan.streams)
        EffectRowVectors::StreamsDone();
}

} // namespace

extern const EffectKernel kZoomKernel{kZoomEffect, "Zoom", false, Prepare, SetUpStep, RenderZoom};
