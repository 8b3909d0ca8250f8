/*
 * Draws antialiased paths, shapes and text into a port's pixel image through one QPainter that
 * lives as long as the context. QDBeginCGContext sets up the painter, clip and upward axis; later
 * calls gather colours, line style and a current path in the context, and stroking or filling
 * draws that path and then empties it. Ellipses, text and cleared rectangles are drawn at once and
 * leave the current path alone. The context refers to the port without owning it, so the port must
 * outlive it, and QDEndCGContext must be called to end the painting.
 */
#include "quickdraw/CoreGraphics.h"

#include "quickdraw/QDInternal.h"
#include "toolbox/MacErrors.h"
#include "toolbox/TextEncoding.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

class CGPath {
public:
    QPainterPath path;
};

// The painter is declared after the port and height, and opens on the port's own image, not on a
// copy, so drawing needs no step to copy it back.
class CGContext {
public:
    explicit CGContext(GrafPort& p) : port(p), height(p.GetPortRect().Height()), painter(&GrafPortImage(p))
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The clip region is local and has to be moved to pixels before it is intersected with the
        // visible region, which is in pixels already. It is set before the flip below, because a
        // painter reads a clip region in the transform of the moment. Regions changed after this
        // do not reach the context.
        painter.setClipRegion(QD::LocalToPixel(port, ToQRegion(port.GetClipRgn())) & ToQRegion(port.GetVisRgn()));
        // Core Graphics' upward y axis.
        painter.setTransform(QTransform(1, 0, 0, -1, 0, height));
        // A QPen starts with square caps and bevel joins, so Core Graphics' defaults of butt caps
        // and mitre joins are set here.
        stroke.setCapStyle(Qt::FlatCap);
        stroke.setJoinStyle(Qt::MiterJoin);
    }

    GrafPort& port;
    // The flip maps y to height - y: in a port 100 high, y = 0 is the bottom edge at pixel 100 and
    // y = 100 the top edge at pixel 0.
    int height;
    QPainter painter;
    QPainterPath path;
    QPen stroke{QColor(Qt::black), 1.0};
    QColor fill{Qt::black};
    QFont font;
    CGTextDrawingMode textMode = kCGTextFill;
};

namespace {

QColor Color(CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    // Components outside 0 to 1 are clamped, so 1.5 counts as 1.0.
    const auto c = [](CGFloat v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(c(r)), float(c(g)), float(c(b)), float(c(a)));
}

} // namespace

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context)
{
    // A port with no pixels, such as one of zero width or a device port, gives the painter nothing
    // to draw on and is refused.
    if (!port || !context || GrafPortImage(*port).isNull())
        return paramErr;
    *context = new CGContext(*port);
    return noErr;
}

OSStatus QDEndCGContext(CGrafPtr, CGContextRef* context)
{
    if (!context)
        return paramErr;
    delete *context;
    *context = nullptr;
    return noErr;
}

void CGContextSetShouldAntialias(CGContextRef c, bool antialias) { c->painter.setRenderHint(QPainter::Antialiasing, antialias); }
void CGContextSetLineWidth(CGContextRef c, CGFloat width) { c->stroke.setWidthF(width); }

void CGContextSetLineCap(CGContextRef c, CGLineCap cap)
{
    c->stroke.setCapStyle(cap == kCGLineCapRound ? Qt::RoundCap : cap == kCGLineCapSquare ? Qt::SquareCap : Qt::FlatCap);
}

void CGContextSetLineJoin(CGContextRef c, CGLineJoin join)
{
    c->stroke.setJoinStyle(join == kCGLineJoinRound ? Qt::RoundJoin : join == kCGLineJoinBevel ? Qt::BevelJoin : Qt::MiterJoin);
}

void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a) { c->stroke.setColor(Color(r, g, b, a)); }
void CGContextSetRGBFillColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a) { c->fill = Color(r, g, b, a); }
void CGContextBeginPath(CGContextRef c) { c->path = QPainterPath(); }
void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y) { c->path.moveTo(x, y); }
void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y) { c->path.lineTo(x, y); }

