/*
 * Holds one current port per thread and applies whole-port calls to it or to a port passed in. The
 * pointer is not owned, so a port must outlive its time as the current one. Conversions move
 * between global, local and pixel coordinates using the port rectangle's top left corner and the
 * port's global offset.
 */
#include "quickdraw/QDPorts.h"

#include "quickdraw/QDInternal.h"
#include "quickdraw/Regions.h"

namespace {

// Each thread has its own current port, so that worker threads can draw into offscreen
// worlds of their own while the main thread draws its windows.
thread_local GrafPtr gCurrentPort = nullptr;

GrafPort& EmptyPort()
{
    // One per thread, so state set without a current port stays in that thread and persists
    // between calls.
    thread_local GrafPort port(Rect{0, 0, 0, 0});
    return port;
}

} // namespace

void GetPort(GrafPtr* port)
{
    *port = gCurrentPort;
}

GrafPtr GetQDPort()
{
    return gCurrentPort;
}

void SetPort(GrafPtr port)
{
    gCurrentPort = port;
}

GrafPort& CurrentPort()
{
    return gCurrentPort ? *gCurrentPort : EmptyPort();
}

void GetGWorld(CGrafPtr* port, void** device)
{
    *port = gCurrentPort;
    if (device)
        *device = nullptr;
}

void SetGWorld(CGrafPtr port, void*)
{
    gCurrentPort = port;
}

void SetOrigin(SInt16 h, SInt16 v)
{
    CurrentPort().SetOrigin(h, v);
}

Rect* GetPortBounds(CGrafPtr port, Rect* r)
{
    *r = port ? port->GetPortRect() : Rect{};
    return r;
}

void GlobalToLocal(Point* pt)
{
    const GrafPort& port = CurrentPort();
    const Rect& pr = port.GetPortRect();
    // With a global offset of 100 and a left edge of 10, global 150 becomes local 60;
    // LocalToGlobal reverses it. The sums are 32-bit so that they cannot overflow before clamping.
    pt->h = ClampCoordinate(SInt32(pt->h) - port.GetGlobalOffset().h + pr.left);
    pt->v = ClampCoordinate(SInt32(pt->v) - port.GetGlobalOffset().v + pr.top);
}

void LocalToGlobal(Point* pt)
{
    const GrafPort& port = CurrentPort();
    const Rect& pr = port.GetPortRect();
    pt->h = ClampCoordinate(SInt32(pt->h) - pr.left + port.GetGlobalOffset().h);
    pt->v = ClampCoordinate(SInt32(pt->v) - pr.top + port.GetGlobalOffset().v);
}

void GetClip(RgnHandle dst)
{
    CopyRgn(CurrentPort().GetClipRgn(), dst);
}

void SetClip(RgnHandle src)
{
    CopyRgn(src, CurrentPort().GetClipRgn());
}

void ClipRect(const Rect& r)
{
    RectRgn(CurrentPort().GetClipRgn(), r);
}

RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle dst)
{
    if (port) {
        CopyRgn(port->GetVisRgn(), dst);
        // Kept in pixels; handed out in local coordinates.
        OffsetRgn(dst, port->GetPortRect().left, port->GetPortRect().top);
    }
    return dst;
}

void SetPortVisibleRegion(CGrafPtr port, RgnHandle src)
{
    if (!port)
        return;
    CopyRgn(src, port->GetVisRgn());
    // Local coordinates become pixels by subtracting the port's origin. Negating in 32 bits
    // matters for -32768, whose opposite does not fit a SInt16.
    OffsetRgn(port->GetVisRgn(), ClampCoordinate(-SInt32(port->GetPortRect().left)),
              ClampCoordinate(-SInt32(port->GetPortRect().top)));
}

void SetPortClipRegion(CGrafPtr port, RgnHandle src)
{
    if (port)
        CopyRgn(src, port->GetClipRgn());
}

void QDFlushPortBuffer(CGrafPtr port, RgnHandle region)
{
    if (!port)
        return;
    if (!region) {
        port->Flush(nullptr);
        return;
    }
    // Flush takes one rectangle in pixels, so the region is reduced to its bounding box and cut to
    // the image.
    const QRect pixels = QD::LocalToPixel(*port, FromQRect(ToQRegion(region).boundingRect()))
                             .intersected(GrafPortImage(*port).rect());
    const Rect r = FromQRect(pixels);
    port->Flush(&r);
}
