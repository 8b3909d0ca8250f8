/*
 * Draws text layers into an off-screen 640 x 480 port and judges them by the pixels they leave.
 * Most tests fill a record, pass it to Draw, which erases the port and draws with a fresh layer,
 * and compare the box of dark pixels with the bands, grid positions and scales expected. The
 * styles are put into the application's list before each test, and the port is open for drawing
 * from SetUp to TearDown, so helpers that set or measure text act on it too.
 */
#include "engine/CTextLayer.h"
#include "tests/engine/TestHost.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "tests/platform/quickdraw/QDTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// A 640 x 480 frame: bands of 96 pixels; heading 36..604, subheading 72..604, body 108..604.
constexpr Rect kFrame{0, 0, 480, 640};
// Shared by the three bands, 36 pixels in from the frame's right edge.
constexpr SInt16 kBandRight = 604;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kRed{0xFFFF, 0, 0};
// The listed styles and LineHeight must use the same font, since the expected rows are worked out
// from its line height.
constexpr const char* kFont = "DejaVu Sans";

// In the order top, left, bottom, right, as Rect lists its fields.
std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right) + ")";
}

MyTextStyle MakeStyle(const char* name, SInt16 size, const RGBColor& color)
{
    MyTextStyle s;
    s.name = name;
    s.fontName = kFont;
    s.size = size;
    s.color = color;
    return s;
}

TextStyleHead Part(const char* text, SInt16 position, const char* style = "Big")
{
    TextStyleHead p;
    p.enabled = 1;
    p.ownStyle = 1;
    p.styleName = style;
    p.position = position;
    p.text = text;
    return p;
}

class TextLayerDrawing : public ::testing::Test {
protected:
    // Runs before the first fixture is built, as Qt needs a GUI application before it can work
    // with fonts.
    static void SetUpTestSuite() { EnsureGuiApplication(); }
    void SetUp() override
    {
        mApp.GetTextStyleList()->Append(MakeStyle("Big", 24, kBlack));
        mApp.GetTextStyleList()->Append(MakeStyle("Red", 24, kRed));
        mApp.GetTextStyleList()->Append(MakeStyle("Tiny", 6, kBlack));
        mApp.GetTextStyleList()->Append(MakeStyle("Two", 2, kBlack));
        mWorld.BeginDrawing();
    }
    void TearDown() override { mWorld.EndDrawing(); }

    // Draws the record on white and returns the box of its dark pixels (empty: none).
    Rect Draw(const TextLayerRec& rec, double sx = 1.0, double sy = 1.0)
    {
        // The port keeps what the last call drew, so without this the box would take in old ink.
        EraseRect(kFrame);
        CTextLayer layer(&mApp);
        // The layer gets a copy, so a test can change one field of its record and draw again.
        layer.SetData(TextLayerRec(rec));
        layer.DrawText(kFrame, sx, sy);
        return InkBox();
    }

    Rect InkBox() const
    {
        // Starts inside out, so the first dark pixel sets all four sides. A single one at x 10, y
        // 20 gives top 20, left 10, bottom 21, right 11; with none the box stays inverted and
        // counts as empty.
        Rect box{kFrame.bottom, kFrame.right, 0, 0};
        for (SInt16 y = 0; y < kFrame.bottom; ++y) {
            for (SInt16 x = 0; x < kFrame.right; ++x) {
                // The pale edges of smoothed letters fall outside the box, one reason why
                // positions are compared with a few pixels of tolerance.
                if (qGray(PixelAt(*mWorld.GetMacGWorld(), x, y)) < 128) {
                    box.top = std::min(box.top, y);
                    box.left = std::min(box.left, x);
                    box.bottom = std::max<SInt16>(box.bottom, y + 1);
                    box.right = std::max<SInt16>(box.right, x + 1);
                }
            }
        }
        return EmptyRect(box) ? Rect{} : box;
    }

    // Height of one line of the style at that size.
    static SInt32 LineHeight(SInt16 size)
    {
        // Changes the current port's font, size and face and leaves them changed.
        TextFont(GetFNum(kFont));
        TextSize(size);
        TextFace(normal);
        FontInfo info;
        GetFontInfo(&info);
        return info.ascent + info.descent + info.leading;
    }

