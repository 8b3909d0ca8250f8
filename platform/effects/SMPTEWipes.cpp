/*
 * Turns a wipe number into a field with one 16-bit value per pixel, the pixel's place in the order
 * of the wipe. FillField finds the wipe in the table, prepares boundary radii or a block grid
 * where the family needs them, and asks the family's order function about the centre of each
 * pixel. It then stretches the results so that the lowest becomes 0 and the highest 65535. The
 * order functions may therefore use any offset and scale, as long as lower means earlier. The
 * return value tells how much the field typically changes from one pixel to the next.
 */
#include "effects/SMPTEWipes.h"

#include "effects/EffectParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Shorthands for the family column of kWipes, which decides the order function FillField calls.
constexpr OSType E = kEdgeWipeEffect;
constexpr OSType I = kIrisWipeEffect;
constexpr OSType R = kRadialWipeEffect;
constexpr OSType M = kMatrixWipeEffect;

// A number works only when it is listed here. An edge, radial or matrix row without a case of its
// own falls to that family's default and draws wipe 1, 201 or 301.
constexpr SMPTEWipe kWipes[] = {
    {1, E, "Bar, left to right"},
    {2, E, "Bar, top to bottom"},
    {3, E, "Box, top left"},
    {4, E, "Box, top right"},
    {5, E, "Box, bottom right"},
    {6, E, "Box, bottom left"},
    {7, E, "Four boxes, corners in"},
    {8, E, "Four boxes, corners out"},
    {21, E, "Barn door, vertical"},
    {22, E, "Barn door, horizontal"},
    {23, E, "Box, top center"},
    {24, E, "Box, right center"},
    {25, E, "Box, bottom center"},
    {26, E, "Box, left center"},
    {41, E, "Diagonal, top left"},
    {42, E, "Diagonal, top right"},
    {43, E, "Bow tie, vertical"},
    {44, E, "Bow tie, horizontal"},
    {45, E, "Barn door, diagonal bottom left"},
    {46, E, "Barn door, diagonal top left"},
    {47, E, "Double barn door"},
    {48, E, "Double diamond"},
    {61, E, "Vee, down"},
    {62, E, "Vee, left"},
    {63, E, "Vee, up"},
    {64, E, "Vee, right"},
    {65, E, "Barn vee, down"},
    {66, E, "Barn vee, left"},
    {67, E, "Barn vee, up"},
    {68, E, "Barn vee, right"},
    {71, E, "Zigzag, left to right"},
    {72, E, "Zigzag, top to bottom"},
    {73, E, "Barn zigzag, vertical"},
    {74, E, "Barn zigzag, horizontal"},

    {101, I, "Rectangle"},
    {102, I, "Diamond"},
    {103, I, "Triangle, up"},
    {104, I, "Triangle, right"},
    {105, I, "Triangle, down"},
    {106, I, "Triangle, left"},
    {107, I, "Arrowhead, up"},
    {108, I, "Arrowhead, right"},
    {109, I, "Arrowhead, down"},
    {110, I, "Arrowhead, left"},
    {111, I, "Pentagon, up"},
    {112, I, "Pentagon, down"},
    {113, I, "Hexagon, horizontal"},
    {114, I, "Hexagon, vertical"},
    {119, I, "Circle"},
    {120, I, "Ellipse, horizontal"},
    {121, I, "Ellipse, vertical"},
    {122, I, "Eye, horizontal"},
    {123, I, "Eye, vertical"},
    {124, I, "Rounded rectangle, horizontal"},
    {125, I, "Rounded rectangle, vertical"},
    {127, I, "Star, four points"},
    {128, I, "Star, five points"},
    {129, I, "Star, six points"},
    {130, I, "Heart"},
    {131, I, "Keyhole"},

    {201, R, "Clock, from twelve"},
    {202, R, "Clock, from three"},
    {203, R, "Clock, from six"},
    {204, R, "Clock, from nine"},
    {205, R, "Pinwheel, two blades vertical"},
    {206, R, "Pinwheel, two blades horizontal"},
    {207, R, "Pinwheel, four blades"},
    {211, R, "Fan, center top"},
    {212, R, "Fan, center right"},
    {213, R, "Double fan, out vertical"},
    {214, R, "Double fan, out horizontal"},
    {221, R, "Sweep, clockwise top"},
    {222, R, "Sweep, clockwise right"},
    {223, R, "Sweep, clockwise bottom"},
    {224, R, "Sweep, clockwise left"},
    {225, R, "Double sweep, parallel vertical"},
    {226, R, "Double sweep, parallel diagonal"},
    {227, R, "Double sweep, opposite vertical"},
    {228, R, "Double sweep, opposite horizontal"},
    {231, R, "Fan, top"},
    {232, R, "Fan, right"},
    {233, R, "Fan, bottom"},
    {234, R, "Fan, left"},
    {235, R, "Double fan, in vertical"},
    {236, R, "Double fan, in horizontal"},
    {241, R, "Sweep, clockwise top left"},
    {242, R, "Sweep, counterclockwise bottom left"},
    {243, R, "Sweep, clockwise bottom right"},
    {244, R, "Sweep, counterclockwise top right"},
    {245, R, "Double sweep, parallel diagonal top left"},
    {246, R, "Double sweep, parallel diagonal bottom left"},
    {251, R, "Saloon door, top"},
    {252, R, "Saloon door, left"},
    {253, R, "Saloon door, bottom"},
    {254, R, "Saloon door, right"},
    {261, R, "Windshield, right"},
    {262, R, "Windshield, up"},
    {263, R, "Windshield, vertical"},
    {264, R, "Windshield, horizontal"},

    {301, M, "Snake, horizontal"},
    {302, M, "Snake, vertical"},
    {303, M, "Snake, diagonal top left"},
    {304, M, "Snake, diagonal top right"},
    {305, M, "Snake, diagonal bottom right"},
    {306, M, "Snake, diagonal bottom left"},
    {310, M, "Spiral, top left clockwise"},
    {311, M, "Spiral, top right clockwise"},
    {312, M, "Spiral, bottom right clockwise"},
    {313, M, "Spiral, bottom left clockwise"},
    {314, M, "Spiral, top left counterclockwise"},
    {315, M, "Spiral, top right counterclockwise"},
    {316, M, "Spiral, bottom right counterclockwise"},
    {317, M, "Spiral, bottom left counterclockwise"},
    {320, M, "Parallel snakes, vertical from top"},
    {321, M, "Parallel snakes, vertical from bottom"},
    {322, M, "Parallel snakes, vertical opposite"},
    {323, M, "Parallel snakes, vertical opposite from bottom"},
    {324, M, "Parallel snakes, horizontal from left"},
    {325, M, "Parallel snakes, horizontal from right"},
    {326, M, "Parallel snakes, horizontal opposite"},
    {327, M, "Parallel snakes, horizontal opposite from right"},
    {328, M, "Parallel snakes, diagonal from bottom left"},
    {329, M, "Parallel snakes, diagonal from top left"},
    {340, M, "Box snakes, two from top"},
    {341, M, "Box snakes, two from bottom"},
    {342, M, "Box snakes, two from left"},
    {343, M, "Box snakes, two from right"},
    {344, M, "Box snakes, four vertical"},
    {345, M, "Box snakes, four horizontal"},
    {350, M, "Waterfall, vertical from left"},
    {351, M, "Waterfall, vertical from right"},
    {352, M, "Waterfall, horizontal from left"},
    {353, M, "Waterfall, horizontal from right"},
};

