// Core Graphics stand-ins for drawing over a port with antialiasing: paths, strokes, fills,
// arcs and text at a point. Coordinates have their origin at the port's bottom-left corner
// and grow upwards, as Core Graphics has them.
#pragma once

#include "quickdraw/GrafPort.h"

#include <cstddef>

using CGFloat = double;
struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
};
struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
struct CGAffineTransform;

enum CGLineCap { kCGLineCapButt, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin { kCGLineJoinMiter, kCGLineJoinRound, kCGLineJoinBevel };
enum CGTextDrawingMode { kCGTextFill, kCGTextStroke, kCGTextFillStroke, kCGTextInvisible };
enum CGTextEncoding { kCGEncodingFontSpecific, kCGEncodingMacRoman };

class CGContext;
using CGContextRef = CGContext*;
class CGPath;
using CGPathRef = const CGPath*;
using CGMutablePathRef = CGPath*;

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context);
OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context);

void CGContextSetShouldAntialias(CGContextRef c, bool antialias);
void CGContextSetLineWidth(CGContextRef c, CGFloat width);
void CGContextSetLineCap(CGContextRef c, CGLineCap cap);
void CGContextSetLineJoin(CGContextRef c, CGLineJoin join);
void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextSetRGBFillColor(CGContextRef c, CGFloat r, CGFloat g, CGFloat b, CGFloat a);
void CGContextBeginPath(CGContextRef c);
void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y);
// An arc around (x, y); angles in radians, counter-clockwise from the x axis unless clockwise.
void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle,
                     CGFloat endAngle, int clockwise);
void CGContextClosePath(CGContextRef c);
void CGContextAddPath(CGContextRef c, CGPathRef path);
void CGContextStrokePath(CGContextRef c);
void CGContextFillPath(CGContextRef c);
void CGContextFillEllipseInRect(CGContextRef c, CGRect r);
// Makes the rectangle fully transparent.
void CGContextClearRect(CGContextRef c, CGRect r);
// Presents what was drawn (the port's flush).
void CGContextFlush(CGContextRef c);
void CGContextSynchronize(CGContextRef c);

void CGContextSelectFont(CGContextRef c, const char* name, CGFloat size, CGTextEncoding encoding);
void CGContextSetTextDrawingMode(CGContextRef c, CGTextDrawingMode mode);
// Text (UTF-8, or Mac Roman when not valid UTF-8) with its baseline starting at (x, y).
void CGContextShowTextAtPoint(CGContextRef c, CGFloat x, CGFloat y, const char* text, std::size_t length);

CGMutablePathRef CGPathCreateMutable();
void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y);
void CGPathRelease(CGPathRef path);
