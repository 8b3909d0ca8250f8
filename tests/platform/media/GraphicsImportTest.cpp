#include "MediaTestFiles.h"
#include "TempFolder.h"

#include "files/Files.h"
#include "media/GraphicsImport.h"
#include "media/GraphicsImporter.h"
#include "media/PictureFile.h"
#include "quickdraw/StPictureMemory.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>

using namespace MediaTestFiles;

namespace {

// Owns an importer for the length of a test.
struct Importer {
    GraphicsImportComponent gi = nullptr;
    OSErr err = noErr;
    explicit Importer(const std::filesystem::path& path) { err = GetGraphicsImporterForFile(SpecFor(path), &gi); }
    ~Importer() { CloseComponent(gi); }
};

struct OwnedPicture {
    PicHandle pic = nullptr;
    ~OwnedPicture() { KillPicture(pic); }
};

QImage TwoPixels()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    return image;
}

// A picture whose left half is red and right half blue.
QImage Halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

MatrixRecord Rotated(int quarterTurns)
{
    MatrixRecord m;
    RotateMatrix(&m, IntToFixed(90 * quarterTurns), 0, 0);
    return m;
}

MatrixRecord Flipped(bool h, bool v)
{
    MatrixRecord m;
    ScaleMatrix(&m, h ? -kFixed1 : kFixed1, v ? -kFixed1 : kFixed1, 0, 0);
    return m;
}

// The JPEG's bytes with marker segments of these payload lengths (APP13, which nothing reads)
// right after its start marker. Their payloads are end-of-image markers: a read that lands
// inside one instead of after it ends the picture.
std::vector<unsigned char> Padded(std::vector<unsigned char> jpeg, const std::vector<std::size_t>& payloads)
{
    std::vector<unsigned char> segments;
    for (const std::size_t payload : payloads) {
        const std::size_t length = payload + 2;
        segments.insert(segments.end(), {0xFF, 0xED, UInt8(length >> 8), UInt8(length)});
        for (std::size_t i = 0; i < payload; ++i)
            segments.push_back(i % 2 == 0 ? 0xFF : 0xD9);
    }
    jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
    return jpeg;
}

std::vector<unsigned char> Bytes(const std::filesystem::path& path)
{
    return Head(path, std::filesystem::file_size(path));
}

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i)
        image.setPixel(i % width, i / width, qRgb(i * 7, i * 13, i * 29));
    return image;
}

// The picture as an importer opened on its own decodes it at its natural size.
QImage DecodedWhole(const std::filesystem::path& path)
{
    OSErr err = noErr;
    const auto importer = GraphicsImporter::ForFileDirect(path, err);
    QImage image;
    EXPECT_TRUE(importer && importer->DecodeOriented(QSize(32767, 32767), image) == noErr) << path;
    return image;
}

} // namespace

TEST(GraphicsImport, PngGivesBoundsDescriptionAndPixels)
{
    TempFolder tmp;
    const Importer importer(SaveImage(TwoPixels(), tmp / "two.png"));
    ASSERT_EQ(importer.err, noErr);
    Rect bounds;
    ASSERT_EQ(GraphicsImportGetNaturalBounds(importer.gi, &bounds), noErr);
    EXPECT_EQ(bounds, (Rect{0, 0, 1, 2}));
    ImageDescription desc;
    ASSERT_EQ(GraphicsImportGetImageDescription(importer.gi, &desc), noErr);
    EXPECT_EQ(desc.cType, OSType('png '));
    EXPECT_EQ(desc.width, 2);
    EXPECT_EQ(desc.height, 1);
    EXPECT_EQ(desc.depth, 24);
    EXPECT_EQ(desc.hRes, IntToFixed(72));
    EXPECT_EQ(desc.name.ToString(), "PNG");

    OwnedPicture picture;
    ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
    EXPECT_EQ(picture.pic->picFrame, (Rect{0, 0, 1, 2}));
    const QImage& pixels = PictureImage(*picture.pic);
    EXPECT_TRUE(IsRed(pixels.pixel(0, 0)));
    EXPECT_TRUE(IsBlue(pixels.pixel(1, 0)));
}

