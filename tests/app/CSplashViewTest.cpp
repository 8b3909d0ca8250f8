// The splash figure with a test clock and scripted mouse: its geometry in a 400 x 300 view,
// the start-up splash ending one second after the figure settles or at a click, and the
// about box's figure running until a click.
#include "tests/app/ViewsFixture.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"

#include <deque>

namespace {

constexpr const char* kLayout = R"({"class": "wind", "kind": "plain", "frame": [100, 100, 400, 320], "visible": true,
    "panes": [{"class": "slVW", "id": "spvw", "frame": [0, 0, 400, 300]}]})";

// A figure whose first random values are given by the test.
class ScriptedSplash : public CSplashView {
public:
    using CSplashView::CSplashView;
    double RND(double limit) override
    {
        if (values.empty())
            return CSplashView::RND(limit);
        const double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
};

class CSplashViewTest : public ViewsFixture {
protected:
    CSplashViewTest()
    {
        URegistrar::RegisterClass<ScriptedSplash>(CSplashView::class_ID);
        MakeWindow(kLayout);
        mSplash = mWindow->FetchPaneByID<ScriptedSplash>('spvw');
        mSplash->SetPort(mWindow->GetMacPort());
        mWindow->UpdatePort();
        QDRandSeed() = 20261217;
        UScriptedInput::Start(kStart);
    }
    // A press in the window at that tick.
    void PressAt(UInt32 tick)
    {
        UScriptedInput::At(tick, [this] {
            Point where{150, 150};
            mWindow->PortToGlobal(where);
            UScriptedInput::MouseDown(where);
        });
    }
    RGBColor PixelAt(SInt16 h, SInt16 v)
    {
        SetPort(mWindow->GetMacPort());
        RGBColor c;
        GetCPixel(h, v, &c);
        return c;
    }

    static constexpr UInt32 kStart = 5000;
    ScriptedSplash* mSplash = nullptr;
};

} // namespace

TEST_F(CSplashViewTest, FigureOfAFourHundredByThreeHundredView)
{
    PressAt(kStart + 130); // the about box's frames take 2 ticks: about 65 frames
    mSplash->AdvanceFrame();
    const CSplashView::FrameFacts& facts = mSplash->GetFrameFacts();
    EXPECT_EQ(facts.amplitudeH, 88);
    EXPECT_EQ(facts.amplitudeV, 66);
    EXPECT_EQ(facts.center, (Point{150, 200}));
    EXPECT_GE(facts.frameCount, 60u);
    EXPECT_EQ(facts.triangleSize, 52) << "0.6 of the horizontal amplitude, truncated";
    EXPECT_EQ(facts.titleSize, CSplashView::kMaxTitleSize);
    // Every dot centre lies within two amplitudes of the centre, give or take a pixel.
    EXPECT_GE(facts.dotBounds.left, 200 - 2 * 88 - 1);
    EXPECT_LE(facts.dotBounds.right, 200 + 2 * 88 + 1);
    EXPECT_GE(facts.dotBounds.top, 150 - 2 * 66 - 1);
    EXPECT_LE(facts.dotBounds.bottom, 150 + 2 * 66 + 1);

    // The view is painted black where no dot reaches; the title lights its middle.
    EXPECT_EQ(PixelAt(2, 2), (RGBColor{0, 0, 0}));
    EXPECT_EQ(PixelAt(397, 297), (RGBColor{0, 0, 0}));
    bool lit = false;
    for (SInt16 h = 150; h < 250 && !lit; ++h)
        lit = PixelAt(h, 145) != RGBColor{0, 0, 0};
    EXPECT_TRUE(lit);
}

TEST_F(CSplashViewTest, TriangleAndTitleGrowFrameByFrame)
{
    PressAt(kStart + 20); // ten frames of the about box
    mSplash->AdvanceFrame();
    const CSplashView::FrameFacts& facts = mSplash->GetFrameFacts();
    EXPECT_EQ(facts.frameCount, 10u);
    EXPECT_EQ(facts.triangleSize, 2 + 10);
    EXPECT_EQ(facts.titleSize, 4 + 10);
}

TEST_F(CSplashViewTest, StartUpSplashEndsOneSecondAfterSettling)
{
    mSplash->SetLooping(false);
    mSplash->values = {3.0}; // the first shape frequency starts at the common value
    mSplash->AdvanceFrame();
    const UInt32 elapsed = TickCount() - kStart;
    EXPECT_GE(elapsed, 61u);
    EXPECT_LE(elapsed, 63u);
    EXPECT_EQ(mSplash->GetFrameFacts().frameCount, elapsed) << "one tick a frame";
}

TEST_F(CSplashViewTest, StartUpSplashSettlesByItself)
{
    mSplash->SetLooping(false);
    mSplash->AdvanceFrame();
    // The frequencies glide to the common value within 100 frames; a second more follows.
    EXPECT_LE(TickCount() - kStart, UInt32(CSplashView::kGlideFrames + 62));
    EXPECT_GT(TickCount() - kStart, CSplashView::kSettledTicks);
}

TEST_F(CSplashViewTest, ClickEndsTheStartUpSplashAfterTheFrameBeingDrawn)
{
    mSplash->SetLooping(false);
    PressAt(kStart + 10);
    mSplash->AdvanceFrame();
    EXPECT_EQ(TickCount(), kStart + 10);
    EXPECT_EQ(mSplash->GetFrameFacts().frameCount, 10u);
}

TEST_F(CSplashViewTest, AboutBoxFigureNeverEndsByItself)
{
    PressAt(kStart + 400); // far past what settles the start-up splash
    mSplash->AdvanceFrame();
    EXPECT_EQ(TickCount(), kStart + 400);
    EXPECT_EQ(mSplash->GetFrameFacts().frameCount, 200u);
}
