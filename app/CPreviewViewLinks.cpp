// Link area editing on the slide canvas: selecting, moving and resizing link areas with the
// arrow tool, drawing new ones with the rectangle and oval tools, all held inside the picture.
// Areas are stored in the picture's own coordinates, whichever layout and zoom they were drawn
// in; on the canvas they are scaled by the zoom (and, in screen layout, by the picture's fit
// into the screen) and placed at the picture origin.
#include "app/CPreviewView.h"

#include "app/CMyMarqueeTask.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageMedia.h"
#include "events/Events.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kHandleSize = 8;
constexpr SInt32 kMinLinkSize = 2;

SRect32 Moved(const SRect32& r, SInt32 dh, SInt32 dv)
{
    return SRect32{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
}

// The rectangle between two corners.
SRect32 Spanning(SPoint32 a, SPoint32 b)
{
    return SRect32{std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v)};
}

bool Contains(const SRect32& r, SPoint32 p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// A band smaller than this both ways is a click, not an area.
bool TooSmall(const SRect32& r) { return r.Width() < kMinLinkSize && r.Height() < kMinLinkSize; }

} // namespace

void CPreviewView::CalcHandleRects(const SRect32& r, SRect32 (&handles)[4])
{
    handles[0] = SRect32{r.left, r.top, r.left + kHandleSize, r.top + kHandleSize};
    handles[1] = SRect32{r.right - kHandleSize, r.top, r.right, r.top + kHandleSize};
    handles[2] = SRect32{r.left, r.bottom - kHandleSize, r.left + kHandleSize, r.bottom};
    handles[3] = SRect32{r.right - kHandleSize, r.bottom - kHandleSize, r.right, r.bottom};
}

void CPreviewView::GetHandleRects(SInt32 index, SRect32& topLeft, SRect32& topRight, SRect32& bottomLeft,
                                  SRect32& bottomRight) const
{
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(index, rec))
        return;
    SRect32 handles[4];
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

SPoint32 CPreviewView::ToCanvas(Point local) const
{
    const SPoint32 image = GetImageLocation();
    return SPoint32{local.h - image.h, local.v - image.v};
}

Point CPreviewView::ToLocal(SPoint32 canvas) const
{
    const SPoint32 image = GetImageLocation();
    return Point{ClampCoordinate(SInt64(canvas.v) + image.v), ClampCoordinate(SInt64(canvas.h) + image.h)};
}

SRect32 CPreviewView::ToLocal(const SRect32& canvas) const
{
    const SPoint32 image = GetImageLocation();
    return Moved(canvas, image.h, image.v);
}

SPoint32 CPreviewView::CanvasMouse() const
{
    Point mouse = GetGlobalMouse();
    GlobalToPortPoint(mouse);
    return ToCanvas(mouse);
}

SRect32 CPreviewView::ConfinementRect() const
{
    if (EmptyRect(mPictureRect))
        return mDrawnRect;
    const SPoint32 origin = PictureOrigin();
    return SRect32{origin.h, origin.v, SInt32(std::trunc(mPictureRect.right * mScale + mDrawnRect.left)),
                   SInt32(std::trunc(mPictureRect.bottom * mScale + mDrawnRect.top))};
}

Point CPreviewView::CanvasToPicture(SPoint32 canvas) const
{
    const SPoint32 origin = PictureOrigin();
    const double inverse = 1.0 / LinkScale();
    return Point{ClampCoordinate(SInt64(std::trunc((SInt64(canvas.v) - origin.v) * inverse))),
                 ClampCoordinate(SInt64(std::trunc((SInt64(canvas.h) - origin.h) * inverse)))};
}