TEST(GraphicsImport, MatrixFlipsAndTurnsThePicture)
{
    TempFolder tmp;
    const Importer importer(SaveImage(TwoPixels(), tmp / "two.png"));
    ASSERT_EQ(importer.err, noErr);
    struct Case {
        MatrixRecord matrix;
        Rect frame;
        QPoint red;
        QPoint blue;
    };
    const Case cases[] = {
        {Flipped(true, false), {0, -2, 1, 0}, {1, 0}, {0, 0}},
        {Flipped(false, true), {-1, 0, 0, 2}, {0, 0}, {1, 0}},
        {Rotated(1), {0, -1, 2, 0}, {0, 0}, {0, 1}},
        {Rotated(2), {-1, -2, 0, 0}, {1, 0}, {0, 0}},
        {Rotated(3), {-2, 0, 0, 1}, {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(GraphicsImportSetMatrix(importer.gi, &c.matrix), noErr);
        OwnedPicture picture;
        ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
        EXPECT_EQ(picture.pic->picFrame, c.frame);
        const QImage& pixels = PictureImage(*picture.pic);
        EXPECT_TRUE(IsRed(pixels.pixel(c.red))) << c.frame.left << "," << c.frame.top;
        EXPECT_TRUE(IsBlue(pixels.pixel(c.blue))) << c.frame.left << "," << c.frame.top;
    }
}

TEST(GraphicsImport, ResultBeyondARectIsReducedAndTheTrueSizeKept)
{
    TempFolder tmp;
    const Importer importer(SaveImage(TwoPixels(), tmp / "two.png"));
    ASSERT_EQ(importer.err, noErr);
    MatrixRecord wide;
    ScaleMatrix(&wide, IntToFixed(20000), kFixed1, 0, 0);
    ASSERT_EQ(GraphicsImportSetMatrix(importer.gi, &wide), noErr);
    OwnedPicture picture;
    ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
    EXPECT_EQ(picture.pic->picFrame, (Rect{0, 0, 1, 32767}));
    const QImage& pixels = PictureImage(*picture.pic);
    EXPECT_TRUE(IsRed(pixels.pixel(100, 0)));
    EXPECT_TRUE(IsBlue(pixels.pixel(32700, 0)));
    Rect bounds;
    GraphicsImportGetNaturalBounds(importer.gi, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 1, 2}));
}

TEST(GraphicsImport, JpegResolutionComesFromItsDensityOrTheDefault)
{
    struct Case {
        UInt8 unit;
        UInt16 x, y;
        double hRes, vRes;
    };
    // Units: 0 none, 1 dots per inch, 2 dots per centimetre. A density beyond what a Fixed holds
    // (32768 dpi and more) is no density at all.
    const Case cases[] = {
        {1, 300, 150, 300, 150},  {2, 118, 118, 299.72, 299.72}, {0, 300, 300, 72, 72},
        {1, 40000, 300, 72, 72},  {2, 65535, 65535, 72, 72},     {2, 12900, 12900, 32766, 32766},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << ", " << c.x << " x " << c.y);
        std::vector<unsigned char> bytes = Head(SaveImage(Halves(8, 8), tmp / "saved.jpg"), 1 << 16);
        ASSERT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
        const unsigned char density[] = {c.unit, UInt8(c.x >> 8), UInt8(c.x), UInt8(c.y >> 8), UInt8(c.y)};
        std::copy(std::begin(density), std::end(density), bytes.begin() + 13);
        const Importer importer(tmp.Write("dense.jpg", bytes));
        ASSERT_EQ(importer.err, noErr);
        ImageDescription desc;
        ASSERT_EQ(GraphicsImportGetImageDescription(importer.gi, &desc), noErr);
        EXPECT_NEAR(FixedToDouble(desc.hRes), c.hRes, 0.01);
        EXPECT_NEAR(FixedToDouble(desc.vRes), c.vRes, 0.01);
    }
}