// ---- Edge wipes: the order straight from the position in the tile (0..1 each way).

double Zigzag(double t)
{
    constexpr double kTeeth = 8;
    constexpr double kDepth = 0.08;
    // A triangle wave: f is the place within the tooth, and the delay falls from 0.08 at the
    // tooth's start to 0 at its middle and rises back. For t = 1/16, f is 0.5 and the result 0.
    const double f = t * kTeeth - std::floor(t * kTeeth);
    return kDepth * std::abs(2 * f - 1);
}

// x and y run from 0 to 1, y downwards. The ranges of the results differ, 0 to 2 for wipe 41 and
// -0.5 to 0.5 for wipe 43, which FillField's stretch evens out.
double EdgeOrder(SInt32 id, double x, double y)
{
    // Distances from the middle lines, 0 to 0.5. They are doubled below where they must keep pace
    // with a coordinate that runs to 1.
    const double cx = std::abs(x - 0.5);
    const double cy = std::abs(y - 0.5);
    switch (id) {
    case 2: return y;
    // The larger coordinate decides, so points of equal order form the two outer sides of a box:
    // (0.3, 0.6) turns at 0.6, together with (0.6, 0.1).
    case 3: return std::max(x, y);
    case 4: return std::max(1 - x, y);
    case 5: return std::max(1 - x, 1 - y);
    case 6: return std::max(x, 1 - y);
    // Each min is the distance to the nearer side, so the boxes grow from all four corners: (0.9,
    // 0.2) gives max(0.1, 0.2) = 0.2.
    case 7: return std::max(std::min(x, 1 - x), std::min(y, 1 - y));
    // Doubling and dropping the whole part gives each quarter its own 0 to 1 coordinates. At x =
    // 0.75, qx is 0.5, the middle of a right-hand quarter, where its box starts.
    case 8: {
        const double qx = 2 * x - std::floor(2 * x);
        const double qy = 2 * y - std::floor(2 * y);
        return std::max(std::abs(qx - 0.5), std::abs(qy - 0.5));
    }
    case 21: return cx;
    case 22: return cy;
    case 23: return std::max(2 * cx, y);
    case 24: return std::max(2 * cy, 1 - x);
    case 25: return std::max(2 * cx, 1 - y);
    case 26: return std::max(2 * cy, x);
    case 41: return x + y;
    case 42: return 1 - x + y;
    // Lowest at the middle of the top and bottom edges, where cx is 0 and cy 0.5, so the two
    // wedges start there and reach the left and right edges last.
    case 43: return cx - cy;
    case 44: return cy - cx;
    case 45: return std::abs(x + y - 1);
    case 46: return std::abs(x - y);
    // The distance to the nearer of the two diagonals, so both open at once.
    case 47: return std::min(std::abs(x - y), std::abs(x + y - 1));
    // Zero on the diamond through the middles of the four edges. From there it spreads inwards to
    // the centre and outwards to the corners, reaching both at 0.5.
    case 48: return std::abs(cx + cy - 0.5);
    case 61: return y + cx;
    case 62: return 1 - x + cy;
    case 63: return 1 - y + cx;
    case 64: return x + cy;
    // The half-weighted second term slants the door edges. At order 0.5 the opening reaches cx =
    // 0.25 at the bottom while it is just starting at the top.
    case 65: return 2 * cx + 0.5 * (1 - y);
    case 66: return 2 * cy + 0.5 * x;
    case 67: return 2 * cx + 0.5 * y;
    case 68: return 2 * cy + 0.5 * (1 - x);
    case 71: return x + Zigzag(y);
    case 72: return y + Zigzag(x);
    case 73: return 2 * cx + Zigzag(y);
    case 74: return 2 * cy + Zigzag(x);
    default: return x; // 1
    }
}

