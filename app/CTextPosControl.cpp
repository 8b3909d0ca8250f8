/*
 * Lets the user pick one of nine cells with the mouse and shows the choice by inverting that cell.
 * Hot spots run from 1 to 9, with 0 for a miss, while the stored value is one less. GetHotSpotRect
 * supplies the geometry that hit testing and inversion share. During a press the cell flips as the
 * pointer enters and leaves it; a good click then stores the value, redraws and broadcasts.
 */
#include "app/CTextPosControl.h"

#include "framework/UGAColorRamp.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

CTextPosControl::CTextPosControl(const LLayoutData& data) : LControl(data, 0, kCellCount - 1) {}

void CTextPosControl::GetHotSpotRect(SInt16 hotSpot, Rect& out) const
{
    Rect grid = mFrame;
    InsetRect(grid, 1, 1);
    const SInt16 cellWidth = SInt16(grid.Width() / 3);
    const SInt16 cellHeight = SInt16(grid.Height() / 3);
    // Hot spot 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, the right cell of the middle row.
    const SInt16 column = SInt16((hotSpot - 1) % 3);
    const SInt16 row = SInt16((hotSpot - 1) / 3);
    const SInt16 left = SInt16(grid.left + column * cellWidth);
    const SInt16 top = SInt16(grid.top + row * cellHeight);
    SetRect(out, left, top, SInt16(left + cellWidth), SInt16(top + cellHeight));
}

SInt16 CTextPosControl::FindHotSpot(Point portPt) const
{
    for (SInt16 hotSpot = 1; hotSpot <= kCellCount; ++hotSpot) {
        if (!IsLiveHotSpot(hotSpot))
            continue;
        Rect cell;
        GetHotSpotRect(hotSpot, cell);
        if (PtInRect(portPt, cell))
            return hotSpot;
    }
    return 0;
}

Boolean CTextPosControl::PointInHotSpot(Point portPt, SInt16 hotSpot) const
{
    // A drag into a neighbouring cell counts as outside, since FindHotSpot then returns another
    // number.
    return LControl::PointInHotSpot(portPt, hotSpot) && FindHotSpot(portPt) == hotSpot;
}

void CTextPosControl::InvertHotSpot(SInt16 hotSpot) const
{
    Rect cell;
    GetHotSpotRect(hotSpot, cell);
    InvertRect(cell);
}

void CTextPosControl::HotSpotAction(SInt16 hotSpot, Boolean currInside, Boolean prevInside)
{
    if (currInside != prevInside)
        InvertHotSpot(hotSpot);
}

void CTextPosControl::DoneTracking(SInt16 hotSpot, Boolean goodTrack)
{
    // A release inside finds the cell still inverted from tracking, and a second inversion
    // restores it. After a release outside, HotSpotAction has already done so.
    if (goodTrack)
        InvertHotSpot(hotSpot);
}

void CTextPosControl::HotSpotResult(SInt16 hotSpot)
{
    StoreValue(hotSpot - 1);
    Draw();
    BroadcastValueMessage();
}

void CTextPosControl::DrawSelf()
{
    Rect frame;
    if (!CalcLocalFrameRect(frame))
        return;
    StColorPenState savedPen;
    StColorPenState::Normalize();
    const UniquePicture picture(GetPicture(GetPictureID()));
    if (picture)
        DrawPicture(picture.get(), frame);
    if (ShowsCurrentCell())
        InvertHotSpot(SInt16(mValue + 1));
    // Comes last so that the blend also covers the inverted cell.
    if (!IsEnabled() || !IsActive()) {
        // Dimmed: the pad fades towards the ramp's lightest grey.
        const RGBColor weight = UGAColorRamp::GetColor(colorRamp_Gray7);
        const RGBColor light = UGAColorRamp::GetColor(colorRamp_Gray1);
        OpColor(&weight);
        RGBForeColor(&light);
        PenMode(blend);
        PaintRect(frame);
    }
}

void CTextPosControl::EnableSelf() { Draw(); }
void CTextPosControl::DisableSelf() { Draw(); }
void CTextPosControl::ActivateSelf() { Refresh(); }
void CTextPosControl::DeactivateSelf() { Refresh(); }
