// A picture much larger than where it is drawn is shrunk by a whole factor before drawing.
#include "media/PictureShrink.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Colours that change from pixel to pixel, with the given alpha (premultiplied).
QImage Busy(QSize size, int alpha)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba((x * 7 + y * 3) % 256, (x * y) % 256, ((x + y) % 2) * 255, alpha)));
    return image;
}

// The furthest any channel of `shrunk` lies from the exact average of its factor x factor block
// (the last column and row of blocks reaching to the picture's edge).
double FurthestFromBlockAverage(const QImage& source, const QImage& shrunk, int factor)
{
    double furthest = 0;
    for (int y = 0; y < shrunk.height(); ++y)
        for (int x = 0; x < shrunk.width(); ++x) {
            const int right = x == shrunk.width() - 1 ? source.width() : (x + 1) * factor;
            const int bottom = y == shrunk.height() - 1 ? source.height() : (y + 1) * factor;
            double sums[4] = {};
            for (int sy = y * factor; sy < bottom; ++sy)
                for (int sx = x * factor; sx < right; ++sx) {
                    const QRgb p = source.pixel(sx, sy);
                    sums[0] += qRed(p);
                    sums[1] += qGreen(p);
                    sums[2] += qBlue(p);
                    sums[3] += qAlpha(p);
                }
            const int count = (right - x * factor) * (bottom - y * factor);
            const QRgb q = shrunk.pixel(x, y);
            const int got[4] = {qRed(q), qGreen(q), qBlue(q), qAlpha(q)};
            for (int c = 0; c < 4; ++c)
                furthest = std::max(furthest, std::abs(got[c] - sums[c] / count));
        }
    return furthest;
}

} // namespace

TEST(PictureShrink, AveragesWholeBlocksDownToAboutTwiceTheSize)
{
    struct Case {
        int alpha;
        Rect size;
        int factor;
    };
    // 400 x 300 into 20 x 15 shrinks 10 times a side, into 30 x 10 (width decides) 6 times.
    for (const Case& c : {Case{255, Rect{0, 0, 15, 20}, 10}, Case{255, Rect{0, 0, 10, 30}, 6},
                          Case{128, Rect{0, 0, 10, 30}, 6}}) {
        SCOPED_TRACE(c.alpha);
        const QImage source = Busy(QSize(400, 300), c.alpha);
        const UniquePicture pic(NewPictureFromImage(source, Rect{}));
        const UniquePicture shrunk = NewShrunkPicture(*pic, c.size);
        ASSERT_TRUE(shrunk);
        const QImage image = PictureImage(*shrunk);
        EXPECT_EQ(image.size(), QSize(400 / c.factor, 300 / c.factor));
        EXPECT_LE(FurthestFromBlockAverage(PictureImage(*pic), image, c.factor), 1.0);
    }
}

TEST(PictureShrink, APictureUnderFourTimesTheSizeIsDrawnAsItIs)
{
    const UniquePicture pic(NewPictureFromImage(Busy(QSize(400, 300), 255), Rect{}));
    EXPECT_FALSE(NewShrunkPicture(*pic, Rect{0, 0, 76, 101}));
    EXPECT_FALSE(NewShrunkPicture(*pic, Rect{0, 0, 15, 101}));
    EXPECT_FALSE(NewShrunkPicture(*pic, Rect{}));
    EXPECT_TRUE(NewShrunkPicture(*pic, Rect{0, 0, 75, 100}));
}
