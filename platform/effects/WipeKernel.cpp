// The SMPTE wipes: B takes over the picture in the order of the wipe's field, behind a moving
// edge that may carry a border of a colour and a soft (feathered) rim; an edge without a soft
// rim is still smoothed across one pixel. The pattern repeats across and down as asked.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"
#include "effects/SMPTEWipes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr SInt32 kMaxRepeat = 16;
constexpr double kBorderUnitLines = 480; // border widths count pixels of a 480-line picture
constexpr double kSoftRim = 0.04;        // a soft rim's width, of the picture's shorter side
constexpr SInt32 kRun = 64;              // pixels whose orders are looked at together

void Prepare(EffectPlan& plan)
{
    const SInt32 w = plan.width;
    const SInt32 h = plan.height;
    const SInt32 across = std::clamp(plan.params.horizontalRepeat, 1, std::min(kMaxRepeat, w));
    const SInt32 down = std::clamp(plan.params.verticalRepeat, 1, std::min(kMaxRepeat, h));
    const SInt32 tileW = (w + across - 1) / across;
    const SInt32 tileH = (h + down - 1) / down;
    std::vector<UInt16> tile(std::size_t(tileW) * std::size_t(tileH));
    const SInt32 wipeID = SMPTEWipes::Resolve(plan.params.type, plan.params.wipeID);
    plan.fieldUnitsPerPixel = SMPTEWipes::FillField(wipeID, tileW, tileH, tile.data());

    plan.field.resize(std::size_t(w) * std::size_t(h));
    for (SInt32 y = 0; y < h; ++y) {
        const SInt32 ty = y - SInt32(SInt64(y) * down / h * h / down);
        const UInt16* from = tile.data() + std::size_t(std::min(ty, tileH - 1)) * std::size_t(tileW);
        UInt16* to = plan.field.data() + std::size_t(y) * std::size_t(w);
        for (SInt32 i = 0; i < across; ++i) {
            const SInt32 left = SInt32(SInt64(i) * w / across);
            const SInt32 right = SInt32(SInt64(i + 1) * w / across);
            std::memcpy(to + left, from, std::size_t(std::min(right - left, tileW)) * sizeof(UInt16));
        }
    }

    // The lowest and highest order of each run of kRun pixels: a run the edge is not
    // crossing this step is copied whole from A or from B.
    const SInt32 runs = (w + kRun - 1) / kRun;
    plan.runLowest.resize(std::size_t(runs) * std::size_t(h));
    plan.runHighest.resize(plan.runLowest.size());
    for (SInt32 y = 0; y < h; ++y) {
        const UInt16* v = plan.field.data() + std::size_t(y) * std::size_t(w);
        for (SInt32 r = 0; r < runs; ++r) {
            const auto [lo, hi] = std::minmax_element(v + r * kRun, v + std::min(w, (r + 1) * kRun));
            plan.runLowest[std::size_t(y * runs + r)] = *lo;
            plan.runHighest[std::size_t(y * runs + r)] = *hi;
        }
    }

    const double shorter = std::min(w, h);
    const double borderPixels = std::max(0.0, plan.params.borderWidth) * shorter / kBorderUnitLines;
    const double rampPixels = plan.params.softEdge ? std::max(1.0, kSoftRim * shorter) : 1.0;
    plan.borderUnits = SInt32(std::lround(borderPixels * plan.fieldUnitsPerPixel));
    plan.rampUnits = std::clamp(SInt32(std::lround(rampPixels * plan.fieldUnitsPerPixel)), 1, 65535);
    plan.rampScale = UInt32(((1u << 24) + UInt32(plan.rampUnits) - 1) / UInt32(plan.rampUnits));
    plan.borderPixel = EffectPixels::OpaquePixel(plan.params.borderColor);
}

void SetUpStep(EffectPlan& plan, const EffectStep& step)
{
    // The edge sweeps from before the first pixel's turn until its border and rim have passed
    // the last one, so that the ends show A and B alone.
    const double travel = 65535.0 + plan.borderUnits + plan.rampUnits;
    plan.edge = SInt32(std::lround(step.progress * travel));
}

// Weight (0..256) of the picture in front of a rim that ends at `end`.
inline UInt32 RimWeight(SInt32 v, SInt32 end, SInt32 ramp, UInt32 scale)
{
    const SInt32 d = std::clamp(v - (end - ramp), 0, ramp);
    return std::min<UInt32>(256, (UInt32(d) * scale) >> 16);
}

// Pixels from..to of a row where the edge is passing.
EFFECT_ROW_LOOPS void BlendRun(const UInt16* v, const UInt32* pa, const UInt32* pb, UInt32* out, SInt32 from, SInt32 to,
                               const EffectPlan& plan)
{
    const SInt32 edge = plan.edge;
    const SInt32 ramp = plan.rampUnits;
    const SInt32 borderEnd = edge - plan.borderUnits;
    const UInt32 scale = plan.rampScale;
    const UInt32 border = plan.borderPixel;
    if (plan.borderUnits > 0) {
        for (SInt32 x = from; x < to; ++x) {
            const UInt32 behind = EffectPixels::Mix(pb[x], border, RimWeight(v[x], borderEnd, ramp, scale));
            out[x] = EffectPixels::Mix(behind, pa[x], RimWeight(v[x], edge, ramp, scale));
        }
    } else {
        for (SInt32 x = from; x < to; ++x)
            out[x] = EffectPixels::Mix(pb[x], pa[x], RimWeight(v[x], edge, ramp, scale));
    }
}

void RenderWipe(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    const SInt32 w = plan.width;
    const SInt32 runs = (w + kRun - 1) / kRun;
    // Orders at or past the edge show A alone; at or below this, B alone.
    const SInt32 allB = plan.edge - plan.borderUnits - plan.rampUnits;
    for (SInt32 y = top; y < bottom; ++y) {
        const UInt16* v = plan.field.data() + std::size_t(y) * std::size_t(w);
        const UInt16* lowest = plan.runLowest.data() + std::size_t(y) * std::size_t(runs);
        const UInt16* highest = plan.runHighest.data() + std::size_t(y) * std::size_t(runs);
        const UInt32* pa = a.Row(y);
        const UInt32* pb = b.Row(y);
        UInt32* out = dest.Row(y);
        // Neighbouring runs alike are done together: copied, or blended.
        SInt32 r = 0;
        while (r < runs) {
            const int kind = lowest[r] >= plan.edge ? 0 : highest[r] <= allB ? 1 : 2;
            SInt32 end = r + 1;
            while (end < runs && (lowest[end] >= plan.edge ? 0 : highest[end] <= allB ? 1 : 2) == kind)
                ++end;
            const SInt32 from = r * kRun;
            const SInt32 to = std::min(w, end * kRun);
            if (kind == 2)
                BlendRun(v, pa, pb, out, from, to, plan);
            else
                EffectPixels::CopyRow((kind == 0 ? pa : pb) + from, out + from, to - from);
            r = end;
        }
    }
}

} // namespace

extern const EffectKernel kEdgeWipeKernel{kEdgeWipeEffect, "Edge Wipe", true, Prepare, SetUpStep, RenderWipe};
extern const EffectKernel kIrisWipeKernel{kIrisWipeEffect, "Iris Wipe", true, Prepare, SetUpStep, RenderWipe};
extern const EffectKernel kRadialWipeKernel{kRadialWipeEffect, "Radial Wipe", true, Prepare, SetUpStep, RenderWipe};
extern const EffectKernel kMatrixWipeKernel{kMatrixWipeEffect, "Matrix Wipe", true, Prepare, SetUpStep, RenderWipe};