    TestHost mApp;
    LGWorld mWorld{kFrame};
};

TEST_F(TextLayerDrawing, EachGridPositionPlacesTheHeadingInItsBand)
{
    // Two lines, so that the rows' arithmetic uses n = 2.
    const SInt32 h = LineHeight(24);
    const SInt32 textHeight = 2 * h;
    for (SInt16 position = 0; position <= 8; ++position) {
        TextLayerRec rec;
        rec.head = Part("HH\rHH", position);
        const Rect ink = Draw(rec);
        SCOPED_TRACE("position " + std::to_string(position) + " ink " + Describe(ink));
        ASSERT_FALSE(EmptyRect(ink));

        // The row is position / 3 and the column position % 3. If h were 28, the two lines would
        // be 56 high and start at 0, 48 - 28 = 20 or 96 - 56 = 40.
        const SInt32 top = position < 3 ? 0 : position < 6 ? 48 - textHeight / 2 : 96 - textHeight;
        EXPECT_GE(ink.top, top);
        EXPECT_LT(ink.top, top + h);
        EXPECT_LE(ink.bottom, top + textHeight);
        // Ink below the first line shows that the return character broke the text in two.
        EXPECT_GT(ink.bottom, top + h);

        switch (position % 3) {
        case 0: EXPECT_NEAR(ink.left, 36, 4); break;
        case 1: EXPECT_NEAR((ink.left + ink.right) / 2, (36 + kBandRight) / 2, 3); break;
        default: EXPECT_NEAR(ink.right, kBandRight, 4); break;
        }
    }
}

TEST_F(TextLayerDrawing, SubheadingAndBodyHaveTheirOwnBands)
{
    struct Case {
        int part;        // 1 subheading, 2 body
        SInt16 position;
        SInt32 bandTop, bandBottom, left;
    };
    // Positions 0 and 8 are opposite corners of the grid, so together they reach all four edges of
    // a band.
    for (const Case c : {Case{1, 0, 96, 192, 72}, Case{1, 8, 96, 192, 72}, Case{2, 0, 192, 480, 108},
                         Case{2, 8, 192, 480, 108}}) {
        TextLayerRec rec;
        if (c.part == 1) {
            rec.subhead = Part("HH", c.position);
        } else {
            rec.body.enabled = 1;
            // A bullet would add ink of its own to the edges measured here.
            rec.body.bulletsOff = 1;
            rec.body.styleName = "Big";
            rec.body.position = c.position;
            rec.SetBodyText("HH");
        }
        const Rect ink = Draw(rec);
        SCOPED_TRACE("part " + std::to_string(c.part) + " position " + std::to_string(c.position) + " ink " +
                     Describe(ink));
        EXPECT_GE(ink.top, c.bandTop);
        EXPECT_LE(ink.bottom, c.bandBottom);
        if (c.position == 0) {
            EXPECT_NEAR(ink.left, c.left, 4);
            EXPECT_LT(ink.top, c.bandTop + LineHeight(24));
        } else {
            EXPECT_NEAR(ink.right, kBandRight, 4);
            // Half a line of slack covers the space for descenders, which "HH" leaves blank below
            // its ink.
            EXPECT_GT(ink.bottom, c.bandBottom - LineHeight(24) / 2);
        }
    }
}

TEST_F(TextLayerDrawing, NudgesMoveThePartByTheOffsetTimesEachScale)
{
    struct Case {
        SInt16 h, v;
        double sx, sy;
        SInt16 dh, dv;
    };
    // The product is truncated toward zero: -7 * 0.5 = -3.5 moves by -3, and -5 * 0.5 = -2.5 by
    // -2. The second case has unequal scales, so swapping them would show: 8 * 0.5 = 4 across, 8 *
    // 0.25 = 2 down.
    for (const Case c : {Case{8, 8, 1.0, 1.0, 8, 8}, Case{8, 8, 0.5, 0.25, 4, 2}, Case{-7, -5, 0.5, 0.5, -3, -2},
                         Case{20, -10, 2.0, 2.0, 40, -20}}) {
        TextLayerRec rec;
        rec.subhead = Part("HH", 4);
        // Drawn at the same scales as the moved text, so size and band cancel out and only the
        // offset is left.
        const Rect still = Draw(rec, c.sx, c.sy);
        rec.subhead.hOffset = c.h;
        rec.subhead.vOffset = c.v;
        const Rect moved = Draw(rec, c.sx, c.sy);
        SCOPED_TRACE("offset " + std::to_string(c.h) + "," + std::to_string(c.v) + " at " + std::to_string(c.sx) +
                     "," + std::to_string(c.sy));
        ASSERT_FALSE(EmptyRect(still));
        EXPECT_EQ(moved.left - still.left, c.dh);
        EXPECT_EQ(moved.right - still.right, c.dh);
        EXPECT_EQ(moved.top - still.top, c.dv);
        EXPECT_EQ(moved.bottom - still.bottom, c.dv);
    }
}

