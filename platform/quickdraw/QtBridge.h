// Qt faces of QuickDraw objects, for the rest of platform/ only (the framework's windows,
// media, the event filter). System code never includes this header.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "quickdraw/GrafPort.h"
#include "quickdraw/IconServices.h"
#include "quickdraw/MacRegion.h"
#include "quickdraw/Picture.h"
#include "quickdraw/PixPat.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <memory>
#include <vector>

struct MacRegion::Impl {
    QRegion region;
};

inline QRegion& ToQRegion(RgnHandle rgn) { return rgn->GetImpl().region; }
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
Rect FromQRect(const QRect& r);

// A port that draws on the painter's device (a printer's page) instead of pixels of its own:
// shapes and text as the device's vectors, pictures with all of their own pixels (a caller
// that draws a large picture small gives it the size it has on the device). The painter's
// transform maps port pixels to device units; it must outlive the port.
std::unique_ptr<GrafPort> NewDevicePort(QPainter& painter, const Rect& bounds);

// The port's pixels (32-bit premultiplied ARGB); pixel (0,0) is the port rectangle's top-left.
QImage& GrafPortImage(GrafPort& port);
const QImage& GrafPortImage(const GrafPort& port);
// The pictures of a registered icon (quickdraw/IconServices.h), smallest first.
std::vector<QImage> IconRefImages(IconRef iconRef);
// A picture's image (32-bit premultiplied ARGB); its size is the picture frame's size.
QImage PictureImage(const Picture& pic);
// The font that text in those text traits is measured and drawn with (sizes in pixels).
QFont TextTraitsFont(ResIDT id);
// The tile of a colour pattern.
const QImage& PixPatImage(const PixPat& pat);
// A new image for pixels (not filled); a large one takes its memory from what a picture
// freed while a StPictureMemory is alive (an export), instead of from the system.
QImage NewPictureImage(int width, int height, QImage::Format format);
// A picture of a copy of the image, with the given frame (of the image's size when empty). A
// compact image (16-bit RGB, CompactImage) of the frame's size stays compact.
PicHandle NewPictureFromImage(const QImage& image, const Rect& frame);
// The pixels of an opaque image in 16 bits, as CompactPicture keeps them; a null image when
// any pixel is not opaque.
QImage CompactImage(const QImage& image);
// A new compact image (not filled): its pixels in a shared slot when they fit one, since
// compact pictures are the ones kept for long and by the thousand.
QImage NewCompactImage(QSize size);
// One opaque pixel in the compact 16 bits.
inline quint16 CompactPixel(unsigned red, unsigned green, unsigned blue)
{
    return quint16(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}
