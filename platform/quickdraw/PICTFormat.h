// PICT version 2 data. Written: the frame, the version-2 header, a clip of the frame and
// one DirectBitsRect of 32-bit pixels (three component planes per row, PackBits). Read: the
// same, plus the opcodes that such pictures commonly carry (comments, colours, pen and text
// settings, several DirectBitsRect/Rgn ops of 32-bit pixels in any of their packings).
// Every length and size is checked; damaged or unsupported data gives an error, never a
// crash or an allocation out of proportion to the input.
#pragma once

#include "quickdraw/Picture.h"
#include "toolbox/MacTypes.h"

#include <cstddef>
#include <vector>

class PICTFormat {
public:
    // Transparent pixels are written as white (PICT keeps no alpha).
    static std::vector<UInt8> Write(const Picture& pic);
    // A new picture, or nullptr with err set (paramErr for damaged data, unimpErr for an
    // opcode or pixel format it does not read, memFullErr for sizes it refuses).
    static PicHandle Read(const UInt8* data, std::size_t size, OSErr* err = nullptr);
};
