/*
 * Does rectangle and point arithmetic and turns four-character codes into text and back. Moving
 * and insetting add in 32 bits and clamp before narrowing, so an edge beyond the coordinate range
 * stops at its end and does not wrap round.
 */
#include "toolbox/MacTypes.h"

#include <algorithm>

void SetRect(Rect& r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
}

void OffsetRect(Rect& r, SInt16 dh, SInt16 dv)
{
    // Each edge is clamped alone, so a rectangle pushed against the limit shrinks: edges 32760 and
    // 32767 moved by 5 become 32765 and 32767.
    r.left = ClampCoordinate(SInt32(r.left) + dh);
    r.right = ClampCoordinate(SInt32(r.right) + dh);
    r.top = ClampCoordinate(SInt32(r.top) + dv);
    r.bottom = ClampCoordinate(SInt32(r.bottom) + dv);
}

void InsetRect(Rect& r, SInt16 dh, SInt16 dv)
{
    r.left = ClampCoordinate(SInt32(r.left) + dh);
    r.right = ClampCoordinate(SInt32(r.right) - dh);
    r.top = ClampCoordinate(SInt32(r.top) + dv);
    r.bottom = ClampCoordinate(SInt32(r.bottom) - dv);
    // Too large an inset crosses the edges (0 and 10 inset by 6 give 6 and 4); such a result
    // becomes all zeros.
    if (EmptyRect(r))
        r = Rect{};
}

bool EmptyRect(const Rect& r)
{
    return r.bottom <= r.top || r.right <= r.left;
}

bool PtInRect(Point pt, const Rect& r)
{
    return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

bool SectRect(const Rect& a, const Rect& b, Rect& out)
{
    // Each output edge reads only the same edge of a and b, so out may be one of the inputs.
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    if (EmptyRect(out)) {
        out = Rect{};
        return false;
    }
    return true;
}

void UnionRect(const Rect& a, const Rect& b, Rect& out)
{
    // An empty rectangle must not count: the zeros of a cleared one would stretch the union to the
    // origin.
    if (EmptyRect(a)) {
        out = b;
        return;
    }
    if (EmptyRect(b)) {
        out = a;
        return;
    }
    out.left = std::min(a.left, b.left);
    out.top = std::min(a.top, b.top);
    out.right = std::max(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
}

bool EqualRect(const Rect& a, const Rect& b)
{
    return a == b;
}

void SetPt(Point& pt, SInt16 h, SInt16 v)
{
    pt.h = h;
    pt.v = v;
}

SInt16 ClampCoordinate(SInt64 v)
{
    return static_cast<SInt16>(std::clamp<SInt64>(v, -kMaxCoordinate - 1, kMaxCoordinate));
}

std::string FourCCToString(FourCharCode code)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
        // Unprintable bytes become '?', so the text cannot always be turned back into its code.
        s[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return s;
}

FourCharCode StringToFourCC(const std::string& text)
{
    FourCharCode code = 0;
    for (int i = 0; i < 4; ++i) {
        // Short text is padded with spaces ("abc" gives 0x61626320); characters past the fourth
        // are ignored.
        const unsigned char c = i < static_cast<int>(text.size()) ? text[i] : ' ';
        code = (code << 8) | c;
    }
    return code;
}