void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                     int clockwise)
{
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    double sweep = (endAngle - startAngle) * kDegrees;
    // The sweep must run in the asked direction, so whole turns are taken off until it is no
    // longer positive: clockwise from 0 to 90 degrees gives 90 - 360 = -270. The other case
    // mirrors this, turning -90 into 270.
    if (clockwise && sweep > 0)
        sweep -= 360.0 * std::ceil(sweep / 360.0);
    if (!clockwise && sweep < 0)
        sweep += 360.0 * std::ceil(-sweep / 360.0);
    const QRectF box(x - radius, y - radius, 2 * radius, 2 * radius);
    // In the upward y axis, Qt's counter-clockwise angles run the same way as Core Graphics'.
    c->path.arcMoveTo(box, -startAngle * kDegrees);
    // Qt puts angle a at y - radius * sin(a), so both start and sweep are negated: a start of 90
    // degrees is passed as -90 and lands at y + radius, the top in the upward axis.
    c->path.arcTo(box, -startAngle * kDegrees, -sweep);
}

void CGContextClosePath(CGContextRef c) { c->path.closeSubpath(); }

void CGContextAddPath(CGContextRef c, CGPathRef path)
{
    if (path)
        c->path.addPath(path->path);
}

void CGContextStrokePath(CGContextRef c)
{
    c->painter.strokePath(c->path, c->stroke);
    // The path is used up by drawing; to fill and stroke the same shape, callers add it again.
    c->path = QPainterPath();
}

void CGContextFillPath(CGContextRef c)
{
    c->painter.fillPath(c->path, c->fill);
    c->path = QPainterPath();
}

void CGContextFillEllipseInRect(CGContextRef c, CGRect r)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    c->painter.fillPath(ellipse, c->fill);
}

void CGContextClearRect(CGContextRef c, CGRect r)
{
    c->painter.save();
    // Painting a transparent colour in the normal mode would change nothing; Clear mode zeroes the
    // pixels. The save and restore keep that mode from reaching later drawing.
    c->painter.setCompositionMode(QPainter::CompositionMode_Clear);
    c->painter.fillRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height), Qt::transparent);
    c->painter.restore();
}

void CGContextFlush(CGContextRef c) { c->port.Flush(nullptr, GrafPort::FlushPace::AtOnce); }
void CGContextSynchronize(CGContextRef c) { c->port.Flush(nullptr, GrafPort::FlushPace::AtOnce); }

void CGContextSelectFont(CGContextRef c, const char* name, CGFloat size, CGTextEncoding)
{
    c->font = QFont();
    c->font.setFamilies({QString::fromUtf8(name ? name : ""), "DejaVu Sans"});
    // QFont takes only pixel sizes above zero, so the rounded size is held to at least 1.
    c->font.setPixelSize(std::max(1, int(std::lround(size))));
}

void CGContextSetTextDrawingMode(CGContextRef c, CGTextDrawingMode mode) { c->textMode = mode; }

void CGContextShowTextAtPoint(CGContextRef c, CGFloat x, CGFloat y, const char* text, std::size_t length)
{
    // Glyphs need a GUI application's fonts.
    if (!text || c->textMode == kCGTextInvisible || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QString s = QString::fromStdString(TextEncoding::StoredToUTF8(std::string_view(text, length)));
    QPainterPath glyphs;
    // The outline is built around a baseline at (0, 0) and then mapped to (x + gx, y - gy), so a
    // point 10 above the baseline, gy = -10, ends at y + 10.
    glyphs.addText(0, 0, c->font, s);
    // Glyphs are laid out downwards; turn them upright in the upward axis.
    const QPainterPath placed = QTransform(1, 0, 0, -1, x, y).map(glyphs);
    if (c->textMode == kCGTextFill || c->textMode == kCGTextFillStroke)
        c->painter.fillPath(placed, c->fill);
    if (c->textMode == kCGTextStroke || c->textMode == kCGTextFillStroke)
        c->painter.strokePath(placed, c->stroke);
}

CGMutablePathRef CGPathCreateMutable() { return new CGPath; }
void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform*, CGFloat x, CGFloat y) { path->path.moveTo(x, y); }
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform*, CGFloat x, CGFloat y) { path->path.lineTo(x, y); }
void CGPathRelease(CGPathRef path) { delete path; }
