/*
 * Follows the mouse from press to release and shows the rectangle between it and an anchor.
 * DoMarquee draws the band, loops while the button is down and erases the band at the end;
 * ContinueTracking moves the band when CalcMarqueeRect gives a different rectangle. Because the
 * drawing is XOR, mMarqueeRect must match the band on the screen whenever it is erased, or marks
 * would stay behind. Points are in the coordinates of the receiver's focus, so the focus is set
 * again before the mouse is read.
 */
#include "framework/LMarqueeTask.h"

#include "events/Events.h"
#include "framework/LView.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"

#include <algorithm>

namespace {

// Where the focused port's first pixel lies in local coordinates: the receiver's focus may
// have moved the origin (a view drawing in its image's coordinates does).
Point FocusOrigin()
{
    const Rect& portRect = CurrentPort().GetPortRect();
    return Point{portRect.top, portRect.left};
}

Point Offset(Point p, SInt64 dh, SInt64 dv)
{
    return Point{ClampCoordinate(p.v + dv), ClampCoordinate(p.h + dh)};
}

} // namespace

void LMarqueeReceiver::FocusMarqueeArea()
{
    GetTargetView()->FocusDraw();
}

void LMarqueeReceiver::ConstrainMouse(const LMarqueeTask&, Point&, UInt16) {}

void LMarqueeReceiver::UpdateSelection(const LMarqueeTask&, const Rect&, const Rect&) {}

LMarqueeTask::LMarqueeTask(LMarqueeReceiver& receiver, const SMouseDownEvent& event)
    : mReceiver(receiver), mAnchor(event.whereLocal), mLastMouse(event.whereLocal),
      mModifiers(event.macEvent.modifiers)
{
    SetRect(mMarqueeRect, mAnchor.h, mAnchor.v, mAnchor.h, mAnchor.v);
}

void LMarqueeTask::CalcMarqueeRect(Point localMouse, Rect& out)
{
    mReceiver.ConstrainMouse(*this, localMouse, mModifiers);
    // Minimum and maximum let the band open in any direction: anchor h 50, v 50 and mouse h 20, v
    // 80 give left 20, top 50, right 50, bottom 80.
    SetRect(out, std::min(mAnchor.h, localMouse.h), std::min(mAnchor.v, localMouse.v),
            std::max(mAnchor.h, localMouse.h), std::max(mAnchor.v, localMouse.v));
}

void LMarqueeTask::DoMarquee()
{
    // SetAnchor may have moved the anchor since the constructor stored its empty rectangle, so the
    // rectangle is computed anew.
    CalcMarqueeRect(mAnchor, mMarqueeRect);
    StartTracking();
    while (StillDown()) {
        mReceiver.FocusMarqueeArea();
        Point mouse;
        GetMouse(&mouse);
        if (AutoScroll(mouse)) {
            // The scroll moved the picture under the band: draw it whole again.
            CalcMarqueeRect(mouse, mMarqueeRect);
            DrawMarqueeRect();
            Present();
            mLastMouse = mouse;
            continue;
        }
        ContinueTracking(mouse);
    }
    // Where the button went up is where the band ends.
    mReceiver.FocusMarqueeArea();
    Point last;
    GetMouse(&last);
    ContinueTracking(last);
    EndTracking();
}

bool LMarqueeTask::AutoScroll(Point& ioMouse)
{
    LView* view = mReceiver.GetTargetView();
    const Point origin = FocusOrigin();
    const SPoint32 image = view->GetImageLocation();
    // The view compares the mouse with its frame, in port coordinates.
    if (!view->AutoScrollImage(Offset(ioMouse, -origin.h, -origin.v)))
        return false;
    view->UpdatePort();
    mReceiver.FocusMarqueeArea();
    // The image point under the anchor, and the mouse, in the coordinates of the new focus.
    const Point newOrigin = FocusOrigin();
    const SPoint32 newImage = view->GetImageLocation();
    // Suppose the image moves from h 0 to -10. If the focus origin stays, an anchor at 100 becomes
    // 90; if the origin goes from 0 to 10, the two shifts cancel and the anchor stays at 100,
    // while the mouse below gains 10.
    mAnchor = Offset(mAnchor, SInt64(newImage.h) - image.h + newOrigin.h - origin.h,
                     SInt64(newImage.v) - image.v + newOrigin.v - origin.v);
    ioMouse = Offset(ioMouse, newOrigin.h - origin.h, newOrigin.v - origin.v);
    return true;
}

void LMarqueeTask::StartTracking()
{
    DrawMarqueeRect();
    Present();
}

void LMarqueeTask::ContinueTracking(Point localMouse)
{
    if (localMouse == mLastMouse)
        return;
    mLastMouse = localMouse;
    Rect next;
    CalcMarqueeRect(localMouse, next);
    // The mouse can move while a constraint keeps the rectangle the same; then nothing is redrawn
    // and the receiver is not called.
    if (EqualRect(next, mMarqueeRect))
        return;
    // Copied because MoveBand overwrites mMarqueeRect, and the receiver is given both rectangles.
    const Rect old = mMarqueeRect;
    MoveBand(next);
    mReceiver.UpdateSelection(*this, old, next);
    Present();
}

void LMarqueeTask::MoveBand(const Rect& next)
{
    // Erases the old band, so the new rectangle must not be stored before this call.
    DrawMarqueeRect();
    mMarqueeRect = next;
    DrawMarqueeRect();
}

void LMarqueeTask::EndTracking()
{
    mReceiver.FocusMarqueeArea();
    DrawMarqueeRect();
    Present();
}

void LMarqueeTask::DrawMarqueeRect()
{
    mReceiver.FocusMarqueeArea();
    const StColorPenState saved;
    StColorPenState::Normalize();
    PenMode(patXor);
    PenPat(&GetQDGlobalsGray());
    RgnHandle band = NewRgn();
    RgnHandle scratch = NewRgn();
    MakeFrameRegion(band, mMarqueeRect, scratch);
    PaintRgn(band);
    DisposeRgn(scratch);
    DisposeRgn(band);
}

void LMarqueeTask::MakeFrameRegion(RgnHandle outRegion, const Rect& r, RgnHandle scratch)
{
    RectRgn(outRegion, r);
    Rect inner = r;
    InsetRect(inner, 1, 1);
    RectRgn(scratch, inner);
    DiffRgn(outRegion, scratch, outRegion);
}

void LMarqueeTask::Present()
{
    if (LWindow* window = mReceiver.GetTargetView()->GetContainingWindow())
        window->PresentPort(&mReceiver.GetTargetView()->GetFrame());
}
