/*
 * Checks how CImageMedia turns picture and movie files into posters and thumbnails, where it
 * places them when drawing, and how it writes JPEG files. Most file-based tests paint four
 * coloured quadrants, save them in a temporary folder, build a slide from the file and sample
 * pixels of the result, so a wrong flip or turn shows as a wrong colour. The geometry tests need
 * no file and work on plain rectangles and small recorded pictures. Drawing calls leave their
 * rectangle in the static mLastDstRect as well as in the out parameter, so a test reads it before
 * the next draw replaces it.
 */
#include "tests/engine/TestHost.h"
#include "engine/CImageMedia.h"
#include "files/Files.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

bool Near(const RGBColor& a, const RGBColor& b)
{
    // Widening to int lets the difference go negative before abs. The tolerance absorbs JPEG loss
    // and scaling: 0xFFFF against 0xD000 differs by 0x2FFF and passes, against 0xCFFF by 0x3000
    // and fails.
    const auto close = [](UInt16 x, UInt16 y) { return std::abs(int(x) - int(y)) < 0x3000; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

std::string Text(const RGBColor& c)
{
    return std::to_string(c.red >> 8) + "," + std::to_string(c.green >> 8) + "," + std::to_string(c.blue >> 8);
}

// A picture of four coloured quadrants: red, green over blue, white.
QImage Quadrants(int width, int height)
{
    // QImage does not clear its pixels, so the four fills must cover the whole image. The right
    // and bottom parts take the remainder of the halving: a width of 5 splits into 2 and 3.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

// The colour of pixel (h, v) of a picture drawn at its frame's size.
RGBColor PixelOf(PicHandle pic, SInt16 h, SInt16 v)
{
    // Drawing at the frame's own size avoids scaling, so h and v address the picture's pixels
    // directly.
    const Rect r{0, 0, SInt16(pic->picFrame.Height()), SInt16(pic->picFrame.Width())};
    LGWorld world(r);
    world.BeginDrawing();
    DrawPicture(pic, r);
    RGBColor c;
    GetCPixel(h, v, &c);
    return c;
}

// Takes the width first, while Rect lists top, left, bottom, right: Box(200, 100) is Rect{0, 0,
// 100, 200}.
Rect Box(SInt16 width, SInt16 height)
{
    return Rect{0, 0, height, width};
}

// A bitmap picture of one colour.
UniquePicture SolidPicture(SInt16 width, SInt16 height, const RGBColor& color)
{
    LGWorld source(Box(width, height));
    source.BeginDrawing();
    RGBForeColor(&color);
    PaintRect(Box(width, height));
    // Painting is done before recording starts, so the picture holds the CopyBits and not the
    // PaintRect. Copying the world onto itself changes no pixel; it is there to be recorded.
    OpenPicture(Box(width, height));
    CopyBits(source.GetMacGWorld(), source.GetMacGWorld(), Box(width, height), Box(width, height), srcCopy,
             nullptr);
    return UniquePicture(ClosePicture());
}

class Imaging : public ::testing::Test {
protected:
    FSSpec SaveImage(const QImage& image, const std::string& name)
    {
        const auto path = mFolder / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), nullptr, 95));
        return Spec(path);
    }
    static FSSpec Spec(const std::filesystem::path& path)
    {
        FSSpec spec;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failure the test carries on with whatever the spec holds.
        EXPECT_EQ(FSpFromPath(path, spec), noErr);
        return spec;
    }

    TempFolder mFolder;
    TestHost mApp;
};

} // namespace