TEST_F(TextLayerDrawing, TextScalesByTheSmallerScaleAndNeverBelowTwoPoints)
{
    TextLayerRec rec;
    rec.head = Part("HH", 0);
    const SInt32 full = Draw(rec).Height();
    EXPECT_EQ(Draw(rec, 2.0, 1.0).Height(), full);   // d is the smaller scale
    // The smaller scale makes 24 points 6. The height should be about a quarter, and the test asks
    // for less than a third to allow for rounding to whole pixels.
    const SInt32 quarter = Draw(rec, 0.5, 0.25).Height();
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter * 3, full);
    EXPECT_GT(Draw(rec, 2.0, 2.0).Height(), full * 3 / 2);

    // 6 points at d = 0.25 would be 1: it is drawn at 2, as a 2-point style at 100 %.
    rec.head = Part("HHHHHHHHHH", 0, "Tiny");
    Draw(rec, 0.25, 0.25);
    // A deep copy, since the next Draw erases and redraws the same port.
    const QImage tiny = GrafPortImage(*mWorld.GetMacGWorld()).copy();
    rec.head = Part("HHHHHHHHHH", 0, "Two");
    Draw(rec);
    EXPECT_EQ(GrafPortImage(*mWorld.GetMacGWorld()), tiny);
    // Two empty images would be equal as well, so this makes sure that something was drawn.
    QImage blank = tiny;
    blank.fill(Qt::white);
    EXPECT_NE(tiny, blank);
}

TEST_F(TextLayerDrawing, StylesComeFromTheListByNameElseTheFallback)
{
    struct Case {
        const char* style;
        QRgb ink;
    };
    // "red" and "BIG" differ from the listed names in case only and must still find them.
    // "Nowhere" is not listed and gets the fallback, which is black.
    for (const Case c : {Case{"red", qRgb(255, 0, 0)}, Case{"BIG", qRgb(0, 0, 0)}, Case{"Nowhere", qRgb(0, 0, 0)}}) {
        TextLayerRec rec;
        rec.head = Part("HHHH", 0, c.style);
        EraseRect(kFrame);
        CTextLayer layer(&mApp);
        layer.SetData(std::move(rec));
        layer.DrawText(kFrame, 1.0, 1.0);
        int matching = 0;
        // The area surrounds a heading at position 0, whose left edge is at 36. Only pixels of
        // exactly the style's colour count, so blended letter edges do not.
        for (SInt16 y = 0; y < 60; ++y)
            for (SInt16 x = 30; x < 200; ++x)
                matching += PixelAt(*mWorld.GetMacGWorld(), x, y) == (c.ink | 0xFF000000);
        EXPECT_GT(matching, 20) << c.style;
    }
    // The fallback is 24 points, as big as the listed 24-point style.
    TextLayerRec listed;
    listed.head = Part("HH", 0, "Big");
    TextLayerRec missing;
    missing.head = Part("HH", 0, "Nowhere");
    EXPECT_NEAR(Draw(missing).Height(), Draw(listed).Height(), 2);
}

