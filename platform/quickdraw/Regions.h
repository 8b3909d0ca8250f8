// Region calls of QuickDraw. Regions hold whole pixels; an oval region is the set of pixels
// that PaintOval paints, so PtInRgn on it agrees with what is drawn.
#pragma once

#include "quickdraw/MacRegion.h"

RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle rgn, const Rect& r);
// The region of the oval inscribed in r (not a classic call; OpenRgn + FrameOval does the same).
void OvalRgn(RgnHandle rgn, const Rect& r);
void RoundRectRgn(RgnHandle rgn, const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight);
// Recording: between OpenRgn and CloseRgn, FrameRect, FrameOval, FrameRoundRect and FrameRgn
// on the current port add their shapes' areas to the region instead of drawing.
void OpenRgn();
void CloseRgn(RgnHandle dst);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
// Shrinks (positive) or grows (negative) the region on every side.
void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
bool PtInRgn(Point pt, RgnHandle rgn);
bool RectInRgn(const Rect& r, RgnHandle rgn);
bool EmptyRgn(RgnHandle rgn);
bool EqualRgn(RgnHandle a, RgnHandle b);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);

// Owns a region for a scope.
class StRegion {
public:
    StRegion() : mRgn(NewRgn()) {}
    explicit StRegion(const Rect& r) : mRgn(NewRgn()) { RectRgn(mRgn, r); }
    ~StRegion() { DisposeRgn(mRgn); }
    StRegion(const StRegion&) = delete;
    StRegion& operator=(const StRegion&) = delete;
    operator RgnHandle() const { return mRgn; } // NOLINT: used where a RgnHandle is expected
    RgnHandle Get() const { return mRgn; }

private:
    RgnHandle mRgn;
};