TEST(ImagingGeometry, FitInRectShrinksKeepingTheAspect)
{
    struct Case {
        SInt16 w, h, fitW, fitH;
    };
    // The tighter side sets the scale and fractions are cut off: 129 x 97 is limited by its
    // height, and 129 * 96 / 97 = 127.67 gives 127. Pictures that already fit are not enlarged,
    // and the extreme 32767 x 1 ends with a height of 0.
    const Case cases[] = {
        {1024, 768, 128, 96}, {1000, 500, 128, 64}, {300, 600, 48, 96},
        {100, 50, 100, 50},   {129, 97, 127, 96},   {128, 96, 128, 96},
        {0, 0, 0, 0},         {32767, 1, 128, 0},
    };
    for (const Case& c : cases) {
        // Starts off the origin, so a call that leaves dst untouched fails even in the 0 x 0 case.
        Rect dst{5, 5, 5, 5};
        CImageMedia::CalcFitInRect(Box(c.w, c.h), dst, 128, 96);
        EXPECT_EQ(dst, Box(c.fitW, c.fitH)) << c.w << " x " << c.h;
    }
}

TEST(ImagingGeometry, CenterRectHalvesTowardZero)
{
    // Both sizes are halved separately, each cut toward zero, and then subtracted: 100 / 2 - 51 /
    // 2 = 50 - 25 = 25, where halving the difference of 49 would give 24. In the second case the
    // picture is first scaled to 50 x 25, and the frame's vertical centre 60 less 12 gives the top
    // of 48.
    Rect out;
    CImageMedia::CalcCenterRect(Box(101, 51), Rect{0, 0, 100, 200}, out, 1.0);
    EXPECT_EQ(out, (Rect{25, 50, 76, 151}));
    CImageMedia::CalcCenterRect(Box(100, 50), Rect{10, 20, 110, 220}, out, 0.5);
    EXPECT_EQ(out, (Rect{48, 95, 73, 145}));
}

TEST(ImagingGeometry, DrawPictureModePlacesThePicture)
{
    EXPECT_EQ(CImageMedia::CreateThumbnailPicture(nullptr, Box(10, 10)), nullptr);
    const UniquePicture pic = SolidPicture(40, 20, kRed);
    ASSERT_NE(pic, nullptr);
    LGWorld world(Box(200, 100));
    world.BeginDrawing();

    struct Case {
        SInt8 mode;
        Rect r;
        Rect expected;
    };
    // The picture is 40 x 20. Mode 1 centres it at full size; mode 2 shrinks it to fit, here to 20
    // x 10 in a frame 10 high, but does not enlarge it; mode 3 stretches it over the whole frame.
    // Mode 0 and the unknown 7 must give an empty rectangle.
    const Case cases[] = {
        {1, Rect{0, 0, 100, 200}, Rect{40, 80, 60, 120}},
        {2, Rect{0, 0, 10, 100}, Rect{0, 40, 10, 60}},
        {2, Rect{0, 0, 100, 200}, Rect{40, 80, 60, 120}},
        {3, Rect{5, 5, 50, 60}, Rect{5, 5, 50, 60}},
        {0, Rect{0, 0, 100, 200}, Rect{}},
        {7, Rect{0, 0, 100, 200}, Rect{}},
    };
    for (const Case& c : cases) {
        // A non-zero start value proves that the modes which draw nothing still write the out
        // rectangle.
        Rect out{1, 1, 1, 1};
        CImageMedia::DrawPictureMode(pic.get(), c.r, c.mode, &out);
        EXPECT_EQ(out, c.expected) << int(c.mode);
        EXPECT_EQ(CImageMedia::mLastDstRect, c.expected) << int(c.mode);
    }
}

// The picture is red, so a white pixel in the middle shows that nothing was drawn. The out pointer
// may be null, and mLastDstRect is emptied all the same.
TEST(ImagingGeometry, DrawPictureModeZeroLeavesThePortAlone)
{
    const UniquePicture pic = SolidPicture(4, 4, kRed);

    LGWorld world(Box(20, 20));
    world.BeginDrawing();
    CImageMedia::DrawPictureMode(pic.get(), Box(20, 20), 0, nullptr);
    RGBColor c;
    GetCPixel(10, 10, &c);
    EXPECT_EQ(c, kWhite);
    EXPECT_EQ(CImageMedia::mLastDstRect, Rect{});
}

