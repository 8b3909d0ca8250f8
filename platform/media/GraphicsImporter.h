// A graphics importer: one picture file opened for reading, with its natural size (after
// the file's own EXIF orientation), its description and the matrix its picture is drawn
// through. Decoding happens only when pixels are asked for, and only at the size asked for.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "media/ImageDescription.h"
#include "media/MatrixRecord.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class GrafPort;
class JpegDecoder;
class PictureFile;

class GraphicsImporter {
public:
    // nullptr with err set when the file cannot be read or is no picture Qt or libjpeg knows.
    // A file that a worker has looked at ahead (ImagePrefetch) is not opened again.
    static std::unique_ptr<GraphicsImporter> ForFile(const std::filesystem::path& path, OSErr& err);
    // The same, always from the file.
    static std::unique_ptr<GraphicsImporter> ForFileDirect(const std::filesystem::path& path, OSErr& err);
    // The workers' own way in: the file opened once and its header read once, and its picture
    // decoded from that same open file at the size that sizeFor gives for its natural bounds
    // (out is null when that decode fails).
    static std::unique_ptr<GraphicsImporter> ForFileDecoded(const std::filesystem::path& path,
                                                            const std::function<QSize(const Rect&)>& sizeFor,
                                                            QImage& out, OSErr& err);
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
    // Everything below reads the one open file; a JPEG's through the one decoder.
    static std::unique_ptr<GraphicsImporter> Open(const std::filesystem::path& path, const PictureFile& file,
                                                  JpegDecoder& jpeg, OSErr& err);
    OSErr ReadHeader(const PictureFile& file, JpegDecoder& jpeg);
    // The size, depth, resolution and orientation from libjpeg's reading of the header; false
    // when it fails.
    bool ReadJpegHeader(JpegDecoder& jpeg);
    OSErr DecodeFrom(const PictureFile& file, JpegDecoder& jpeg, QSize minSize, QImage& out) const;
    QImage DecodeStored(const PictureFile& file, JpegDecoder& jpeg, QSize minStoredSize) const;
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
