// Pictures decoded ahead on the worker threads are the very pictures an importer decodes itself.
#include "MediaTestFiles.h"

#include "media/GraphicsImporter.h"
#include "media/ImagePrefetch.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QtBridge.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The workers start only under a Qt application made by this, the main, thread. It is
// destroyed at the end of the test (Qt's own statics are gone by the time of exit handlers),
// which also stops the workers.
std::unique_ptr<QCoreApplication> MakeQtApplication()
{
    static int argc = 1;
    static char name[] = "test_platform_media";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

QImage Gradient(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 40 % 360, 200, 250));
    gradient.setColorAt(1, QColor::fromHsv((seed * 40 + 180) % 360, 255, 60));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// The thumbnail-sized picture of the file, as an importer scaled to fit 128 x 96 renders it.
QImage Thumbnail(const std::filesystem::path& path)
{
    OSErr err = noErr;
    const auto importer = GraphicsImporter::ForFile(path, err);
    EXPECT_TRUE(importer) << err;
    if (!importer)
        return {};
    const Rect natural = importer->NaturalBounds();
    const double scale = std::min(128.0 / natural.right, 96.0 / natural.bottom);
    MatrixRecord m;
    ScaleMatrix(&m, DoubleToFixed(int(natural.right * scale) / double(natural.right)),
                DoubleToFixed(int(natural.bottom * scale) / double(natural.bottom)), 0, 0);
    importer->SetMatrix(m);
    GraphicsImporter::Rendered rendered;
    EXPECT_EQ(importer->Render(rendered), noErr);
    return rendered.image;
}

} // namespace

TEST(ImagePrefetch, PrefetchedThumbnailsEqualDirectOnes)
{
    const auto app = MakeQtApplication();
    TempFolder folder;
    std::vector<std::filesystem::path> paths;
    std::vector<FSSpec> specs;
    for (int i = 0; i < 12; ++i) {
        const auto path = folder / ("photo" + std::to_string(i) + (i % 3 == 2 ? ".png" : ".jpg"));
        MediaTestFiles::SaveImage(Gradient(800 + 16 * i, 600, i), path);
        paths.push_back(path);
        specs.push_back(MediaTestFiles::SpecFor(path));
    }
    std::vector<QImage> direct;
    for (const auto& path : paths)
        direct.push_back(Thumbnail(path));

    ImagePrefetch::Prefetch(specs, 128, 96);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(Thumbnail(paths[i]), direct[i]) << paths[i];
    ImagePrefetch::Clear();
}

TEST(ImagePrefetch, ClearedOrOtherSizedPicturesAreNotTaken)
{
    const auto app = MakeQtApplication();
    TempFolder folder;
    const auto path = MediaTestFiles::SaveImage(Gradient(640, 480, 3), folder / "one.jpg");
    ImagePrefetch::Prefetch({MediaTestFiles::SpecFor(path)}, 128, 96);
    ImagePrefetch::Clear();
    QImage out;
    EXPECT_FALSE(ImagePrefetch::Take(path, 128, 96, out));

    // A request of another size decodes for itself.
    ImagePrefetch::Prefetch({MediaTestFiles::SpecFor(path)}, 128, 96);
    EXPECT_FALSE(ImagePrefetch::Take(path, 320, 240, out));
    EXPECT_TRUE(out.isNull());
    ImagePrefetch::Clear();
}