TEST_F(Imaging, ThumbnailsFollowFlipsAndTurns)
{
    // Quarter pixel positions of the thumbnail, and the quadrant colour expected there.
    struct Case {
        std::vector<SInt32> codes;
        Rect poster;
        Rect thumb;
        RGBColor topLeft, topRight, bottomLeft;
    };
    // A clockwise turn moves the bottom left quadrant to the top left, so 'rotr' puts blue there
    // and red at the top right. Codes add up in the order given: 'flph' makes green, red over
    // white, blue, and 'rotr' then brings white to the top left. Turned posters are 100 x 200, and
    // 96 / 200 scales them to 48 x 96.
    const Case cases[] = {
        {{}, Box(200, 100), Box(128, 64), kRed, kGreen, kBlue},
        {{'flph'}, Box(200, 100), Box(128, 64), kGreen, kRed, kWhite},
        {{'flpv'}, Box(200, 100), Box(128, 64), kBlue, kWhite, kRed},
        {{'rotr'}, Box(100, 200), Box(48, 96), kBlue, kRed, kWhite},
        {{'rotl'}, Box(100, 200), Box(48, 96), kGreen, kWhite, kRed},
        {{'rotr', 'rotr'}, Box(200, 100), Box(128, 64), kWhite, kBlue, kGreen},
        {{'flph', 'rotr'}, Box(100, 200), Box(48, 96), kWhite, kGreen, kBlue},
    };
    for (const char* name : {"quad.png", "quad.jpg"}) {
        const FSSpec spec = SaveImage(Quadrants(200, 100), name);
        for (const Case& c : cases) {
            // A new slide for each case, because SetTransform adds to the turns already set.
            CImageMedia slide(spec);
            ASSERT_FALSE(slide.GetUnsupported()) << name;
            for (const SInt32 code : c.codes)
                slide.SetTransform(code);
            // The rectangles and the thumbnail are read after this call, which rebuilds them with
            // the turns just set.
            ASSERT_TRUE(slide.BuildPosterAndThumbnail());
            Rect poster;
            Rect thumbRect;
            slide.GetPosterRect(poster);
            slide.GetThumbnailRect(thumbRect);
            EXPECT_EQ(poster, c.poster) << name;
            EXPECT_EQ(thumbRect, c.thumb) << name;
            const PicHandle thumb = slide.GetThumbnail();
            ASSERT_NE(thumb, nullptr);
            EXPECT_EQ(thumb->picFrame.Width(), c.thumb.right);
            EXPECT_EQ(thumb->picFrame.Height(), c.thumb.bottom);
            // One quarter and three quarters are the quadrant centres, at 32 and 96 for a width of
            // 128, well away from edges blurred by scaling or JPEG.
            const SInt16 left = SInt16(c.thumb.right / 4);
            const SInt16 right = SInt16(c.thumb.right * 3 / 4);
            const SInt16 top = SInt16(c.thumb.bottom / 4);
            const SInt16 bottom = SInt16(c.thumb.bottom * 3 / 4);
            EXPECT_TRUE(Near(PixelOf(thumb, left, top), c.topLeft)) << name << " " << Text(PixelOf(thumb, left, top));
            EXPECT_TRUE(Near(PixelOf(thumb, right, top), c.topRight)) << name;
            EXPECT_TRUE(Near(PixelOf(thumb, left, bottom), c.bottomLeft)) << name;
        }
    }
}

TEST_F(Imaging, PosterOfAPictureHasItsFullSizeAndDescription)
{
    CImageMedia slide(SaveImage(Quadrants(300, 150), "poster.jpg"));
    // The poster belongs to the caller, hence the UniquePicture; the handle from GetThumbnail
    // stays with the slide and is not freed here.
    const UniquePicture poster(slide.GetPoster());
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->picFrame.Width(), 300);
    EXPECT_EQ(poster->picFrame.Height(), 150);
    EXPECT_EQ(slide.GetImageDesc()->cType, OSType('jpeg'));
    EXPECT_EQ(slide.GetImageDesc()->width, 300);
    EXPECT_TRUE(Near(PixelOf(poster.get(), 10, 10), kRed));
}

