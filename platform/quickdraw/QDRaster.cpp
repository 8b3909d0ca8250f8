// The transfer modes, applied pixel by pixel so that every mode is exact.
#include "quickdraw/PixPat.h"
#include "quickdraw/QDInternal.h"

#include <QPainterPath>

#include <algorithm>
#include <bit>

namespace QD {

// Callers work in port pixels and subtract `origin` to reach the image's own pixels. While a
// recording is open its image starts at the frame's top-left, so the origin is that corner;
// otherwise image and port pixels coincide. The image is borrowed from the port.
Surface DrawSurface(GrafPort& port)
{
    auto& impl = port.GetImpl();
    if (impl.recording) {
        const Rect& f = impl.recording->frame;
        return Surface{&impl.recording->image, LocalToPixel(port, Point{f.top, f.left})};
    }
    return Surface{&impl.image, QPoint(0, 0)};
}

QPoint LocalToPixel(const GrafPort& port, Point p)
{
    // Moves the port rectangle's top-left to pixel (0,0): with `left` at -10, local h 5 becomes
    // pixel 15.
    const Rect& pr = port.GetPortRect();
    return QPoint(int(p.h) - pr.left, int(p.v) - pr.top);
}

QRect LocalToPixel(const GrafPort& port, const Rect& r)
{
    const QPoint tl = LocalToPixel(port, Point{r.top, r.left});
    return QRect(tl.x(), tl.y(), r.Width(), r.Height());
}

QRegion LocalToPixel(const GrafPort& port, const QRegion& r)
{
    const Rect& pr = port.GetPortRect();
    return r.translated(-pr.left, -pr.top);
}

QRegion SurfaceClip(GrafPort& port, const Surface& surface)
{
    // The clip region is local and must be converted, while the visible region is used as pixels
    // already. Swapping the two shifts the clip whenever the port's origin is not zero.
    QRegion clip = LocalToPixel(port, ToQRegion(port.GetClipRgn())) & ToQRegion(port.GetVisRgn());
    clip.translate(-surface.origin);
    // The cut to the image's bounds is what lets the pixel loops write through raw scan lines
    // without checking coordinates.
    return clip & QRegion(surface.image->rect());
}

PaintSource PenSource(const GrafPort& port)
{
    PaintSource src;
    src.pattern = port.pen.pnPat;
    // This is a pointer to the pattern's tile, not a copy, so the pattern has to stay alive while
    // the source is used.
    src.pixPat = port.pen.pnPixPat ? &PixPatImage(*port.pen.pnPixPat) : nullptr;
    src.fore = ToQRgb(port.foreColor);
    src.back = ToQRgb(port.backColor);
    src.weight = ToQRgb(port.opColor);
    return src;
}

PaintSource BackSource(const GrafPort& port)
{
    PaintSource src = PenSource(port);
    src.pattern = port.bkPat;
    // PaintPixel prefers a colour tile over the bit pattern, so the pen's tile must be dropped for
    // `bkPat` to show.
    src.pixPat = nullptr;
    return src;
}

namespace {

// Weight w runs from 0 (all d) to 255 (all s), and the 127 rounds to nearest: s 255, d 0, w 128
// gives 32767 / 255 = 128.
int Mix(int s, int d, int w) { return (s * w + d * (255 - w) + 127) / 255; }

QRgb Invert(QRgb d)
{
    // In a premultiplied pixel no component exceeds alpha, so subtracting from alpha stays in
    // range: alpha 128 with red 100 gives red 28, and a second inversion restores 100.
    const int a = qAlpha(d);
    return qRgba(a - qRed(d), a - qGreen(d), a - qBlue(d), a);
}

// Darkness of a colour, 0 (white) to 255 (black).
int Darkness(QRgb c) { return 255 - qGray(c); }

// Mixes in straight colour, then premultiplies again. The alpha of `color` is ignored; `amount` is
// the coverage, and the destination's alpha can rise to it but not fall.
QRgb Tint(QRgb dest, QRgb color, int amount)
{
    const QRgb d = qUnpremultiply(dest);
    return qPremultiply(qRgba(Mix(qRed(color), qRed(d), amount), Mix(qGreen(color), qGreen(d), amount),
                              Mix(qBlue(color), qBlue(d), amount), std::max(qAlpha(d), amount)));
}

// `f` gets straight source and destination values and the component's index, so it can pick a
// weight per component. The result is opaque and therefore needs no premultiplying.
template <typename F>
QRgb PerComponent(QRgb dest, QRgb src, F f)
{
    const QRgb d = qUnpremultiply(dest);
    return qRgb(f(qRed(src), qRed(d), 0), f(qGreen(src), qGreen(d), 1), f(qBlue(src), qBlue(d), 2));
}

int Comp(QRgb c, int i) { return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c); }

// The arithmetic modes, shared by patterns and sources.
QRgb Arithmetic(QRgb dest, QRgb src, SInt16 mode, QRgb back, QRgb weight)
{
    // The weight is a share for blend, a ceiling for addPin and a floor for subPin. With s 200 and
    // d 100, addPin under a weight of 255 gives 255 and addOver wraps 300 to 44; subPin over a
    // weight of 0 gives 0 and subOver wraps -100 to 156.
    switch (mode) {
    case blend:
        return PerComponent(dest, src, [&](int s, int d, int i) { return Mix(s, d, Comp(weight, i)); });
    case addPin:
        return PerComponent(dest, src, [&](int s, int d, int i) { return std::min(s + d, Comp(weight, i)); });
    case addOver:
        return PerComponent(dest, src, [](int s, int d, int) { return (s + d) & 0xFF; });
    case subPin:
        return PerComponent(dest, src, [&](int s, int d, int i) { return std::max(d - s, Comp(weight, i)); });
    case subOver:
        return PerComponent(dest, src, [](int s, int d, int) { return (d - s) & 0xFF; });
    case addMax:
        return PerComponent(dest, src, [](int s, int d, int) { return std::max(s, d); });
    case adMin:
        return PerComponent(dest, src, [](int s, int d, int) { return std::min(s, d); });
    case transparent:
        // Alpha is masked out of the comparison, so only the colour decides whether the
        // destination shows through.
        return (src & 0xFFFFFF) == (back & 0xFFFFFF) ? dest : qPremultiply(src | 0xFF000000);
    default:
        return qPremultiply(src | 0xFF000000);
    }
}

bool PatternBit(const Pattern& pat, int x, int y)
{
    // Bit 7 is the leftmost pixel, and the masks repeat the pattern every 8 pixels, also for
    // negative coordinates. For x 10, y 3 this reads row 3, shifted right by 5.
    return (pat.pat[std::size_t(y & 7)] >> (7 - (x & 7))) & 1;
}

QRgb PaintPixel(QRgb dest, const PaintSource& src, SInt16 mode, int x, int y)
{
    bool bit;
    QRgb color;
    if (src.pixPat && !src.pixPat->isNull()) {
        color = src.pixPat->pixel(x % src.pixPat->width(), y % src.pixPat->height());
        // The bit-driven modes need a yes or no from a coloured tile: its darker half counts as
        // set bits.
        bit = Darkness(color) >= 128;
    } else {
        bit = PatternBit(src.pattern, x, y);
        color = bit ? src.fore : src.back;
    }
    // The four inverted modes lie 4 above their plain ones, so flipping the bit and subtracting 4
    // turns notPatOr (13) into patOr (9).
    const bool inverted = mode >= notPatCopy && mode <= notPatBic;
    if (inverted)
        bit = !bit;
    switch (inverted ? mode - 4 : mode) {
    case patCopy:
        return src.pixPat ? qPremultiply(color | 0xFF000000) : qPremultiply((bit ? src.fore : src.back) | 0xFF000000);
    case patOr:
        return bit ? qPremultiply((src.pixPat ? color : src.fore) | 0xFF000000) : dest;
    case patXor:
        return bit ? Invert(dest) : dest;
    case patBic:
        return bit ? qPremultiply(src.back | 0xFF000000) : dest;
    default:
        return Arithmetic(dest, color, mode, src.back, src.weight);
    }
}

// Finds the fills that need no per-pixel work: a copy mode with all pattern rows 0 or all 0xFF.
// `color` is set only when the answer is true.
bool IsSolidCopy(const PaintSource& src, SInt16 mode, QRgb& color)
{
    if (src.pixPat || (mode != patCopy && mode != notPatCopy))
        return false;
    const UInt8 first = src.pattern.pat[0];
    if ((first != 0 && first != 0xFF) ||
        !std::all_of(src.pattern.pat.begin(), src.pattern.pat.end(), [&](UInt8 b) { return b == first; }))
        return false;
    // Inverting swaps the colours: an all-set pattern under notPatCopy gives the background.
    const bool bit = (first == 0xFF) != (mode == notPatCopy);
    color = qPremultiply((bit ? src.fore : src.back) | 0xFF000000);
    return true;
}

// A device has no pixels to combine with: a pattern prints as its colours mixed by the share
// of its set bits, which is how it looks at a printer's resolution.
QColor DeviceColor(const PaintSource& src, SInt16 mode)
{
    if (src.pixPat && !src.pixPat->isNull()) {
        // Smooth scaling to a single pixel averages the tile's colours.
        const QImage one = src.pixPat->scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return QColor::fromRgb(one.pixel(0, 0));
    }
    int bits = 0;
    for (UInt8 row : src.pattern.pat)
        bits += std::popcount(row);
    const bool inverted = mode >= notPatCopy && mode <= notPatBic;
    if (inverted)
        bits = 64 - bits;
    const int base = inverted ? mode - 4 : mode;
    // These modes leave clear bits untouched, so the share of set bits becomes opacity: 32 of 64
    // bits paint at half strength.
    if (base == patOr || base == patBic) {
        QColor c = QColor::fromRgb(base == patOr ? src.fore : src.back);
        c.setAlphaF(bits / 64.0f);
        return c;
    }
    // 16 set bits give a weight of 16 * 255 / 64 = 63, about a quarter foreground.
    return QColor::fromRgb(qRgb(Mix(qRed(src.fore), qRed(src.back), bits * 255 / 64),
                                Mix(qGreen(src.fore), qGreen(src.back), bits * 255 / 64),
                                Mix(qBlue(src.fore), qBlue(src.back), bits * 255 / 64)));
}

} // namespace

