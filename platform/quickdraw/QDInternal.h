// What the QuickDraw calls share inside platform/quickdraw: where a port's drawing lands,
// clipping in pixels, colours as Qt values and the transfer-mode painter.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "quickdraw/QtBridge.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <optional>

struct Picture::Impl {
    QImage image; // of the frame's size: 32-bit premultiplied ARGB, or 16-bit RGB when compact
};

struct GrafPort::Impl {
    QImage image;
    // An open picture: drawing goes into its image, placed at its frame's pixels.
    struct Recording {
        Rect frame;
        QImage image;
        std::unique_ptr<Picture> picture; // handed out by ClosePicture
    };
    std::optional<Recording> recording;
    std::optional<QRegion> openRegion; // OpenRgn ... CloseRgn
    // A device port draws here instead of into image (NewDevicePort).
    QPainter* device = nullptr;
};

namespace QD {

// The image that drawing on the port changes, and the port pixel of its first pixel.
struct Surface {
    QImage* image = nullptr;
    QPoint origin;
};
Surface DrawSurface(GrafPort& port);

QPoint LocalToPixel(const GrafPort& port, Point p);
QRect LocalToPixel(const GrafPort& port, const Rect& r);
QRegion LocalToPixel(const GrafPort& port, const QRegion& r);
// Clip region, visible region and the surface's bounds, in surface pixels.
QRegion SurfaceClip(GrafPort& port, const Surface& surface);

// A device port's painter (nullptr for a raster port or while a picture is recorded), with
// its clip set to the port's clip and visible regions; restored when it goes.
class DeviceDrawing {
public:
    explicit DeviceDrawing(GrafPort& port);
    ~DeviceDrawing();
    DeviceDrawing(const DeviceDrawing&) = delete;
    DeviceDrawing& operator=(const DeviceDrawing&) = delete;
    QPainter* get() const { return mPainter; }
    explicit operator bool() const { return mPainter != nullptr; }
    QPainter* operator->() const { return mPainter; }

private:
    QPainter* mPainter = nullptr;
};

inline QRgb ToQRgb(const RGBColor& c)
{
    return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
}
inline QColor ToQColor(const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }
inline RGBColor FromQColor(const QColor& c)
{
    const QRgba64 v = c.rgba64();
    return RGBColor{v.red(), v.green(), v.blue()};
}

// What a pattern mode paints with: a one-bit pattern in two colours or a colour pattern.
struct PaintSource {
    Pattern pattern;
    const QImage* pixPat = nullptr;
    QRgb fore = 0xFF000000;
    QRgb back = 0xFFFFFFFF;
    QRgb weight = 0xFFFFFFFF; // blend weight
};
PaintSource PenSource(const GrafPort& port);
PaintSource BackSource(const GrafPort& port);

// Paints a shape given in port pixels with a pattern transfer mode, clipped. Shapes drawn
// while a region is being recorded (OpenRgn) are added to it instead.
void PaintShape(GrafPort& port, const QRegion& shapePixels, SInt16 mode, const PaintSource& src);
// Applies a source transfer mode to one pixel (dest premultiplied, source straight ARGB).
QRgb ApplySourceMode(QRgb dest, QRgb source, SInt16 mode, QRgb fore, QRgb back, QRgb weight);

// The font of the port's text state, with pixel size = point size (72 dpi).
QFont PortFont(const GrafPort& port);

// Measures texts as the width calls do, in the current port's text state as it is when this is
// made: making a font and finding its glyphs costs more than measuring most texts, so callers
// that measure many (wrapping) make one of these.
class PortTextWidths {
public:
    PortTextWidths();
    SInt16 operator()(const QString& text) const;
    const QFont& Font() const { return mFont; }

private:
    QFont mFont;
    Style mFace;
    std::optional<QFontMetricsF> mMetrics; // none without fonts (no GUI application)
};

} // namespace QD

namespace QD {
// An image file's pixels, when its sides are at most maxSide (checked before decoding).
bool IsPNG(const UInt8* data, std::size_t size);
QImage ReadImageData(const UInt8* data, std::size_t size, int maxSide);
// The pixels of the oval and of the rounded rectangle inscribed in r.
QRegion OvalRegion(const QRect& r);
QRegion RoundRectRegion(const QRect& r, int ovalWidth, int ovalHeight);
// The part of src's srcRect, scaled to target, that falls into visible (all in pixels).
QImage ScaledPortion(const QImage& src, const QRect& srcRect, const QRect& target, const QRect& visible);
// Draws srcRect of image into targetPixels (port pixels) of the port with a source mode,
// clipped (and masked, mask in port pixels).
void CompositeImage(GrafPort& port, const QImage& image, const QRect& srcRect, const QRect& targetPixels,
                    SInt16 mode, const QRegion* mask);
} // namespace QD