TEST(GraphicsImport, JpegHonoursExifOrientation)
{
    TempFolder tmp;
    // Stored 32 x 16, red left; orientation 6 shows it turned a quarter clockwise: red on top.
    const Importer importer(SaveJpegWithOrientation(Halves(32, 16), tmp / "turned.jpg", 6));
    ASSERT_EQ(importer.err, noErr);
    Rect bounds;
    GraphicsImportGetNaturalBounds(importer.gi, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 32, 16}));
    ImageDescription desc;
    GraphicsImportGetImageDescription(importer.gi, &desc);
    EXPECT_EQ(desc.cType, OSType('jpeg'));
    EXPECT_EQ(desc.width, 16);
    EXPECT_EQ(desc.height, 32);
    EXPECT_EQ(desc.depth, 24);
    OwnedPicture picture;
    ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
    const QImage& pixels = PictureImage(*picture.pic);
    ASSERT_EQ(pixels.size(), QSize(16, 32));
    EXPECT_TRUE(IsRed(pixels.pixel(8, 4)));
    EXPECT_TRUE(IsBlue(pixels.pixel(8, 28)));
}

// A JPEG is read on past its first bytes wherever its parts lie: segments that nothing reads
// are passed over however long, the EXIF block is kept where it crosses from the first read to
// the next, and long picture data is read to its end, whether the header was read by the same
// open (as a worker does) or the picture is decoded later on its own.
TEST(GraphicsImport, JpegIsReadWholeWhereverItsPartsLie)
{
    struct Case {
        const char* name;
        QImage image;
        int orientation;
        std::vector<std::size_t> padding;
    };
    // The EXIF segment follows the padding; 65493 bytes of it end it a few bytes short of 64 KB.
    const Case cases[] = {
        {"EXIF across the first read's end", Halves(32, 16), 6, {65493}},
        {"long segments passed over", Halves(32, 16), 8, {65000, 65533, 100}},
        {"long picture data", Noise(300, 200), 3, {}},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = SaveJpegWithOrientation(c.image, tmp / "plain.jpg", c.orientation);
        const auto padded = tmp.Write("padded.jpg", Padded(Bytes(plain), c.padding));
        ASSERT_GT(std::filesystem::file_size(padded), PictureFile::kReadLength);
        // Qt's own reader, which reads the file through a device of its own, decodes the same.
        QImageReader reader(QString::fromStdString(plain.string()));
        reader.setAutoTransform(true);
        const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(DecodedWhole(padded), expected);
        OSErr err = noErr;
        QImage decoded;
        const auto importer = GraphicsImporter::ForFileDecoded(
            padded, [](const Rect& natural) { return QSize(natural.right, natural.bottom); }, decoded, err);
        ASSERT_TRUE(importer) << err;
        EXPECT_EQ(decoded, expected);
    }
}

// A worker decodes the very file whose header it read, even when another file takes its name
// in between: the one open file is read to the end.
TEST(GraphicsImport, AFileReplacedAfterItsHeaderIsDecodedAsItWas)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> padding;
    };
    const Case cases[] = {{"read whole at once", {}}, {"read on in parts", {65533, 65533}}};
    TempFolder tmp;
    const auto other = SaveImage(Noise(40, 40), tmp / "other.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto halves = SaveImage(Halves(32, 16), tmp / "halves.jpg");
        const auto first = tmp.Write("first.jpg", Padded(Bytes(halves), c.padding));
        const QImage expected = DecodedWhole(halves);
        const auto replacement = tmp.Write("replacement.jpg", Bytes(other));
        OSErr err = noErr;
        QImage decoded;
        const auto importer = GraphicsImporter::ForFileDecoded(
            first,
            [&](const Rect& natural) {
                std::filesystem::rename(replacement, first);
                return QSize(natural.right, natural.bottom);
            },
            decoded, err);
        ASSERT_TRUE(importer) << err;
        EXPECT_EQ(decoded, expected);
    }
}