TEST_F(TextLayerDrawing, NothingIsDrawnForPartsThatAreOffOrEmpty)
{
    TextLayerRec allOff;
    allOff.head = Part("HH", 0);
    allOff.head.enabled = 0;
    // Having text is not enough: the body is not switched on here.
    allOff.SetBodyText("body text");
    EXPECT_TRUE(EmptyRect(Draw(allOff)));

    TextLayerRec emptyParts;
    emptyParts.head = Part("", 0);
    emptyParts.subhead = Part("", 4);
    emptyParts.body.enabled = 1;
    emptyParts.body.styleName = "Big";
    EXPECT_TRUE(EmptyRect(Draw(emptyParts)));

    // Without an application there is no style list to search, so "Big" cannot be found and the
    // fallback style has to draw the heading.
    CTextLayer noApp(nullptr);
    TextLayerRec fallback;
    fallback.head = Part("HH", 0);
    noApp.SetData(std::move(fallback));
    EraseRect(kFrame);
    noApp.DrawText(kFrame, 1.0, 1.0);
    EXPECT_FALSE(EmptyRect(InkBox()));
}

TEST_F(TextLayerDrawing, DamagedSizesOffsetsAndScalesStayWithinLimits)
{
    mApp.GetTextStyleList()->Append(MakeStyle("Huge", 32767, kBlack));
    mApp.GetTextStyleList()->Append(MakeStyle("Negative", -40, kBlack));
    TextLayerRec rec;
    rec.head = Part("HH", 4, "Huge");
    rec.subhead = Part("HH", 8, "Negative");
    rec.subhead.hOffset = 32767;
    rec.subhead.vOffset = -32768;
    rec.body.enabled = 1;
    rec.body.position = 99;
    rec.body.styleName = "Big";
    rec.SetBodyText("HH");
    // These draws need only return; their pixels are not checked. NaN compares false with every
    // number, so a limit written as a plain comparison can let it through.
    for (const double scale : {1.0, 4.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        Draw(rec, scale, scale);
    // A position off the grid draws at the top left of its band.
    rec.head.enabled = 0;
    // With the other two parts off, the box holds the body's ink alone.
    rec.subhead.enabled = 0;
    const Rect body = Draw(rec);
    EXPECT_NEAR(body.left, 108, 4);
    // By the grid's own arithmetic 99 would fall in the bottom row, since it is not below 6, so
    // the top edge is what proves the rule. The column proves nothing, as 99 % 3 is 0 anyway.
    EXPECT_LT(body.top, 192 + LineHeight(24));
}

TEST_F(TextLayerDrawing, BulletsWidenTheBodyOnlyWhenOnAndSet)
{
    TextLayerRec rec;
    rec.body.enabled = 1;
    rec.body.styleName = "Big";
    rec.body.bulletsOff = 1;
    // Three lines with an empty one between, so the bullets are also tried on a line without text.
    rec.SetBodyText("one\r\rtwo");
    const Rect plain = Draw(rec);
    rec.body.bulletsOff = 0;
    rec.body.bulletChar = 0;
    // Bullets switched on but with character 0 must leave the box exactly as it was.
    EXPECT_EQ(Draw(rec), plain);
    rec.body.bulletChar = TextStyleBody::kDefaultBullet;
    const Rect bulleted = Draw(rec);
    // Bullets take room sideways only; the lines keep their height and place.
    EXPECT_EQ(bulleted.top, plain.top);
    EXPECT_EQ(bulleted.bottom, plain.bottom);
    EXPECT_GT(bulleted.right, plain.right);
}

TEST_F(TextLayerDrawing, ThePortsTextStateIsKept)
{
    // Set straight on the port that SetUp opened, which is still the current one when it is read
    // back below.
    TextFont(kFontIDTimes);
    TextSize(9);
    TextFace(italic);
    const RGBColor blue{0, 0, 0xFFFF};
    RGBForeColor(&blue);
    TextLayerRec rec;
    // The Red style differs from the port in font, size and colour, so a value left behind by the
    // drawing would show.
    rec.head = Part("HH", 0, "Red");
    CTextLayer layer(&mApp);
    layer.SetData(std::move(rec));
    layer.DrawText(kFrame, 1.0, 1.0);
    const GrafPort& port = CurrentPort();
    EXPECT_EQ(port.txFont, kFontIDTimes);
    EXPECT_EQ(port.txSize, 9);
    EXPECT_EQ(port.txFace, italic);
    EXPECT_EQ(port.foreColor, blue);
}

} // namespace