// ---- Iris wipes: shapes that grow from the middle, each drawn by whether a point of its own
// plane (y downwards, about one unit across) lies inside. The order of a pixel is its
// distance from the middle against the shape's boundary in its direction.

struct Vec {
    double x;
    double y;
};

// With y downwards, positive degrees turn clockwise on screen: (0, -1), which is up, turned by 90
// becomes (1, 0), which is right.
Vec Rotated(Vec v, double degrees)
{
    const double r = degrees * std::numbers::pi / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

// Counts the edges crossed by a ray running right from p; an odd number means inside. An empty
// polygon contains nothing, as the loop then never runs.
bool InPolygon(const std::vector<Vec>& poly, Vec p)
{
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec a = poly[i];
        const Vec b = poly[j];
        // Comparing both ends with the same > counts a corner shared by two edges once. It also
        // skips level edges, so the division by b.y - a.y never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// A star with `points` tips on the unit circle and its inner corners at `inner`; a regular
// polygon when inner is the polygon's own (cos(pi/points)). The first tip points at `tip`.
std::vector<Vec> Star(int points, double inner, double tipDegrees)
{
    std::vector<Vec> poly;
    // Tips and inner corners alternate, 180/points degrees apart: a five-pointed star has 10
    // corners, one each 36 degrees.
    for (int k = 0; k < 2 * points; ++k) {
        const double radius = k % 2 == 0 ? 1.0 : inner;
        poly.push_back(Rotated(Vec{radius, 0}, tipDegrees + k * 180.0 / points));
    }
    return poly;
}

// Corners on the unit circle, the first in the direction tipDegrees: 0 is right, 90 down, -90 up.
std::vector<Vec> Polygon(int sides, double tipDegrees)
{
    std::vector<Vec> poly;
    for (int k = 0; k < sides; ++k)
        poly.push_back(Rotated(Vec{1, 0}, tipDegrees + k * 360.0 / sides));
    return poly;
}

std::vector<Vec> Arrowhead(double turnDegrees)
{
    // Points up before turning. The notch at (0, 0.25) stays below the middle, so the middle lies
    // inside, as BoundaryRadii needs.
    std::vector<Vec> poly{{0, -1}, {0.9, 0.7}, {0, 0.25}, {-0.9, 0.7}};
    for (Vec& v : poly)
        v = Rotated(v, turnDegrees);
    return poly;
}

bool InRoundedRect(Vec p, double halfWidth, double halfHeight, double corner)
{
    // Offsets from the centre of the nearest corner circle. The circle matters only where both are
    // positive: for half sizes 1.6 and 1 with corner 0.5, the point (1.5, 0.9) gives 0.4 and 0.4,
    // and 0.32 > 0.25 puts it outside.
    const double dx = std::abs(p.x) - (halfWidth - corner);
    const double dy = std::abs(p.y) - (halfHeight - corner);
    if (std::abs(p.x) > halfWidth || std::abs(p.y) > halfHeight)
        return false;
    return dx <= 0 || dy <= 0 || dx * dx + dy * dy <= corner * corner;
}

// Curves are tested by formula and leave poly unused; the remaining shapes take the polygon
// IrisPolygon made for the same number. Wipes 101 and 102 do not come here, FillField computes
// them directly.
bool InsideIris(SInt32 id, const std::vector<Vec>& poly, Vec p)
{
    switch (id) {
    case 119: return p.x * p.x + p.y * p.y <= 1;
    // 2.56 is 1.6 squared, so the ellipse is 1.6 times as wide as high; the next case swaps the
    // axes.
    case 120: return p.x * p.x / 2.56 + p.y * p.y <= 1;
    case 121: return p.x * p.x + p.y * p.y / 2.56 <= 1;
    case 122:
    case 123: {
        // Swapping the coordinates stands the same lens upright for 123. The circles have radius
        // 1.25 and centres 0.75 above and below the middle, which leaves a lens 0.5 high to either
        // side.
        const Vec q = id == 122 ? p : Vec{p.y, p.x};
        // Where two circles overlap: a lens with corners at (+-1, 0).
        return q.x * q.x + (q.y - 0.75) * (q.y - 0.75) <= 1.5625 && q.x * q.x + (q.y + 0.75) * (q.y + 0.75) <= 1.5625;
    }
    case 124: return InRoundedRect(p, 1.6, 1, 0.5);
    case 125: return InRoundedRect(p, 1, 1.6, 0.5);
    case 130: {
        // The heart curve (x² + y² - 1)³ = x²y³ has y upwards, hence the sign change. Scale and
        // shift bring its lower point, at y = -1, to p.y = (0.2 + 1) / 1.2 = 1 and keep the middle
        // inside.
        const double x = p.x * 1.2;
        const double y = -p.y * 1.2 + 0.2;
        const double a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    }
    case 131: {
        // The round head has radius 0.5 about (0, -0.35) and still covers the middle. The foot
        // below widens from 0.2 to either side at p.y = 0 to 0.45 at 0.95, overlapping the head so
        // that no gap shows.
        if (p.x * p.x + (p.y + 0.35) * (p.y + 0.35) <= 0.25)
            return true;
        const double halfWidth = 0.2 + 0.25 * p.y / 0.95;
        return p.y >= 0 && p.y <= 0.95 && std::abs(p.x) <= halfWidth;
    }
    default: return InPolygon(poly, p);
    }
}

// Gives an empty polygon for the shapes InsideIris tests by formula. With y downwards, -90 puts
// the first corner at the top.
std::vector<Vec> IrisPolygon(SInt32 id)
{
    switch (id) {
    case 103: return Polygon(3, -90);
    case 104: return Polygon(3, 0);
    case 105: return Polygon(3, 90);
    case 106: return Polygon(3, 180);
    case 107: return Arrowhead(0);
    case 108: return Arrowhead(90);
    case 109: return Arrowhead(180);
    case 110: return Arrowhead(270);
    case 111: return Polygon(5, -90);
    case 112: return Polygon(5, 90);
    case 113: return Polygon(6, 0);
    case 114: return Polygon(6, -90);
    case 127: return Star(4, 0.42, -90);
    case 128: return Star(5, 0.45, -90);
    case 129: return Star(6, 0.55, -90);
    default: return {};
    }
}

// One direction about every 0.35 degrees; FillField interpolates between neighbours.
constexpr int kDirections = 1024;

// The shape's boundary distance in each of kDirections directions.
std::array<double, kDirections + 1> BoundaryRadii(SInt32 id)
{
    const std::vector<Vec> poly = IrisPolygon(id);
    std::array<double, kDirections + 1> radii{};
    for (int k = 0; k < kDirections; ++k) {
        const double angle = 2 * std::numbers::pi * k / kDirections;
        const Vec d{std::cos(angle), std::sin(angle)};
        // Halves the stretch between a radius known inside and one known outside; 4 lies beyond
        // all the shapes, and 30 halvings bring the error below 1e-8. This works for shapes that
        // hold the middle and whose boundary each ray from there crosses once, a condition a new
        // shape must meet too.
        double inside = 0;
        double outside = 4;
        for (int i = 0; i < 30; ++i) {
            const double r = (inside + outside) / 2;
            (InsideIris(id, poly, Vec{d.x * r, d.y * r}) ? inside : outside) = r;
        }
        // FillField divides by the radius, so it must not be zero.
        radii[std::size_t(k)] = std::max(inside, 1e-3);
    }
    // Repeats the first direction at the end, so interpolation past the last one closes the circle
    // without a special case.
    radii[kDirections] = radii[0];
    return radii;
}

// ---- Radial wipes: angles about pivots, in degrees clockwise from three o'clock.

double Wrap(double degrees)
{
    // fmod keeps the sign of its argument, so negative angles are lifted by a full turn: -90
    // becomes 270.
    const double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360 : a;
}

// The smaller angle between two directions, 0 to 180 whichever way round: 350 and 10 are 20 apart.
double Apart(double a, double b)
{
    const double d = Wrap(a - b);
    return std::min(d, 360 - d);
}

// Pixels sweep in the order of their angle about one or more pivots. Subtracting a start angle
// sets where the sweep begins, and subtracting the angle from a constant reverses it.
double RadialOrder(SInt32 id, double x, double y, double aspect)
{
    // The angle of the pixel seen from a pivot (in tile units), on square pixels.
    const auto at = [&](double px, double py) {
        // Scaling x by the aspect measures the angle as it looks on screen. As y points down,
        // angles grow clockwise: 90 is down, 180 left and 270 up.
        return Wrap(std::atan2(y - py, (x - px) * aspect) * 180 / std::numbers::pi);
    };
    const double c = at(0.5, 0.5);
    switch (id) {
    case 202: return Wrap(c) / 360;
    case 203: return Wrap(c - 90) / 360;
    case 204: return Wrap(c - 180) / 360;
    // The remainder by 180 starts the sweep again half a turn later, which makes two blades; by 90
    // it makes four.
    case 205: return std::fmod(Wrap(c - 270), 180) / 180;
    case 206: return std::fmod(Wrap(c), 180) / 180;
    case 207: return std::fmod(Wrap(c - 270), 90) / 90;
    // The distance from a direction is equal on both sides, so the fan opens both ways at once,
    // here from the top.
    case 211: return Apart(c, 270) / 180;
    case 212: return Apart(c, 0) / 180;
    case 213: return std::min(Apart(c, 270), Apart(c, 90)) / 90;
    case 214: return std::min(Apart(c, 0), Apart(c, 180)) / 90;
    // From the middle of the top edge the picture fills just the lower half turn, 0 at the right
    // to 180 at the left, hence the division by 180. Corner pivots see a quarter turn and divide
    // by 90.
    case 221: return at(0.5, 0) / 180;
    case 222: return (at(1, 0.5) - 90) / 180;
    case 223: return (at(0.5, 1) - 180) / 180;
    // Seen from the left edge the picture straddles the jump from 360 to 0. Wrapping after the
    // subtraction makes it continuous: up (270) gives 0 and down (90) gives 180.
    case 224: return Wrap(at(0, 0.5) - 270) / 180;
    case 225: return y < 0.5 ? at(0.5, 0) / 180 : (at(0.5, 1) - 180) / 180;
    // The line x + y = 1 splits the picture, and each half turns about its own corner at the same
    // pace.
    case 226: return x + y < 1 ? at(0, 0) / 90 : (at(1, 1) - 180) / 90;
    // 360 minus the angle turns the lower half counterclockwise, against the upper one.
    case 227: return y < 0.5 ? at(0.5, 0) / 180 : (360 - at(0.5, 1)) / 180;
    case 228: return x < 0.5 ? Wrap(at(0, 0.5) - 270) / 180 : (270 - at(1, 0.5)) / 180;
    case 231: return Apart(at(0.5, 0), 90) / 90;
    case 232: return Apart(at(1, 0.5), 180) / 90;
    case 233: return Apart(at(0.5, 1), 270) / 90;
    case 234: return Apart(at(0, 0.5), 0) / 90;
    // Taking the fan from 1 reverses it: it starts along the edge on both sides and closes towards
    // the middle.
    case 235: return y < 0.5 ? 1 - Apart(at(0.5, 0), 90) / 90 : 1 - Apart(at(0.5, 1), 270) / 90;
    case 236: return x < 0.5 ? 1 - Apart(at(0, 0.5), 0) / 90 : 1 - Apart(at(1, 0.5), 180) / 90;
    case 241: return at(0, 0) / 90;
    case 242: return (360 - at(0, 1)) / 90;
    case 243: return (at(1, 1) - 180) / 90;
    case 244: return (180 - at(1, 0)) / 90;
    case 245: return x + y < 1 ? (90 - at(0, 0)) / 90 : (270 - at(1, 1)) / 90;
    // Splits on the other diagonal. From the bottom left corner the angles run from 270 to 360,
    // from the top right one from 90 to 180, so both halves start at 0.
    case 246: return y > x ? (at(0, 1) - 270) / 90 : (at(1, 0) - 90) / 90;
    case 251: return x < 0.5 ? at(0, 0) / 90 : (180 - at(1, 0)) / 90;
    case 252: return y < 0.5 ? (90 - at(0, 0)) / 90 : (at(0, 1) - 270) / 90;
    case 253: return x < 0.5 ? (360 - at(0, 1)) / 90 : (at(1, 1) - 180) / 90;
    case 254: return y < 0.5 ? (at(1, 0) - 90) / 90 : (270 - at(1, 1)) / 90;
    // The pivot lies below the picture, so the angle covered depends on the aspect. No division is
    // needed, as FillField stretches whatever range results.
    case 261: return at(0.5, 1.35);
    case 262: return at(1.35, 0.5);
    case 263: return y < 0.5 ? at(0.5, -0.35) / 180 : (at(0.5, 1.35) - 180) / 180;
    // From a pivot left of the picture the angles lie on both sides of 0; adding 90 before
    // wrapping moves the jump out of view.
    case 264: return x < 0.5 ? Wrap(at(-0.35, 0.5) + 90) / 180 : (at(1.35, 0.5) - 90) / 180;
    default: return Wrap(c - 270) / 360; // 201
    }
}

// ---- Matrix wipes: a grid of blocks, each block turning in its turn along its direction.

enum Corner { kTopLeft, kTopRight, kBottomRight, kBottomLeft };
// The direction in which a block's own turn crosses it; Within makes a fraction of it.
enum Travel { kRight, kLeft, kDown, kUp, kDownRight, kDownLeft, kUpLeft, kUpRight };

// A block turns from order/count to (order + 1)/count of the whole time. Groups have their own
// counts, so several snakes or spirals start and finish together.
struct Block {
    double order = 0;   // place in its group
    double count = 1;   // blocks in its group
    Travel travel = kRight;
};

// Blocks are stored row by row. At checks no bounds, and blocks must first be resized to columns *
// rows.
struct Grid {
    SInt32 columns;
    SInt32 rows;
    std::vector<Block> blocks;
    Block& At(SInt32 c, SInt32 r) { return blocks[std::size_t(r * columns + c)]; }
};

// With exclusive ends two halves can share a border without overlapping. For 5 rows the top half
// gets 2 and the bottom half 3.
struct Region {
    SInt32 left, top, right, bottom; // in blocks, right and bottom exclusive
    SInt32 Count() const { return (right - left) * (bottom - top); }
};

bool FromRight(Corner c) { return c == kTopRight || c == kBottomRight; }
bool FromBottom(Corner c) { return c == kBottomLeft || c == kBottomRight; }

// Rows (or columns) one after another from the corner's side, each running the other way
// than the last.
void Snake(Grid& g, const Region& r, Corner from, bool rows)
{
    const SInt32 lines = rows ? r.bottom - r.top : r.right - r.left;
    const SInt32 length = rows ? r.right - r.left : r.bottom - r.top;
    const bool lastLineFirst = rows ? FromBottom(from) : FromRight(from);
    for (SInt32 i = 0; i < lines; ++i) {
        const SInt32 line = lastLineFirst ? lines - 1 - i : i;
        // The two conditions are combined as exclusive or: the corner sets the direction of the
        // first line and each odd line flips it. From the top right, row 0 runs left and row 1
        // right.
        const bool backward = (rows ? FromRight(from) : FromBottom(from)) != (i % 2 == 1);
        for (SInt32 j = 0; j < length; ++j) {
            const SInt32 along = backward ? length - 1 - j : j;
            const Travel travel = rows ? (backward ? kLeft : kRight) : (backward ? kUp : kDown);
            // Counts full lines before this one and then the steps in it: in rows of 8, the third
            // block of the second line gets 1 * 8 + 2 = 10.
            g.At(r.left + (rows ? along : line), r.top + (rows ? line : along)) =
                Block{double(i * length + j), double(r.Count()), travel};
        }
    }
}

void RowSnake(Grid& g, const Region& r, Corner from) { Snake(g, r, from, true); }
void ColumnSnake(Grid& g, const Region& r, Corner from) { Snake(g, r, from, false); }

Travel AwayFrom(Corner c)
{
    switch (c) {
    case kTopRight: return kDownLeft;
    case kBottomRight: return kUpLeft;
    case kBottomLeft: return kUpRight;
    default: return kDownRight;
    }
}

// Blocks of the region taken diagonal by diagonal from the corner, zigzagging, keeping only
// those `member` accepts (the group's share of a region split between two snakes).
template <typename Member>
void DiagonalSnake(Grid& g, const Region& r, Corner from, Member member)
{
    // Collected first, because the group's count is unknown until member has been asked about each
    // block.
    std::vector<std::pair<SInt32, SInt32>> cells;
    const SInt32 w = r.right - r.left;
    const SInt32 h = r.bottom - r.top;
    for (SInt32 k = 0; k <= w + h - 2; ++k) {
        for (SInt32 i = 0; i <= k; ++i) {
            // k is dx + dy, the number of the diagonal. Switching direction with each k keeps the
            // path winding: (0,0), then (1,0), (0,1), then (0,2), (1,1), (2,0).
            const SInt32 along = k % 2 == 0 ? i : k - i;
            const SInt32 dx = along;
            const SInt32 dy = k - along;
            // A diagonal can run past the region's sides; those places hold no block.
            if (dx >= w || dy >= h)
                continue;
            const SInt32 col = FromRight(from) ? r.right - 1 - dx : r.left + dx;
            const SInt32 row = FromBottom(from) ? r.bottom - 1 - dy : r.top + dy;
            if (member(col, row))
                cells.emplace_back(col, row);
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        g.At(cells[i].first, cells[i].second) = Block{double(i), double(cells.size()), AwayFrom(from)};
}

// Around the region's edge from the corner, turning inwards, clockwise or not.
void Spiral(Grid& g, const Region& r, Corner from, bool clockwise)
{
    static constexpr SInt32 kDx[] = {1, 0, -1, 0}; // right, down, left, up
    static constexpr SInt32 kDy[] = {0, 1, 0, -1};
    static constexpr Travel kTravel[] = {kRight, kDown, kLeft, kUp};
    // The first heading runs along the edge that leaves the corner the right way round.
    static constexpr int kStartCw[] = {0, 1, 2, 3};  // by corner
    static constexpr int kStartCcw[] = {1, 2, 3, 0};
    // The start tables are indexed by Corner and their values index kDx, kDy and kTravel, so the
    // orders of all of these must change together. From the top left, clockwise starts right and
    // counterclockwise down.
    int heading = clockwise ? kStartCw[from] : kStartCcw[from];
    // Headings are numbered clockwise, so adding 3 modulo 4 is one step counterclockwise.
    const int turn = clockwise ? 1 : 3;
    SInt32 col = FromRight(from) ? r.right - 1 : r.left;
    SInt32 row = FromBottom(from) ? r.bottom - 1 : r.top;
    std::vector<bool> seen(std::size_t(r.Count()), false);
    const auto index = [&](SInt32 c, SInt32 rr) { return std::size_t((rr - r.top) * (r.right - r.left) + (c - r.left)); };
    for (SInt32 n = 0; n < r.Count(); ++n) {
        seen[index(col, row)] = true;
        const auto free = [&](int h) {
            const SInt32 c = col + kDx[h];
            const SInt32 rr = row + kDy[h];
            return c >= r.left && c < r.right && rr >= r.top && rr < r.bottom && !seen[index(c, rr)];
        };
        // Turns when the way ahead is blocked by the region's edge or a visited block. It happens
        // before the block is stored, so a corner block already travels in the new direction.
        if (!free(heading) && free((heading + turn) % 4))
            heading = (heading + turn) % 4;
        g.At(col, row) = Block{double(n), double(r.Count()), kTravel[heading]};
        // At the last block neither way is free, and a further step would leave the unvisited
        // area.
        if (!free(heading))
            break;
        col += kDx[heading];
        row += kDy[heading];
    }
}

// How far a point is across its block along the travel, 0 to 1. Diagonals halve the sum to stay in
// that range: for kDownLeft the top right corner gives 0 and the bottom left 1.
double Within(Travel t, double fx, double fy)
{
    switch (t) {
    case kLeft: return 1 - fx;
    case kDown: return fy;
    case kUp: return 1 - fy;
    case kDownRight: return (fx + fy) / 2;
    case kDownLeft: return (1 - fx + fy) / 2;
    case kUpLeft: return (2 - fx - fy) / 2;
    case kUpRight: return (fx + 1 - fy) / 2;
    default: return fx;
    }
}

Grid MatrixGrid(SInt32 id, SInt32 width, SInt32 height)
{
    // Eight columns and as many rows as make the blocks about square: 640 by 480 gives 8 * 480 /
    // 640 = 6. At least two rows, so that the top and bottom halves both have blocks.
    Grid g{8, std::max<SInt32>(2, SInt32(std::lround(8.0 * height / width))), {}};
    g.blocks.resize(std::size_t(g.columns * g.rows));
    const SInt32 c = g.columns;
    const SInt32 r = g.rows;
    const Region all{0, 0, c, r};
    const Region left{0, 0, c / 2, r}, right{c / 2, 0, c, r};
    const Region top{0, 0, c, r / 2}, bottom{0, r / 2, c, r};
    const Region tl{0, 0, c / 2, r / 2}, tr{c / 2, 0, c, r / 2};
    const Region bl{0, r / 2, c / 2, r}, br{c / 2, r / 2, c, r};
    const auto any = [](SInt32, SInt32) { return true; };
    // Two diagonal snakes from opposite corners, each taking the blocks nearer its corner.
    const auto opposite = [&](Corner a, Corner b) {
        // Distance from a corner as fractions of the grid's width and height. The tests < and >=
        // below complement each other, so a block belongs to exactly one snake; ties go to b.
        const auto nearer = [&](Corner corner, SInt32 col, SInt32 row) {
            const double dx = FromRight(corner) ? c - 1 - col : col;
            const double dy = FromBottom(corner) ? r - 1 - row : row;
            return dx / c + dy / r;
        };
        DiagonalSnake(g, all, a, [&](SInt32 col, SInt32 row) { return nearer(a, col, row) < nearer(b, col, row); });
        DiagonalSnake(g, all, b, [&](SInt32 col, SInt32 row) { return nearer(a, col, row) >= nearer(b, col, row); });
    };
    switch (id) {
    case 302: ColumnSnake(g, all, kTopLeft); break;
    case 303: DiagonalSnake(g, all, kTopLeft, any); break;
    case 304: DiagonalSnake(g, all, kTopRight, any); break;
    case 305: DiagonalSnake(g, all, kBottomRight, any); break;
    case 306: DiagonalSnake(g, all, kBottomLeft, any); break;
    case 310: Spiral(g, all, kTopLeft, true); break;
    case 311: Spiral(g, all, kTopRight, true); break;
    case 312: Spiral(g, all, kBottomRight, true); break;
    case 313: Spiral(g, all, kBottomLeft, true); break;
    case 314: Spiral(g, all, kTopLeft, false); break;
    case 315: Spiral(g, all, kTopRight, false); break;
    case 316: Spiral(g, all, kBottomRight, false); break;
    case 317: Spiral(g, all, kBottomLeft, false); break;
    case 320: ColumnSnake(g, left, kTopLeft); ColumnSnake(g, right, kTopLeft); break;
    case 321: ColumnSnake(g, left, kBottomLeft); ColumnSnake(g, right, kBottomLeft); break;
    case 322: ColumnSnake(g, left, kTopLeft); ColumnSnake(g, right, kBottomRight); break;
    case 323: ColumnSnake(g, left, kBottomLeft); ColumnSnake(g, right, kTopRight); break;
    case 324: RowSnake(g, top, kTopLeft); RowSnake(g, bottom, kTopLeft); break;
    case 325: RowSnake(g, top, kTopRight); RowSnake(g, bottom, kTopRight); break;
    case 326: RowSnake(g, top, kTopLeft); RowSnake(g, bottom, kBottomRight); break;
    case 327: RowSnake(g, top, kTopRight); RowSnake(g, bottom, kBottomLeft); break;
    case 328: opposite(kBottomLeft, kTopRight); break;
    case 329: opposite(kTopLeft, kBottomRight); break;
    // Mirrored spirals start on either side of the middle line, so their turning senses must be
    // opposite.
    case 340: Spiral(g, left, kTopRight, false); Spiral(g, right, kTopLeft, true); break;
    case 341: Spiral(g, left, kBottomRight, true); Spiral(g, right, kBottomLeft, false); break;
    case 342: Spiral(g, top, kBottomLeft, true); Spiral(g, bottom, kTopLeft, false); break;
    case 343: Spiral(g, top, kBottomRight, false); Spiral(g, bottom, kTopRight, true); break;
    case 344:
        Spiral(g, tl, kTopLeft, false);
        Spiral(g, tr, kTopRight, true);
        Spiral(g, bl, kBottomLeft, true);
        Spiral(g, br, kBottomRight, false);
        break;
    case 345:
        Spiral(g, tl, kTopLeft, true);
        Spiral(g, tr, kTopRight, false);
        Spiral(g, bl, kBottomLeft, false);
        Spiral(g, br, kBottomRight, true);
        break;
    // Waterfalls 350 to 353 also end up here. MatrixOrder uses just the column and row counts for
    // them and ignores the blocks.
    default: RowSnake(g, all, kTopLeft); break; // 301
    }
    return g;
}

double MatrixOrder(SInt32 id, const Grid& g, double x, double y)
{
    constexpr double kFall = 3; // a waterfall's column falls in the time three columns start
    switch (id) {
    case 350:
    case 351: {
        const double col = std::min(std::floor(x * g.columns), double(g.columns - 1));
        // Column n starts n steps in and takes 3 steps to fall. With 8 columns the whole is 7 + 3
        // = 10 steps: the first column runs from 0 to 0.3, the second from 0.1 to 0.4, the last
        // from 0.7 to 1.
        return ((id == 350 ? col : g.columns - 1 - col) + kFall * y) / (g.columns - 1 + kFall);
    }
    case 352:
    case 353: {
        const double row = std::min(std::floor(y * g.rows), double(g.rows - 1));
        return (row + kFall * (id == 352 ? x : 1 - x)) / (g.rows - 1 + kFall);
    }
    default: break;
    }
    const double fx = x * g.columns;
    const double fy = y * g.rows;
    // The limit keeps a coordinate of exactly 1 in the last block.
    const SInt32 col = std::min(SInt32(fx), g.columns - 1);
    const SInt32 row = std::min(SInt32(fy), g.rows - 1);
    const Block& b = g.blocks[std::size_t(row * g.columns + col)];
    // Halfway across block 10 of 48 the order is 10.5 / 48, about 0.219.
    return (b.order + Within(b.travel, fx - col, fy - row)) / b.count;
}

} // namespace

namespace SMPTEWipes {

std::span<const SMPTEWipe> All()
{
    return kWipes;
}

// Points into the static table, so the result stays valid; nullptr for a number not listed.
const SMPTEWipe* Find(SInt32 wipeID)
{
    for (const SMPTEWipe& w : kWipes) {
        if (w.wipeID == wipeID)
            return &w;
    }
    return nullptr;
}

SInt32 FamilyDefault(OSType family)
{
    switch (family) {
    case kIrisWipeEffect: return 101;
    case kRadialWipeEffect: return 201;
    case kMatrixWipeEffect: return 301;
    default: return 1;
    }
}

// A listed number is kept whatever its family; family matters only for an unlisted one, so 999
// with kIrisWipeEffect becomes 101.
SInt32 Resolve(OSType family, SInt32 wipeID)
{
    return Find(wipeID) ? wipeID : FamilyDefault(family);
}

// field must have room for width * height values, stored row by row. For an unlisted wipe or an
// empty picture it is left untouched and 1 is returned.
SInt32 FillField(SInt32 wipeID, SInt32 width, SInt32 height, UInt16* field)
{
    const SMPTEWipe* wipe = Find(wipeID);
    if (wipe == nullptr || width <= 0 || height <= 0)
        return 1;
    const double aspect = double(width) / height;
    // The raw orders are kept aside because the stretch needs the lowest and highest of the whole
    // picture.
    std::vector<float> order(std::size_t(width) * std::size_t(height));
    std::array<double, kDirections + 1> radii{};
    Grid grid{1, 1, {}};
    // Done once per picture, since finding the radii takes 30 tests in each of 1024 directions.
    if (wipe->family == kIrisWipeEffect && wipeID > 102)
        radii = BoundaryRadii(wipeID);
    if (wipe->family == kMatrixWipeEffect)
        grid = MatrixGrid(wipeID, width, height);

    for (SInt32 row = 0; row < height; ++row) {
        // Sampling at pixel centres keeps x and y strictly between 0 and 1, so no pixel falls on a
        // pivot at an edge or corner.
        const double y = (row + 0.5) / height;
        float* out = order.data() + std::size_t(row) * std::size_t(width);
        for (SInt32 col = 0; col < width; ++col) {
            const double x = (col + 0.5) / width;
            double v = 0;
            switch (wipe->family) {
            case kIrisWipeEffect: {
                const double u = 2 * x - 1; // the picture's own proportions
                const double w = 2 * y - 1;
                if (wipeID == 101) {
                    v = std::max(std::abs(u), std::abs(w));
                } else if (wipeID == 102) {
                    v = std::abs(u) + std::abs(w);
                } else {
                    const double px = u * aspect; // square pixels
                    // The direction in table steps: atan2 gives -512 to 512, and negative values
                    // move up by 1024 to fit the table.
                    double a = std::atan2(w, px) / (2 * std::numbers::pi) * kDirections;
                    if (a < 0)
                        a += kDirections;
                    // A tiny negative angle can round to exactly 1024 after the addition; the
                    // limit keeps k + 1 inside the table.
                    const std::size_t k = std::min(std::size_t(a), std::size_t(kDirections - 1));
                    const double f = a - double(k);
                    // The factor by which the shape must grow for its boundary to reach this
                    // pixel: 1 on the boundary at its own size, 0.5 halfway there.
                    v = std::hypot(px, w) / (radii[k] + (radii[k + 1] - radii[k]) * f);
                }
                break;
            }
            case kRadialWipeEffect: v = RadialOrder(wipeID, x, y, aspect); break;
            case kMatrixWipeEffect: v = MatrixOrder(wipeID, grid, x, y); break;
            default: v = EdgeOrder(wipeID, x, y); break;
            }
            out[col] = float(v);
        }
    }

    const auto [lowest, highest] = std::minmax_element(order.begin(), order.end());
    const double low = *lowest;
    const double range = *highest - low;
    // A field without any spread, as in a picture of one pixel, gets scale 0 and becomes all zeros
    // instead of dividing by zero.
    const double scale = range > 1e-9 ? 1.0 / range : 0.0;

    // How far the order moves from one pixel to the next, typically: the median of sampled
    // gradients (the jumps between blocks or across a clock's start are too rare to count).
    std::vector<double> gradients;
    // About 64 samples or somewhat more each way, enough for a median: a width of 640 is sampled
    // every 10 pixels.
    const SInt32 stepX = std::max<SInt32>(1, width / 64);
    const SInt32 stepY = std::max<SInt32>(1, height / 64);
    // Stays one pixel off the borders because the gradient reads both neighbours. A side under 3
    // pixels yields no samples and leaves the fallback below.
    for (SInt32 row = 1; row + 1 < height; row += stepY) {
        for (SInt32 col = 1; col + 1 < width; col += stepX) {
            const auto at = [&](SInt32 c, SInt32 r) { return double(order[std::size_t(r) * std::size_t(width) + std::size_t(c)]); };
            const double gx = (at(col + 1, row) - at(col - 1, row)) / 2;
            const double gy = (at(col, row + 1) - at(col, row - 1)) / 2;
            const double g = std::hypot(gx, gy) * scale;
            // Flat spots are left out, as they would pull the median towards zero.
            if (g > 0)
                gradients.push_back(g);
        }
    }
    // Without samples, assume an order that runs evenly along the longer side.
    double perPixel = 1.0 / std::max(width, height);
    if (!gradients.empty()) {
        // Puts just the median in place, which is cheaper than a full sort.
        std::nth_element(gradients.begin(), gradients.begin() + std::ptrdiff_t(gradients.size() / 2), gradients.end());
        perPixel = gradients[gradients.size() / 2];
    }

    for (std::size_t i = 0; i < order.size(); ++i)
        field[i] = UInt16(std::lround(std::clamp((order[i] - low) * scale, 0.0, 1.0) * 65535.0));
    // In units of the field and at least 1. For wipe 1 at 640 pixels across the order rises by
    // 1/639 per pixel, and 65535 / 639 rounds to 103.
    return std::max<SInt32>(1, SInt32(std::lround(perPixel * 65535.0)));
}

} // namespace SMPTEWipes
