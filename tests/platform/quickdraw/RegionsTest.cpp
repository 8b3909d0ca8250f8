/*
 * Checks region shapes and set operations through points, bounds and equality. Ovals are tested
 * three ways that have to agree: made directly by OvalRgn, recorded between OpenRgn and CloseRgn,
 * and painted pixel by pixel. Points are written vertical first, as rectangles are, so a pixel at
 * x, y is tested as Point{y, x}.
 */
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionsTest, PtInRgnOnAnOval)
{
    const Rect r{0, 0, 50, 100}; // 100 wide, 50 high
    StRegion oval;
    OvalRgn(oval, r);
    struct Case {
        Point pt;
        bool inside;
    };
    // (25, 50) is the centre. Bottom and right are exclusive, so (50, 50) and (25, 100) are
    // outside although they lie on the rectangle's edges. (2, 2) is inside the rectangle but cut
    // off by the curve.
    const Case cases[] = {
        {{25, 50}, true},  {{1, 50}, true},   {{48, 50}, true}, {{25, 1}, true}, {{25, 98}, true},
        {{0, 0}, false},   {{2, 2}, false},   {{48, 97}, false}, {{50, 50}, false}, {{25, 100}, false},
        {{-1, 50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PtInRgn(c.pt, oval), c.inside) << c.pt.h << "," << c.pt.v;
}

TEST(RegionsTest, RecordedOvalMatchesOvalRgnAndWhatPaintOvalPaints)
{
    EnsureGuiApplication();
    LGWorld world(Rect{0, 0, 40, 60});
    world.BeginDrawing();
    const Rect r{3, 5, 37, 52};
    StRegion recorded, oval;
    OpenRgn();
    FrameOval(r);
    CloseRgn(recorded);
    OvalRgn(oval, r);
    EXPECT_TRUE(EqualRgn(recorded, oval));

    EraseRect(Rect{0, 0, 40, 60});
    PaintOval(r);
    for (SInt16 y = 0; y < 40; ++y) {
        for (SInt16 x = 0; x < 60; ++x) {
            const bool painted = PixelAt(*world.GetMacGWorld(), x, y) == 0xFF000000u;
            // ASSERT stops at the first wrong pixel instead of reporting up to 2400 of them.
            ASSERT_EQ(painted, PtInRgn(Point{y, x}, oval)) << x << "," << y;
        }
    }
    world.EndDrawing();
}

TEST(RegionsTest, SetOperationsAndInset)
{
    StRegion a(Rect{0, 0, 10, 10}), b(Rect{5, 5, 15, 15}), out;
    UnionRgn(a, b, out);
    EXPECT_TRUE(PtInRgn(Point{12, 12}, out));
    SectRgn(a, b, out);
    Rect bounds;
    EXPECT_EQ(*GetRegionBounds(out, &bounds), (Rect{5, 5, 10, 10}));
    // a minus b: (7, 7) lies in both and goes, (2, 7) lies only in a and stays.
    DiffRgn(a, b, out);
    EXPECT_FALSE(PtInRgn(Point{7, 7}, out));
    EXPECT_TRUE(PtInRgn(Point{2, 7}, out));

    // A 2-pixel band: the rectangle minus itself inset by 2.
    StRegion band(Rect{0, 0, 20, 30}), inner(Rect{0, 0, 20, 30});
    InsetRgn(inner, 2, 2);
    EXPECT_EQ(*GetRegionBounds(inner, &bounds), (Rect{2, 2, 18, 28}));
    // band is both a source and the result, so DiffRgn has to cope with its output being one of
    // its inputs.
    DiffRgn(band, inner, band);
    EXPECT_TRUE(PtInRgn(Point{1, 10}, band));
    EXPECT_FALSE(PtInRgn(Point{2, 10}, band));
    // A negative inset grows the region, here back to the original rectangle.
    InsetRgn(inner, -2, -2);
    EXPECT_EQ(*GetRegionBounds(inner, &bounds), (Rect{0, 0, 20, 30}));
    // Shrinking past a gap leaves nothing of two thin strips.
    StRegion strips(Rect{0, 0, 10, 3}), second(Rect{0, 6, 10, 9});
    // The strips span columns 0 to 3 and 6 to 9. Taking 2 from each side uses up a width of 3,
    // whereas shrinking just the bounds, 0 to 9, would wrongly leave 2 to 7.
    UnionRgn(strips, second, strips);
    InsetRgn(strips, 2, 0);
    EXPECT_TRUE(EmptyRgn(strips));
}

} // namespace