TEST(GraphicsImport, LargeJpegThumbnailIsDecodedAtReducedScale)
{
    TempFolder tmp;
    const Importer importer(SaveImage(Halves(4000, 3000), tmp / "large.jpg", 50));
    ASSERT_EQ(importer.err, noErr);
    // A matrix that fits the picture into 128 x 96.
    MatrixRecord fit;
    ScaleMatrix(&fit, DoubleToFixed(128.0 / 4000), DoubleToFixed(96.0 / 3000), 0, 0);
    ASSERT_EQ(GraphicsImportSetMatrix(importer.gi, &fit), noErr);
    OwnedPicture picture;
    ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
    EXPECT_EQ(picture.pic->picFrame, (Rect{0, 0, 96, 128}));
    // One eighth is the smallest DCT scale; it still covers the thumbnail.
    EXPECT_EQ(importer.gi->LastDecodedSize(), QSize(500, 375));
    const QImage& pixels = PictureImage(*picture.pic);
    EXPECT_TRUE(IsRed(pixels.pixel(10, 48)));
    EXPECT_TRUE(IsBlue(pixels.pixel(118, 48)));
}

// Every colour type and bit depth keeps its colours at its own size, shrunk to a thumbnail's
// and turned a quarter: a picture with a colour table is never scaled as black and white.
TEST(GraphicsImport, EveryPngKindKeepsItsColoursWhenScaled)
{
    TempFolder tmp;
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24
            && std::abs(qBlue(a) - qBlue(b)) <= 24;
    };
    struct Size {
        const char* name;
        double scale;
        int quarterTurns;
    };
    const Size sizes[] = {{"whole", 1.0, 0}, {"thumbnail", 0.2, 0}, {"turned thumbnail", 0.2, 1}};
    for (const PngKind& kind : AllPngKinds()) {
        const Importer importer(SavePng(kind, 640, 360, tmp / (kind.name + ".png")));
        ASSERT_EQ(importer.err, noErr) << kind.name;
        for (const Size& size : sizes) {
            SCOPED_TRACE(kind.name + " " + size.name);
            MatrixRecord m;
            ScaleMatrix(&m, DoubleToFixed(size.scale), DoubleToFixed(size.scale), 0, 0);
            if (size.quarterTurns != 0)
                RotateMatrix(&m, IntToFixed(90 * size.quarterTurns), 0, 0);
            ASSERT_EQ(GraphicsImportSetMatrix(importer.gi, &m), noErr);
            OwnedPicture picture;
            ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
            const QImage pixels = PictureImage(*picture.pic);
            // Turned clockwise, the left half is on top.
            const bool turned = size.quarterTurns != 0;
            const int w = pixels.width();
            const int h = pixels.height();
            const QRgb first = turned ? pixels.pixel(w / 2, h / 4) : pixels.pixel(w / 4, h / 2);
            const QRgb second = turned ? pixels.pixel(w / 2, 3 * h / 4) : pixels.pixel(3 * w / 4, h / 2);
            EXPECT_TRUE(near(first, kind.left)) << std::hex << first;
            EXPECT_TRUE(near(second, kind.right)) << std::hex << second;
        }
    }
}

