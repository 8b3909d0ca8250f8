/*
 * Checks the writing of QuickDraw ports as JPEG files: the quality mapping, a round trip through
 * Qt's own reader, and what stays on disk when a write fails. The port tests paint a GrafPort
 * through its QImage, name a target in a temporary folder with an FSSpec, call WriteJPEGFile, then
 * look at the result code and at the folder itself. The last test drives JpegWriter directly on an
 * open stdio stream. Painted content is the same on each run, so files can be compared byte for
 * byte.
 */
#include "FileSizeLimit.h"
#include "MediaTestFiles.h"
#include "TempFolder.h"

#include "files/Files.h"
#include "media/ImageCompression.h"
#include "media/JpegWriter.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

using namespace MediaTestFiles;

namespace {

FSSpec NewSpec(const std::filesystem::path& path)
{
    // A file still to be written gives fnfErr, which is as good as noErr here; a missing folder
    // gives dirNFErr and fails the expectation.
    FSSpec spec;
    const OSErr err = FSpFromPath(path, spec);
    EXPECT_TRUE(err == noErr || err == fnfErr) << err;
    return spec;
}

void PaintHalves(GrafPort& port)
{
    QImage& pixels = GrafPortImage(port);
    QPainter p(&pixels);
    p.fillRect(0, 0, pixels.width() / 2, pixels.height(), Qt::red);
    // The width passed is the full one, so the rectangle runs past the right edge and the painter
    // clips it: 40 wide, it spans 20 to 60 and fills 20 to 39.
    p.fillRect(pixels.width() / 2, 0, pixels.width(), pixels.height(), Qt::blue);
}

// Pixels that compress badly, so that a small file-size limit is reached.
void PaintNoise(GrafPort& port)
{
    QImage& pixels = GrafPortImage(port);
    UInt32 seed = 1;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Unsigned arithmetic wraps, and the shift leaves 24 bits for the colour under a full
            // alpha: the first seed is 0x41C67EA6, the first pixel 0xFF41C67E.
            seed = seed * 1103515245 + 12345;
            pixels.setPixel(x, y, 0xFF000000 | (seed >> 8));
        }
    }
}

// The names of the plain files of a folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, so comparing lists needs the sort.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ImageCompression, CodecQualitiesMapToJpegQualities)
{
    const std::pair<CodecQ, int> cases[] = {
        {codecMinQuality, 1},      {codecLowQuality, 25},     {codecNormalQuality, 50},
        {codecHighQuality, 75},    {codecMaxQuality, 100},    {codecLosslessQuality, 100},
    };
    for (const auto& [q, expected] : cases)
        EXPECT_EQ(JPEGQualityForCodecQ(q), expected) << q;
}

TEST(ImageCompression, JpegFileRoundTrip)
{
    TempFolder tmp;
    // A Rect is top, left, bottom, right: this one is 30 high and 40 wide, hence QSize(40, 30)
    // below.
    GrafPort port(Rect{0, 0, 30, 40});
    PaintHalves(port);
    const FSSpec spec = NewSpec(tmp / "sheet.jpg");
    ASSERT_EQ(WriteJPEGFile(&port, codecHighQuality, spec, 'ogle', 'JPEG'), noErr);

    QImageReader reader(QString::fromStdString((tmp / "sheet.jpg").string()));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(40, 30));
    // Both samples lie well away from the colour edge at x = 20, and the threshold leaves room for
    // JPEG loss.
    EXPECT_GT(qRed(back.pixel(5, 15)), 200);
    EXPECT_GT(qBlue(back.pixel(35, 15)), 200);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    EXPECT_EQ(info.fdType, OSType('JPEG'));
    EXPECT_FALSE(std::filesystem::exists(tmp / "._sheet.jpg")) << "a creator alone makes no sidecar";

    // An existing file is never overwritten, unless replacing is asked for: then the new
    // picture takes its place whole, and nothing else is left in the folder.
    const auto before = ReadAllBytes(tmp / "sheet.jpg");
    // The quality differs from the first write, so an overwrite would show in the bytes.
    EXPECT_EQ(WriteJPEGFile(&port, codecLowQuality, spec, 'ogle', 'JPEG'), dupFNErr);
    EXPECT_EQ(ReadAllBytes(tmp / "sheet.jpg"), before);
    ASSERT_EQ(WriteJPEGFile(&port, codecLowQuality, spec, 'ogle', 'JPEG', true), noErr);
    EXPECT_NE(ReadAllBytes(tmp / "sheet.jpg"), before);
    EXPECT_EQ(QImageReader(QString::fromStdString((tmp / "sheet.jpg").string())).size(), QSize(40, 30));
    EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"sheet.jpg"});
}

TEST(ImageCompression, FailedWritesLeaveNoFile)
{
    TempFolder tmp;
    GrafPort port(Rect{0, 0, 200, 300});
    PaintNoise(port);
    // A folder that is gone: the specification names nothing that can be made.
    FSSpec lost;
    EXPECT_EQ(FSpFromPath(tmp / "gone" / "a.jpg", lost), dirNFErr);
    EXPECT_NE(WriteJPEGFile(&port, codecNormalQuality, lost, 'ogle', 'JPEG'), noErr);
    EXPECT_EQ(WriteJPEGFile(nullptr, codecNormalQuality, NewSpec(tmp / "b.jpg"), 'ogle', 'JPEG'), paramErr);
    EXPECT_FALSE(std::filesystem::exists(tmp / "b.jpg"));
    {
        // The limit lives only inside these braces, since the later write of kept.jpg has to
        // succeed.
        const FileSizeLimit limit(16 * 1024);
        EXPECT_NE(WriteJPEGFile(&port, codecMaxQuality, NewSpec(tmp / "c.jpg"), 'ogle', 'JPEG'), noErr);
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "c.jpg"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "._c.jpg"));

    // A replacement that fails leaves the old file as it was, and no temporary file.
    const FSSpec kept = NewSpec(tmp / "kept.jpg");
    ASSERT_EQ(WriteJPEGFile(&port, codecLowQuality, kept, 'ogle', 'JPEG'), noErr);
    const auto before = ReadAllBytes(tmp / "kept.jpg");
    {
        const FileSizeLimit limit(16 * 1024);
        EXPECT_NE(WriteJPEGFile(&port, codecMaxQuality, kept, 'ogle', 'JPEG', true), noErr);
    }
    EXPECT_EQ(ReadAllBytes(tmp / "kept.jpg"), before);
    EXPECT_EQ(FilesIn(tmp.Path()), std::vector<std::string>{"kept.jpg"});
}

TEST(ImageCompression, WriterStreamsAndReportsAFullDisk)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    // On Linux this device opens normally but refuses written data with a "no space" error.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    JpegWriter writer(75);
    EXPECT_EQ(writer.Write(image, full), dskFulErr);
    std::fclose(full);

    TempFolder tmp;
    std::FILE* file = std::fopen((tmp / "g.jpg").c_str(), "wb");
    // The same writer goes on after its failure, and its count must cover this picture alone.
    ASSERT_EQ(writer.Write(image, file), noErr);
    // Closing flushes stdio's buffer; before that the size on disk could fall short.
    std::fclose(file);
    EXPECT_EQ(SInt64(std::filesystem::file_size(tmp / "g.jpg")), writer.BytesWritten());
}
