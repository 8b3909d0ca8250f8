/*
 * Copies pixels from one port to another, scaling where the rectangles differ in size. CopyBits
 * turns local rectangles into pixels, trims the source to its image and takes a copy if reading
 * and writing would overlap. CompositeImage then draws through a device port's painter, or
 * combines pixels one by one on the port's surface inside the clip and mask. For scaled surface
 * drawing it first has ScaledPortion make the visible piece.
 */
#include "quickdraw/QDImaging.h"

#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"

#include <QPainter>

namespace QD {

// The result has the size of visible, and its first pixel is visible's top left corner. Callers
// must shift their coordinates to match.
QImage ScaledPortion(const QImage& src, const QRect& srcRect, const QRect& target, const QRect& visible)
{
    // Both sides must shrink or stay equal; if either grows, the painter path below is used.
    if (target.width() <= srcRect.width() && target.height() <= srcRect.height()) {
        // Shrinking: average the whole source once (no larger than the source).
        const QImage whole = srcRect == src.rect() ? src : src.copy(srcRect);
        const QImage scaled = whole.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return scaled.copy(visible.translated(-target.topLeft()));
    }
    // Growing: only the visible part is made.
    QImage out(visible.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // Source mode writes the interpolated pixels, alpha included, instead of blending them onto
    // the transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The full target is placed so that visible starts at 0, and the painter cuts off the rest.
    // With target at 10 and visible at 50, drawing starts at -40.
    painter.drawImage(QRectF(target.translated(-visible.topLeft())), src, QRectF(srcRect));
    return out;
}

void CompositeImage(GrafPort& port, const QImage& image, const QRect& srcRect, const QRect& targetPixels,
                    SInt16 mode, const QRegion* mask)
{
    // The device object lives until the end of this block, and its destructor restores the
    // painter, including the clip narrowed by the mask.
    if (const DeviceDrawing device{port}) {
        // The whole source goes to the device, which scales it at its own resolution.
        if (image.isNull() || srcRect.isEmpty() || targetPixels.isEmpty())
            return;
        if (mask)
            device->setClipRegion(*mask, Qt::IntersectClip);
        device->setRenderHint(QPainter::SmoothPixmapTransform);
        device->drawImage(QRectF(targetPixels), image, QRectF(srcRect));
        return;
    }
    const Surface surface = DrawSurface(port);
    if (!surface.image || surface.image->isNull() || image.isNull() || srcRect.isEmpty() || targetPixels.isEmpty())
        return;
    // From here on, coordinates are surface pixels; the mask arrives in port pixels and is shifted
    // the same way.
    const QRect target = targetPixels.translated(-surface.origin);
    QRegion area = SurfaceClip(port, surface) & target;
    if (mask)
        area &= mask->translated(-surface.origin);
    if (area.isEmpty())
        return;
    const QRect visible = area.boundingRect();
    // Unscaled, the source is read in place; scaled, only its visible part is made.
    const bool scaled = target.size() != srcRect.size();
    const QImage piece = scaled ? ScaledPortion(image, srcRect, target, visible) : QImage();
    const QImage& from = scaled ? piece : image;
    // Added to a surface position, this gives the position to read. Unscaled, with the source at 5
    // and the target at 20, it is -15, so surface column 22 reads source column 7.
    const QPoint offset = scaled ? -visible.topLeft() : srcRect.topLeft() - target.topLeft();
    mode = SInt16(mode & ~ditherCopy); // dithering is a flag; ditherCopy alone is srcCopy
    const QRgb fore = ToQRgb(port.foreColor);
    const QRgb back = ToQRgb(port.backColor);
    const QRgb weight = ToQRgb(port.opColor);
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Both images are addressed as four-byte pixels, so they must be in 32-bit formats.
            auto* line = reinterpret_cast<QRgb*>(surface.image->scanLine(y));
            const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(y + offset.y())) + offset.x();
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb s = source[x];
                // An opaque pixel in srcCopy simply replaces the old one. Others need the mode's
                // arithmetic, which takes the source with its alpha divided out.
                if (mode == srcCopy && qAlpha(s) == 255)
                    line[x] = s;
                else
                    line[x] = ApplySourceMode(line[x], qUnpremultiply(s), mode, fore, back, weight);
            }
        }
    }
}

} // namespace QD

void CopyBits(const GrafPort* src, GrafPort* dst, const Rect& srcRect, const Rect& dstRect, SInt16 mode,
              RgnHandle maskRgn)
{
    if (!src || !dst || EmptyRect(srcRect) || EmptyRect(dstRect))
        return;
    const QImage& image = GrafPortImage(*src);
    const QRect srcPixels = QD::LocalToPixel(*src, srcRect);
    const QRect dstPixels = QD::LocalToPixel(*dst, dstRect);
    // A source partly outside its port copies only the part inside, to the matching place.
    const QRect inside = srcPixels & image.rect();
    if (inside.isEmpty())
        return;
    // The scale comes from the untrimmed rectangles, so trimming does not stretch the rest. A
    // source 100 wide starting at -20, copied to 200 pixels at 0, has scale 2: the remaining 80
    // columns land at 40, 160 wide.
    const double sx = double(dstPixels.width()) / srcPixels.width();
    const double sy = double(dstPixels.height()) / srcPixels.height();
    const QRect target(dstPixels.left() + int((inside.left() - srcPixels.left()) * sx),
                       dstPixels.top() + int((inside.top() - srcPixels.top()) * sy),
                       std::max(1, int(inside.width() * sx)), std::max(1, int(inside.height() * sy)));
    const QRegion mask = maskRgn ? QD::LocalToPixel(*dst, ToQRegion(maskRgn)) : QRegion();
    // Reading and writing the same pixels (not into an open picture): read from a copy.
    const bool samePixels = QD::DrawSurface(*dst).image == &image && target.intersects(inside);
    // The copy holds just the inside part, so its rectangle restarts at (0,0). Otherwise the
    // QImage shares the pixels and copies none.
    const QImage source = samePixels ? image.copy(inside) : image;
    const QRect from = samePixels ? QRect(QPoint(0, 0), inside.size()) : inside;
    // A null region means no mask, while an empty region masks out everything.
    QD::CompositeImage(*dst, source, from, target, mode, maskRgn ? &mask : nullptr);
}