// Partly transparent pictures of every depth keep their colours at any size they are drawn at
// (thumbnails, contact sheets): each pixel is its colour premultiplied by its alpha once, as
// the exact reference gives it.
TEST(GraphicsImport, PartlyTransparentPngsKeepTheirColoursAtEverySize)
{
    TempFolder tmp;
    const QRgb sky = qRgb(178, 212, 240);
    const QRgb rust = qRgb(200, 90, 30);
    std::vector<PngKind> kinds;
    for (const int depth : {8, 16}) {
        kinds.push_back({"grey-alpha-" + std::to_string(depth), 4, depth, false, qRgb(200, 200, 200), qRgb(60, 60, 60), 128});
        kinds.push_back({"rgb-alpha-" + std::to_string(depth), 6, depth, false, sky, rust, 128});
        kinds.push_back({"rgb-alpha-quarter-" + std::to_string(depth), 6, depth, false, rust, sky, 64});
    }
    // The colour premultiplied by the alpha, as exact as 8 bits hold it.
    const auto premultiplied = [](QRgb colour, int alpha) {
        const auto times = [alpha](int c) { return int(std::lround(c * alpha / 255.0)); };
        return qRgba(times(qRed(colour)), times(qGreen(colour)), times(qBlue(colour)), alpha);
    };
    const auto within = [](QRgb a, QRgb b, int levels) {
        return std::abs(qRed(a) - qRed(b)) <= levels && std::abs(qGreen(a) - qGreen(b)) <= levels
            && std::abs(qBlue(a) - qBlue(b)) <= levels && std::abs(qAlpha(a) - qAlpha(b)) <= levels;
    };
    // Its own size, a contact sheet's 128 pixels, a third, a small thumbnail's.
    const double scales[] = {1.0, 128.0 / 640, 1.0 / 3, 0.1};
    for (const PngKind& kind : kinds) {
        const Importer importer(SavePng(kind, 640, 360, tmp / (kind.name + ".png")));
        ASSERT_EQ(importer.err, noErr) << kind.name;
        for (const double scale : scales) {
            SCOPED_TRACE(kind.name + " at " + std::to_string(scale));
            MatrixRecord m;
            ScaleMatrix(&m, DoubleToFixed(scale), DoubleToFixed(scale), 0, 0);
            ASSERT_EQ(GraphicsImportSetMatrix(importer.gi, &m), noErr);
            OwnedPicture picture;
            ASSERT_EQ(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr);
            const QImage pixels = PictureImage(*picture.pic).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const int h = pixels.height() / 2;
            const QRgb left = pixels.pixel(pixels.width() / 4, h);
            const QRgb right = pixels.pixel(3 * pixels.width() / 4, h);
            const bool grey = kind.colorType == 4;
            const auto expected = [&](QRgb c) {
                return premultiplied(grey ? qRgb(qGray(c), qGray(c), qGray(c)) : c, kind.alpha);
            };
            EXPECT_TRUE(within(left, expected(kind.left), 2)) << std::hex << left << " for " << expected(kind.left);
            EXPECT_TRUE(within(right, expected(kind.right), 2)) << std::hex << right << " for " << expected(kind.right);
        }
    }
}

