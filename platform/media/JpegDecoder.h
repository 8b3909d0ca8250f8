// Decodes JPEG files with libjpeg-turbo, at full size or reduced by the decoder's DCT
// scaling, so that a small picture of a large photo never needs the full-size pixels.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacTypes.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>

class PictureFile;
struct jpeg_decompress_struct;

class JpegDecoder {
public:
    struct Header {
        QSize size;           // stored size, before any orientation
        int components = 0;   // 1 gray, 3 colour, 4 CMYK
        Fixed hRes = 0;       // dots per inch, 0 when the file does not say
        Fixed vRes = 0;
        int exifOrientation = 0;   // 1 to 8 as the EXIF block gives it, 0 when it gives none
    };

    // Reads the open file, which outlives the decoder, from its first bytes on.
    explicit JpegDecoder(const PictureFile& file);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header (and the EXIF orientation) only, once: a Decode that follows goes on
    // from it. nullopt when the file is not a usable JPEG.
    std::optional<Header> ReadHeader();
    // Decodes at the smallest DCT scale (1/8 .. 8/8) whose size is still at least minSize
    // in both directions; a null image when the file is damaged, ends early, is too large
    // for memory or is in a colour space this decoder does not convert.
    QImage Decode(QSize minSize);
    // Size the last Decode produced before any further scaling (for checks and tests).
    QSize LastDecodedSize() const { return mLastDecodedSize; }
    // The last Decode met a colour space (CMYK) that another reader has to convert.
    bool NeedsOtherReader() const { return mNeedsOtherReader; }

private:
    struct Session;

    // Begins a run: libjpeg reads the header (keeping the EXIF block when asked); false when
    // the file is no usable JPEG.
    bool Start(bool withExif);
    bool DecodeInto(jpeg_decompress_struct& cinfo, QSize minSize, QImage& image);

    const PictureFile& mFile;
    // libjpeg's state from the header read to the end of the decode.
    std::unique_ptr<Session> mSession;
    QSize mLastDecodedSize;
    bool mNeedsOtherReader = false;
};
