/*
 * Paints two landscapes from fixed fractions of the width and height, so one composition fits any
 * size. Each public function passes a paint function to Painted, which supplies the image and a
 * painter without a pen; the paint function then lays shapes from back to front, later ones
 * covering earlier ones. The order of drawing is therefore part of the picture. Nothing is kept
 * between calls, and even the scattered flowers come from a fixed seed, so repeated calls give the
 * same layout.
 */
#include "effects/EffectSamplePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A picture of the size drawn by paint(painter, width, height), smoothly, shapes unframed.
QImage Painted(QSize size, void (*paint)(QPainter&, double, double))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. Opaque black gives the translucent shapes something
    // defined to blend with and keeps the finished picture opaque.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paint(p, size.width(), size.height());
    return image;
}

// A band of land whose top follows a gentle wave, filled down to the bottom edge.
QPainterPath Hill(double w, double h, double base, double rise, double phase)
{
    QPainterPath path(QPointF(0, h));
    path.lineTo(0, base * h);
    const int pieces = 4;
    for (int i = 0; i < pieces; ++i) {
        const double x0 = w * i / pieces;
        const double x1 = w * (i + 1) / pieces;
        // y grows downward, so a negative lift is a crest. Only the parity of phase matters: 0
        // starts with a crest, 1 with a trough.
        const double lift = (i + int(phase)) % 2 == 0 ? -rise : rise;
        // The curve is pulled toward the control point, not through it. With base 0.62, rise 0.05
        // and phase 0, the first piece bends toward 0.57 and ends at 0.635, and the second bends
        // toward 0.67 and ends at 0.62.
        path.quadTo((x0 + x1) / 2, (base + lift) * h, x1, base * h + (i % 2 == 0 ? rise : 0) * h * 0.3);
    }
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

void PaintMeadow(QPainter& p, double w, double h)
{
    // The gradient ends at 0.62 of the height but the fill covers everything; below that the last
    // colour continues, so there is sky behind any gap above the hills.
    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0, QColor(46, 112, 196));
    sky.setColorAt(1, QColor(196, 226, 250));
    p.fillRect(QRectF(0, 0, w, h), sky);

    QRadialGradient glow(QPointF(w * 0.74, h * 0.2), h * 0.22);
    glow.setColorAt(0, QColor(255, 250, 220, 255));
    glow.setColorAt(0.35, QColor(255, 244, 190, 230));
    glow.setColorAt(1, QColor(255, 244, 190, 0));
    p.setBrush(glow);
    // The ellipse has the gradient's own centre and radius, and alpha reaches 0 at that radius, so
    // the glow shows no rim.
    p.drawEllipse(QPointF(w * 0.74, h * 0.2), h * 0.22, h * 0.22);

    // Clouds: a few overlapping soft ellipses.
    p.setBrush(QColor(255, 255, 255, 200));
    for (const auto& c : {QPointF(0.18, 0.17), QPointF(0.24, 0.14), QPointF(0.3, 0.18), QPointF(0.5, 0.09), QPointF(0.55, 0.11)})
        p.drawEllipse(QPointF(c.x() * w, c.y() * h), w * 0.06, h * 0.045);

    QPainterPath mountains(QPointF(0, h * 0.62));
    const double peaks[][2] = {{0.08, 0.42}, {0.2, 0.5}, {0.33, 0.36}, {0.47, 0.52}, {0.6, 0.4}, {0.78, 0.5}, {0.92, 0.38}, {1.0, 0.46}};
    for (const auto& pk : peaks)
        mountains.lineTo(pk[0] * w, pk[1] * h);
    mountains.lineTo(w, h * 0.62);
    mountains.closeSubpath();
    QLinearGradient rock(0, h * 0.36, 0, h * 0.62);
    rock.setColorAt(0, QColor(120, 140, 170));
    rock.setColorAt(1, QColor(150, 170, 190));
    p.setBrush(rock);
    p.drawPath(mountains);

    QLinearGradient far(0, h * 0.55, 0, h);
    far.setColorAt(0, QColor(120, 178, 74));
    far.setColorAt(1, QColor(70, 130, 40));
    p.setBrush(far);
    p.drawPath(Hill(w, h, 0.62, 0.05, 0));

    QLinearGradient near(0, h * 0.7, 0, h);
    near.setColorAt(0, QColor(96, 160, 52));
    near.setColorAt(1, QColor(44, 98, 28));
    p.setBrush(near);
    p.drawPath(Hill(w, h, 0.76, 0.06, 1));

    // A path winding down the near hill.
    QPainterPath path(QPointF(w * 0.52, h * 0.74));
    path.cubicTo(w * 0.42, h * 0.82, w * 0.62, h * 0.88, w * 0.46, h);
    path.lineTo(w * 0.6, h);
    path.cubicTo(w * 0.72, h * 0.88, w * 0.5, h * 0.82, w * 0.54, h * 0.74);
    path.closeSubpath();
    p.setBrush(QColor(214, 196, 150));
    p.drawPath(path);

    // Flowers scattered over the meadow.
    const QColor flowers[] = {QColor(250, 250, 250), QColor(250, 214, 60), QColor(230, 90, 120)};
    // A fixed seed makes the scatter repeatable, and the unsigned arithmetic wraps at 32 bits.
    // Bits from 8 up are used because the lowest bits of such a generator repeat after few steps.
    // The first step gives 3429651764, whose shifted value ends in 077, so the first flower stands
    // at 0.077 of the width.
    UInt32 seed = 7;
    for (int i = 0; i < 90; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double fx = ((seed >> 8) % 1000) / 1000.0;
        seed = seed * 1103515245u + 12345u;
        const double fy = 0.8 + ((seed >> 8) % 1000) / 1000.0 * 0.2;
        p.setBrush(flowers[i % 3]);
        p.drawEllipse(QPointF(fx * w, fy * h), h * 0.006, h * 0.006);
    }
}