// The import the exports run on worker threads: the picture through the slide's turns, fitted
// into a box, with its true size; the slide itself is not touched.
TEST_F(Imaging, ImportFittedGivesThePictureAtTheSizeAsked)
{
    CImageMedia slide(SaveImage(Quadrants(300, 150), "fitted.jpg"));
    slide.SetTransform('rotr');
    // The turn comes before the fit: 300 x 150 becomes 150 x 300, and 60 / 300 scales that to 30 x
    // 60. trueRect keeps the turned size before scaling.
    const CImageMedia::ImportedImage small = slide.ImportFitted(60, 60);
    ASSERT_NE(small.picture, nullptr);
    EXPECT_EQ(small.trueRect, Box(150, 300));
    EXPECT_EQ(small.picture->picFrame.Width(), 30);
    EXPECT_EQ(small.picture->picFrame.Height(), 60);
    ASSERT_TRUE(small.description.has_value());
    EXPECT_EQ(small.description->cType, OSType('jpeg'));
    EXPECT_TRUE(Near(PixelOf(small.picture.get(), 25, 5), kRed)) << "turned a quarter clockwise";
    // A box larger than the picture must not enlarge it.
    const CImageMedia::ImportedImage whole = slide.ImportFitted(1000, 1000);
    EXPECT_EQ(whole.picture->picFrame.Width(), 150);
    EXPECT_EQ(whole.picture->picFrame.Height(), 300);
}

TEST_F(Imaging, LargeJPEGKeepsItsTrueSizeBehindASmallThumbnail)
{
    CImageMedia slide(SaveImage(Quadrants(3000, 2000), "large.jpg"));
    ASSERT_FALSE(slide.GetUnsupported());
    Rect poster;
    Rect thumb;
    slide.GetPosterRect(poster);
    slide.GetThumbnailRect(thumb);
    EXPECT_EQ(poster, Box(3000, 2000));
    // 2000 * 128 / 3000 = 85.33, cut to 85. Pixel (100, 60) lies beyond the middle at (64, 42), in
    // the white quadrant.
    EXPECT_EQ(thumb, Box(128, 85));
    EXPECT_TRUE(Near(PixelOf(slide.GetThumbnail(), 100, 60), kWhite));
}

TEST_F(Imaging, UpdateThumbnailRebuildsFromThePictureGiven)
{
    CImageMedia slide(SaveImage(Quadrants(200, 100), "update.png"));
    slide.SetTransform('rotr');
    const UniquePicture poster(slide.GetPoster());
    // The turn must count exactly once over GetPoster and UpdateThumbnail together. Counted twice
    // or not at all, it would give a 128 x 64 thumbnail with white or red at the top left instead
    // of blue.
    slide.UpdateThumbnail(poster.get());
    Rect r;
    slide.GetThumbnailRect(r);
    EXPECT_EQ(r, Box(48, 96));
    ASSERT_NE(slide.GetThumbnail(), nullptr);
    EXPECT_TRUE(Near(PixelOf(slide.GetThumbnail(), 12, 24), kBlue));

    // Without a picture the old thumbnail goes and none is made.
    slide.UpdateThumbnail(nullptr);
    EXPECT_EQ(slide.GetThumbnail(), nullptr);
}

TEST_F(Imaging, PictureBeyondARectIsUnsupportedNotACrash)
{
    // 40000 is above 32767, the largest coordinate an SInt16 can hold, so no Rect can describe
    // this picture although the file itself is valid.
    CImageMedia wide(SaveImage(Quadrants(40000, 4), "wide.jpg"));
    EXPECT_TRUE(wide.GetUnsupported());
    EXPECT_EQ(wide.GetThumbnail(), nullptr);

    // The bytes open like a JPEG, so the failure has to be noticed while decoding and not just
    // from the start of the file.
    const auto path = mFolder.Write("broken.jpg", std::string("\xFF\xD8\xFF\xE0 not really a jpeg"));
    CImageMedia broken(Spec(path));
    EXPECT_TRUE(broken.GetUnsupported());
}

