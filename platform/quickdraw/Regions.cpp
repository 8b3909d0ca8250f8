/*
 * Implements regions as heap objects that each own a QRegion, and maps the region calls onto Qt's
 * set operations. Handles belong to the caller from NewRgn to DisposeRgn. OpenRgn and CloseRgn
 * work as a pair through state kept in the current port. CopyRgn, DisposeRgn, PtInRgn, RectInRgn
 * and EmptyRgn accept a null handle; the other calls that work on a region need a real one.
 */
#include "quickdraw/Regions.h"

#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"

#include <QPainterPath>

MacRegion::MacRegion() : mImpl(std::make_unique<Impl>()) {}
MacRegion::~MacRegion() = default;
// Copies the region's contents, so the two objects share no Impl.
MacRegion::MacRegion(const MacRegion& other) : mImpl(std::make_unique<Impl>(*other.mImpl)) {}
MacRegion& MacRegion::operator=(const MacRegion& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

namespace QD {

QRegion OvalRegion(const QRect& r)
{
    return r.isEmpty() ? QRegion() : QRegion(r, QRegion::Ellipse);
}

QRegion RoundRectRegion(const QRect& r, int ovalWidth, int ovalHeight)
{
    if (r.isEmpty())
        return {};
    QPainterPath path;
    // The oval sizes are full diameters and Qt wants radii: a width of 16 rounds with 8.
    path.addRoundedRect(r, ovalWidth / 2.0, ovalHeight / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace QD

RgnHandle NewRgn()
{
    return new MacRegion;
}

void DisposeRgn(RgnHandle rgn)
{
    delete rgn;
}

void CopyRgn(RgnHandle src, RgnHandle dst)
{
    if (src && dst && src != dst)
        ToQRegion(dst) = ToQRegion(src);
}

void SetEmptyRgn(RgnHandle rgn)
{
    ToQRegion(rgn) = QRegion();
}

void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    // The arguments come left first, but Rect stores top first.
    RectRgn(rgn, Rect{top, left, bottom, right});
}

void RectRgn(RgnHandle rgn, const Rect& r)
{
    ToQRegion(rgn) = EmptyRect(r) ? QRegion() : QRegion(ToQRect(r));
}

void OvalRgn(RgnHandle rgn, const Rect& r)
{
    ToQRegion(rgn) = EmptyRect(r) ? QRegion() : QD::OvalRegion(ToQRect(r));
}

void RoundRectRgn(RgnHandle rgn, const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight)
{
    ToQRegion(rgn) = EmptyRect(r) ? QRegion() : QD::RoundRectRegion(ToQRect(r), ovalWidth, ovalHeight);
}

void OpenRgn()
{
    // Starts over with an empty region; anything collected since an earlier OpenRgn is dropped.
    CurrentPort().GetImpl().openRegion = QRegion();
}

void CloseRgn(RgnHandle dst)
{
    auto& open = CurrentPort().GetImpl().openRegion;
    // Without a matching OpenRgn, `dst` stays unchanged.
    if (!open)
        return;
    // Recorded in pixels; regions are kept in local coordinates.
    const Rect& pr = CurrentPort().GetPortRect();
    ToQRegion(dst) = open->translated(pr.left, pr.top);
    open.reset();
}

void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    ToQRegion(rgn).translate(dh, dv);
}

void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    // Shrinking keeps the pixels whose whole dh x dv neighbourhood lies inside (erosion by a
    // box, done one direction at a time); growing adds the pixels within that distance.
    QRegion& r = ToQRegion(rgn);
    const auto morph = [](const QRegion& in, int dx, int dy, bool erode) {
        QRegion out = in;
        // Each distance is applied, not just the largest: shrinking by 2 around a one-pixel hole
        // at 5 must also remove 4 and 6, which a shift of 2 alone would miss. A span 0 to 10
        // shrinks to 1 to 9, then 2 to 8.
        for (int t = 1; t <= std::max(dx, dy); ++t) {
            const int sx = std::min(t, dx);
            const int sy = std::min(t, dy);
            if (erode)
                out &= in.translated(sx, sy) & in.translated(-sx, -sy);
            else
                out |= in.translated(sx, sy) | in.translated(-sx, -sy);
        }
        return out;
    };
    const int ah = std::abs(dh);
    const int av = std::abs(dv);
    // Each direction follows its own sign, so a region can shrink across and grow down in one
    // call.
    r = morph(morph(r, ah, 0, dh > 0), 0, av, dv > 0);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    // The result is complete before it is assigned, so `dst` may be one of the operands, here and
    // in the three calls below.
    ToQRegion(dst) = ToQRegion(a) & ToQRegion(b);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    ToQRegion(dst) = ToQRegion(a) | ToQRegion(b);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    ToQRegion(dst) = ToQRegion(a) - ToQRegion(b);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    ToQRegion(dst) = ToQRegion(a) ^ ToQRegion(b);
}

bool PtInRgn(Point pt, RgnHandle rgn)
{
    return rgn && ToQRegion(rgn).contains(QPoint(pt.h, pt.v));
}

bool RectInRgn(const Rect& r, RgnHandle rgn)
{
    return rgn && !EmptyRect(r) && ToQRegion(rgn).intersects(ToQRect(r));
}

bool EmptyRgn(RgnHandle rgn)
{
    return !rgn || ToQRegion(rgn).isEmpty();
}

bool EqualRgn(RgnHandle a, RgnHandle b)
{
    return ToQRegion(a) == ToQRegion(b);
}

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds)
{
    *bounds = FromQRect(ToQRegion(rgn).boundingRect());
    // Hands back the caller's own pointer, so the call can be used inside an expression.
    return bounds;
}
