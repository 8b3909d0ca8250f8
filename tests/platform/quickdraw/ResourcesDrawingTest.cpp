/*
 * Feeds hand-made pattern, icon and cursor data to their readers and checks both what good data
 * draws and that cut or damaged data is refused. Patterns and icons are drawn into a small
 * offscreen world, whose pixels are then compared with colours worked out from the data. The
 * cursor test follows the shared cursor through its visible and hidden states. The last test draws
 * through a Core Graphics context, where y runs upwards, and counts the port's flushes.
 */
#include "QDTestSupport.h"

#include "quickdraw/ColorIcons.h"
#include "quickdraw/CoreGraphics.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/PixPat.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ResourcesDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

// A classic 'ppat': an 8 x 8 two-colour pixel map of 1 bit per pixel, red and blue stripes.
std::vector<UInt8> StripesPattern()
{
    // 110 bytes: a 28-byte pattern header, a 50-byte pixel map, 8 rows of one byte, an 8-byte
    // colour table header and two 8-byte entries. The pixels thus start at 78 and the table at 86.
    // What is not stored below stays zero.
    std::vector<UInt8> b(28 + 50 + 8 + 8 + 16, 0);
    const std::size_t map = 28, pixels = 78, table = 86;
    StoreU16(b.data() + 0, 1);
    StoreU32(b.data() + 2, map);
    StoreU32(b.data() + 6, pixels);
    // The top bit marks a pixel map rather than a plain bitmap; the low bits hold the row length.
    StoreU16(b.data() + map + 4, 0x8001); // rowBytes 1
    StoreU16(b.data() + map + 10, 8); // bottom
    StoreU16(b.data() + map + 12, 8); // right
    StoreU16(b.data() + map + 32, 1); // pixel size
    StoreU32(b.data() + map + 42, table);
    for (std::size_t y = 0; y < 8; ++y)
        b[pixels + y] = 0xF0; // left half index 1, right half index 0
    // The table stores its count less one, so 1 means two entries.
    StoreU16(b.data() + table + 6, 1); // two entries
    // An entry is its index, then red, green and blue, two bytes each. Red of the first is at 10,
    // and blue of the second at 16 + 6 = 22.
    StoreU16(b.data() + table + 8, 0), StoreU16(b.data() + table + 10, 0xFFFF); // 0: red
    StoreU16(b.data() + table + 16, 1), StoreU16(b.data() + table + 22, 0xFFFF); // 1: blue
    return b;
}

TEST_F(ResourcesDrawingTest, ColourPatternsTileFromThePortsFirstPixel)
{
    const std::vector<UInt8> data = StripesPattern();
    PixPatHandle pat = NewPixPatFromData(data.data(), data.size());
    ASSERT_TRUE(pat);
    LGWorld world(Rect{0, 0, 16, 16});
    world.BeginDrawing();
    FillCRect(Rect{0, 0, 16, 16}, pat);
    world.EndDrawing();
    // Columns 0 to 3 of each tile are blue and 4 to 7 red. (9, 9) is (1, 1) of the next tile, so
    // it is blue again.
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 5, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 9, 9), 0xFF0000FFu);
    // Damaged: the pixel data pointed past the end.
    std::vector<UInt8> bad = data;
    // Offset 6 holds where the pixels start, and 5000 is far beyond the 110 bytes. The second
    // check cuts the data inside the header.
    StoreU32(bad.data() + 6, 5000);
    EXPECT_FALSE(NewPixPatFromData(bad.data(), bad.size()));
    EXPECT_FALSE(NewPixPatFromData(bad.data(), 10));
}

TEST_F(ResourcesDrawingTest, ColourIconsFromImageDataArePlottedScaled)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF00FF00);
    image.setPixel(1, 0, 0x00000000); // transparent
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const CIconHandle icon = NewCIconFromData(reinterpret_cast<const UInt8*>(png.data()), std::size_t(png.size()));
    ASSERT_TRUE(icon);
    LGWorld world(Rect{0, 0, 16, 16});
    world.BeginDrawing();
    // Each of the two pixels becomes 8 wide and 16 high. x = 2 shows the green one; x = 14 falls
    // in the transparent one and leaves the world white.
    PlotCIcon(Rect{0, 0, 16, 16}, icon);
    world.EndDrawing();
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 2, 8), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 14, 8), 0xFFFFFFFFu);
    const UInt8 junk[] = {1, 2, 3};
    EXPECT_FALSE(NewCIconFromData(junk, sizeof junk));
}

