/*
 * Draws the frame in three layers: a one-pixel outline, a patterned ring inside it, and light and
 * dark strips over the ring's edges. The strips go last because they mix with the pattern already
 * there.
 */
#include "app/CPictFrameView.h"

#include "framework/UGAColorRamp.h"
#include "quickdraw/PixPat.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"

CPictFrameView::CPictFrameView(const LLayoutData& data) : LView(data) {}

void CPictFrameView::DrawSelf()
{
    Rect frame;
    if (!CalcLocalFrameRect(frame))
        return;
    FrameRect(frame);

    Rect outer = frame;
    InsetRect(outer, 1, 1);
    Rect inner = frame;
    // The ring lies between insets of 1 and 8 pixels, which makes it 7 wide.
    InsetRect(inner, kBandWidth + 1, kBandWidth + 1);
    MacRegion band;
    MacRegion hole;
    RectRgn(&band, outer);
    RectRgn(&hole, inner);
    DiffRgn(&band, &hole, &band);
    // A pattern that cannot be loaded leaves the ring unfilled; the strips are still blended.
    if (const PixPatHandle pattern = GetPixPat(kFramePatternID))
        FillCRgn(&band, pattern);

    BlendFrame(frame, kBandWidth, kEdgeWidth);
}

void CPictFrameView::BlendFrame(const Rect& frame, SInt16 a, SInt16 b)
{
    Rect r = frame;
    InsetRect(r, 1, 1);
    struct Strip {
        SInt16 left, top, right, bottom;
        bool lit;
    };
    // With a = 7 and b = 2, a - b is 5, so the inner strips cover the pixels from 5 to 7 inside r.
    // Strips overlap at the corners, where a later dark one blends over an earlier light one.
    const Strip strips[] = {
        {r.left, r.top, SInt16(r.left + b), r.bottom, true},
        {r.left, r.top, r.right, SInt16(r.top + b), true},
        {SInt16(r.right - a), SInt16(r.top + a), SInt16(r.right - (a - b)), SInt16(r.bottom - (a - b)), true},
        {SInt16(r.left + a), SInt16(r.bottom - a), SInt16(r.right - a), SInt16(r.bottom - (a - b)), true},
        {SInt16(r.left + (a - b)), SInt16(r.top + (a - b)), SInt16(r.left + a), SInt16(r.bottom - a), false},
        {SInt16(r.left + (a - b)), SInt16(r.top + (a - b)), SInt16(r.right - a), SInt16(r.top + a), false},
        {SInt16(r.right - b), r.top, r.right, r.bottom, false},
        {r.left, SInt16(r.bottom - b), r.right, r.bottom, false},
    };

    StColorPenState savedPen;
    PenNormal();
    PenMode(blend);
    const RGBColor weight = UGAColorRamp::GetColor(colorRamp_Gray9);
    // In blend mode this colour is the share the pen contributes, so the pattern shows through the
    // strips.
    OpColor(&weight);
    const RGBColor white = UGAColorRamp::GetWhiteColor();
    const RGBColor black = UGAColorRamp::GetBlackColor();
    for (const Strip& s : strips) {
        RGBForeColor(s.lit ? &white : &black);
        Rect strip;
        SetRect(strip, s.left, s.top, s.right, s.bottom);
        PaintRect(strip);
    }
}
