// Link area editing on the slide canvas: selecting, moving and resizing link areas with the
// arrow tool, drawing new ones with the rectangle and oval tools, all held inside the picture.
// Areas are stored in picture coordinates; on the canvas they are scaled by the zoom and
// placed at the picture origin.
#include "app/CPreviewView.h"

#include "app/CMyMarqueeTask.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageMedia.h"
#include "events/Events.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

#include <cmath>

namespace {

constexpr SInt16 kHandleSize = 8;
constexpr SInt32 kMinLinkSize = 2;

Rect Moved(const Rect& r, SInt64 dh, SInt64 dv)
{
    return Rect{ClampCoordinate(r.top + dv), ClampCoordinate(r.left + dh), ClampCoordinate(r.bottom + dv),
                ClampCoordinate(r.right + dh)};
}

Point Moved(Point p, SInt64 dh, SInt64 dv)
{
    return Point{ClampCoordinate(p.v + dv), ClampCoordinate(p.h + dh)};
}

// A band smaller than this both ways is a click, not an area.
bool TooSmall(const Rect& r) { return r.Width() < kMinLinkSize && r.Height() < kMinLinkSize; }

} // namespace

void CPreviewView::CalcHandleRects(const Rect& r, Rect (&handles)[4])
{
    const SInt16 top = r.top;
    const SInt16 left = r.left;
    const SInt16 topIn = ClampCoordinate(SInt64(r.top) + kHandleSize);
    const SInt16 leftIn = ClampCoordinate(SInt64(r.left) + kHandleSize);
    const SInt16 bottomIn = ClampCoordinate(SInt64(r.bottom) - kHandleSize);
    const SInt16 rightIn = ClampCoordinate(SInt64(r.right) - kHandleSize);
    handles[0] = Rect{top, left, topIn, leftIn};
    handles[1] = Rect{top, rightIn, topIn, r.right};
    handles[2] = Rect{bottomIn, left, r.bottom, leftIn};
    handles[3] = Rect{bottomIn, rightIn, r.bottom, r.right};
}

void CPreviewView::GetHandleRects(SInt32 index, Rect& topLeft, Rect& topRight, Rect& bottomLeft,
                                  Rect& bottomRight) const
{
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(index, rec))
        return;
    Rect handles[4];
    CalcHandleRects(LinkCanvasRect(rec), handles);
    topLeft = handles[0];
    topRight = handles[1];
    bottomLeft = handles[2];
    bottomRight = handles[3];
}

Boolean CPreviewView::EditsLinks() const
{
    return mCurMedia != nullptr && mSlideImage != nullptr && !mCurMedia->IsMovie();
}

Point CPreviewView::ToCanvas(Point local) const
{
    const SPoint32 image = GetImageLocation();
    return Moved(local, -SInt64(image.h), -SInt64(image.v));
}

Point CPreviewView::ToLocal(Point canvas) const
{
    const SPoint32 image = GetImageLocation();
    return Moved(canvas, image.h, image.v);
}

Rect CPreviewView::ToCanvas(const Rect& local) const
{
    const SPoint32 image = GetImageLocation();
    return Moved(local, -SInt64(image.h), -SInt64(image.v));
}

Rect CPreviewView::ToLocal(const Rect& canvas) const
{
    const SPoint32 image = GetImageLocation();
    return Moved(canvas, image.h, image.v);
}

Point CPreviewView::CanvasMouse() const
{
    Point mouse = GetGlobalMouse();
    GlobalToPortPoint(mouse);
    return ToCanvas(mouse);
}

Point CPreviewView::FromPictureOrigin(Point canvas) const
{
    const Point origin = PictureOrigin();
    return Moved(canvas, -SInt64(origin.h), -SInt64(origin.v));
}

