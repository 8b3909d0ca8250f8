// A drawing port: a raster image (32-bit premultiplied ARGB) with QuickDraw's drawing state.
// Local coordinates: the port rectangle's top-left is the image's first pixel; SetOrigin
// moves the local coordinate system. The clip region is in local coordinates, the visible
// region in port pixels. A window port's owner installs a flush hook that presents the
// pixels when QDFlushPortBuffer (or a Core Graphics flush) is called.
#pragma once

#include "quickdraw/MacRegion.h"
#include "quickdraw/QDTypes.h"

#include <functional>
#include <memory>

class Picture;

class GrafPort {
public:
    // A port of bounds' size, its local coordinates starting at bounds' top-left, painted
    // white. Throws LException(memFullErr) when the pixels cannot be had or the size is absurd.
    explicit GrafPort(const Rect& bounds);
    // A port of the picture's size (local coordinates from (0, 0)) whose pixels are the
    // picture's, shared until something draws into the port.
    explicit GrafPort(const Picture& pixels);
    // A port without pixels of its own: a paint device (a printer's page) that the
    // platform attaches draws what the port is given, at the device's own resolution.
    struct DevicePortTag {};
    GrafPort(const Rect& bounds, DevicePortTag);
    ~GrafPort();
    GrafPort(const GrafPort&) = delete;
    GrafPort& operator=(const GrafPort&) = delete;

    const Rect& GetPortRect() const { return mPortRect; }
    void SetOrigin(SInt16 h, SInt16 v);
    // New size (a resized window); pixels that still fit are kept, new ones are white.
    void SetPortSize(SInt16 width, SInt16 height);

    // Global (screen) position of the port's first pixel, for LocalToGlobal and GetMouse.
    Point GetGlobalOffset() const { return mGlobalOffset; }
    void SetGlobalOffset(Point p) { mGlobalOffset = p; }

    RgnHandle GetClipRgn() const { return mClipRgn; }
    RgnHandle GetVisRgn() const { return mVisRgn; }

    // How a flush presents: QDFlushPortBuffer's at most once per display refresh (waiting for
    // the next one when it comes sooner), a Core Graphics flush of what was drawn at once.
    enum class FlushPace { OncePerRefresh, AtOnce };
    // Called with the pixel area to present (nullptr: all) and the pace.
    using FlushHook = std::function<void(const Rect* pixels, FlushPace pace)>;
    void SetFlushHook(FlushHook hook) { mFlushHook = std::move(hook); }
    void Flush(const Rect* pixels, FlushPace pace = FlushPace::OncePerRefresh);

    // The pixels as a plain description (for plug-ins and encoders): native-endian 32-bit
    // premultiplied ARGB words, rows GetPixRowBytes apart.
    UInt8* GetPixBaseAddr();
    SInt32 GetPixRowBytes() const;
    static constexpr SInt16 kPixelSize = 32;

    // Drawing state, as QuickDraw keeps it in the port.
    PenState pen;
    RGBColor foreColor{0, 0, 0};
    RGBColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor opColor{0xFFFF, 0xFFFF, 0xFFFF}; // blend weight
    Pattern bkPat{};
    SInt16 txFont = systemFont;
    SInt16 txSize = 0; // 0: the font's default size (12)
    Style txFace = normal;
    SInt16 txMode = srcOr;
    SInt16 pnVisLevel = 0; // below 0 the pen is hidden (HidePen / ShowPen)

    struct Impl;
    Impl& GetImpl() { return *mImpl; }
    const Impl& GetImpl() const { return *mImpl; }

private:
    void InitState();

    std::unique_ptr<Impl> mImpl;
    Rect mPortRect{};
    Point mGlobalOffset{};
    RgnHandle mClipRgn;
    RgnHandle mVisRgn;
    FlushHook mFlushHook;
};

using GrafPtr = GrafPort*;
using CGrafPtr = GrafPort*;
using GWorldPtr = GrafPort*;
using WindowPtr = GrafPort*;
