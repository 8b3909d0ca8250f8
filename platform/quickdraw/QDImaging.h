// Copying pixels between ports, scaled from the source rectangle to the destination
// rectangle (smoothly), with a source transfer mode and an optional mask region (in the
// destination's local coordinates). Source and destination may be the same port.
#pragma once

#include "quickdraw/GrafPort.h"
#include "quickdraw/MacRegion.h"

void CopyBits(const GrafPort* src, GrafPort* dst, const Rect& srcRect, const Rect& dstRect,
              SInt16 mode, RgnHandle maskRgn);
