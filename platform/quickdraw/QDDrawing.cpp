/*
 * Keeps the pen and colour state of the current port and draws shapes with it. A shape call
 * converts its local rectangle or region to port pixels, builds a QRegion from them and passes it
 * to QD::PaintShape with a mode and a paint source. Painting uses the pen's mode and source,
 * erasing the background source, inverting patXor with black, and filling a given pattern. Frame
 * calls subtract a shape inset by the pen size, or add the whole shape to the region being
 * recorded. State is read from the port at the time of each call, so the pen and colours must be
 * set before drawing.
 */
#include "quickdraw/QDDrawing.h"

#include "quickdraw/PixPat.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/Regions.h"


namespace {

Pattern MakePattern(UInt8 even, UInt8 odd)
{
    Pattern p;
    for (std::size_t i = 0; i < 8; ++i)
        p.pat[i] = i % 2 ? odd : even;
    return p;
}

GrafPort& Port()
{
    return CurrentPort();
}

// The inside of a shape, shrunk by the pen size, for framing.
QRect PenInset(const QRect& r)
{
    const PenState& pen = Port().pen;
    // A 10-pixel-wide rectangle with a pen 2 wide leaves 6. A pen too large for the shape leaves
    // an empty rectangle, so nothing is subtracted and the frame covers the whole shape.
    return r.adjusted(pen.pnSize.h, pen.pnSize.v, -pen.pnSize.h, -pen.pnSize.v);
}

void PenPaint(const QRegion& pixels)
{
    QD::PaintShape(Port(), pixels, Port().pen.pnMode, QD::PenSource(Port()));
}

void PaintWith(const QRegion& pixels, SInt16 mode, const QD::PaintSource& src)
{
    QD::PaintShape(Port(), pixels, mode, src);
}

// Starts from the pen's source for its colours and clears pixPat so that the one-bit pattern
// counts. A null pat keeps the pattern the pen's source supplied.
QD::PaintSource PatternSource(const Pattern* pat)
{
    QD::PaintSource src = QD::PenSource(Port());
    src.pixPat = nullptr;
    if (pat)
        src.pattern = *pat;
    return src;
}

// The source holds a pointer to the pattern's tile, so the handle must outlive the painting; the
// fill calls ensure this by taking it by value. A null handle falls back to the one-bit pattern of
// the pen's source.
QD::PaintSource PixPatSource(const PixPatHandle& pat)
{
    QD::PaintSource src = QD::PenSource(Port());
    src.pixPat = pat ? &PixPatImage(*pat) : nullptr;
    return src;
}

// Framing while a region is recorded adds the shape's area to it.
bool RecordShape(const QRegion& pixels)
{
    // True means the shape went into the open region and the caller must not paint it.
    auto& open = Port().GetImpl().openRegion;
    if (!open)
        return false;
    *open |= pixels;
    return true;
}

void FrameShape(const QRegion& outer, const QRegion& inner)
{
    // Recording takes the outer shape, not the ring. Painting takes the ring as one region, so no
    // pixel is painted twice, which matters for XOR.
    if (!RecordShape(outer))
        PenPaint(outer - inner);
}

QRect Pixels(const Rect& r)
{
    return EmptyRect(r) ? QRect() : QD::LocalToPixel(Port(), r);
}

QRegion RegionPixels(RgnHandle rgn)
{
    return rgn ? QD::LocalToPixel(Port(), ToQRegion(rgn)) : QRegion();
}

// The pixels a pen of w x h covers moving from a to b (pixel coordinates).
QRegion LinePixels(QPoint a, QPoint b, int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    if (a.x() == b.x() || a.y() == b.y()) {
        const QRect span = QRect(a, b).normalized();
        // The pen adds its size less one to the span: 5 pixels across with a pen 3 wide cover 7.
        return QRegion(span.x(), span.y(), span.width() + w - 1, span.height() + h - 1);
    }
    // The pen's rectangles are joined into one region first, so pixels where successive steps
    // overlap are painted once.
    QRegion pixels;
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    // The error term decides which axis steps. From (0,0) to (3,1), dx = 3, dy = -1 and err starts
    // at 2, giving (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    QPoint p = a;
    while (true) {
        pixels |= QRect(p.x(), p.y(), w, h);
        // Tested after the pen is added, so the end point is covered too.
        if (p == b)
            break;
        // Both tests use this one value, although the first may change err; a diagonal step takes
        // both branches.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
    return pixels;
}

RGBColor ClassicColor(SInt32 color)
{
    switch (color) {
    case whiteColor: return {0xFFFF, 0xFFFF, 0xFFFF};
    case yellowColor: return {0xFC00, 0xF37D, 0x052F};
    case magentaColor: return {0xF2D7, 0x0856, 0x84EC};
    case redColor: return {0xDD6B, 0x08C2, 0x06A2};
    case cyanColor: return {0x0241, 0xAB54, 0xEAFF};
    case greenColor: return {0x0000, 0x8000, 0x11B0};
    case blueColor: return {0x0000, 0x0000, 0xD400};
    // Black is the answer for blackColor and for unknown numbers alike.
    default: return {0, 0, 0};
    }
}

} // namespace

// Built on first use and kept for the life of the program, so callers may hold the reference.
const Pattern& GetQDGlobalsBlack()
{
    static const Pattern p = MakePattern(0xFF, 0xFF);
    return p;
}

const Pattern& GetQDGlobalsWhite()
{
    static const Pattern p = MakePattern(0x00, 0x00);
    return p;
}

const Pattern& GetQDGlobalsGray()
{
    // The rows alternate 10101010 and 01010101, a checkerboard with half the pixels set.
    static const Pattern p = MakePattern(0xAA, 0x55);
    return p;
}

const Pattern& GetQDGlobalsLightGray()
{
    static const Pattern p = [] {
        Pattern q;
        // One pixel in four is set, with every other row shifted by two.
        q.pat = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
        return q;
    }();
    return p;
}

const Pattern& GetQDGlobalsDarkGray()
{
    static const Pattern p = [] {
        Pattern q;
        // The light gray rows with each bit flipped (0x88 becomes 0x77, 0x22 becomes 0xDD), so
        // three pixels in four are set.
        q.pat = {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};
        return q;
    }();
    return p;
}

void GetPenState(PenState* state) { *state = Port().pen; }
// Replaces the whole pen, its location and colour pattern included; the visibility level belongs
// to the port and stays.
void SetPenState(const PenState* state) { Port().pen = *state; }

// Leaves the pen's location and visibility level as they are.
void PenNormal()
{
    PenState& pen = Port().pen;
    pen.pnSize = Point{1, 1};
    pen.pnMode = patCopy;
    pen.pnPat = GetQDGlobalsBlack();
    pen.pnPixPat.reset();
}

// Point lists the vertical value first, hence the swapped order here and in MoveTo.
void PenSize(SInt16 width, SInt16 height) { Port().pen.pnSize = Point{height, width}; }
void PenMode(SInt16 mode) { Port().pen.pnMode = mode; }

void PenPat(const Pattern* pat)
{
    Port().pen.pnPat = *pat;
    // The colour pattern is dropped so that it cannot stand in for the new one-bit pattern.
    Port().pen.pnPixPat.reset();
}

void PenPixPat(PixPatHandle pat) { Port().pen.pnPixPat = std::move(pat); }
void BackPat(const Pattern* pat) { Port().bkPat = *pat; }
// A counter, not a flag: nested HidePen calls each need their own ShowPen.
void HidePen() { --Port().pnVisLevel; }
void ShowPen() { ++Port().pnVisLevel; }
void GetPen(Point* pt) { *pt = Port().pen.pnLoc; }
void MoveTo(SInt16 h, SInt16 v) { Port().pen.pnLoc = Point{v, h}; }

void Move(SInt16 dh, SInt16 dv)
{
    const Point p = Port().pen.pnLoc;
    // Added in 32 bits because a sum such as 32000 + 1000 does not fit a SInt16.
    MoveTo(ClampCoordinate(SInt32(p.h) + dh), ClampCoordinate(SInt32(p.v) + dv));
}

void LineTo(SInt16 h, SInt16 v)
{
    GrafPort& port = Port();
    const QPoint from = QD::LocalToPixel(port, port.pen.pnLoc);
    const QPoint to = QD::LocalToPixel(port, Point{v, h});
    // Painting comes before MoveTo, which overwrites the starting point. The pen moves even when
    // its size is zero and nothing is painted.
    PenPaint(LinePixels(from, to, port.pen.pnSize.h, port.pen.pnSize.v));
    MoveTo(h, v);
}

void Line(SInt16 dh, SInt16 dv)
{
    const Point p = Port().pen.pnLoc;
    LineTo(ClampCoordinate(SInt32(p.h) + dh), ClampCoordinate(SInt32(p.v) + dv));
}

void RGBForeColor(const RGBColor* color) { Port().foreColor = *color; }
void RGBBackColor(const RGBColor* color) { Port().backColor = *color; }
void GetForeColor(RGBColor* color) { *color = Port().foreColor; }
void GetBackColor(RGBColor* color) { *color = Port().backColor; }
void OpColor(const RGBColor* color) { Port().opColor = *color; }
void GetOpColor(RGBColor* color) { *color = Port().opColor; }
void ForeColor(SInt32 color) { Port().foreColor = ClassicColor(color); }
void BackColor(SInt32 color) { Port().backColor = ClassicColor(color); }

void FrameRect(const Rect& r)
{
    const QRect px = Pixels(r);
    FrameShape(QRegion(px), QRegion(PenInset(px)));
}

void PaintRect(const Rect& r) { PenPaint(QRegion(Pixels(r))); }
void EraseRect(const Rect& r) { PaintWith(QRegion(Pixels(r)), patCopy, QD::BackSource(Port())); }
void InvertRect(const Rect& r) { PaintWith(QRegion(Pixels(r)), patXor, PatternSource(&GetQDGlobalsBlack())); }
void FillRect(const Rect& r, const Pattern* pat) { PaintWith(QRegion(Pixels(r)), patCopy, PatternSource(pat)); }

void FrameOval(const Rect& r)
{
    const QRect px = Pixels(r);
    FrameShape(QD::OvalRegion(px), QD::OvalRegion(PenInset(px)));
}

void PaintOval(const Rect& r) { PenPaint(QD::OvalRegion(Pixels(r))); }
void EraseOval(const Rect& r) { PaintWith(QD::OvalRegion(Pixels(r)), patCopy, QD::BackSource(Port())); }
void InvertOval(const Rect& r) { PaintWith(QD::OvalRegion(Pixels(r)), patXor, PatternSource(&GetQDGlobalsBlack())); }

void FrameRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    const QRect px = Pixels(r);
    const PenState& pen = Port().pen;
    // The corner ovals lose the pen size on both sides: a width of 16 with a pen 2 wide becomes 12
    // for the inner shape.
    FrameShape(QD::RoundRectRegion(px, ovalWidth, ovalHeight),
               QD::RoundRectRegion(PenInset(px), SInt16(ovalWidth - 2 * pen.pnSize.h),
                               SInt16(ovalHeight - 2 * pen.pnSize.v)));
}

void PaintRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    PenPaint(QD::RoundRectRegion(Pixels(r), ovalWidth, ovalHeight));
}

void EraseRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    PaintWith(QD::RoundRectRegion(Pixels(r), ovalWidth, ovalHeight), patCopy, QD::BackSource(Port()));
}

void FrameRgn(RgnHandle rgn)
{
    if (!rgn)
        return;
    const PenState& pen = Port().pen;
    StRegion inner;
    // InsetRgn changes its region in place, so a copy is inset and the caller's region stays
    // whole.
    CopyRgn(rgn, inner);
    InsetRgn(inner, pen.pnSize.h, pen.pnSize.v);
    FrameShape(RegionPixels(rgn), RegionPixels(inner));
}

void PaintRgn(RgnHandle rgn) { PenPaint(RegionPixels(rgn)); }
void EraseRgn(RgnHandle rgn) { PaintWith(RegionPixels(rgn), patCopy, QD::BackSource(Port())); }
void InvertRgn(RgnHandle rgn) { PaintWith(RegionPixels(rgn), patXor, PatternSource(&GetQDGlobalsBlack())); }
void FillRgn(RgnHandle rgn, const Pattern* pat) { PaintWith(RegionPixels(rgn), patCopy, PatternSource(pat)); }
void FillCRect(const Rect& r, PixPatHandle pat) { PaintWith(QRegion(Pixels(r)), patCopy, PixPatSource(pat)); }
void FillCRgn(RgnHandle rgn, PixPatHandle pat) { PaintWith(RegionPixels(rgn), patCopy, PixPatSource(pat)); }

void GetCPixel(SInt16 h, SInt16 v, RGBColor* color)
{
    const QImage& image = GrafPortImage(Port());
    const QPoint p = QD::LocalToPixel(Port(), Point{v, h});
    if (!image.rect().contains(p)) {
        *color = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        return;
    }
    // Stored pixels are premultiplied, so the alpha is divided out first. Multiplying by 0x101
    // repeats the byte, so 0x80 becomes 0x8080 and 0xFF the full 0xFFFF.
    const QRgb px = qUnpremultiply(image.pixel(p));
    *color = RGBColor{UInt16(qRed(px) * 0x101), UInt16(qGreen(px) * 0x101), UInt16(qBlue(px) * 0x101)};
}

void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color)
{
    QD::PaintSource src = QD::PenSource(Port());
    // A solid pattern makes the one pixel take the given colour, whatever the pen's pattern is at
    // that position.
    src.pattern = GetQDGlobalsBlack();
    src.pixPat = nullptr;
    src.fore = QD::ToQRgb(*color);
    PaintWith(QRegion(QRect(QD::LocalToPixel(Port(), Point{v, h}), QSize(1, 1))), patCopy, src);
}