TEST_F(ResourcesDrawingTest, CursorsFromDataAndTheirState)
{
    // 32 bytes of image, 32 of mask and 4 for the hot spot, which stays at 0, 0. The 20 bytes
    // tried below end inside the image.
    std::vector<UInt8> curs(68, 0);
    for (std::size_t i = 0; i < 32; ++i)
        curs[i] = 0xFF, curs[32 + i] = 0xFF;
    EXPECT_TRUE(NewCursorFromData(curs.data(), curs.size()));
    EXPECT_FALSE(NewCursorFromData(curs.data(), 20));
    UCursor::Set(1002); // no resource file: the arrow shows, the ID is kept
    EXPECT_EQ(UCursor::GetCurrentID(), 1002);
    ObscureCursor();
    EXPECT_FALSE(UCursor::IsVisible());
    // A mouse movement undoes ObscureCursor. HideCursor is tested after it and is undone by
    // ShowCursor.
    UCursor::MouseMoved();
    EXPECT_TRUE(UCursor::IsVisible());
    HideCursor();
    EXPECT_FALSE(UCursor::IsVisible());
    ShowCursor();
    EXPECT_TRUE(UCursor::IsVisible());
    // The cursor's state is shared by the whole process, so the test ends with it reset and
    // visible.
    InitCursor();
    EXPECT_EQ(UCursor::GetCurrentID(), 0);
}

TEST_F(ResourcesDrawingTest, CoreGraphicsDrawsUpwardsAndFlushesThePort)
{
    LGWorld world(Rect{0, 0, 100, 100});
    int flushes = 0;
    world.GetMacGWorld()->SetFlushHook([&](const Rect*, GrafPort::FlushPace) { ++flushes; });
    CGContextRef c = nullptr;
    ASSERT_EQ(QDBeginCGContext(world.GetMacGWorld(), &c), noErr);
    CGContextSetRGBStrokeColor(c, 1, 0, 0, 1);
    CGContextSetLineWidth(c, 6);
    CGContextSetLineCap(c, kCGLineCapRound);
    CGContextBeginPath(c);
    // y = 10 from the bottom of a 100-high port is image row 90, and the 6-wide line covers about
    // rows 87 to 93.
    CGContextMoveToPoint(c, 10, 10); // near the bottom of the port
    CGContextAddLineToPoint(c, 90, 10);
    CGContextStrokePath(c);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextBeginPath(c);
    // 6.2832 is just over two pi, a full circle. Its centre at y = 70 lands on row 30.
    CGContextAddArc(c, 50, 70, 8, 0, 6.2832, 0);
    CGContextFillPath(c);
    // Clears columns 0 to 19 of rows 80 to 99, with the start of the line, down to transparent.
    CGContextClearRect(c, CGRectMake(0, 0, 20, 20));
    CGContextFlush(c);
    QDEndCGContext(world.GetMacGWorld(), &c);
    // The image is read directly because PixelAt forces alpha to opaque, which would hide the
    // cleared corner.
    const QImage& image = GrafPortImage(*world.GetMacGWorld());
    EXPECT_EQ(image.pixel(50, 90), 0xFFFF0000u);
    // Row 10 is where the line would be if y were not turned over.
    EXPECT_EQ(image.pixel(50, 10) | 0xFF000000, 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(50, 30), 0xFF0000FFu);
    EXPECT_EQ(qAlpha(image.pixel(5, 95)), 0);
    // The one flush comes from CGContextFlush, so ending the context must add none.
    EXPECT_EQ(flushes, 1);
    StRegion area(Rect{0, 0, 10, 10});
    QDFlushPortBuffer(world.GetMacGWorld(), area);
    EXPECT_EQ(flushes, 2);
}

} // namespace