TEST_F(Imaging, TextOnlySlideShowsTheScreenOrNothing)
{
    // A slide without a file takes the main screen as its poster rectangle, but has no picture to
    // draw or to build a thumbnail from.
    CImageMedia slide(true);
    Rect r;
    slide.GetPosterRect(r);
    Rect screen;
    CEngineHost::GetMainDeviceRect(screen);
    EXPECT_EQ(r, screen);
    slide.GetThumbnailRect(r);
    EXPECT_EQ(r, Rect{});
    EXPECT_EQ(slide.GetPoster(), nullptr);
    EXPECT_FALSE(slide.BuildPosterAndThumbnail());
}

TEST_F(Imaging, DrawPosterIsAnchoredWhenLargerThanTheFrame)
{
    CImageMedia slide(SaveImage(Quadrants(200, 100), "anchor.png"));
    const UniquePicture poster(slide.GetPoster());
    LGWorld world(Box(300, 300));
    world.BeginDrawing();

    Rect out;
    slide.DrawPoster(Rect{0, 0, 100, 100}, 1.0, nullptr, poster.get(), false, &out);
    // Centring a width of 200 in a frame of 100 would start at -50; the left edge is held at 0
    // instead. At scale 0.25 the poster is 50 x 25 and fits, so it is centred: 50 - 12 = 38 from
    // the top and 50 - 25 = 25 from the left.
    EXPECT_EQ(out, Box(200, 100));
    slide.DrawPoster(Rect{0, 0, 100, 100}, 0.25, nullptr, poster.get(), false, &out);
    EXPECT_EQ(out, (Rect{38, 25, 63, 75}));
    EXPECT_EQ(CImageMedia::mLastDstRect, out);

    // The same from an offscreen image of the slide.
    LGWorld image(Box(200, 100));
    slide.DrawPoster(Rect{50, 50, 150, 150}, 2.0, &image, nullptr, false, &out);
    // Here the frame starts at (50, 50), yet the oversized image is expected at 0, 0 and not at
    // the frame's corner.
    EXPECT_EQ(out, Box(400, 200));
    slide.DrawPoster(Rect{0, 0, 300, 300}, 1.0, &image, nullptr, false, &out);
    EXPECT_EQ(out, (Rect{100, 50, 200, 250}));
    // With neither an image nor a picture there is nothing to place, and the out rectangle is
    // emptied.
    slide.DrawPoster(Rect{0, 0, 300, 300}, 1.0, nullptr, nullptr, false, &out);
    EXPECT_EQ(out, Rect{});
}

TEST_F(Imaging, ScreenLayoutCentresTheScreenRectangle)
{
    CImageMedia slide(SaveImage(Quadrants(200, 100), "screen.png"));
    mApp.GetShowOptions()->screenLayout = 1;
    Rect out;
    slide.CalcPosterPictureCenter(Rect{0, 0, 400, 400}, out, 0.25, true);
    // This is 256 x 192, a quarter of a 1024 x 768 screen, centred on (200, 200). With the last
    // argument false, the slide's own 200 x 100 is centred although screenLayout is still set.
    EXPECT_EQ(out, (Rect{104, 72, 296, 328}));
    slide.CalcPosterPictureCenter(Rect{0, 0, 400, 400}, out, 1.0, false);
    EXPECT_EQ(out, (Rect{150, 100, 250, 300}));
}

