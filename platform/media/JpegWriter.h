// Writes pixels as a baseline JPEG with libjpeg-turbo, streaming the compressed data to the
// file through a 32 KB buffer instead of holding the whole picture compressed in memory.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <QImage>

#include <cstdio>

class JpegWriter {
public:
    static constexpr std::size_t kBufferSize = 32768;

    // quality: 0..100 as libjpeg counts it.
    explicit JpegWriter(int quality);

    // Compresses the image into the open file; noErr, or the first error met (the caller
    // removes the file then).
    OSErr Write(const QImage& image, std::FILE* file);
    // Bytes written by the last successful Write.
    SInt64 BytesWritten() const { return mBytesWritten; }

private:
    OSErr Compress(std::FILE* file, const QImage& pixels);

    int mQuality;
    SInt64 mBytesWritten = 0;
};
