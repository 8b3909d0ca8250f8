// A graphics importer: one picture file opened for reading, with its natural size (after
// the file's own EXIF orientation), its description and the matrix its picture is drawn
// through. Decoding happens only when pixels are asked for, and only at the size asked for.
#pragma once

#include "media/ImageDescription.h"
#include "media/MatrixRecord.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <memory>

class GrafPort;

class GraphicsImporter {
public:
    // nullptr with err set when the file cannot be read or is no picture Qt or libjpeg knows.
    // A file that a worker has looked at ahead (ImagePrefetch) is not opened again.
    static std::unique_ptr<GraphicsImporter> ForFile(const std::filesystem::path& path, OSErr& err);
    // The same, always from the file (the workers' own way in).
    static std::unique_ptr<GraphicsImporter> ForFileDirect(const std::filesystem::path& path, OSErr& err);
    // How many files have been opened to look for a picture, on any thread (for checks).
    static std::uint64_t OpenedCount();

    Rect NaturalBounds() const;
    const ImageDescription& Description() const { return mDescription; }
    void SetMatrix(const MatrixRecord& m) { mMatrix = m; }
    const MatrixRecord& Matrix() const { return mMatrix; }
    // Port that drawing goes to (nullptr: the current port); not owned.
    void SetPort(GrafPort* port) { mPort = port; }
    GrafPort* Port() const { return mPort; }

    // The picture through the matrix: pixels (32-bit premultiplied ARGB, or 16-bit RGB as a
    // compact picture decoded ahead was kept) and the frame they cover. A picture too large
    // for memory comes back reduced (its frame keeps the top-left and gives the reduced size).
    struct Rendered {
        QImage image;
        Rect frame;
    };
    OSErr Render(Rendered& out) const;
    // The oriented picture decoded at least at minSize (at most its natural size); a JPEG
    // is reduced by the decoder's DCT scaling on the way.
    OSErr DecodeOriented(QSize minSize, QImage& out) const;
    // Pixels the last decode produced before any scaling (for checks).
    QSize LastDecodedSize() const { return mLastDecodedSize; }

private:
    GraphicsImporter(std::filesystem::path path, QByteArray format);
    OSErr ReadHeader(std::uintmax_t fileSize);
    // The size, depth, resolution and orientation from libjpeg's reading of the header; false
    // when it fails.
    bool ReadJpegHeader();
    QImage DecodeStored(QSize minStoredSize) const;
    bool SwapsSides() const;

    std::filesystem::path mPath;
    QByteArray mFormat;
    QSize mStoredSize;
    QImageIOHandler::Transformations mOrientation = QImageIOHandler::TransformationNone;
    ImageDescription mDescription;
    MatrixRecord mMatrix;
    GrafPort* mPort = nullptr;
    mutable QSize mLastDecodedSize;
};