TEST(GraphicsImport, SetBoundsRectAndDrawIntoAPort)
{
    TempFolder tmp;
    const Importer importer(SaveImage(Halves(400, 200), tmp / "halves.png"));
    ASSERT_EQ(importer.err, noErr);
    GrafPort port(Rect{0, 0, 60, 60});
    const Rect dst{10, 10, 30, 50};
    ASSERT_EQ(GraphicsImportSetBoundsRect(importer.gi, &dst), noErr);
    Rect mapped;
    GraphicsImportGetBoundsRect(importer.gi, &mapped);
    EXPECT_EQ(mapped, dst);
    ASSERT_EQ(GraphicsImportSetGWorld(importer.gi, &port), noErr);
    ASSERT_EQ(GraphicsImportDraw(importer.gi), noErr);
    const QImage& pixels = GrafPortImage(port);
    EXPECT_TRUE(IsRed(pixels.pixel(15, 20)));
    EXPECT_TRUE(IsBlue(pixels.pixel(45, 20)));
    EXPECT_EQ(QColor(pixels.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(pixels.pixel(55, 40)), QColor(Qt::white));
}

namespace {

// A BMP header of any size with no pixels behind it.
std::vector<unsigned char> BmpHeader(SInt32 width, SInt32 height)
{
    std::vector<unsigned char> b(54, 0);
    auto put32 = [&](std::size_t at, UInt32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, UInt32(width));
    put32(22, UInt32(height));
    b[26] = 1;
    b[28] = 24;
    return b;
}

UInt32 Crc32(const unsigned char* p, std::size_t n)
{
    UInt32 crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void AppendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data)
{
    auto put32 = [&](UInt32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<unsigned char>(v >> shift));
    };
    put32(UInt32(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(Crc32(png.data() + start, png.size() - start));
}

// A PNG of any size whose image data is a few stray bytes.
std::vector<unsigned char> PngHeader(UInt32 width, UInt32 height)
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    for (UInt32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<unsigned char>(v >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", {1, 2, 3, 4});
    return png;
}

} // namespace

TEST(GraphicsImport, BadFilesGiveErrors)
{
    TempFolder tmp;
    const QImage noise = Noise(64, 64);
    const auto png = SaveImage(noise, tmp / "whole.png");
    const auto jpg = SaveImage(noise, tmp / "whole.jpg");
    std::vector<unsigned char> pngHead = Head(png, std::filesystem::file_size(png) / 2);
    std::vector<unsigned char> jpgHead = Head(jpg, std::filesystem::file_size(jpg) / 2);
    // Cut past the first read: the end is met reading on.
    const auto longJpg = SaveImage(Noise(400, 300), tmp / "long.jpg");
    std::vector<unsigned char> longJpgHead = Head(longJpg, std::filesystem::file_size(longJpg) * 3 / 4);
    ASSERT_GT(longJpgHead.size(), PictureFile::kReadLength);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool opens;
        OSErr openErr;
    };
    const Case cases[] = {
        {"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, false, cantFindHandler},
        {"empty.jpg", {}, false, cantFindHandler},
        // A header both readers reject: the format Qt then reports is undefined and not read.
        {"header-cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'}, false, codecErr},
        {"cut.png", pngHead, true, noErr},
        {"cut.jpg", jpgHead, true, noErr},
        {"cut-long.jpg", longJpgHead, true, noErr},
        {"wide.bmp", BmpHeader(40000, 2), false, imageTooLargeErr},
        {"huge.png", PngHeader(20000, 20000), true, noErr},
    };
    for (const Case& c : cases) {
        const Importer importer(tmp.Write(c.name, c.bytes));
        if (!c.opens) {
            EXPECT_EQ(importer.err, c.openErr) << c.name;
            EXPECT_EQ(importer.gi, nullptr) << c.name;
            continue;
        }
        ASSERT_EQ(importer.err, noErr) << c.name;
        OwnedPicture picture;
        EXPECT_NE(GraphicsImportGetAsPicture(importer.gi, &picture.pic), noErr) << c.name;
        EXPECT_EQ(picture.pic, nullptr) << c.name;
    }
    GraphicsImportComponent none = nullptr;
    FSSpec missing;
    FSpFromPath(tmp / "missing.png", missing);
    EXPECT_EQ(GetGraphicsImporterForFile(missing, &none), fnfErr);
    EXPECT_EQ(none, nullptr);
}

// A decoded JPEG of a megabyte or more lies in a block of our own; its opaque pixels become the
// picture's premultiplied ones where they lie, never copied whole (a large picture's copy costs
// more than its decode). Under StPictureMemory the block a freed picture leaves is the one the
// decode takes next.
TEST(GraphicsImport, LargeOpaquePictureIsNotCopiedToBePremultiplied)
{
    TempFolder tmp;
    const auto path = SaveImage(Halves(1000, 800), tmp / "large.jpg");
    OSErr err = noErr;
    const auto importer = GraphicsImporter::ForFileDirect(path, err);
    ASSERT_NE(importer, nullptr);
    const StPictureMemory job;
    const uchar* block = NewPictureImage(1000, 800, QImage::Format_RGB32).constBits();
    GraphicsImporter::Rendered rendered;
    ASSERT_EQ(importer->Render(rendered), noErr);
    EXPECT_EQ(rendered.image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(rendered.image.constBits(), block) << "the decoded pixels themselves";
    EXPECT_TRUE(IsRed(rendered.image.pixel(10, 10)));
    EXPECT_TRUE(IsBlue(rendered.image.pixel(990, 790)));
    EXPECT_EQ(qAlpha(rendered.image.pixel(500, 400)), 255);
}
