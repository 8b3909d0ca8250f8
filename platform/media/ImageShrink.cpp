#include "media/ImageShrink.h"

#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// For each pixel of the smaller side, the source pixels it covers and the share of each.
struct Taps {
    std::vector<int> first;     // first source pixel of each output pixel
    std::vector<int> offset;    // where its shares start in `shares` (one more entry at the end)
    std::vector<float> shares;  // summing to 1 for each output pixel

    int Count(int out) const { return offset[std::size_t(out) + 1] - offset[std::size_t(out)]; }
    const float* SharesOf(int out) const { return shares.data() + offset[std::size_t(out)]; }
};

Taps MakeTaps(int from, int to)
{
    Taps taps;
    const double step = double(from) / to;
    taps.offset.push_back(0);
    for (int out = 0; out < to; ++out) {
        const double left = out * step;
        const double right = std::min(double(from), (out + 1) * step);
        const int first = std::min(from - 1, int(left));
        const int end = std::clamp(int(std::ceil(right)), first + 1, from);
        taps.first.push_back(first);
        for (int i = first; i < end; ++i)
            taps.shares.push_back(float((std::min(right, i + 1.0) - std::max(left, double(i))) / step));
        taps.offset.push_back(int(taps.shares.size()));
    }
    return taps;
}

// One source row reduced to the output's width, three channels a pixel.
void ShrinkRow(const QRgb* in, const Taps& taps, std::vector<float>& out)
{
    const int width = int(taps.first.size());
    for (int x = 0; x < width; ++x) {
        const QRgb* pixel = in + taps.first[std::size_t(x)];
        const float* share = taps.SharesOf(x);
        float r = 0;
        float g = 0;
        float b = 0;
        for (int i = 0; i < taps.Count(x); ++i) {
            r += share[i] * float(qRed(pixel[i]));
            g += share[i] * float(qGreen(pixel[i]));
            b += share[i] * float(qBlue(pixel[i]));
        }
        out[std::size_t(x) * 3] = r;
        out[std::size_t(x) * 3 + 1] = g;
        out[std::size_t(x) * 3 + 2] = b;
    }
}

int Channel(float value)
{
    return std::clamp(int(value + 0.5f), 0, 255);
}

// The pixel of the channels in the output's format: 32-bit, or the compact 16 bits that
// CompactImage makes of it.
template <typename Pixel>
Pixel MakePixel(int r, int g, int b);

template <>
QRgb MakePixel<QRgb>(int r, int g, int b)
{
    return qRgb(r, g, b);
}

template <>
quint16 MakePixel<quint16>(int r, int g, int b)
{
    return CompactPixel(unsigned(r), unsigned(g), unsigned(b));
}

QImage NewImage(QSize size, QImage::Format format)
{
    return format == QImage::Format_RGB16 ? NewCompactImage(size) : QImage(size, format);
}

template <typename Pixel>
QImage ShrinkOpaque(const QImage& image, QSize size, QImage::Format format)
{
    QImage out = NewImage(size, format);
    if (out.isNull())
        return out;
    const Taps across = MakeTaps(image.width(), size.width());
    const Taps down = MakeTaps(image.height(), size.height());
    const std::size_t rowLength = std::size_t(size.width()) * 3;
    std::vector<float> sum(rowLength);
    std::vector<float> row(rowLength);
    // A source row on the border of two output rows is reduced once for both.
    int reducedRow = -1;
    for (int y = 0; y < size.height(); ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* share = down.SharesOf(y);
        for (int i = 0; i < down.Count(y); ++i) {
            const int source = down.first[std::size_t(y)] + i;
            if (source != reducedRow) {
                ShrinkRow(reinterpret_cast<const QRgb*>(image.constScanLine(source)), across, row);
                reducedRow = source;
            }
            for (std::size_t k = 0; k < rowLength; ++k)
                sum[k] += share[i] * row[k];
        }
        auto* line = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const float* c = sum.data() + std::size_t(x) * 3;
            line[x] = MakePixel<Pixel>(Channel(c[0]), Channel(c[1]), Channel(c[2]));
        }
    }
    return out;
}

bool ShrinksOpaque(const QImage& image, QSize size)
{
    return image.format() == QImage::Format_RGB32 && size.width() > 0 && size.height() > 0
        && size.width() <= image.width() && size.height() <= image.height();
}

} // namespace

namespace ImageShrink {

QImage ScaledTo(const QImage& image, QSize size)
{
    if (image.size() == size || image.isNull())
        return image;
    if (ShrinksOpaque(image, size))
        return ShrinkOpaque<QRgb>(image, size, QImage::Format_RGB32);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage CompactTo(const QImage& image, QSize size)
{
    if (image.size() != size && ShrinksOpaque(image, size))
        return ShrinkOpaque<quint16>(image, size, QImage::Format_RGB16);
    QImage scaled = ScaledTo(image, size);
    QImage compact = scaled.isNull() ? QImage() : CompactImage(scaled);
    return compact.isNull() ? scaled : compact;
}

} // namespace ImageShrink
