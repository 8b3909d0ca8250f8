/*
 * Checks pixel copying, picture recording and the PICT format by painting known colours into
 * offscreen worlds and reading single pixels or whole images back. Most tests paint four coloured
 * quadrants, copy or record them, and sample points well inside a quadrant, where blending at the
 * edges cannot change the answer. Drawing goes to the world between its BeginDrawing and
 * EndDrawing, so those calls have to enclose it. Rectangles are given as top, left, bottom, right,
 * while PixelAt takes x before y.
 */
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/PICTFormat.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

namespace {

// Red is top left, green top right, blue bottom left and yellow bottom right; the tests' expected
// colours depend on this order. The middles round down, so a rectangle from 20 to 21 has its
// middle at 20: the left quadrants are empty and only green and yellow show.
void PaintQuadrants(const Rect& r)
{
    const SInt16 midH = SInt16((r.left + r.right) / 2);
    const SInt16 midV = SInt16((r.top + r.bottom) / 2);
    const RGBColor colors[] = {Rgb(0xFFFF, 0, 0), Rgb(0, 0xFFFF, 0), Rgb(0, 0, 0xFFFF), Rgb(0xFFFF, 0xFFFF, 0)};
    const Rect quads[] = {{r.top, r.left, midV, midH}, {r.top, midH, midV, r.right},
                          {midV, r.left, r.bottom, midH}, {midV, midH, r.bottom, r.right}};
    for (int i = 0; i < 4; ++i) {
        RGBForeColor(&colors[i]);
        PaintRect(quads[i]);
    }
}

// Recorded as the system records a world's pixels: CopyBits onto itself inside a picture.
PicHandle RecordWorld(LGWorld& world)
{
    // The picture's frame is the world's own bounds, so a world that does not start at 0, 0 keeps
    // its origin in the picture.
    Rect r;
    world.GetBounds(r);
    world.BeginDrawing();
    PicHandle pic = OpenPicture(r);
    CopyBits(world.GetMacGWorld(), world.GetMacGWorld(), r, r, srcCopy, nullptr);
    ClosePicture();
    world.EndDrawing();
    // The caller owns the handle and has to free it, here by wrapping it in UniquePicture.
    return pic;
}

class ImagingTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(ImagingTest, CopyBitsScalesUpAndDown)
{
    LGWorld small(Rect{0, 0, 2, 2});
    small.BeginDrawing();
    PaintQuadrants(Rect{0, 0, 2, 2});
    small.EndDrawing();
    LGWorld big(Rect{0, 0, 40, 40});
    // Each source pixel grows to 20 x 20, so 5 and 35 lie near the outer corners of the four
    // blocks.
    CopyBits(small.GetMacGWorld(), big.GetMacGWorld(), Rect{0, 0, 2, 2}, Rect{0, 0, 40, 40}, srcCopy, nullptr);
    const GrafPort& b = *big.GetMacGWorld();
    EXPECT_EQ(PixelAt(b, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(b, 35, 5), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(b, 5, 35), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(b, 35, 35), 0xFFFFFF00u);

    big.BeginDrawing();
    PaintQuadrants(Rect{0, 0, 40, 40});
    big.EndDrawing();
    LGWorld thumb(Rect{0, 0, 10, 10});
    // Four pixels become one: (1, 1) stands for 4 to 7 in the red quadrant, and (8, 8) for 32 to
    // 35 in the yellow one.
    CopyBits(big.GetMacGWorld(), thumb.GetMacGWorld(), Rect{0, 0, 40, 40}, Rect{0, 0, 10, 10}, srcCopy, nullptr);
    EXPECT_EQ(PixelAt(*thumb.GetMacGWorld(), 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*thumb.GetMacGWorld(), 8, 8), 0xFFFFFF00u);
}

TEST_F(ImagingTest, CopyBitsToAHugeRectangleMakesOnlyTheVisiblePart)
{
    LGWorld src(Rect{0, 0, 2, 2});
    src.BeginDrawing();
    PaintQuadrants(Rect{0, 0, 2, 2});
    src.EndDrawing();
    LGWorld dst(Rect{0, 0, 100, 100});
    // The target is 30300 pixels each way, about 3.7 GB at four bytes a pixel if it were scaled
    // whole. Its middle is at -14850, so the port's 0 to 99 falls entirely in the yellow quadrant.
    CopyBits(src.GetMacGWorld(), dst.GetMacGWorld(), Rect{0, 0, 2, 2}, Rect{-30000, -30000, 300, 300}, srcCopy,
             nullptr);
    EXPECT_EQ(PixelAt(*dst.GetMacGWorld(), 50, 50), 0xFFFFFF00u);
}

TEST_F(ImagingTest, CopyBitsHonoursTheMaskRegion)
{
    LGWorld src(Rect{0, 0, 10, 10});
    src.BeginDrawing();
    PaintRect(Rect{0, 0, 10, 10});
    src.EndDrawing();
    LGWorld dst(Rect{0, 0, 10, 10});
    StRegion mask(Rect{0, 0, 5, 10});
    // The mask covers rows 0 to 4 over the full width. Row 2 therefore takes the black source, and
    // row 7 keeps the white of the new world.
    CopyBits(src.GetMacGWorld(), dst.GetMacGWorld(), Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}, srcCopy, mask);
    EXPECT_EQ(PixelAt(*dst.GetMacGWorld(), 5, 2), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dst.GetMacGWorld(), 5, 7), 0xFFFFFFFFu);
}

