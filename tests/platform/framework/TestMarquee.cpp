// Marquee tracking: the band spans from the anchor to where the button goes up, confined by
// the receiver; when the view scrolls under it, the anchor stays on the same image point.
#include "FrameworkTestEnvironment.h"

#include "events/UScriptedInput.h"
#include "framework/LMarqueeTask.h"
#include "framework/SMouseDownEvent.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Canvas : LMarqueeReceiver {
    LView* view = nullptr;
    Rect limit{};
    int updates = 0;
    LView* GetTargetView() const override { return view; }
    void ConstrainMouse(const LMarqueeTask&, Point& pt, UInt16) override
    {
        pt.h = std::clamp(pt.h, limit.left, limit.right);
        pt.v = std::clamp(pt.v, limit.top, limit.bottom);
    }
    void UpdateSelection(const LMarqueeTask&, const Rect&, const Rect&) override { ++updates; }
};

TEST(MarqueeTest, BandEndsWhereTheButtonGoesUpWithinTheLimit)
{
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "frame": [50, 50, 300, 200], "visible": true,
            "panes": [{"class": "view", "id": "prvw", "frame": [0, 0, 300, 200]}]})");
    Canvas canvas;
    canvas.view = window->FetchPaneByID<LView>('prvw');
    SetRect(canvas.limit, 5, 5, 120, 80);
    UScriptedInput::Start(100);
    for (const auto& [to, expected] : {std::pair{Point{31, 51}, Rect{10, 10, 31, 51}},
                                       std::pair{Point{150, 200}, Rect{10, 10, 80, 120}}}) {
        Point global = to;
        window->PortToGlobal(global);
        UScriptedInput::MouseUp(global);
        SMouseDownEvent click;
        click.whereLocal = click.wherePort = Point{10, 10};
        LMarqueeTask task(canvas, click);
        task.DoMarquee();
        Rect band;
        task.GetMarqueeRect(band);
        EXPECT_EQ(band, expected);
    }
    EXPECT_EQ(canvas.updates, 2);
    UScriptedInput::Stop();
}

// A scrolling view's receiver that moves the mouse along a path of window points, each held
// for a number of polls (every focus of the marquee area is one), and lets go at its end.
// It focuses either in port coordinates (the framework's focus) or with the image's top-left
// as (0, 0), as a view that draws in image coordinates does.
struct ScrollingCanvas : LMarqueeReceiver {
    LView* view = nullptr;
    bool imageCoordinates = false;
    std::vector<std::pair<Point, int>> path;
    std::size_t step = 0;
    int held = 0;

    LView* GetTargetView() const override { return view; }
    void FocusMarqueeArea() override
    {
        Advance();
        LMarqueeReceiver::FocusMarqueeArea();
        if (!imageCoordinates)
            return;
        const SPoint32 image = view->GetImageLocation();
        SetOrigin(SInt16(-image.h), SInt16(-image.v));
        OffsetRgn(CurrentPort().GetClipRgn(), SInt16(-image.h), SInt16(-image.v));
    }
    void Advance()
    {
        if (step == path.size())
            return;
        Point global = path[step].first;
        view->PortToGlobalPoint(global);
        if (++held < path[step].second) {
            UScriptedInput::MoveMouse(global);
            return;
        }
        held = 0;
        if (++step == path.size())
            UScriptedInput::MouseUp(global);
    }
    // A point of the focus's local coordinates in image coordinates.
    Point ToImage(Point local) const
    {
        if (imageCoordinates)
            return local;
        const SPoint32 image = view->GetImageLocation();
        return Point{SInt16(local.v - image.v), SInt16(local.h - image.h)};
    }
};

TEST(MarqueeTest, AnchorStaysOnTheImagePointWhileTheViewScrolls)
{
    // The 330 x 230 image scrolls by at most 30 pixels each way in its 300 x 200 frame.
    constexpr int kHold = 40;
    struct Case {
        bool imageCoordinates;
        SPoint32 startScroll;
        Point press, outside, release; // window points
        SPoint32 endScroll;
        Rect band; // image coordinates
    };
    const Case cases[] = {
        // Past the right edge: the image moves left under the band.
        {false, {0, 0}, {60, 50}, {100, 320}, {100, 250}, {30, 0}, Rect{60, 50, 100, 280}},
        {true, {0, 0}, {60, 50}, {100, 320}, {100, 250}, {30, 0}, Rect{60, 50, 100, 280}},
        // Past the top-left corner of a scrolled view: the image moves right and down.
        {false, {30, 30}, {100, 100}, {-5, -5}, {40, 20}, {0, 0}, Rect{40, 20, 130, 130}},
        {true, {30, 30}, {100, 100}, {-5, -5}, {40, 20}, {0, 0}, Rect{40, 20, 130, 130}},
    };
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "frame": [50, 50, 300, 200], "visible": true,
            "panes": [{"class": "view", "id": "prvw", "frame": [0, 0, 300, 200],
                       "image": [330, 230], "scrollUnit": [10, 10]}]})");
    for (const Case& c : cases) {
        ScrollingCanvas canvas;
        canvas.view = window->FetchPaneByID<LView>('prvw');
        canvas.imageCoordinates = c.imageCoordinates;
        canvas.path = {{c.outside, kHold}, {c.release, 3}};
        canvas.view->ScrollImageTo(c.startScroll.h, c.startScroll.v, false);
        UScriptedInput::Start(100);
        SMouseDownEvent click;
        click.wherePort = c.press;
        click.whereLocal = c.imageCoordinates ? Point{SInt16(c.press.v + c.startScroll.v),
                                                      SInt16(c.press.h + c.startScroll.h)}
                                              : c.press;
        Point global = c.press;
        window->PortToGlobal(global);
        UScriptedInput::MouseDown(global);
        EventRecord taken;
        GetNextEvent(mDownMask, taken);
        LMarqueeTask task(canvas, click);
        task.DoMarquee();
        UScriptedInput::Stop();
        SPoint32 scroll;
        canvas.view->GetScrollPosition(scroll);
        EXPECT_EQ(scroll, c.endScroll) << c.imageCoordinates;
        Rect band;
        task.GetMarqueeRect(band);
        const Point topLeft = canvas.ToImage(Point{band.top, band.left});
        const Point bottomRight = canvas.ToImage(Point{band.bottom, band.right});
        EXPECT_EQ((Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h}), c.band)
            << c.imageCoordinates << " " << c.startScroll.h;
    }
}

} // namespace
