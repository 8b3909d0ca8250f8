/*
 * Turns a port's pixels into a JPEG file, either straight into a newly created file or through a
 * temporary that replaces an existing one. Both ways end in WriteJPEG, which closes the stream it
 * is handed whether or not the write succeeded. The first error met is the one returned.
 */
#include "media/ImageCompression.h"

#include "files/Files.h"
#include "files/ReplacingFile.h"
#include "media/JpegWriter.h"
#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

int JPEGQualityForCodecQ(CodecQ quality)
{
    // Clamping first also keeps the multiplication from wrapping. The division rounds to nearest:
    // 0x200 gives (51200 + 511) / 1023 = 50, and 0 is raised to 1.
    const CodecQ q = std::min<CodecQ>(quality, codecMaxQuality);
    return std::max(1, int((q * 100 + codecMaxQuality / 2) / codecMaxQuality));
}

namespace {

OSErr WriteJPEG(const QImage& pixels, CodecQ quality, std::FILE* out)
{
    JpegWriter writer(JPEGQualityForCodecQ(quality));
    OSErr err = writer.Write(pixels, out);
    // Closing flushes buffered bytes, so a full disk may show only here; an earlier error is kept.
    if (std::fclose(out) != 0 && err == noErr)
        err = ioErr;
    return err;
}

OSErr ReplaceWithJPEG(const QImage& pixels, CodecQ quality, const FSSpec& file, OSType creator, OSType fileType)
{
    const auto path = FSpGetPath(file);
    if (!path)
        return bdNamErr;
    ReplacingFile temp(*path);
    if (temp.Error() != noErr)
        return temp.Error();
    // WriteJPEG closes its stream, so it gets a duplicate and temp's own descriptor stays open for
    // Commit.
    const int fd = ::dup(temp.Descriptor());
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return ioErr;
    }
    if (const OSErr err = WriteJPEG(pixels, quality, out); err != noErr)
        return err;
    if (const OSErr err = temp.Commit(); err != noErr)
        return err;
    FInfo info;
    info.fdType = fileType;
    info.fdCreator = creator;
    return FSpSetFInfo(file, info);
}

} // namespace

OSErr WriteJPEGFile(CGrafPtr port, CodecQ quality, const FSSpec& file, OSType creator, OSType fileType,
                    bool replacing)
{
    if (port == nullptr)
        return paramErr;
    const QImage& pixels = GrafPortImage(*port);
    if (pixels.isNull())
        return paramErr;
    if (replacing)
        return ReplaceWithJPEG(pixels, quality, file, creator, fileType);
    if (const OSErr err = FSpCreate(file, creator, fileType, smSystemScript); err != noErr)
        return err;
    const auto path = FSpGetPath(file);
    std::FILE* out = path ? std::fopen(path->c_str(), "wb") : nullptr;
    const OSErr err = out ? WriteJPEG(pixels, quality, out) : OSErr(ioErr);
    // Reached only after FSpCreate succeeded, so the file removed is the one made here.
    if (err != noErr)
        FSpDelete(file);
    return err;
}
