// Pen, colours and shapes of QuickDraw, drawn into the current port. Shapes are not
// antialiased (as QuickDraw's); every pattern mode is exact, so an XOR shape drawn twice
// leaves the port as it was. The pen of size w x h hangs below and to the right of its point.
#pragma once

#include "quickdraw/MacRegion.h"
#include "quickdraw/QDTypes.h"

// Pen.
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void PenNormal();
void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* pat);
void PenPixPat(PixPatHandle pat);
void BackPat(const Pattern* pat);
void HidePen();
void ShowPen();
void GetPen(Point* pt);
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);

// Colours.
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void OpColor(const RGBColor* color);
void GetOpColor(RGBColor* color);
// The eight classic colours by their old numbers (blackColor 33, whiteColor 30, ...).
void ForeColor(SInt32 color);
void BackColor(SInt32 color);
enum : SInt32 {
    whiteColor = 30,
    blackColor = 33,
    yellowColor = 69,
    magentaColor = 137,
    redColor = 205,
    cyanColor = 273,
    greenColor = 341,
    blueColor = 409,
};

// Rectangles, ovals, round rectangles.
void FrameRect(const Rect& r);
void PaintRect(const Rect& r);
void EraseRect(const Rect& r);
void InvertRect(const Rect& r);
void FillRect(const Rect& r, const Pattern* pat);
void FrameOval(const Rect& r);
void PaintOval(const Rect& r);
void EraseOval(const Rect& r);
void InvertOval(const Rect& r);
void FrameRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight);

// Regions.
void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);
void FillCRect(const Rect& r, PixPatHandle pat);
void FillCRgn(RgnHandle rgn, PixPatHandle pat);

// Single pixels of the current port (local coordinates); outside the port gives white.
void GetCPixel(SInt16 h, SInt16 v, RGBColor* color);
void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color);
