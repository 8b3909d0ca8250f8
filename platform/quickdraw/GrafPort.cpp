/*
 * Creates drawing ports and keeps their pixel image, port rectangle and regions in step. A port
 * starts with blank white pixels, with a picture's pixels, or with none when a painter stands in
 * for them; its clip begins wide open and its visible region covers the whole port. Changing the
 * origin renames coordinates without touching pixels, while changing the size replaces the image.
 * Drawing code elsewhere reaches the image through GrafPortImage.
 */
#include "quickdraw/GrafPort.h"

#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QtBridge.h"
#include "quickdraw/Regions.h"
#include "toolbox/Handles.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <QPainter>

namespace {

constexpr Rect kWideOpen{-32767, -32767, 32767, 32767};

QImage MakeImage(SInt32 width, SInt32 height)
{
    if (width < 0 || height < 0)
        Throw_(paramErr, "negative port size");
    // Four bytes per pixel: 640 x 480 needs 1,228,800 bytes.
    if (Size(width) * height * 4 > kMaxHandleSize)
        Throw_(memFullErr, "port too large");
    // An empty port is allowed and has a null image, so GetPixBaseAddr gives nullptr for it.
    if (width == 0 || height == 0)
        return {};
    QImage image = NewPictureImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        Throw_(memFullErr, "no memory for the port's pixels");
    image.fill(Qt::white);
    return image;
}

} // namespace

GrafPort::GrafPort(const Rect& bounds)
    : mImpl(std::make_unique<Impl>()), mPortRect(bounds), mClipRgn(NewRgn()), mVisRgn(NewRgn())
{
    try {
        mImpl->image = MakeImage(bounds.Width(), bounds.Height());
    } catch (...) {
        // A constructor that throws never runs its destructor, so the regions must be disposed of
        // here; mImpl frees itself.
        DisposeRgn(mClipRgn);
        DisposeRgn(mVisRgn);
        throw;
    }
    InitState();
}

GrafPort::GrafPort(const Picture& pixels)
    : mImpl(std::make_unique<Impl>()),
      mPortRect{0, 0, ClampCoordinate(pixels.picFrame.Height()), ClampCoordinate(pixels.picFrame.Width())},
      mClipRgn(NewRgn()), mVisRgn(NewRgn())
{
    // QImage shares its pixels until one side is written to, so the picture keeps its own.
    mImpl->image = PictureImage(pixels);
    InitState();
}

void GrafPort::InitState()
{
    pen.pnPat = GetQDGlobalsBlack();
    bkPat = GetQDGlobalsWhite();
    RectRgn(mClipRgn, kWideOpen);
    // The visible region is in port pixels and therefore starts at (0, 0), not at the port
    // rectangle's corner.
    SetRectRgn(mVisRgn, 0, 0, ClampCoordinate(mPortRect.Width()), ClampCoordinate(mPortRect.Height()));
}

GrafPort::GrafPort(const Rect& bounds, DevicePortTag)
    : mImpl(std::make_unique<Impl>()), mPortRect(bounds), mClipRgn(NewRgn()), mVisRgn(NewRgn())
{
    pen.pnPat = GetQDGlobalsBlack();
    bkPat = GetQDGlobalsWhite();
    RectRgn(mClipRgn, kWideOpen);
    SetRectRgn(mVisRgn, 0, 0, ClampCoordinate(bounds.Width()), ClampCoordinate(bounds.Height()));
}

GrafPort::~GrafPort()
{
    // The current port must not go on pointing at a port that is gone.
    if (GetQDPort() == this)
        SetPort(nullptr);
    DisposeRgn(mClipRgn);
    DisposeRgn(mVisRgn);
}

void GrafPort::SetOrigin(SInt16 h, SInt16 v)
{
    const SInt32 w = mPortRect.Width();
    const SInt32 hgt = mPortRect.Height();
    // Only the rectangle moves: a port 100 wide and 50 high given the origin h = 10, v = 20
    // becomes top 20, left 10, bottom 70, right 110. The clip region keeps its numbers, so it now
    // covers other pixels.
    mPortRect = Rect{v, h, ClampCoordinate(SInt32(v) + hgt), ClampCoordinate(SInt32(h) + w)};
}

void GrafPort::SetPortSize(SInt16 width, SInt16 height)
{
    // Made before anything is changed: if this throws, the port keeps its old size and pixels.
    QImage image = MakeImage(width, height);
    if (!image.isNull() && !mImpl->image.isNull()) {
        QPainter painter(&image);
        // Source mode copies old pixels with their alpha; normal blending would mix transparent
        // ones with the new white.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, mImpl->image);
    }
    mImpl->image = std::move(image);
    mPortRect.right = ClampCoordinate(SInt32(mPortRect.left) + width);
    mPortRect.bottom = ClampCoordinate(SInt32(mPortRect.top) + height);
    SetRectRgn(mVisRgn, 0, 0, width, height);
}

void GrafPort::Flush(const Rect* pixels, FlushPace pace)
{
    if (mFlushHook)
        mFlushHook(pixels, pace);
}

UInt8* GrafPort::GetPixBaseAddr()
{
    // The non-const bits() first gives the port its own copy if the pixels are shared, so an
    // address taken earlier may no longer be the port's.
    return mImpl->image.isNull() ? nullptr : mImpl->image.bits();
}

SInt32 GrafPort::GetPixRowBytes() const
{
    return static_cast<SInt32>(mImpl->image.bytesPerLine());
}

QImage& GrafPortImage(GrafPort& port)
{
    return port.GetImpl().image;
}

const QImage& GrafPortImage(const GrafPort& port)
{
    return port.GetImpl().image;
}

std::unique_ptr<GrafPort> NewDevicePort(QPainter& painter, const Rect& bounds)
{
    auto port = std::make_unique<GrafPort>(bounds, GrafPort::DevicePortTag{});
    // The port only points at the painter, which has to outlive the port's drawing.
    port->GetImpl().device = &painter;
    return port;
}

Rect FromQRect(const QRect& r)
{
    // QRect's bottom() is top + height - 1, while a Rect's bottom lies one past the last row, so
    // the edges are added up here: top 10 and height 5 give 15, not 14. The sums use 64 bits so
    // that they cannot overflow.
    return Rect{ClampCoordinate(r.top()), ClampCoordinate(r.left()),
                ClampCoordinate(SInt64(r.top()) + r.height()),
                ClampCoordinate(SInt64(r.left()) + r.width())};
}
