// Bringing a decoded picture to the size it is drawn at. A JPEG comes from the decoder at the
// nearest DCT scale above that size; shrinking it the rest of the way is most of a thumbnail's
// cost when done by Qt's smooth scaling, so an opaque picture is shrunk here by averaging the
// source area under each pixel (the same box filter, in one pass over the source rows).
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QImage>
#include <QSize>

namespace ImageShrink {

// The image at that size: an opaque 32-bit image that shrinks (in both directions, or keeps a
// side; at most 62 times a side) by area averaging, every channel within 1 of the exact average;
// any other by Qt's smooth scaling.
QImage ScaledTo(const QImage& image, QSize size);
// The same in the compact 16-bit form of an opaque picture (CompactImage) when it is opaque,
// made in the same pass; as ScaledTo gives it otherwise.
QImage CompactTo(const QImage& image, QSize size);

} // namespace ImageShrink
