#include "media/GraphicsImporter.h"

#include "media/ImageLimits.h"
#include "media/GraphicsImport.h"
#include "media/ImageShrink.h"
#include "media/JpegDecoder.h"
#include "media/ImagePrefetch.h"
#include "media/PictureFile.h"
#include "media/PictureFormats.h"

#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

struct CodecInfo {
    const char* format;
    OSType type;
    const char* name;
};

// Codec types and names as the image-compression layer reports them.
constexpr CodecInfo kCodecs[] = {
    {"jpeg", 'jpeg', "Photo - JPEG"}, {"png", 'png ', "PNG"},   {"gif", 'gif ', "GIF"},
    {"bmp", 'WRLE', "BMP"},           {"tiff", 'tiff', "TIFF"}, {"webp", 'webp', "WebP"},
    {"tga", 'tga ', "TGA"},           {"ico", 'ico ', "Windows Icon"},
    {"icns", 'icns', "Apple Icon"},   {"svg", 'svg ', "SVG"},
};

constexpr Fixed kDefaultResolution = IntToFixed(72);

std::atomic<std::uint64_t> gOpened{0};

void DescribeCodec(const QByteArray& format, ImageDescription& d)
{
    for (const CodecInfo& c : kCodecs) {
        if (format == c.format) {
            d.cType = c.type;
            d.name.Assign(c.name);
            return;
        }
    }
    const QByteArray padded = (format + "    ").left(4);
    d.cType = StringToFourCC(padded.toStdString());
    d.name.Assign(format.toUpper().toStdString());
}

SInt16 DepthOf(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: return 8;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: return 40;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA64: return 32;
    default: return 24;
    }
}