Rect CPreviewView::ConfinementRect() const
{
    if (EmptyRect(mPictureRect))
        return mDrawnRect;
    const Point origin = PictureOrigin();
    const auto at = [this](SInt16 coordinate, SInt16 base) {
        return ClampCoordinate(SInt64(std::trunc(coordinate * mScale + base)));
    };
    return Rect{origin.v, origin.h, at(mPictureRect.bottom, mDrawnRect.top), at(mPictureRect.right, mDrawnRect.left)};
}

Rect CPreviewView::CanvasToPicture(const Rect& canvas) const
{
    const Point origin = PictureOrigin();
    const Rect r = Moved(canvas, -SInt64(origin.h), -SInt64(origin.v));
    const double inverse = 1.0 / mScale;
    const auto back = [inverse](SInt16 coordinate) {
        return ClampCoordinate(SInt64(std::trunc(coordinate * inverse)));
    };
    return Rect{back(r.top), back(r.left), back(r.bottom), back(r.right)};
}

void CPreviewView::ConstrainPoint(Point& ioPoint, UInt16) const
{
    const Rect area = ConfinementRect();
    if (ioPoint.h < area.left)
        ioPoint.h = area.left;
    if (ioPoint.v < area.top)
        ioPoint.v = area.top;
    if (ioPoint.h > area.right)
        ioPoint.h = area.right;
    if (ioPoint.v > area.bottom)
        ioPoint.v = area.bottom;
}

void CPreviewView::ConstrainRect(Rect& ioRect) const
{
    const Rect area = ConfinementRect();
    if (ioRect.left < area.left)
        ioRect = Moved(ioRect, area.left - ioRect.left, 0);
    if (ioRect.top < area.top)
        ioRect = Moved(ioRect, 0, area.top - ioRect.top);
    if (ioRect.right > area.right)
        ioRect = Moved(ioRect, area.right - ioRect.right, 0);
    if (ioRect.bottom > area.bottom)
        ioRect = Moved(ioRect, 0, area.bottom - ioRect.bottom);
}

void CPreviewView::ConstrainMouse(const LMarqueeTask&, Point& ioMouse, UInt16 modifiers)
{
    Point canvas = ToCanvas(ioMouse);
    ConstrainPoint(canvas, modifiers);
    ioMouse = ToLocal(canvas);
}

Boolean CPreviewView::IsOverLinkArea(Point portPt) const
{
    if (!EditsLinks())
        return false;
    const Point p = ToCanvas(portPt);
    Rect handles[4]{};
    GetHandleRects(mCurrentLinkItem, handles[0], handles[1], handles[2], handles[3]);
    for (const Rect& handle : handles)
        if (PtInRect(p, handle))
            return true;
    SInt32 index = 0;
    return mCurMedia->FindLinkObject(FromPictureOrigin(p), mScale, index);
}

// Even a click that moved or resized nothing counts as an edit.
void CPreviewView::LinkEdited()
{
    Refresh();
    CSlidaraApp::SetDirty(true);
}

// The option palette's link panel shows the selected area.
void CPreviewView::LinkSelectionChanged()
{
    if (mApp != nullptr)
        mApp->UpdateMetaOptionControls();
}

Boolean CPreviewView::ClickLinkArea(const SMouseDownEvent& event)
{
    if (!EditsLinks())
        return false;
    if (mCurrentLinkItem != 0 && DoTrackResize(event)) {
        LinkEdited();
        return true;
    }
    SInt32 index = 0;
    if (!mCurMedia->FindLinkObject(FromPictureOrigin(ToCanvas(event.whereLocal)), mScale, index))
        return false;
    mCurrentLinkItem = SInt16(index);
    LinkSelectionChanged();
    DoTrackMove(event);
    LinkEdited();
    return true;
}

void CPreviewView::XorOutline(SInt16 shape, const Rect& canvasRect)
{
    if (!FocusDraw())
        return;
    const StColorPenState saved;
    StColorPenState::Normalize();
    PenMode(patXor);
    PenSize(2, 2);
    PenPat(&GetQDGlobalsGray());
    const Rect r = ToLocal(canvasRect);
    if (shape == kLinkShapeRect)
        FrameRect(r);
    else if (shape == kLinkShapeOval)
        FrameOval(r);
    GetContainingWindow()->PresentPort(&GetFrame());
}