void PaintSunset(QPainter& p, double w, double h)
{    const double horizon = h * 0.6;

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(58, 38, 104));
    sky.setColorAt(0.55, QColor(206, 82, 92));
    sky.setColorAt(1, QColor(252, 170, 72));
    p.fillRect(QRectF(0, 0, w, horizon), sky);

    QRadialGradient sun(QPointF(w * 0.35, horizon), h * 0.2);
    sun.setColorAt(0, QColor(255, 236, 170));
    sun.setColorAt(0.5, QColor(255, 200, 90));
    sun.setColorAt(1, QColor(255, 160, 60, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.35, horizon), h * 0.2, h * 0.2);

    QLinearGradient sea(0, horizon, 0, h);
    sea.setColorAt(0, QColor(150, 70, 90));
    sea.setColorAt(1, QColor(24, 22, 60));
    // Painted after the sun, which is centred on the horizon, so that the sea hides its lower
    // half.
    p.fillRect(QRectF(0, horizon, w, h - horizon), sea);

    // The sun's path on the water: short bright strokes, wider toward the viewer.
    for (int i = 0; i < 14; ++i) {
        const double y = horizon + (h - horizon) * (i + 0.5) / 14;
        // From the first stroke to the last, the half width grows from 0.03 to 0.186 of the
        // picture and the alpha falls from 200 to 44.
        const double half = w * (0.03 + 0.012 * i);
        p.setBrush(QColor(255, 210, 120, 200 - i * 12));
        p.drawRect(QRectF(w * 0.35 - half, y, half * 2, (h - horizon) / 40));
    }

    // An island with a palm against the light.
    p.setBrush(QColor(30, 18, 36));
    QPainterPath island(QPointF(w * 0.66, horizon + 1));
    island.quadTo(w * 0.76, horizon - h * 0.07, w * 0.9, horizon + 1);
    island.closeSubpath();
    p.drawPath(island);
    QPen trunk(QColor(30, 18, 36), h * 0.012, Qt::SolidLine, Qt::RoundCap);
    // From here on the painter has a pen, so shapes that must stay unframed have to be drawn
    // before this.
    p.setPen(trunk);
    p.drawLine(QPointF(w * 0.78, horizon - h * 0.05), QPointF(w * 0.8, horizon - h * 0.2));
    for (const double a : {-0.09, -0.04, 0.03, 0.08}) {
        QPainterPath leaf(QPointF(w * 0.8, horizon - h * 0.2));
        // Every leaf starts at the crown; the sign of a picks its side. The control point lies
        // above the crown and the tip slightly below it, which makes the leaf droop.
        leaf.quadTo(w * (0.8 + a * 0.6), horizon - h * 0.26, w * (0.8 + a), horizon - h * 0.18);
        p.strokePath(leaf, QPen(QColor(30, 18, 36), h * 0.01, Qt::SolidLine, Qt::RoundCap));
    }

    // Birds.
    p.setPen(QPen(QColor(40, 24, 50), h * 0.006, Qt::SolidLine, Qt::RoundCap));
    for (const auto& b : {QPointF(0.55, 0.2), QPointF(0.6, 0.16), QPointF(0.64, 0.23)}) {
        const QPointF c(b.x() * w, b.y() * h);
        const double s = h * 0.025;
        QPainterPath bird(c + QPointF(-s, -s * 0.4));
        bird.quadTo(c + QPointF(-s * 0.5, -s * 0.8), c);
        bird.quadTo(c + QPointF(s * 0.5, -s * 0.8), c + QPointF(s, -s * 0.4));
        p.drawPath(bird);
    }
}

} // namespace

namespace EffectSamplePictures {

QImage Meadow(QSize size)
{
    return Painted(size, PaintMeadow);
}

QImage Sunset(QSize size)
{
    return Painted(size, PaintSunset);
}

} // namespace EffectSamplePictures
