#include "media/PictureShrink.h"

#include "media/ImageShrink.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>

namespace {

// The picture is shrunk down to about this many times the size; drawing smooths the rest.
constexpr int kSmoothedMargin = 2;

int ShrinkFactor(QSize image, const Rect& size)
{
    if (EmptyRect(size))
        return 1;
    const int byWidth = image.width() / (kSmoothedMargin * size.Width());
    const int byHeight = image.height() / (kSmoothedMargin * size.Height());
    return std::max(1, std::min(byWidth, byHeight));
}

bool AllOpaque(const QImage& image)
{
    QRgb alpha = 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            alpha &= line[x];
        if ((alpha & 0xFF000000u) != 0xFF000000u)
            return false;
    }
    return true;
}

// The whole blocks of the picture, without a copy (ImageShrink gives every output pixel as many
// source pixels; the few past the last whole block are folded in afterwards). An opaque
// picture's premultiplied pixels are seen as opaque ones, byte for byte the same, so that
// ImageShrink averages them. The view lives no longer than the image it looks at.
QImage BlocksView(const QImage& image, int factor)
{
    const int width = image.width() / factor * factor;
    const int height = image.height() / factor * factor;
    const bool opaque = image.format() == QImage::Format_RGB32
        || (image.format() == QImage::Format_ARGB32_Premultiplied && AllOpaque(image));
    return QImage(image.constBits(), width, height, image.bytesPerLine(),
                  opaque ? QImage::Format_RGB32 : image.format());
}

// The last column and row of blocks also take the pixels past the whole blocks, so that the
// picture's edge stays in the picture: each such pixel becomes the average of its wider block.
void FoldInEdges(const QImage& image, QImage& shrunk, int factor)
{
    const int width = shrunk.width();
    const int height = shrunk.height();
    const auto average = [&](int x, int y) {
        const int right = x == width - 1 ? image.width() : (x + 1) * factor;
        const int bottom = y == height - 1 ? image.height() : (y + 1) * factor;
        UInt64 sums[4] = {};
        for (int sy = y * factor; sy < bottom; ++sy) {
            const uchar* line = image.constScanLine(sy);
            for (int sx = x * factor; sx < right; ++sx)
                for (int c = 0; c < 4; ++c)
                    sums[c] += line[sx * 4 + c];
        }
        const UInt64 count = UInt64(right - x * factor) * UInt64(bottom - y * factor);
        uchar* out = shrunk.scanLine(y) + x * 4;
        for (int c = 0; c < 4; ++c)
            out[c] = uchar((sums[c] + count / 2) / count);
    };
    if (image.width() % factor != 0)
        for (int y = 0; y < height; ++y)
            average(width - 1, y);
    if (image.height() % factor != 0)
        for (int x = 0; x < width; ++x)
            average(x, height - 1);
}

} // namespace

UniquePicture NewShrunkPicture(const Picture& pic, const Rect& size)
{
    const QImage image = PictureImage(pic);
    const int factor = ShrinkFactor(image.size(), size);
    if (factor < 2)
        return nullptr;
    QImage shrunk = ImageShrink::ScaledTo(BlocksView(image, factor),
                                          QSize(image.width() / factor, image.height() / factor));
    if (shrunk.isNull())
        Throw_(memFullErr, "no memory for the slide's picture");
    FoldInEdges(image, shrunk, factor);
    UniquePicture picture(NewPictureFromImage(shrunk, Rect{}));
    if (!picture || PictureImage(*picture).isNull())
        Throw_(memFullErr, "no memory for the slide's picture");
    return picture;
}