TEST(ImagePrefetch, AFileLookedAtAheadIsNotOpenedAgainAndNothingForgottenStays)
{
    const auto app = MakeQtApplication();
    TempFolder folder;
    const auto picture = MediaTestFiles::SaveImage(Gradient(640, 480, 5), folder / "picture.jpg");
    const auto text = folder.Write("notes.jpg", "not a picture");
    const std::uint64_t before = GraphicsImporter::OpenedCount();
    ImagePrefetch::Prefetch({MediaTestFiles::SpecFor(picture), MediaTestFiles::SpecFor(text)}, 128, 96);
    // Once the workers have looked at both files (a file still queued is left to its importer)...
    const auto lookedAt = [](const std::filesystem::path& path) {
        std::shared_ptr<const GraphicsImporter> importer;
        OSErr err = noErr;
        return ImagePrefetch::LookedAt(path, importer, err);
    };
    for (int i = 0; i < 400 && !(lookedAt(picture) && lookedAt(text)); ++i)
        QThread::msleep(5);

    // ... each file has been opened once, by a worker; the importers take what it found.
    EXPECT_FALSE(Thumbnail(picture).isNull());
    OSErr err = noErr;
    EXPECT_EQ(GraphicsImporter::ForFile(text, err), nullptr);
    EXPECT_NE(err, noErr);
    EXPECT_EQ(GraphicsImporter::OpenedCount(), before + 2);

    ImagePrefetch::Forget(MediaTestFiles::SpecFor(picture));
    ImagePrefetch::Forget(MediaTestFiles::SpecFor(text));
    EXPECT_EQ(ImagePrefetch::HeldCount(), 0u);
}

// One file queued while every worker sleeps (as the show queues its next slide) is decoded by
// a worker, not left for its taker, and comes at the size it is drawn at.
TEST(ImagePrefetch, AFileQueuedAloneIsDecodedAheadAtItsDrawnSize)
{
    const auto app = MakeQtApplication();
    TempFolder folder;
    const auto first = MediaTestFiles::SaveImage(Gradient(640, 480, 1), folder / "first.jpg");
    const auto alone = MediaTestFiles::SaveImage(Gradient(1600, 1200, 2), folder / "alone.jpg");
    const auto lookedAt = [](const std::filesystem::path& path) {
        std::shared_ptr<const GraphicsImporter> importer;
        OSErr err = noErr;
        return ImagePrefetch::LookedAt(path, importer, err);
    };
    // The workers start with the first file, then all of them go to sleep.
    ImagePrefetch::Prefetch({MediaTestFiles::SpecFor(first)}, 128, 96);
    for (int i = 0; i < 400 && !lookedAt(first); ++i)
        QThread::msleep(5);
    ImagePrefetch::Forget(MediaTestFiles::SpecFor(first));
    QThread::msleep(20);

    ImagePrefetch::Prefetch({MediaTestFiles::SpecFor(alone)}, 300, 200);
    bool decoded = false;
    for (int i = 0; i < 400 && !(decoded = lookedAt(alone)); ++i)
        QThread::msleep(5);
    EXPECT_TRUE(decoded) << "a worker took the file";
    QImage out;
    EXPECT_TRUE(ImagePrefetch::Take(alone, 266, 200, out));
    EXPECT_EQ(out.size(), QSize(266, 200)) << "decoded at 400 x 300, brought to its fit";
    ImagePrefetch::Clear();
}

TEST(ImagePrefetch, PictDataIsDecodedAheadKeptCompactOrForgotten)
{
    for (const bool withWorkers : {true, false}) {
        SCOPED_TRACE(withWorkers);
        const auto app = withWorkers ? MakeQtApplication() : nullptr;
        UniquePicture source(NewPictureFromImage(Gradient(128, 96, 7), Rect{}));
        UniqueHandle bytes = PictureToHandle(source.get());
        ASSERT_TRUE(bytes);
        const UInt64 ticket = ImagePrefetch::PrefetchPicture(bytes->bytes);
        const UInt64 damaged = ImagePrefetch::PrefetchPicture({1, 2, 3});
        const UInt64 unused = ImagePrefetch::PrefetchPicture(bytes->bytes);

        UniquePicture taken(ImagePrefetch::TakePicture(ticket));
        ASSERT_TRUE(taken);
        UniquePicture expected(CopyPicture(source.get()));
        CompactPicture(expected.get());
        EXPECT_EQ(taken->picFrame, source->picFrame);
        EXPECT_EQ(PictureImage(*taken), PictureImage(*expected));
        EXPECT_EQ(ImagePrefetch::TakePicture(damaged), nullptr);
        ImagePrefetch::ForgetPicture(unused);
        // A running decode is dropped when it ends.
        for (int i = 0; i < 100 && ImagePrefetch::HeldCount() != 0; ++i)
            QThread::msleep(5);
        EXPECT_EQ(ImagePrefetch::HeldCount(), 0u);
    }
}