Rect CPreviewView::CanvasToPicture(const SRect32& canvas) const
{
    const Point topLeft = CanvasToPicture(SPoint32{canvas.left, canvas.top});
    const Point bottomRight = CanvasToPicture(SPoint32{canvas.right, canvas.bottom});
    return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

Boolean CPreviewView::FindLinkAt(SPoint32 canvas, SInt32& index) const
{
    return mCurMedia->FindLinkObject(CanvasToPicture(canvas), 1.0, index);
}

void CPreviewView::ConstrainPoint(SPoint32& ioPoint, UInt16) const
{
    const SRect32 area = ConfinementRect();
    if (ioPoint.h < area.left)
        ioPoint.h = area.left;
    if (ioPoint.v < area.top)
        ioPoint.v = area.top;
    if (ioPoint.h > area.right)
        ioPoint.h = area.right;
    if (ioPoint.v > area.bottom)
        ioPoint.v = area.bottom;
}

void CPreviewView::ConstrainRect(SRect32& ioRect) const
{
    const SRect32 area = ConfinementRect();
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
    SPoint32 canvas = ToCanvas(ioMouse);
    ConstrainPoint(canvas, modifiers);
    ioMouse = ToLocal(canvas);
}

Boolean CPreviewView::IsOverLinkArea(Point portPt) const
{
    if (!EditsLinks())
        return false;
    const SPoint32 p = ToCanvas(portPt);
    SRect32 handles[4]{};
    GetHandleRects(mCurrentLinkItem, handles[0], handles[1], handles[2], handles[3]);
    for (const SRect32& handle : handles)
        if (Contains(handle, p))
            return true;
    SInt32 index = 0;
    return FindLinkAt(p, index);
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
    if (!FindLinkAt(ToCanvas(event.whereLocal), index))
        return false;
    mCurrentLinkItem = SInt16(index);
    LinkSelectionChanged();
    DoTrackMove(event);
    LinkEdited();
    return true;
}

void CPreviewView::XorOutline(SInt16 shape, const SRect32& canvasRect)
{
    if (!FocusDraw())
        return;
    const StColorPenState saved;
    StColorPenState::Normalize();
    PenMode(patXor);
    PenSize(2, 2);
    PenPat(&GetQDGlobalsGray());
    DrawLinkShape(shape, canvasRect, false);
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
    const SRect32 start = LinkCanvasRect(rec);
    const SPoint32 click = ToCanvas(event.whereLocal);
    SRect32 shown = start;
    SPoint32 last = click;
    XorOutline(rec.shape, shown);
    while (StillDown()) {
        SPoint32 pt = CanvasMouse();
        ConstrainPoint(pt, event.macEvent.modifiers);
        if (pt == last)
            continue;
        last = pt;
        SRect32 next = Moved(start, pt.h - click.h, pt.v - click.v);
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
    const Point moved = CanvasToPicture(SPoint32{shown.left, shown.top});
    const SInt32 width = rec.area.Width();
    const SInt32 height = rec.area.Height();
    rec.area = Rect{moved.v, moved.h, ClampCoordinate(SInt64(moved.v) + height),
                    ClampCoordinate(SInt64(moved.h) + width)};
    mCurMedia->SetLinkObject(mCurrentLinkItem, rec);
}

// The band is drawn in local coordinates; the rectangle is taken from the anchor and the
// mouse in canvas coordinates, which stay whole however far the band reaches.
SRect32 CPreviewView::TrackMarquee(SInt16 shape, const SMouseDownEvent& event, SPoint32 anchor)
{
    UpdatePort();
    CMyMarqueeTask task(shape, *this, event);
    task.SetAnchor(ToLocal(anchor));
    task.DoMarquee();
    SPoint32 end = CanvasMouse();
    ConstrainPoint(end, event.macEvent.modifiers);
    return Spanning(anchor, end);
}

Boolean CPreviewView::DoTrackResize(const SMouseDownEvent& event)
{
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(mCurrentLinkItem, rec))
        return false;
    const SRect32 r = LinkCanvasRect(rec);
    SRect32 handles[4];
    GetHandleRects(mCurrentLinkItem, handles[0], handles[1], handles[2], handles[3]);
    // The corner opposite each handle stays where it is; where handles overlap, the last wins.
    const SPoint32 fixedCorners[4] = {{r.right, r.bottom}, {r.left, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    const SPoint32 click = ToCanvas(event.whereLocal);
    const SPoint32* fixed = nullptr;
    for (int i = 0; i < 4; ++i)
        if (Contains(handles[i], click))
            fixed = &fixedCorners[i];
    if (fixed == nullptr)
        return false;
    const SRect32 m = TrackMarquee(rec.shape, event, *fixed);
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
    SPoint32 anchor = ToCanvas(event.whereLocal);
    ConstrainPoint(anchor, event.macEvent.modifiers);
    const SRect32 r = TrackMarquee(shape, event, anchor);
    if (TooSmall(r))
        return;
    mCurMedia->AddLinkObject(CanvasToPicture(r), 1.0, shape);
    LinkEdited();
    if (mApp != nullptr)
        mApp->SetTimeType(3);
}
