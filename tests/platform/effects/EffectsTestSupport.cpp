/*
 * Draws the pictures the effect tests feed to the kernels and compares results pixel by pixel.
 * Both test pictures come from one fill routine that marks either a grid or diagonal stripes, in
 * premultiplied 32-bit pixels. View hands such a picture to the kernels without copying it, so
 * they write straight into the image. The Qt application is registered while static objects are
 * set up, before the tests run.
 */
#include "EffectsTestSupport.h"

#include "QtTestApplication.h"

#include <algorithm>

namespace {

const auto* const gQt = ::testing::AddGlobalTestEnvironment(new QtTestApplication("test_platform_effects"));

QImage Filled(int width, int height, QRgb base, QRgb mark, bool grid)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The grid marks each eighth column and row; the stripes mark 3 pixels out of 10 along
            // x + y.
            const bool marked = grid ? (x % 8 == 0 || y % 8 == 0) : ((x + y) % 10 < 3);
            row[x] = marked ? mark : base;
        }
    }
    return image;
}

} // namespace

namespace EffectsTest {

// The view points into the image's own pixels, so the image must outlive it and not be reassigned
// meanwhile.
EffectImage View(QImage& image)
{
    return EffectImage{image.bits(), SInt32(image.bytesPerLine()), image.width(), image.height()};
}

QImage PictureA(int width, int height)
{
    return Filled(width, height, qRgb(40, 70, 140), qRgb(170, 190, 230), true);
}

QImage PictureB(int width, int height)
{
    return Filled(width, height, qRgb(235, 150, 40), qRgb(120, 60, 20), false);
}

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Magenta is in neither test picture, so pixels an effect failed to draw stand out.
    image.fill(qRgb(255, 0, 255));
    return image;
}

int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
        }
    }
    return largest;
}

void Pump()
{
    QApplication::processEvents();
}

} // namespace EffectsTest
