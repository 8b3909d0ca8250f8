// Still-image compression to files: a port's pixels written as a JPEG file, at one of the
// image-compression layer's quality values.
#pragma once

#include "files/FSSpec.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

using CodecQ = UInt32;
enum : CodecQ {
    codecMinQuality = 0x000,
    codecLowQuality = 0x100,
    codecNormalQuality = 0x200,
    codecHighQuality = 0x300,
    codecMaxQuality = 0x3FF,
    codecLosslessQuality = 0x400,
};

// libjpeg's 0..100 scale for a codec quality: low 25, normal 50, high 75, max and lossless 100.
int JPEGQualityForCodecQ(CodecQ quality);

// Creates the file with the given creator and type (dupFNErr when it exists, and then
// nothing is touched) and writes the port's pixels (its port rectangle) into it as a JPEG,
// streamed through a 32 KB buffer; the data fork ends exactly after the compressed data. On
// any later failure the file is removed and the error returned. With replacing, an existing
// file of that name is allowed: the picture goes to a temporary file beside it that takes its
// place only once it is complete (on failure the old file stays as it was).
// Safe on worker threads: the port is only read.
OSErr WriteJPEGFile(CGrafPtr port, CodecQ quality, const FSSpec& file, OSType creator, OSType fileType,
                    bool replacing = false);