bool HasColorTable(QImage::Format f)
{
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

// Qt premultiplies 16-bit pixels with a straight alpha into 16-bit ones wrongly (the alpha is
// multiplied by itself: a half-transparent pixel comes out a quarter opaque), and its smooth
// scaling does so first, also in its readers when asked for a smaller size. Such a picture is
// read whole and premultiplied into 32-bit pixels, which Qt does right, before anything
// scales it.
constexpr QImage::Format kStraight64 = QImage::Format_RGBA64;

// Qt's readers leave the format they report undefined when they reject the header: it is taken
// only from a header they read, and only when it is one of QImage's formats.
QImage::Format StoredFormat(QImageReader& reader)
{
    if (!reader.size().isValid())
        return QImage::Format_Invalid;
    const int format = int(reader.imageFormat());
    return format > QImage::Format_Invalid && format < QImage::NImageFormats ? QImage::Format(format)
                                                                              : QImage::Format_Invalid;
}

// The transformation that Qt's JPEG reader gives for an EXIF orientation.
QImageIOHandler::Transformations FromExif(int orientation)
{
    switch (orientation) {
    case 2: return QImageIOHandler::TransformationMirror;
    case 3: return QImageIOHandler::TransformationRotate180;
    case 4: return QImageIOHandler::TransformationFlip;
    case 5: return QImageIOHandler::TransformationFlipAndRotate90;
    case 6: return QImageIOHandler::TransformationRotate90;
    case 7: return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8: return QImageIOHandler::TransformationRotate270;
    default: return QImageIOHandler::TransformationNone;
    }
}

// Qt's readers read the open file from its start through a device of their own; none when the
// file is not open.
QIODevice* OnFile(QFile& device, const PictureFile& file)
{
    if (!file.IsOpen() || !device.open(file.Rewound(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return nullptr;
    return &device;
}

QImage ApplyOrientation(QImage image, QImageIOHandler::Transformations t)
{
    const bool mirror = t & QImageIOHandler::TransformationMirror;
    const bool flip = t & QImageIOHandler::TransformationFlip;
    if (mirror || flip)
        image = image.mirrored(mirror, flip);
    if (t & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// The image as 32-bit premultiplied ARGB. Opaque 32-bit pixels (0xFFRRGGBB words, as the
// decoder and the shrink make them) are premultiplied already: they are relabelled where they
// lie. Qt's conversion would copy them whole, a decoded picture's block of our own (of a
// megabyte or more) always.
QImage Premultiplied(QImage image)
{
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        return image;
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

GraphicsImporter::GraphicsImporter(std::filesystem::path path, QByteArray format)
    : mPath(std::move(path)), mFormat(std::move(format))
{
}

std::unique_ptr<GraphicsImporter> GraphicsImporter::ForFile(const std::filesystem::path& path, OSErr& err)
{
    std::shared_ptr<const GraphicsImporter> ahead;
    if (ImagePrefetch::LookedAt(path, ahead, err))
        return ahead ? std::make_unique<GraphicsImporter>(*ahead) : nullptr;
    return ForFileDirect(path, err);
}

std::unique_ptr<GraphicsImporter> GraphicsImporter::ForFileDirect(const std::filesystem::path& path, OSErr& err)
{
    const PictureFile file(path);
    JpegDecoder jpeg(file);
    return Open(path, file, jpeg, err);
}

std::unique_ptr<GraphicsImporter> GraphicsImporter::ForFileDecoded(const std::filesystem::path& path,
                                                                   const std::function<QSize(const Rect&)>& sizeFor,
                                                                   QImage& out, OSErr& err)
{
    const PictureFile file(path);
    // A JPEG's decode goes on from the header that opening it read.
    JpegDecoder jpeg(file);
    std::unique_ptr<GraphicsImporter> importer = Open(path, file, jpeg, err);
    if (importer && importer->DecodeFrom(file, jpeg, sizeFor(importer->NaturalBounds()), out) != noErr)
        out = QImage();
    return importer;
}

std::unique_ptr<GraphicsImporter> GraphicsImporter::Open(const std::filesystem::path& path, const PictureFile& file,
                                                         JpegDecoder& jpeg, OSErr& err)
{
    if (!file.Regular()) {
        err = fnfErr;
        return nullptr;
    }
    ++gOpened;
    // The file's kind is told from its first bytes and name before any reader is made.
    const QByteArray format = PictureFormats::Recognise(file.Head(), path.filename().string());
    if (format.isEmpty()) {
        err = cantFindHandler;
        return nullptr;
    }
    std::unique_ptr<GraphicsImporter> importer(new GraphicsImporter(path, format));
    err = importer->ReadHeader(file, jpeg);
    if (err != noErr)
        return nullptr;
    return importer;
}

std::uint64_t GraphicsImporter::OpenedCount()
{
    return gOpened;
}

OSErr GraphicsImporter::ReadHeader(const PictureFile& file, JpegDecoder& jpeg)
{
    DescribeCodec(mFormat, mDescription);
    mDescription.idSize = SInt32(kImageDescriptionStoredSize);
    mDescription.frameCount = 1;
    mDescription.clutID = -1;
    mDescription.hRes = mDescription.vRes = kDefaultResolution;
    // A JPEG's size, depth and orientation are libjpeg's, which decodes it; Qt's reader gives
    // the others'.
    if (mFormat == "jpeg") {
        if (!ReadJpegHeader(jpeg))
            return codecErr;
    } else {
        QFile device;
        QImageReader reader(OnFile(device, file), mFormat);
        mOrientation = reader.transformation();
        mStoredSize = reader.size();
        mDescription.depth = DepthOf(StoredFormat(reader));
    }
    if (!mStoredSize.isValid() || mStoredSize.isEmpty())
        return codecErr;
    if (!ImageLimits::FitsRect(mStoredSize.width(), mStoredSize.height()))
        return imageTooLargeErr;
    const Rect natural = NaturalBounds();
    mDescription.width = natural.right;
    mDescription.height = natural.bottom;
    mDescription.dataSize = SInt32(std::min<std::uintmax_t>(file.Size(), INT32_MAX));
    return noErr;
}

bool GraphicsImporter::ReadJpegHeader(JpegDecoder& jpeg)
{
    const auto header = jpeg.ReadHeader();
    if (!header)
        return false;
    mStoredSize = header->size;
    mOrientation = FromExif(header->exifOrientation);
    mDescription.depth = header->components == 1 ? 40 : header->components == 4 ? 32 : 24;
    if (header->hRes > 0 && header->vRes > 0) {
        mDescription.hRes = header->hRes;
        mDescription.vRes = header->vRes;
    }
    return true;
}

bool GraphicsImporter::SwapsSides() const
{
    return mOrientation & QImageIOHandler::TransformationRotate90;
}

Rect GraphicsImporter::NaturalBounds() const
{
    const QSize s = SwapsSides() ? mStoredSize.transposed() : mStoredSize;
    return Rect{0, 0, SInt16(s.height()), SInt16(s.width())};
}

QImage GraphicsImporter::DecodeStored(const PictureFile& file, JpegDecoder& jpeg, QSize minStoredSize) const
{
    if (mFormat == "jpeg") {
        QImage image = jpeg.Decode(minStoredSize);
        mLastDecodedSize = jpeg.LastDecodedSize();
        // libjpeg gives no RGB from CMYK: Qt's reader converts those, at reduced scale too.
        if (!jpeg.NeedsOtherReader())
            return image;
    }
    QFile device;
    QImageReader reader(OnFile(device, file), mFormat);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(ImageLimits::kMaxPixels * 4 / (1024 * 1024)));
    // Qt scales a 1-bit picture as black and white whatever its colours (its PNG reader does so
    // when asked for a smaller size): a picture with a colour table is read whole and made
    // 32-bit before anything scales or turns it; so is one of 16-bit pixels with alpha.
    const QImage::Format storedFormat = StoredFormat(reader);
    const bool reducedByReader
        = minStoredSize != mStoredSize && !HasColorTable(storedFormat) && storedFormat != kStraight64;
    if (reducedByReader) {
        if (!ImageLimits::CanAllocate(minStoredSize.width(), minStoredSize.height()))
            return {};
        reader.setScaledSize(minStoredSize);
    } else if (!ImageLimits::CanAllocate(mStoredSize.width(), mStoredSize.height())) {
        return {};
    }
    QImage image = reader.read();
    mLastDecodedSize = image.size();
    if (image.colorCount() > 0)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    else if (image.format() == kStraight64)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

OSErr GraphicsImporter::DecodeOriented(QSize minSize, QImage& out) const
{
    const PictureFile file(mPath);
    JpegDecoder jpeg(file);
    return DecodeFrom(file, jpeg, minSize, out);
}

OSErr GraphicsImporter::DecodeFrom(const PictureFile& file, JpegDecoder& jpeg, QSize minSize, QImage& out) const
{
    const Rect natural = NaturalBounds();
    minSize = minSize.boundedTo(QSize(natural.right, natural.bottom)).expandedTo(QSize(1, 1));
    QImage stored = DecodeStored(file, jpeg, SwapsSides() ? minSize.transposed() : minSize);
    if (stored.isNull())
        return codecErr;
    out = ApplyOrientation(std::move(stored), mOrientation);
    return noErr;
}

OSErr GraphicsImporter::Render(Rendered& out) const
{
    const Rect natural = NaturalBounds();
    const Rect frame = TransformBounds(mMatrix, natural);
    const double sx = MatrixScaleX(mMatrix);
    const double sy = MatrixScaleY(mMatrix);
    if (frame.Width() <= 0 || frame.Height() <= 0 || sx <= 0 || sy <= 0)
        return paramErr;
    // The picture is scaled along its own axes first, reduced further when the result would
    // not fit in memory or in a Rect; what is left of the matrix only turns and mirrors.
    const double width = natural.right * sx;
    const double height = natural.bottom * sy;
    const double reduce = std::min({1.0, std::sqrt(double(ImageLimits::kMaxPixels) / (width * height)),
                                    double(kMaxCoordinate) / std::max(width, height)});
    const QSize drawn(std::max(1, int(std::lround(width * reduce))), std::max(1, int(std::lround(height * reduce))));
    QImage image;
    // A picture decoded ahead on a worker thread (ImagePrefetch) is taken as it is.
    if (!ImagePrefetch::Take(mPath, drawn.width(), drawn.height(), image)) {
        if (const OSErr err = DecodeOriented(drawn, image); err != noErr)
            return err;
    }
    image = ImageShrink::ScaledTo(image, drawn);
    const auto& m = mMatrix.matrix;
    const QTransform turn(FixedToDouble(m[0][0]) / sx, FixedToDouble(m[0][1]) / sx,
                          FixedToDouble(m[1][0]) / sy, FixedToDouble(m[1][1]) / sy, 0, 0);
    if (!turn.isIdentity())
        image = image.transformed(turn, Qt::SmoothTransformation);
    // A compact picture decoded ahead for a thumbnail stays compact; opaque pixels are taken
    // as premultiplied ones where they lie.
    out.image = image.format() == QImage::Format_RGB16 ? std::move(image) : Premultiplied(std::move(image));
    if (out.image.isNull())
        return memFullErr;
    out.frame = Rect{frame.top, frame.left, ClampCoordinate(SInt64(frame.top) + out.image.height()),
                     ClampCoordinate(SInt64(frame.left) + out.image.width())};
    return noErr;
}
