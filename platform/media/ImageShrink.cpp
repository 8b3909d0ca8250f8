#include "media/ImageShrink.h"

#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The channels of a 32-bit pixel in memory.
constexpr std::size_t kChannels = 4;
// A channel is carried in 16 bits, as 8.8 fixed point, and every share of a source pixel in an
// output pixel in 16 bits of fraction: one multiply keeps the high half of the product. Each
// such product is rounded down (by under one 256th), so half that for every pixel summed is
// added back before the last rounding. While a side shrinks at most kMostShrink times (so no
// output pixel covers more than 63 source pixels a side), every channel stays within 1 of the
// exact average; a greater shrink is left to Qt.
constexpr int kFractionBits = 16;
constexpr int kChannelFractionBits = 8;
constexpr int kMostShrink = 62;

quint16 HighHalf(quint16 value, quint16 share)
{
    return quint16((quint32(value) * share) >> kFractionBits);
}

// For each pixel of the smaller side, the source pixels it covers and the share of each. Every
// output pixel takes the same number of source pixels (the most that any one covers; those past
// its own have no share), so that the loops over them are of one known length; the shares are
// given for each channel, so that the channels of a row are weighed side by side.
struct Taps {
    int from = 0;
    int to = 0;
    int count = 0;
    std::vector<int> first;        // first source pixel of each output pixel
    std::vector<quint16> shares;   // count x kChannels for each output pixel

    std::size_t Run() const { return std::size_t(count) * kChannels; }
    quint16* SharesOf(int out) { return shares.data() + std::size_t(out) * Run(); }
    const quint16* SharesOf(int out) const { return shares.data() + std::size_t(out) * Run(); }
    quint16 ShareOf(int out, int tap) const { return SharesOf(out)[std::size_t(tap) * kChannels]; }
};

// The source pixels under the output pixel `out`, as [first, end).
std::pair<int, int> Covered(int from, int to, int out)
{
    const double step = double(from) / to;
    const int first = std::min(from - 1, int(out * step));
    const int end = std::clamp(int(std::ceil(std::min(double(from), (out + 1) * step))), first + 1, from);
    return {first, end};
}

int MostCovered(int from, int to)
{
    int most = 0;
    for (int out = 0; out < to; ++out) {
        const auto [first, end] = Covered(from, to, out);
        most = std::max(most, end - first);
    }
    return most;
}

// The shares of one output pixel, from where each source pixel ends within it: rounding those
// ends, rather than each share, keeps the sum whole and the error of any run of them small.
void MakeShares(Taps& taps, int out)
{
    const double step = double(taps.from) / taps.to;
    const double left = out * step;
    const double right = std::min(double(taps.from), (out + 1) * step);
    const auto [first, end] = Covered(taps.from, taps.to, out);
    const double whole = 1 << kFractionBits;
    long long done = 0;
    for (int i = first; i < end; ++i) {
        const long long upTo = std::llround((std::min(right, i + 1.0) - left) / step * whole);
        const quint16 share = quint16(std::min<long long>(upTo - done, 0xffff));
        std::fill_n(taps.SharesOf(out) + std::size_t(i - taps.first[std::size_t(out)]) * kChannels, kChannels, share);
        done = upTo;
    }
}

void MakeTaps(int from, int to, Taps& taps)
{
    taps.from = from;
    taps.to = to;
    taps.count = MostCovered(from, to);
    taps.first.assign(std::size_t(to), 0);
    taps.shares.assign(std::size_t(to) * std::size_t(taps.count) * kChannels, 0);
    for (int out = 0; out < to; ++out) {
        // Near the far edge the run starts early enough to stay inside the source.
        taps.first[std::size_t(out)] = std::min(Covered(from, to, out).first, from - taps.count);
        MakeShares(taps, out);
    }
}

// One source row under an output row: its channels, each carried up to 8.8 and weighed by the
// row's share.
struct RowTap {
    const uchar* channels;
    quint16 share;

    quint16 Weighed(std::size_t k) const { return HighHalf(quint16(channels[k] << kChannelFractionBits), share); }
};

// What a worker keeps from one picture to the next: the taps of the last sizes (a run of
// thumbnails shares them) and its rows of channels.
struct Shrinker {
    Taps across;
    Taps down;
    std::vector<RowTap> rows;      // the source rows under one output row
    std::vector<quint16> sums;    // the source columns summed down one output row
    std::vector<quint16> taken;   // the source pixels of each output pixel across it, side by side
    std::vector<QRgb> pixels;     // which, rounded, make the output row

    const Taps& TapsFor(Taps& taps, int from, int to)
    {
        if (taps.from != from || taps.to != to)
            MakeTaps(from, to, taps);
        return taps;
    }
};

Shrinker& ThisThreadsShrinker()
{
    thread_local Shrinker shrinker;
    return shrinker;
}

// The weighed channels of `Count` source rows added, column by column, to nothing or (when
// `Adding`) to the sums so far.
template <int Count, bool Adding>
void SumRows(const RowTap* rows, std::size_t length, quint16* sums)
{
    RowTap each[Count];
    std::copy_n(rows, Count, each);
    for (std::size_t k = 0; k < length; ++k) {
        quint16 sum = Adding ? sums[k] : 0;
        for (int i = 0; i < Count; ++i)
            sum = quint16(sum + each[i].Weighed(k));
        sums[k] = sum;
    }
}

