// The orientation that a camera records in a JPEG's EXIF block (APP1 "Exif\0\0", then a TIFF
// header and its first directory, tag 0x0112), read as Qt's JPEG reader reads it, so that the
// one read of a JPEG's header gives its orientation too.
#pragma once

#include "toolbox/MacTypes.h"

#include <span>

// The orientation (1 to 8) that the APP1 marker's data give, 0 when they give none or one
// out of range.
int ExifOrientation(std::span<const UInt8> app1);
