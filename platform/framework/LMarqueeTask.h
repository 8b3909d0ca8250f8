// Rubber-band tracking inside one mouse-down: the band spans from an anchor to the mouse
// (confined by the receiver), drawn in XOR so that drawing it twice erases it.
#pragma once

#include "quickdraw/MacRegion.h"
#include "toolbox/MacTypes.h"

class LMarqueeTask;
class LView;
struct SMouseDownEvent;

// The pane a marquee is tracked in.
class LMarqueeReceiver {
public:
    virtual ~LMarqueeReceiver() = default;
    // The view the band is drawn in (it may scroll while the mouse nears its edges).
    virtual LView* GetTargetView() const = 0;
    virtual void FocusMarqueeArea();
    // Called for every mouse position (local coordinates) before the band follows it.
    virtual void ConstrainMouse(const LMarqueeTask& task, Point& ioMouse, UInt16 modifiers);
    // Called when the band changed.
    virtual void UpdateSelection(const LMarqueeTask& task, const Rect& oldRect, const Rect& newRect);
};

class LMarqueeTask {
public:
    LMarqueeTask(LMarqueeReceiver& receiver, const SMouseDownEvent& event);
    virtual ~LMarqueeTask() = default;
    LMarqueeTask(const LMarqueeTask&) = delete;
    LMarqueeTask& operator=(const LMarqueeTask&) = delete;

    // Follows the mouse until the button goes up.
    void DoMarquee();
    void GetMarqueeRect(Rect& out) const { out = mMarqueeRect; }
    LMarqueeReceiver& GetReceiver() const { return mReceiver; }
    void SetAnchor(Point anchor) { mAnchor = anchor; }
    Point GetAnchor() const { return mAnchor; }

protected:
    virtual void StartTracking();
    // One mouse position: the band moves when the rectangle changed.
    virtual void ContinueTracking(Point localMouse);
    // Takes the band from its current rectangle to `next` on the screen and stores it; the
    // default erases the old band and draws the new one.
    virtual void MoveBand(const Rect& next);
    virtual void EndTracking();
    // Draws the band of the current rectangle in XOR (a second call erases it).
    virtual void DrawMarqueeRect();
    // The band's region for a rectangle: its one-pixel outline. scratch may be used freely.
    virtual void MakeFrameRegion(RgnHandle outRegion, const Rect& r, RgnHandle scratch);
    // The rectangle from the anchor to the mouse, after ConstrainMouse.
    void CalcMarqueeRect(Point localMouse, Rect& out);
    void Present();

    LMarqueeReceiver& mReceiver;
    Point mAnchor{};
    Point mLastMouse{};
    Rect mMarqueeRect{};
    UInt16 mModifiers = 0;

private:
    // Scrolls the target view when the mouse (local coordinates of the receiver's focus) is
    // past its frame. The anchor then stays on the same image point and the mouse on the same
    // pixel, both in the local coordinates of the focus after the scroll; true when it scrolled.
    bool AutoScroll(Point& ioMouse);
};
