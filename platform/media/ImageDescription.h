// Description of a compressed picture as the image-compression layer hands it out, with the
// 86-byte big-endian stored form that slide records keep.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <cstddef>

struct ImageDescription {
    SInt32 idSize = 0;
    OSType cType = 0;       // codec type: 'jpeg', 'png ', 'gif ', 'tiff', 'WRLE' ...
    SInt32 resvd1 = 0;
    SInt16 resvd2 = 0;
    SInt16 dataRefIndex = 0;
    SInt16 version = 0;
    SInt16 revisionLevel = 0;
    OSType vendor = 0;
    UInt32 temporalQuality = 0;
    UInt32 spatialQuality = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Fixed hRes = 0;         // dots per inch
    Fixed vRes = 0;
    SInt32 dataSize = 0;    // compressed bytes, 0 when not known
    SInt16 frameCount = 0;
    Str31 name;             // the codec's name
    SInt16 depth = 0;       // 1..32; 33..40 for 1..8-bit gray
    SInt16 clutID = 0;
    friend bool operator==(const ImageDescription&, const ImageDescription&) = default;
};

using ImageDescriptionPtr = ImageDescription*;

constexpr std::size_t kImageDescriptionStoredSize = 86;

void StoreImageDescription(const ImageDescription& desc, UInt8* out86);
// Reads a stored description; the name's length is clamped to its field.
ImageDescription LoadImageDescription(const UInt8* in86);