TEST_F(ImagingTest, PictRoundTripKeepsFrameAndPixels)
{
    // Widths below 2 pixels are stored unpacked, above 62 with two-byte row counts, above
    // 4000 in bands.
    for (SInt16 width : {1, 2, 7, 64, 300, 4100}) {
        SCOPED_TRACE(width);
        // 17 rows high with its corner at 20, 10, so a frame written or read as if it began at
        // zero would show.
        const Rect bounds{10, 20, 27, SInt16(20 + width)};
        LGWorld world(bounds);
        world.BeginDrawing();
        PaintQuadrants(bounds);
        // Every third pixel of the second row gets a colour of its own, which breaks up the long
        // runs of the quadrants. The cast wraps large products: at x = 66, 66 * 997 = 65802
        // becomes 266.
        for (SInt16 x = bounds.left; x < bounds.right; x += 3) {
            const RGBColor c = Rgb(UInt16(x * 997), UInt16(x * 31), UInt16(x * 7));
            SetCPixel(x, SInt16(bounds.top + 1), &c);
        }
        world.EndDrawing();
        UniquePicture pic(RecordWorld(world));
        ASSERT_TRUE(pic);
        const std::vector<UInt8> bytes = PICTFormat::Write(*pic);
        // Starts as an error value, so the noErr check below shows that Read sets it on success
        // too.
        OSErr err = 1;
        UniquePicture back(PICTFormat::Read(bytes.data(), bytes.size(), &err));
        ASSERT_TRUE(back) << err;
        EXPECT_EQ(err, noErr);
        EXPECT_EQ(back->picFrame, bounds);
        EXPECT_EQ(PictureImage(*back), GrafPortImage(*world.GetMacGWorld()));
    }
}

TEST_F(ImagingTest, ACompactPictureKeepsSixteenBitsAndDrawsAndWritesThem)
{
    const Rect r{0, 0, 8, 64};
    LGWorld world(r);
    world.BeginDrawing();
    for (SInt16 x = 0; x < 64; ++x) {
        for (SInt16 y = 0; y < 8; ++y) {
            // Red peaks at 63 * 1031 = 64953 and blue falls to 2535, both within 16 bits. Green
            // wraps once x + y reaches 68, where 66436 becomes 900.
            const RGBColor c = Rgb(UInt16(x * 1031), UInt16((x + y) * 977), UInt16(0xFFFF - x * 1000));
            SetCPixel(x, y, &c);
        }
    }
    world.EndDrawing();
    UniquePicture pic(RecordWorld(world));
    const QImage full = PictureImage(*pic);
    CompactPicture(pic.get());
    const QImage compact = PictureImage(*pic);
    // Each channel keeps its high bits, repeated below.
    const auto keep = [](int c, int bits) { return (c >> (8 - bits) << (8 - bits)) | (c >> bits); };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QRgb was = full.pixel(x, y);
            // Worked for red 183 at 5 bits: the high bits give 176, the top three bits repeated
            // below give 5, together 181. Compacting 181 gives 181 again, which is why the picture
            // read back and compacted once more can be compared exactly.
            EXPECT_EQ(compact.pixel(x, y), qRgb(keep(qRed(was), 5), keep(qGreen(was), 6), keep(qBlue(was), 5)));
        }
    }
    // Copied, written and read back, compacted again and drawn, it is the same picture.
    UniquePicture copy(CopyPicture(pic.get()));
    const std::vector<UInt8> bytes = PICTFormat::Write(*copy);
    UniquePicture back(PICTFormat::Read(bytes.data(), bytes.size()));
    ASSERT_TRUE(back);
    CompactPicture(back.get());
    EXPECT_EQ(PictureImage(*back), compact);
    LGWorld canvas(r);
    canvas.BeginDrawing();
    DrawPicture(back.get(), r);
    canvas.EndDrawing();
    EXPECT_EQ(GrafPortImage(*canvas.GetMacGWorld()), compact);

    // A picture with transparent pixels keeps them.
    world.BeginDrawing();
    // Only the left half is painted, so the right half stays transparent. Five, six and five bits
    // leave no room for alpha, so compacting has to leave this picture's pixels as they are.
    UniquePicture half(OpenPicture(r));
    PaintRect(Rect{0, 0, 8, 32});
    ClosePicture();
    world.EndDrawing();
    const QImage withAlpha = PictureImage(*half);
    CompactPicture(half.get());
    EXPECT_EQ(PictureImage(*half), withAlpha);
}