DeviceDrawing::DeviceDrawing(GrafPort& port)
{
    auto& impl = port.GetImpl();
    // With no device, or while recording, the painter stays unset and callers fall through to
    // their pixel path, so a recording captures pixels even on a device port.
    if (impl.device == nullptr || impl.recording)
        return;
    mPainter = impl.device;
    mPainter->save();
    mPainter->setClipRegion(LocalToPixel(port, ToQRegion(port.GetClipRgn())) & ToQRegion(port.GetVisRgn()));
}

DeviceDrawing::~DeviceDrawing()
{
    // Undoes the clip, pen and font set during this object's life. It pairs with the save in the
    // constructor, so nested objects must end in reverse order, as scopes do.
    if (mPainter)
        mPainter->restore();
}

// Takes the shape in port pixels. A negative pen level hides drawing, except that an open
// recording still receives it.
void PaintShape(GrafPort& port, const QRegion& shapePixels, SInt16 mode, const PaintSource& src)
{
    if (port.pnVisLevel < 0 && !port.GetImpl().recording)
        return;
    if (mode >= srcCopy && mode <= notSrcBic)
        mode = SInt16(mode + patCopy); // the pen draws source modes as the matching pattern modes
    if (const DeviceDrawing device{port}) {
        if (mode == patXor || mode == notPatXor)
            return; // inverting needs pixels to read; a page has none
        QPainterPath path;
        path.addRegion(shapePixels);
        device->fillPath(path, DeviceColor(src, mode));
        return;
    }
    const Surface surface = DrawSurface(port);
    if (!surface.image || surface.image->isNull())
        return;
    // Both sides are now in image pixels, so each rectangle of `area` lies inside the image.
    const QRegion area = shapePixels.translated(-surface.origin) & SurfaceClip(port, surface);
    QRgb solid = 0;
    const bool fast = IsSolidCopy(src, mode, solid);
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(surface.image->scanLine(y));
            if (fast) {
                // QRect's right edge is inclusive, hence the extra 1 for the end pointer.
                std::fill(line + r.left(), line + r.right() + 1, solid);
                continue;
            }
            // The origin is added back so that patterns align to the port, and a recording's tiles
            // meet those drawn directly.
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] = PaintPixel(line[x], src, mode, x + surface.origin.x(), y + surface.origin.y());
        }
    }
}

