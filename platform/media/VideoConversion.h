// Converting decoded video frames into 32-bit premultiplied ARGB pixels (the ports' format):
// the scaler with the frame's colour matrix and range, and the quarter turns that a stream's
// display matrix asks for. Platform-internal: included by media's own sources only.
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QImage>

struct AVFrame;
struct SwsContext;

namespace VideoConversion {

// A scaler for frames like this one into width x height pixels (the cached one when it
// still fits; nullptr when there is none). Frees the old one when it makes a new one.
SwsContext* ScalerFor(SwsContext* cached, const AVFrame& frame, int width, int height);
// Converts into pixels at dst (rows stride bytes apart); false when it could not.
bool ConvertInto(SwsContext*& scaler, const AVFrame& frame, unsigned char* dst, int stride, int width, int height);
// The frame as an image of width x height before turning, turned by quarterTurns clockwise.
QImage ToImage(SwsContext*& scaler, const AVFrame& frame, int width, int height, int quarterTurns);
// Copies the part `dest` (pixels of dst) of src turned by quarterTurns clockwise into dst,
// where the turned src would cover the rectangle at origin in dst.
void CopyTurned(const QImage& src, int quarterTurns, QImage& dst, QPoint origin, const QRect& dest);

} // namespace VideoConversion