TEST_F(ImagingTest, DrawPictureScalesIntoItsRectangle)
{
    LGWorld world(Rect{0, 0, 4, 4});
    world.BeginDrawing();
    PaintQuadrants(Rect{0, 0, 4, 4});
    world.EndDrawing();
    UniquePicture pic(RecordWorld(world));
    LGWorld canvas(Rect{0, 0, 50, 50});
    canvas.BeginDrawing();
    // The 4 x 4 picture fills 40 x 40, ten pixels for each one. (15, 15) falls in its first pixel
    // and (45, 45) in its last, while (5, 5) is outside the target and stays white.
    DrawPicture(pic.get(), Rect{10, 10, 50, 50});
    canvas.EndDrawing();
    EXPECT_EQ(PixelAt(*canvas.GetMacGWorld(), 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas.GetMacGWorld(), 15, 15), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*canvas.GetMacGWorld(), 45, 45), 0xFFFFFF00u);
}

TEST_F(ImagingTest, PictureRecordsOnlyWhatWasDrawn)
{
    LGWorld world(Rect{0, 0, 10, 10});
    world.BeginDrawing();
    EraseRect(Rect{0, 0, 10, 10});
    // From here to ClosePicture the black square goes into the picture, not onto the port, which
    // the erase above left white.
    PicHandle pic = OpenPicture(Rect{0, 0, 10, 10});
    PaintRect(Rect{0, 0, 5, 5});
    ClosePicture();
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 2, 2), 0xFFFFFFFFu) << "recording does not draw on the port";
    // Red is set after recording ended, so the picture must still draw its square in black. At (7,
    // 7) nothing was recorded, and the red below shows through.
    const RGBColor red = Rgb(0xFFFF, 0, 0);
    RGBForeColor(&red);
    PaintRect(Rect{0, 0, 10, 10});
    DrawPicture(pic, Rect{0, 0, 10, 10});
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 2, 2), 0xFF000000u);
    EXPECT_EQ(PixelAt(*world.GetMacGWorld(), 7, 7), 0xFFFF0000u);
    world.EndDrawing();
    // pic is a plain handle here, not a UniquePicture, so it is freed by hand.
    KillPicture(pic);
}

TEST_F(ImagingTest, DamagedPictDataIsRefused)
{
    LGWorld world(Rect{0, 0, 6, 70});
    world.BeginDrawing();
    PaintQuadrants(Rect{0, 0, 6, 70});
    world.EndDrawing();
    UniquePicture pic(RecordWorld(world));
    const std::vector<UInt8> good = PICTFormat::Write(*pic);
    // Every truncation fails cleanly.
    for (std::size_t n = 0; n + 1 < good.size(); ++n) {
        UniquePicture cut(PICTFormat::Read(good.data(), n));
        EXPECT_FALSE(cut) << n;
    }
    // One byte is changed per case. The frame's bottom, 6, is at offset 6, and 0x80 in its high
    // byte makes it negative and so above the top. Offset 89 is the low byte of the pixel size.
    // The offsets follow what Write puts out, so a change there moves them.
    struct Damage {
        const char* name;
        std::size_t offset;
        UInt8 value;
        OSErr err;
    };
    // Offsets in the written form: frame at 2, version at 10, clip opcode at 42, the
    // DirectBitsRect opcode at 54 with its pixel map from 56 (pixel size at 88).
    const Damage damages[] = {
        {"version 1", 12, 0x01, unimpErr},
        {"inverted frame", 6, 0x80, paramErr},
        {"unknown opcode", 42, 0x70, unimpErr},
        {"pixel size 16", 89, 16, unimpErr},
    };
    for (const Damage& d : damages) {
        // A fresh copy for each case, so that damages do not add up.
        std::vector<UInt8> bytes = good;
        bytes[d.offset] = d.value;
        OSErr err = noErr;
        UniquePicture bad(PICTFormat::Read(bytes.data(), bytes.size(), &err));
        EXPECT_FALSE(bad) << d.name;
        EXPECT_EQ(err, d.err) << d.name;
    }
}

} // namespace