// Expects a straight, not premultiplied, source whose alpha is its coverage; the destination is
// premultiplied.
QRgb ApplySourceMode(QRgb dest, QRgb source, SInt16 mode, QRgb fore, QRgb back, QRgb weight)
{
    const int alpha = qAlpha(source);
    if (alpha == 0)
        return dest;
    // Darkness scaled by coverage says how much ink the pixel carries: black at alpha 128 gives
    // 128, and the inverted modes then give 128 - 128 = 0.
    int dark = Darkness(source) * alpha / 255;
    const bool inverted = mode >= notSrcCopy && mode <= notSrcBic;
    if (inverted)
        dark = alpha - dark;
    switch (inverted ? mode - 4 : mode) {
    case srcCopy:
    case ditherCopy:
        if (inverted)
            source = qRgba(255 - qRed(source), 255 - qGreen(source), 255 - qBlue(source), alpha);
        return alpha == 255 ? qPremultiply(source) : Tint(dest, source, alpha);
    case srcOr:
        return Tint(dest, fore, dark);
    case srcXor:
        // Inversion has no partial form, so half darkness is the threshold.
        return dark >= 128 ? Invert(dest) : dest;
    case srcBic:
        return Tint(dest, back, dark);
    default: {
        const QRgb result = Arithmetic(dest, source, mode, back, weight);
        // Arithmetic ignores the source's alpha, so a partly covered pixel mixes its result into
        // the destination by that alpha.
        return alpha == 255 ? result : Tint(dest, qUnpremultiply(result), alpha);
    }
    }
}

} // namespace QD
