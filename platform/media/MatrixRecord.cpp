/*
 * Does the matrix arithmetic in doubles: an operation unpacks the six affine numbers, composes
 * them and rounds the result back into the caller's record. Composed results pass through
 * FromAffine, which resets the third column, so nothing else that stood there is carried along.
 * Scaling and rotation are built about the origin and then moved to their fixed point, and a new
 * step acts after what the matrix already does.
 */
#include "media/MatrixRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// The two upper columns are 16.16, the last one 2.30 as the toolkit keeps it; the
// arithmetic is done in doubles and rounded back.
using Affine = std::array<double, 6>; // a b c d tx ty

Affine ToAffine(const MatrixRecord& m)
{
    return {FixedToDouble(m.matrix[0][0]), FixedToDouble(m.matrix[0][1]),
            FixedToDouble(m.matrix[1][0]), FixedToDouble(m.matrix[1][1]),
            FixedToDouble(m.matrix[2][0]), FixedToDouble(m.matrix[2][1])};
}

Fixed RoundToFixed(double v)
{
    // Values out of range saturate instead of overflowing in the cast: 40000.0 * 65536 is
    // 2621440000, which becomes INT32_MAX, just under 32768.
    const double r = std::round(v * kFixed1);
    return static_cast<Fixed>(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

void FromAffine(const Affine& f, MatrixRecord* m)
{
    SetIdentityMatrix(m);
    m->matrix[0][0] = RoundToFixed(f[0]);
    m->matrix[0][1] = RoundToFixed(f[1]);
    m->matrix[1][0] = RoundToFixed(f[2]);
    m->matrix[1][1] = RoundToFixed(f[3]);
    m->matrix[2][0] = RoundToFixed(f[4]);
    m->matrix[2][1] = RoundToFixed(f[5]);
}

// p followed by q.
Affine Then(const Affine& p, const Affine& q)
{
    // The third column is taken as 0, 0, 1. The translation of p runs through q as well: a shift
    // by 10 followed by a doubling gives 10 * 2 + 0 = 20.
    return {p[0] * q[0] + p[1] * q[2], p[0] * q[1] + p[1] * q[3],
            p[2] * q[0] + p[3] * q[2], p[2] * q[1] + p[3] * q[3],
            p[4] * q[0] + p[5] * q[2] + q[4], p[4] * q[1] + p[5] * q[3] + q[5]};
}

void Apply(MatrixRecord* m, const Affine& step)
{
    FromAffine(Then(ToAffine(*m), step), m);
}

Affine About(const Affine& linear, double x, double y)
{
    // The fixed point goes to the origin, is transformed there and comes back. Doubling about x =
    // 10 gives tx = -10 * 2 + 10 = -10, so 10 still maps to 10.
    return Then(Then({1, 0, 0, 1, -x, -y}, linear), {1, 0, 0, 1, x, y});
}

} // namespace

void SetIdentityMatrix(MatrixRecord* m)
{
    *m = MatrixRecord{};
}

void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b)
{
    // Both operands are unpacked before b is written, so a and b may be the same record.
    FromAffine(Then(ToAffine(*a), ToAffine(*b)), b);
}

void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy)
{
    Apply(m, {1, 0, 0, 1, FixedToDouble(dx), FixedToDouble(dy)});
}

void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed aboutX, Fixed aboutY)
{
    Apply(m, About({FixedToDouble(sx), 0, 0, FixedToDouble(sy), 0, 0}, FixedToDouble(aboutX),
                   FixedToDouble(aboutY)));
}

void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed aboutX, Fixed aboutY)
{
    const double turns = FixedToDouble(degrees) / 90.0;
    double c = 0;
    double s = 0;
    // Quarter turns are kept exact, so that a turned picture lands on whole pixels.
    if (turns == std::floor(turns)) {
        // The second modulo brings negative turns into 0..3: -90 degrees gives -1, then q = 3, so
        // c = 0 and s = -1.
        const int q = ((int(turns) % 4) + 4) % 4;
        c = q == 0 ? 1 : q == 2 ? -1 : 0;
        s = q == 1 ? 1 : q == 3 ? -1 : 0;
    } else {
        const double rad = FixedToDouble(degrees) * std::numbers::pi / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Apply(m, About({c, s, -s, c, 0, 0}, FixedToDouble(aboutX), FixedToDouble(aboutY)));
}

Rect TransformBounds(const MatrixRecord& m, const Rect& r)
{
    const Affine f = ToAffine(m);
    const double xs[2] = {double(r.left), double(r.right)};
    const double ys[2] = {double(r.top), double(r.bottom)};
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    // A rotation or a mirroring changes which corner lies outermost, so all four are mapped.
    for (double x : xs) {
        for (double y : ys) {
            const double tx = x * f[0] + y * f[2] + f[4];
            const double ty = x * f[1] + y * f[3] + f[5];
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        }
    }
    Rect out;
    // The slack keeps rounding noise from adding a pixel: a right edge of 100.0000001 stays 100
    // instead of becoming 101.
    out.left = ClampCoordinate(SInt64(std::floor(minX + 1e-6)));
    out.top = ClampCoordinate(SInt64(std::floor(minY + 1e-6)));
    out.right = ClampCoordinate(SInt64(std::ceil(maxX - 1e-6)));
    out.bottom = ClampCoordinate(SInt64(std::ceil(maxY - 1e-6)));
    return out;
}

double MatrixScaleX(const MatrixRecord& m)
{
    const Affine f = ToAffine(m);
    // The length of the vector that a unit step in x maps to, so a mirroring's sign drops out.
    return std::hypot(f[0], f[1]);
}

double MatrixScaleY(const MatrixRecord& m)
{
    const Affine f = ToAffine(m);
    return std::hypot(f[2], f[3]);
}
