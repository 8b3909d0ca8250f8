#include "MediaTestFiles.h"
#include "TempFolder.h"

#include "files/Files.h"
#include "media/GraphicsImport.h"
#include "media/GraphicsImporter.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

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
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int i = 0; i < 64 * 64; ++i)
        noise.setPixel(i % 64, i / 64, qRgb(i * 7, i * 13, i * 29));
    const auto png = SaveImage(noise, tmp / "whole.png");
    const auto jpg = SaveImage(noise, tmp / "whole.jpg");
    std::vector<unsigned char> pngHead = Head(png, std::filesystem::file_size(png) / 2);
    std::vector<unsigned char> jpgHead = Head(jpg, std::filesystem::file_size(jpg) / 2);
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