TEST_F(Imaging, MoviePosterAndLastFrame)
{
    const auto path = mFolder / "clip.mov";
    // Makes one second of red followed by one of blue, so the colour tells an early frame from the
    // last one. The test needs ffmpeg on the search path and stops here if the command fails.
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=160x120:d=1:r=10 "
                                "-f lavfi -i color=c=blue:s=160x120:d=1:r=10 "
                                "-filter_complex '[0][1]concat=n=2:v=1' -c:v mjpeg -q:v 3 '"
        + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CImageMedia slide(Spec(path));
    ASSERT_TRUE(slide.IsMovie());
    ASSERT_FALSE(slide.GetUnsupported());
    Rect r;
    slide.GetPosterRect(r);
    EXPECT_EQ(r, Box(160, 120));
    slide.GetThumbnailRect(r);
    EXPECT_EQ(r, Box(128, 96));
    EXPECT_TRUE(Near(PixelOf(slide.GetThumbnail(), 64, 48), kRed));

    const UniquePicture last(slide.GetLastFrame());
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(Near(PixelOf(last.get(), 80, 60), kBlue));
    EXPECT_EQ(slide.GetCurFrame(), nullptr);   // no movie is playing
}

TEST_F(Imaging, SaveJPEGWritesAFileQtReadsBack)
{
    LGWorld world(Box(64, 48));
    world.BeginDrawing();
    RGBForeColor(&kGreen);
    PaintRect(Box(64, 48));
    world.EndDrawing();

    FSSpec spec;
    FSpFromPath(mFolder / "out.jpg", spec);
    ASSERT_EQ(CImageMedia::QT_SaveJPEG(&world, 0x300, spec), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    EXPECT_EQ(info.fdType, OSType('JPEG'));
    const QImage back(QString::fromStdString((mFolder / "out.jpg").string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(64, 48));
    // JPEG is lossy, so the green is checked against a lower bound and not for an exact 255.
    EXPECT_GT(QColor(back.pixel(30, 20)).green(), 220);

    // An existing file is refused and kept.
    const auto before = ReadAllBytes(mFolder / "out.jpg");
    // The same world and spec succeeded a moment ago, so the refusal comes from the file now being
    // there. Comparing the bytes shows that it was not emptied or rewritten first.
    EXPECT_EQ(CImageMedia::QT_SaveJPEG(&world, 0x300, spec), dupFNErr);
    EXPECT_EQ(ReadAllBytes(mFolder / "out.jpg"), before);
}

TEST_F(Imaging, SaveJPEGFailureLeavesNoFile)
{
    FSSpec spec;
    FSpFromPath(mFolder / "none.jpg", spec);
    // A null world must be reported as an error without leaving an empty file behind.
    EXPECT_EQ(CImageMedia::QT_SaveJPEG(nullptr, 0x300, spec), paramErr);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "none.jpg"));
}

TEST_F(Imaging, SampleStripOfThumbnails)
{
    const FSSpec spec = SaveImage(Quadrants(200, 100), "strip.jpg");
    // Four cells of 136 x 104, which leave a margin of 4 around the largest thumbnail of 128 x 96.
    LGWorld strip(Box(4 * 136, 104));
    const SInt32 codes[] = {0, 'flph', 'rotr', 'rotl'};
    for (int i = 0; i < 4; ++i) {
        CImageMedia slide(spec);
        slide.SetTransform(codes[i]);
        slide.BuildPosterAndThumbnail();
        strip.BeginDrawing();
        slide.DrawThumbnailCenter(Rect{0, SInt16(i * 136), 104, SInt16(i * 136 + 136)});
        strip.EndDrawing();
        EXPECT_EQ(CImageMedia::mLastDstRect.Width(), i < 2 ? 128 : 48);
    }
    const GrafPtr port = strip.GetMacGWorld();
    // This QImage uses the port's pixels without copying them, so strip must outlive it. The row
    // length is passed because rows may be wider than the visible pixels.
    const QImage image(port->GetPixBaseAddr(), 4 * 136, 104, port->GetPixRowBytes(),
                       QImage::Format_ARGB32_Premultiplied);
    // Written outside the temporary folder, so the strip stays after the test and can be looked
    // at.
    EXPECT_TRUE(image.save("/tmp/imaging-sample.png"));
}
