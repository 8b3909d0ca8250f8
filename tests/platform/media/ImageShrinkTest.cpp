// A decoded picture brought to its drawn size looks as Qt's smooth scaling makes it.
#include "media/ImageShrink.h"
#include "quickdraw/QtBridge.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Colours that change from pixel to pixel (the hardest case for an average) over a gradient.
QImage Busy(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, ((x + y) % 2) * 255));
    return image;
}

// The largest difference of any channel of any pixel.
int Largest(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// How much of source pixel `i` lies under output pixel `out`, in 1/(to) of a source pixel:
// the two sides laid out in the same whole units (a source pixel `to` long, an output pixel `from`).
long long Overlap(int from, int to, int i, int out)
{
    const long long left = std::max<long long>(1LL * i * to, 1LL * out * from);
    const long long right = std::min<long long>(1LL * (i + 1) * to, 1LL * (out + 1) * from);
    return std::max<long long>(0, right - left);
}

// The first source pixel past output pixel `out`.
int Beyond(int from, int to, int out)
{
    return ((out + 1) * from + to - 1) / to;
}

// The furthest any channel of `shrunk` lies from the exact average of the source area under it.
double FurthestFromAverage(const QImage& source, const QImage& shrunk)
{
    const int fromW = source.width();
    const int fromH = source.height();
    const int toW = shrunk.width();
    const int toH = shrunk.height();
    double furthest = 0;
    for (int y = 0; y < toH; ++y)
        for (int x = 0; x < toW; ++x) {
            double sum[3] = {};
            for (int j = y * fromH / toH; j < Beyond(fromH, toH, y); ++j) {
                const long long down = Overlap(fromH, toH, j, y);
                for (int i = x * fromW / toW; i < Beyond(fromW, toW, x); ++i) {
                    const double area = double(down * Overlap(fromW, toW, i, x));
                    const QRgb p = source.pixel(i, j);
                    sum[0] += area * qRed(p);
                    sum[1] += area * qGreen(p);
                    sum[2] += area * qBlue(p);
                }
            }
            const double whole = double(fromW) * fromH;
            const QRgb q = shrunk.pixel(x, y);
            const int ours[3] = {qRed(q), qGreen(q), qBlue(q)};
            for (int c = 0; c < 3; ++c)
                furthest = std::max(furthest, std::abs(ours[c] - sum[c] / whole));
            EXPECT_EQ(qAlpha(q), 255);
        }
    return furthest;
}

} // namespace

// Every channel within 1 of the exact average of the area under it, its compact form packed
// from the same pixels, whatever the ratio of the sizes.
TEST(ImageShrink, EveryChannelIsWithinOneOfTheAreasAverage)
{
    const struct {
        QSize from;
        QSize to;
    } cases[] = {
        {{160, 120}, {128, 96}},   // 640 x 480 decoded at 2/8, to its thumbnail
        {{240, 180}, {128, 96}},   // at 3/8
        {{400, 300}, {128, 96}},   // at 5/8
        {{560, 420}, {128, 96}},   // at 7/8
        {{750, 500}, {128, 85}},   // 6000 x 4000 at 1/8
        {{500, 333}, {128, 85}},   // 4000 x 2664 at 1/8
        {{101, 77}, {37, 25}},     // odd sizes
        {{101, 77}, {100, 77}},    // one side kept
        {{64, 49}, {64, 17}},
        {{9, 7}, {1, 1}},          // one pixel
        {{62, 5}, {1, 5}},
        {{5, 62}, {5, 1}},
        {{620, 9}, {10, 1}},       // the most a side shrinks here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.width()) + "x" + std::to_string(c.from.height()) + " to "
                     + std::to_string(c.to.width()) + "x" + std::to_string(c.to.height()));
        const QImage source = Busy(c.from);
        const QImage shrunk = ImageShrink::ScaledTo(source, c.to);
        ASSERT_EQ(shrunk.size(), c.to);
        EXPECT_LE(FurthestFromAverage(source, shrunk), 1.0);
        EXPECT_EQ(ImageShrink::CompactTo(source, c.to), CompactImage(shrunk));
    }
}

TEST(ImageShrink, AnOpaquePictureShrinksAsQtSmoothScalingShrinksIt)
{
    const struct {
        QSize from;
        QSize to;
    } cases[] = {
        {{160, 120}, {128, 96}},   // a 640 x 480 photo decoded at 2/8 for a thumbnail
        {{750, 500}, {128, 85}},   // a 24 MP photo decoded at 1/8
        {{400, 300}, {266, 200}},
        {{101, 77}, {100, 77}},    // one side kept, the other one pixel less
        {{9, 7}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.width()) + "x" + std::to_string(c.from.height()));
        const QImage source = Busy(c.from);
        const QImage ours = ImageShrink::ScaledTo(source, c.to);
        ASSERT_EQ(ours.size(), c.to);
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        EXPECT_LE(Largest(ours, source.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 2);
    }
}

TEST(ImageShrink, AveragesExactly)
{
    QImage flat(96, 64, QImage::Format_RGB32);
    flat.fill(qRgb(200, 100, 7));
    const QImage shrunk = ImageShrink::ScaledTo(flat, QSize(37, 25));
    for (int y = 0; y < shrunk.height(); ++y)
        for (int x = 0; x < shrunk.width(); ++x)
            ASSERT_EQ(shrunk.pixel(x, y), qRgb(200, 100, 7));

    // Halved: each pixel is the mean of the four under it.
    QImage stripes(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            stripes.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(200, 100, 50));
    const QImage half = ImageShrink::ScaledTo(stripes, QSize(2, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgb(100, 50, 25));
    EXPECT_EQ(half.pixel(1, 0), qRgb(100, 50, 25));
}

// Growing, a picture with transparency, or shrinking a side more than 62 times is left to Qt.
TEST(ImageShrink, OtherScalingIsQtsOwn)
{
    const QImage opaque = Busy(QSize(40, 30));
    const QImage grown = ImageShrink::ScaledTo(opaque, QSize(41, 30));
    EXPECT_EQ(grown, opaque.scaled(QSize(41, 30), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    QImage clear(40, 30, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(0, 0, 20, 30, QColor(10, 20, 30));
    const QImage shrunk = ImageShrink::ScaledTo(clear, QSize(20, 15));
    EXPECT_EQ(shrunk, clear.scaled(QSize(20, 15), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_EQ(ImageShrink::ScaledTo(opaque, opaque.size()), opaque);

    const QImage wide = Busy(QSize(640, 10));
    EXPECT_EQ(ImageShrink::ScaledTo(wide, QSize(5, 10)), wide.scaled(QSize(5, 10), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A thumbnail's compact pixels are made in the same pass, as CompactImage makes them.
TEST(ImageShrink, CompactPixelsAreThoseOfTheShrunkPicture)
{
    const QImage source = Busy(QSize(160, 120));
    const QImage compact = ImageShrink::CompactTo(source, QSize(128, 96));
    EXPECT_EQ(compact.format(), QImage::Format_RGB16);
    EXPECT_EQ(compact, CompactImage(ImageShrink::ScaledTo(source, QSize(128, 96))));
    EXPECT_EQ(ImageShrink::CompactTo(source, source.size()), CompactImage(source));

    QImage clear(40, 30, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_EQ(ImageShrink::CompactTo(clear, QSize(20, 15)), ImageShrink::ScaledTo(clear, QSize(20, 15)));
}
