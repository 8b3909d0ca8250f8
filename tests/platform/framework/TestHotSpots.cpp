// The hot-spot protocol of controls that draw themselves: a press and a release in the same
// hot spot give its result; a release elsewhere gives none.
#include "FrameworkTestEnvironment.h"

#include "events/UScriptedInput.h"
#include "framework/LControl.h"
#include "framework/SMouseDownEvent.h"
#include "framework/URegistrar.h"

#include <gtest/gtest.h>

namespace {

// Two hot spots side by side; the result stores the hot spot as the value and broadcasts.
struct Pad : LControl {
    explicit Pad(const LLayoutData& data) : LControl(data, 0, 2) {}
    SInt16 FindHotSpot(Point pt) const override
    {
        if (!PointIsInFrame(pt.h, pt.v))
            return 0;
        return pt.h < mFrame.left + mFrame.Width() / 2 ? 1 : 2;
    }
    Boolean PointInHotSpot(Point pt, SInt16 hotSpot) const override
    {
        return FindHotSpot(pt) == hotSpot;
    }
    void HotSpotAction(SInt16, Boolean inside, Boolean) override { actions += inside ? 1 : 0; }
    void HotSpotResult(SInt16 hotSpot) override
    {
        StoreValue(hotSpot);
        BroadcastValueMessage();
    }
    int actions = 0;
};

class HotSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        URegistrar::RegisterClass<Pad>('pad ');
        window = FrameworkTest::MakeWindowFromText(
            R"({"class": "wind", "frame": [100, 100, 200, 100], "visible": true,
                "panes": [{"class": "pad ", "id": "hdps", "frame": [20, 20, 100, 40]}]})");
        pad = window->FetchPaneByID<Pad>('hdps');
        UScriptedInput::Start(1000);
    }
    void TearDown() override { UScriptedInput::Stop(); }

    // A press at one port point and a release at another.
    void PressAndRelease(Point from, Point to)
    {
        Point gFrom = from;
        Point gTo = to;
        window->PortToGlobal(gFrom);
        window->PortToGlobal(gTo);
        UScriptedInput::MouseDown(gFrom);
        EventRecord down;
        ASSERT_TRUE(GetNextEvent(mDownMask, down));
        UScriptedInput::MouseUp(gTo);
        SMouseDownEvent click;
        click.macEvent = down;
        click.wherePort = click.whereLocal = from;
        pad->Click(click);
    }

    std::unique_ptr<LWindow> window;
    Pad* pad = nullptr;
};

TEST_F(HotSpotTest, ReleaseInTheSameHotSpotGivesItsResult)
{
    PressAndRelease(Point{30, 100}, Point{35, 105}); // both in the right half
    EXPECT_EQ(pad->GetValue(), 2);
    EXPECT_GE(pad->actions, 1);
}

TEST_F(HotSpotTest, ReleaseInAnotherHotSpotChangesNothing)
{
    PressAndRelease(Point{30, 30}, Point{30, 100}); // left half, then right half
    EXPECT_EQ(pad->GetValue(), 0);
}

} // namespace
