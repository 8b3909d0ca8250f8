// Explode and implode: the picture is cut into pieces (eight across, square-ish) that fly
// apart from the centre point while they fade, or fly in from far out and settle.
// Explode: A's pieces leave, revealing B. Implode: B's pieces arrive over A.
// The pieces keep their size and only their places spread, so each axis maps on its own.
#include "effects/EffectKernels.h"
#include "effects/EffectPixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr SInt32 kPiecesAcross = 8;
constexpr double kFarthestSpread = 4; // piece places at the far end: 4 times as far out

SInt32 PiecesDown(const EffectPlan& plan)
{
    return std::max<SInt32>(1, SInt32(std::lround(double(kPiecesAcross) * plan.height / plan.width)));
}

void Prepare(EffectPlan& plan)
{
    plan.columns.reserve(std::size_t(kPiecesAcross));
    plan.rowSource.assign(std::size_t(plan.height), -1);
}

// Destination spans of the pieces along one axis of `length` pixels, cut into `pieces`, their
// places spread by `spread` about `centre`.
template <typename Emit>
void SpreadPieces(SInt32 length, SInt32 pieces, double centre, double spread, Emit emit)
{
    SInt32 lastEnd = std::numeric_limits<SInt32>::min();
    for (SInt32 i = 0; i < pieces; ++i) {
        const SInt32 from = SInt32(SInt64(i) * length / pieces);
        const SInt32 to = SInt32(SInt64(i + 1) * length / pieces);
        const double middle = (from + to) / 2.0;
        SInt32 dest = SInt32(std::lround(centre + (middle - centre) * spread - (to - from) / 2.0));
        dest = std::max(dest, lastEnd); // rounding never lets two pieces overlap
        lastEnd = dest + (to - from);
        const SInt32 clippedFrom = std::max<SInt32>(dest, 0);
        const SInt32 clippedTo = std::min<SInt32>(lastEnd, length);
        if (clippedFrom < clippedTo)
            emit(clippedFrom, clippedTo - clippedFrom, from + (clippedFrom - dest));
    }
}

void SetUpStep(EffectPlan& plan, const EffectStep& step, bool explode)
{
    const double away = explode ? step.progress : 1.0 - step.progress; // how far out the pieces are
    const double spread = 1.0 + (kFarthestSpread - 1.0) * away;
    const double opacity = 1.0 - away * away;
    plan.pieceWeight = UInt32(std::lround(opacity * 256.0));
    const double cx = (step.centreX + 1.0) / 2.0 * plan.width;
    const double cy = (step.centreY + 1.0) / 2.0 * plan.height;
    plan.columns.clear();
    SpreadPieces(plan.width, kPiecesAcross, cx, spread, [&](SInt32 dest, SInt32 length, SInt32 source) {
        plan.columns.push_back(EffectSpan{dest, length, source});
    });
    std::fill(plan.rowSource.begin(), plan.rowSource.end(), -1);
    SpreadPieces(plan.height, PiecesDown(plan), cy, spread, [&](SInt32 dest, SInt32 length, SInt32 source) {
        for (SInt32 y = 0; y < length; ++y)
            plan.rowSource[std::size_t(dest + y)] = source + y;
    });
}

void SetUpExplode(EffectPlan& plan, const EffectStep& step) { SetUpStep(plan, step, true); }
void SetUpImplode(EffectPlan& plan, const EffectStep& step) { SetUpStep(plan, step, false); }

EFFECT_ROW_LOOPS void RenderPieces(const EffectImage& behind, const EffectImage& pieces, const EffectImage& dest,
                  const EffectPlan& plan, SInt32 top, SInt32 bottom)
{
    for (SInt32 y = top; y < bottom; ++y) {
        UInt32* out = dest.Row(y);
        EffectPixels::CopyRow(behind.Row(y), out, plan.width);
        const SInt32 sy = plan.rowSource[std::size_t(y)];
        if (sy < 0 || plan.pieceWeight == 0)
            continue;
        const UInt32* in = pieces.Row(sy);
        for (const EffectSpan& span : plan.columns)
            EffectPixels::MixRow(out + span.dest, in + span.source, out + span.dest, span.length, plan.pieceWeight);
    }
}

void RenderExplode(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                   const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    RenderPieces(b, a, dest, plan, top, bottom);
}

void RenderImplode(const EffectImage& a, const EffectImage& b, const EffectImage& dest, const EffectStep&,
                   const EffectPlan& plan, SInt32 top, SInt32 bottom, SInt32)
{
    RenderPieces(a, b, dest, plan, top, bottom);
}

} // namespace

extern const EffectKernel kExplodeKernel{kExplodeEffect, "Explode", true, Prepare, SetUpExplode, RenderExplode};
extern const EffectKernel kImplodeKernel{kImplodeEffect, "Implode", true, Prepare, SetUpImplode, RenderImplode};