// The source rows under one output row, each by its share, summed column by column (every
// channel of every source pixel: runs over contiguous memory, in one run for the common few).
void SumDown(const QImage& image, Shrinker& shrinker, int y)
{
    const Taps& down = shrinker.down;
    RowTap* rows = shrinker.rows.data();
    for (int i = 0; i < down.count; ++i)
        rows[i] = {image.constScanLine(down.first[std::size_t(y)] + i), down.ShareOf(y, i)};
    const std::size_t length = shrinker.sums.size();
    quint16* sums = shrinker.sums.data();
    switch (down.count) {
    case 1:
        return SumRows<1, false>(rows, length, sums);
    case 2:
        return SumRows<2, false>(rows, length, sums);
    case 3:
        return SumRows<3, false>(rows, length, sums);
    default:
        SumRows<4, false>(rows, length, sums);
        for (int i = 4; i < down.count; ++i)
            SumRows<1, true>(rows + i, length, sums);
    }
}

// One output row from the sums of its source columns, its channels where a 32-bit pixel keeps
// them. The source pixels of each output pixel (side by side in the sums) are first gathered
// into a row of their own, so that the weighing runs over contiguous memory. `Count` is the
// taps' count when known at compile time (the common short runs), 0 otherwise.
template <int Count>
void SumAcross(Shrinker& shrinker, quint16 roundUp)
{
    const Taps& across = shrinker.across;
    const int width = across.to;
    const std::size_t count = Count > 0 ? std::size_t(Count) : std::size_t(across.count);
    const std::size_t run = count * kChannels;
    const int* first = across.first.data();
    const quint16* sums = shrinker.sums.data();
    quint16* taken = shrinker.taken.data();
    for (int x = 0; x < width; ++x)
        std::memcpy(taken + std::size_t(x) * run, sums + std::size_t(first[x]) * kChannels, run * sizeof(quint16));
    const quint16* shares = across.shares.data();
    auto* channels = reinterpret_cast<uchar*>(shrinker.pixels.data());
    for (std::size_t x = 0; x < std::size_t(width); ++x)
        for (std::size_t c = 0; c < kChannels; ++c) {
            quint16 total = roundUp;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t k = (x * count + i) * kChannels + c;
                total = quint16(total + HighHalf(taken[k], shares[k]));
            }
            // No total passes 255.75 (a pixel's shares sum to at most one): none needs clamping.
            channels[x * kChannels + c] = uchar(total >> kChannelFractionBits);
        }
}

void SumAcross(Shrinker& shrinker, quint16 roundUp)
{
    using Across = void (*)(Shrinker&, quint16);
    static constexpr Across kByCount[] = {SumAcross<0>, SumAcross<1>, SumAcross<2>, SumAcross<3>, SumAcross<4>,
                                          SumAcross<5>, SumAcross<6>, SumAcross<7>, SumAcross<8>};
    const int count = shrinker.across.count;
    kByCount[count < int(std::size(kByCount)) ? count : 0](shrinker, roundUp);
}

// The pixel in the output's format: 32-bit (opaque), or the compact 16 bits that CompactImage
// makes of it.
template <typename Pixel>
Pixel MakePixel(QRgb pixel);

template <>
QRgb MakePixel<QRgb>(QRgb pixel)
{
    return pixel | 0xff000000u;
}

template <>
quint16 MakePixel<quint16>(QRgb pixel)
{
    return CompactPixel(unsigned(qRed(pixel)), unsigned(qGreen(pixel)), unsigned(qBlue(pixel)));
}

// A screen-sized picture's pixels come in huge pages, as a decoded one's do: the first touch of
// each small page would cost more than the shrink.
QImage NewImage(QSize size, QImage::Format format)
{
    if (format == QImage::Format_RGB16)
        return NewCompactImage(size);
    return NewPictureImage(size.width(), size.height(), format);
}

// Down first, over whole source rows, then across each output row once.
template <typename Pixel>
QImage ShrinkOpaque(const QImage& image, QSize size, QImage::Format format)
{
    QImage out = NewImage(size, format);
    if (out.isNull())
        return out;
    Shrinker& shrinker = ThisThreadsShrinker();
    const Taps& across = shrinker.TapsFor(shrinker.across, image.width(), size.width());
    const Taps& down = shrinker.TapsFor(shrinker.down, image.height(), size.height());
    shrinker.sums.resize(std::size_t(image.width()) * kChannels);
    shrinker.rows.resize(std::size_t(down.count));
    shrinker.taken.resize(std::size_t(size.width()) * across.Run());
    shrinker.pixels.resize(std::size_t(size.width()));
    const quint16 roundUp = quint16((1 << (kChannelFractionBits - 1)) + (down.count + across.count) / 2);
    for (int y = 0; y < size.height(); ++y) {
        SumDown(image, shrinker, y);
        SumAcross(shrinker, roundUp);
        auto* line = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = MakePixel<Pixel>(shrinker.pixels[std::size_t(x)]);
    }
    return out;
}

bool ShrinksOpaque(const QImage& image, QSize size)
{
    return image.format() == QImage::Format_RGB32 && size.width() > 0 && size.height() > 0
        && size.width() <= image.width() && size.height() <= image.height()
        && image.width() <= kMostShrink * size.width() && image.height() <= kMostShrink * size.height();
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
