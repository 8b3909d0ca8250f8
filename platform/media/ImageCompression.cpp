#include "media/ImageCompression.h"

#include "files/Files.h"
#include "media/JpegWriter.h"
#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <cstdio>

int JPEGQualityForCodecQ(CodecQ quality)
{
    const CodecQ q = std::min<CodecQ>(quality, codecMaxQuality);
    return std::max(1, int((q * 100 + codecMaxQuality / 2) / codecMaxQuality));
}

OSErr WriteJPEGFile(CGrafPtr port, CodecQ quality, const FSSpec& file, OSType creator, OSType fileType)
{
    if (port == nullptr)
        return paramErr;
    const QImage& pixels = GrafPortImage(*port);
    if (pixels.isNull())
        return paramErr;
    if (const OSErr err = FSpCreate(file, creator, fileType, smSystemScript); err != noErr)
        return err;
    const auto path = FSpGetPath(file);
    std::FILE* out = path ? std::fopen(path->c_str(), "wb") : nullptr;
    OSErr err = out ? noErr : ioErr;
    if (out) {
        JpegWriter writer(JPEGQualityForCodecQ(quality));
        err = writer.Write(pixels, out);
        if (std::fclose(out) != 0 && err == noErr)
            err = ioErr;
    }
    if (err != noErr)
        FSpDelete(file);
    return err;
}
