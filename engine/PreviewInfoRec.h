// The facts about a picture that its preview cache keeps beside the thumbnail: the 72-byte
// 'COSL' 0 resource in the resource fork of an image file, and the 12-byte 'pnot' 0 resource
// that names the thumbnail picture for the file preview.
#pragma once

#include "engine/SlideRecords.h"
#include "toolbox/MacTypes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

struct PreviewInfoRec {
    static constexpr std::size_t kStoredSize = 72;
    static constexpr SInt16 kVersion = 2;

    SInt16 version = kVersion;
    Rect posterRect;           // after flips and turns, top-left (0, 0)
    UInt32 fileDate = 0;       // the file's modification date recorded in the slide
    SInt32 fileSize = 0;       // data plus resource fork length recorded in the slide
    OSType fileType = 0;
    Fixed resolution = 0;      // the larger of the horizontal and vertical resolution
    SInt32 depth = 0;
    TransStatus transform;

    std::array<UInt8, kStoredSize> Store() const;
    // Nothing when the bytes are too few for the record.
    static std::optional<PreviewInfoRec> Load(std::span<const UInt8> stored);
    // A poster rect that a decoded picture can have: top-left (0, 0) and a positive size.
    bool PlausiblePosterRect() const;
};

struct PreviewResource {
    static constexpr std::size_t kStoredSize = 12;

    UInt32 modDate = 0;
    SInt16 version = 0;
    OSType resType = 'PICT';
    SInt16 resID = 0;

    std::array<UInt8, kStoredSize> Store() const;
    static std::optional<PreviewResource> Load(std::span<const UInt8> stored);
};
