/*
 * Draws into a small offscreen world and reads single pixels or whole snapshots back to check pen
 * modes, framing, blending, clipping and origin. The fixture gives each drawing test a fresh
 * world, already the target of drawing, with a coloured background and a normalized pen; tests
 * that compare exact colours erase it to white first. Two further tests make their own worlds, to
 * check the errors for impossible sizes and the port that is current after drawing ends.
 */
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "quickdraw/StGrafPortSaver.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        // The world is made here, not with the fixture, so that the GUI application exists first.
        // Rect takes top, left, bottom, right: this one is 80 wide and 60 high.
        mWorld = std::make_unique<LGWorld>(Rect{0, 0, 60, 80});
        mWorld->BeginDrawing();
        // A colourful background, so that XOR must restore more than white.
        for (SInt16 y = 0; y < 60; y += 10) {
            for (SInt16 x = 0; x < 80; x += 10) {
                // The largest values still fit 16 bits: red reaches 70 * 800 = 56000 and green 50
                // * 1000 = 50000.
                const RGBColor c = Rgb(UInt16(x * 800), UInt16(y * 1000), UInt16(0x8000 + x * 100));
                RGBForeColor(&c);
                PaintRect(Rect{y, x, SInt16(y + 10), SInt16(x + 10)});
            }
        }
        StColorPenState::Normalize();
    }
    void TearDown() override { mWorld->EndDrawing(); }

    // copy() makes a deep copy, so later drawing into the port cannot change a snapshot taken
    // earlier.
    QImage Pixels() const { return GrafPortImage(*mWorld->GetMacGWorld()).copy(); }

    std::unique_ptr<LGWorld> mWorld;
};

TEST_F(DrawingTest, XorDrawingTwiceLeavesThePortUnchanged)
{
    const Rect r{5, 7, 47, 71};
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"rect patXor", [&] { PenMode(patXor); PaintRect(r); }},
        {"oval frame 2x2 gray", [&] { PenMode(patXor); PenSize(2, 2); PenPat(&GetQDGlobalsGray()); FrameOval(r); }},
        {"rect frame 4x4 notPatXor", [&] { PenMode(notPatXor); PenSize(4, 4); PenPat(&GetQDGlobalsLightGray()); FrameRect(r); }},
        {"marquee band", [&] {
             // The band is what remains of the rectangle after taking away the same shape inset by
             // 2, which leaves a ring 2 pixels thick. DiffRgn writes its result back into outer.
             StRegion outer(r), inner(r);
             InsetRgn(inner, 2, 2);
             DiffRgn(outer, inner, outer);
             PenMode(patXor);
             PenPat(&GetQDGlobalsGray());
             PaintRgn(outer);
         }},
        {"diagonal line", [&] { PenMode(patXor); PenSize(3, 2); MoveTo(2, 3); LineTo(70, 55); }},
        {"invert", [&] { InvertRect(r); }},
        {"srcXor text", [&] { TextMode(srcXor); TextSize(14); MoveTo(4, 30); DrawUTF8("Slide: 3 of 9"); }},
    };
    // Each row draws the same thing twice, each time in its own state scope. XOR with the same
    // value cancels out: 0x5A ^ 0xFF is 0xA5, and 0xA5 ^ 0xFF is 0x5A again.
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        const QImage before = Pixels();
        {
            StColorPenState state;
            draw();
        }
        // Without this check a drawing that does nothing would pass the comparison below.
        EXPECT_NE(Pixels(), before) << "the first drawing changes the port";
        {
            StColorPenState state;
            draw();
        }
        EXPECT_EQ(Pixels(), before);
        TextMode(srcOr);
    }
}

