/*
 * Builds the band as a region, a shape less the same shape inset, and paints it in XOR. Drawing
 * and moving both rely on mMarqueeRect being the rectangle whose band is on the screen now, so
 * MoveBand stores the new one only after painting.
 */
#include "app/CMyMarqueeTask.h"

#include "engine/SlideRecords.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"

namespace {

constexpr SInt16 kBandWidth = 2;

} // namespace

CMyMarqueeTask::CMyMarqueeTask(SInt16 shape, LMarqueeReceiver& receiver, const SMouseDownEvent& event)
    : LMarqueeTask(receiver, event), mShape(shape)
{
}

void CMyMarqueeTask::MakeFrameRegion(RgnHandle outRegion, const Rect& r, RgnHandle scratch)
{
    if (mShape == kLinkShapeRect)
        RectRgn(outRegion, r);
    else
        OvalRgn(outRegion, r);
    CopyRgn(outRegion, scratch);
    // A shape no more than 4 pixels wide or high insets to nothing and is painted solid.
    InsetRgn(scratch, kBandWidth, kBandWidth);
    DiffRgn(outRegion, scratch, outRegion);
}

void CMyMarqueeTask::PaintBand(RgnHandle band)
{
    // Focused first, so that the pen state saved next belongs to the port drawn in.
    mReceiver.FocusMarqueeArea();
    const StColorPenState saved;
    StColorPenState::Normalize();
    PenMode(patXor);
    PenPat(&GetQDGlobalsGray());
    PaintRgn(band);
}

void CMyMarqueeTask::DrawMarqueeRect()
{
    const StRegion band;
    const StRegion scratch;
    MakeFrameRegion(band, mMarqueeRect, scratch);
    PaintBand(band);
}

// Only the pixels where the two bands differ change, so their overlap does not flicker.
void CMyMarqueeTask::MoveBand(const Rect& next)
{
    const StRegion oldBand;
    const StRegion newBand;
    const StRegion scratch;
    MakeFrameRegion(oldBand, mMarqueeRect, scratch);
    MakeFrameRegion(newBand, next, scratch);
    XorRgn(oldBand, newBand, oldBand);
    PaintBand(oldBand);
    mMarqueeRect = next;
}