// The area keeps its size in picture coordinates, so repeated moves at any zoom never change it.
void CPreviewView::DoTrackMove(const SMouseDownEvent& event)
{
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(mCurrentLinkItem, rec))
        return;
    if (!WaitMouseMoved(GetGlobalMouse()))
        return;
    // Pending drawing first: once the outline is up, nothing may paint over it.
    UpdatePort();
    const Rect start = LinkCanvasRect(rec);
    const Point click = ToCanvas(event.whereLocal);
    Rect shown = start;
    Point last = click;
    XorOutline(rec.shape, shown);
    while (StillDown()) {
        Point pt = CanvasMouse();
        ConstrainPoint(pt, event.macEvent.modifiers);
        if (pt == last)
            continue;
        last = pt;
        Rect next = Moved(start, pt.h - click.h, pt.v - click.v);
        ConstrainRect(next);
        if (next == shown)
            continue;
        XorOutline(rec.shape, shown);
        XorOutline(rec.shape, next);
        shown = next;
        Delay(1, nullptr);
    }
    if (shown == start)
        return;
    const Rect moved = CanvasToPicture(shown);
    const SInt32 width = rec.area.Width();
    const SInt32 height = rec.area.Height();
    rec.area = Rect{moved.top, moved.left, ClampCoordinate(SInt64(moved.top) + height),
                    ClampCoordinate(SInt64(moved.left) + width)};
    mCurMedia->SetLinkObject(mCurrentLinkItem, rec);
}

Boolean CPreviewView::DoTrackResize(const SMouseDownEvent& event)
{
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(mCurrentLinkItem, rec))
        return false;
    const Rect r = LinkCanvasRect(rec);
    Rect handles[4];
    GetHandleRects(mCurrentLinkItem, handles[0], handles[1], handles[2], handles[3]);
    // The corner opposite each handle stays where it is; where handles overlap, the last wins.
    const Point fixedCorners[4] = {{r.bottom, r.right}, {r.bottom, r.left}, {r.top, r.right}, {r.top, r.left}};
    const Point click = ToCanvas(event.whereLocal);
    const Point* fixed = nullptr;
    for (int i = 0; i < 4; ++i)
        if (PtInRect(click, handles[i]))
            fixed = &fixedCorners[i];
    if (fixed == nullptr)
        return false;
    UpdatePort();
    CMyMarqueeTask task(rec.shape, *this, event);
    task.SetAnchor(ToLocal(*fixed));
    task.DoMarquee();
    Rect m;
    task.GetMarqueeRect(m);
    m = ToCanvas(m);
    if (!TooSmall(m) && m != r) {
        rec.area = CanvasToPicture(m);
        mCurMedia->SetLinkObject(mCurrentLinkItem, rec);
    }
    return true;
}

// The band starts inside the picture too, so no part of a new area can lie outside it. The
// set's timing switches to link areas through the option palette's timing buttons.
void CPreviewView::DrawNewLinkArea(const SMouseDownEvent& event)
{
    if (!EditsLinks())
        return;
    const SInt16 shape = mToolMode == kToolRect ? kLinkShapeRect : kLinkShapeOval;
    Point anchor = ToCanvas(event.whereLocal);
    ConstrainPoint(anchor, event.macEvent.modifiers);
    UpdatePort();
    CMyMarqueeTask task(shape, *this, event);
    task.SetAnchor(ToLocal(anchor));
    task.DoMarquee();
    Rect r;
    task.GetMarqueeRect(r);
    r = ToCanvas(r);
    if (TooSmall(r))
        return;
    const Point origin = PictureOrigin();
    mCurMedia->AddLinkObject(Moved(r, -SInt64(origin.h), -SInt64(origin.v)), mScale, shape);
    LinkEdited();
    if (mApp != nullptr)
        mApp->SetTimeType(3);
}