TEST_F(DrawingTest, FrameRectPaintsInsideTheRectangleWithThePen)
{
    EraseRect(Rect{0, 0, 60, 80});
    // The pen is 3 wide and 2 high, so the frame covers columns 10 to 12 and 37 to 39, and rows
    // 10, 11, 28 and 29.
    PenSize(3, 2);
    FrameRect(Rect{10, 10, 30, 40});
    const GrafPort& port = *mWorld->GetMacGWorld();
    EXPECT_EQ(PixelAt(port, 10, 10), 0xFF000000u);
    EXPECT_EQ(PixelAt(port, 12, 20), 0xFF000000u); // 3 wide at the left
    EXPECT_EQ(PixelAt(port, 13, 20), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(port, 20, 11), 0xFF000000u); // 2 high at the top
    EXPECT_EQ(PixelAt(port, 20, 12), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(port, 39, 29), 0xFF000000u); // inside the bottom-right corner
    EXPECT_EQ(PixelAt(port, 40, 30), 0xFFFFFFFFu); // right and bottom edges are outside
}

TEST_F(DrawingTest, BlendPaintsWithTheWeightOfTheOpColour)
{
    EraseRect(Rect{0, 0, 60, 80});
    // 0x9999 / 0xFFFF is 0.6: black at that weight over white leaves 0.4 * 255 = 102 in each
    // channel.
    const RGBColor weight = Rgb(0x9999, 0x9999, 0x9999); // 60 %
    OpColor(&weight);
    PenMode(blend);
    PaintRect(Rect{0, 0, 10, 10});
    EXPECT_NEAR(qRed(PixelAt(*mWorld->GetMacGWorld(), 5, 5)), 102, 1); // 40 % of white shows
}

TEST_F(DrawingTest, ClipAndOriginApply)
{
    EraseRect(Rect{0, 0, 60, 80});
    // Local point (100, 200) now names the top-left pixel, so the erase above had to come first to
    // cover the whole world. The clip becomes pixels 0 to 9 each way, and the larger rectangle
    // painted next is cut down to it.
    SetOrigin(100, 200);
    ClipRect(Rect{200, 100, 210, 110});
    PaintRect(Rect{195, 95, 215, 115});
    const GrafPort& port = *mWorld->GetMacGWorld();
    EXPECT_EQ(PixelAt(port, 5, 5), 0xFF000000u);
    EXPECT_EQ(PixelAt(port, 12, 5), 0xFFFFFFFFu);
    RGBColor c;
    // GetCPixel takes local coordinates, unlike PixelAt: (105, 205) is the pixel at (5, 5).
    GetCPixel(105, 205, &c);
    EXPECT_EQ(c, Rgb(0, 0, 0));
    GetCPixel(115, 205, &c);
    EXPECT_EQ(c, Rgb(0xFFFF, 0xFFFF, 0xFFFF));
}

TEST(LGWorldTest, FailsCleanlyForAbsurdOrNegativeSizes)
{
    // The second rectangle is 64000 on a side, more than a signed 16-bit number holds. The last
    // has sides of -10, whose product is a positive 100, so a look at the area alone would let it
    // through.
    const std::vector<std::pair<Rect, OSErr>> cases = {
        {Rect{0, 0, 32767, 32767}, memFullErr},
        {Rect{-32000, -32000, 32000, 32000}, memFullErr},
        {Rect{10, 10, 0, 0}, paramErr},
    };
    for (const auto& [bounds, err] : cases) {
        try {
            LGWorld world(bounds);
            ADD_FAILURE() << "made a world of " << bounds.Width() << " x " << bounds.Height();
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err);
        }
    }
}

TEST(LGWorldTest, BeginAndEndDrawingRestoreThePort)
{
    GrafPort other(Rect{0, 0, 4, 4});
    // Makes other the current port, which the last check relies on. Declared after other, the
    // saver is destroyed before it.
    StGrafPortSaver saver(&other);
    {
        LGWorld world(Rect{0, 0, 8, 8});
        world.BeginDrawing();
        EXPECT_EQ(GetQDPort(), world.GetMacGWorld());
        world.EndDrawing();
    }
    EXPECT_EQ(GetQDPort(), &other);
}

} // namespace
