// A decoded picture brought to its drawn size looks as Qt's smooth scaling makes it.
#include "media/ImageShrink.h"
#include "quickdraw/QtBridge.h"

#include <QPainter>

#include <gtest/gtest.h>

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

} // namespace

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

// Growing, or a picture with transparency, is left to Qt.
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
