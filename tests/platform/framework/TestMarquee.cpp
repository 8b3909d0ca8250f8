// Marquee tracking: the band spans from the anchor to where the button goes up, confined by
// the receiver.
#include "FrameworkTestEnvironment.h"

#include "events/UScriptedInput.h"
#include "framework/LMarqueeTask.h"
#include "framework/SMouseDownEvent.h"

#include <algorithm>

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

} // namespace
