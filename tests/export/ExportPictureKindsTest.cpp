// Pictures of every PNG colour type and bit depth (grey, palette, RGB, with and without alpha;
// 1 to 16 bits) as the slide's thumbnail, on a contact sheet and as the web pages' picture and
// thumbnail: each keeps the colours of its two halves.
#include "tests/export/ExportFixture.h"

#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "quickdraw/QtBridge.h"

namespace {

using MediaTestFiles::PngKind;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class ExportPictureKinds : public ExportFixture {
protected:
    ExportPictureKinds() : mKinds(MediaTestFiles::AllPngKinds())
    {
        for (const PngKind& kind : mKinds) {
            const fs::path path = mFolder / "pics" / (kind.name + ".png");
            fs::create_directories(path.parent_path());
            Add(std::make_unique<CImageMedia>(Spec(MediaTestFiles::SavePng(kind, kWidth, kHeight, path))));
        }
    }

    // The colours at a quarter and three quarters across the middle of r in image.
    static void ExpectHalves(const QImage& image, const Rect& r, const PngKind& kind, const char* where)
    {
        SCOPED_TRACE(kind.name + " " + where);
        ASSERT_FALSE(image.isNull());
        const int y = (r.top + r.bottom) / 2;
        const QRgb left = image.pixel(r.left + r.Width() / 4, y);
        const QRgb right = image.pixel(r.left + 3 * r.Width() / 4, y);
        EXPECT_TRUE(Near(left, kind.left)) << std::hex << left;
        EXPECT_TRUE(Near(right, kind.right)) << std::hex << right;
    }

    static Rect Whole(const QImage& image)
    {
        return Rect{0, 0, SInt16(image.height()), SInt16(image.width())};
    }

    std::vector<PngKind> mKinds;
};

} // namespace

TEST_F(ExportPictureKinds, TheSlidesThumbnails)
{
    for (SInt32 n = 1; n <= Set().GetMediaCount(); ++n) {
        const PicHandle thumbnail = Set().GetMedia(n)->GetThumbnail();
        ASSERT_NE(thumbnail, nullptr) << mKinds[std::size_t(n - 1)].name;
        EXPECT_EQ(thumbnail->picFrame, (Rect{0, 0, 72, 128}));
        const QImage pixels = PictureImage(*thumbnail);
        ExpectHalves(pixels, Whole(pixels), mKinds[std::size_t(n - 1)], "thumbnail");
    }
}

// Six cells of 138 x 106 a row (boxes of 128 x 96, no captions) from the sheet's top left.
TEST_F(ExportPictureKinds, AContactSheet)
{
    constexpr int kColumns = 6;
    const int rows = int(mKinds.size() + kColumns - 1) / kColumns;
    JPEGOptions options;
    InitJPEGOptions(options);
    options.quality = 5;
    options.showInfo = false;
    options.sheetWidth = SInt16(138 * kColumns);
    options.sheetHeight = SInt16(106 * rows);
    Folder("sheets");
    FSSpec file;
    FSpFromPath(mFolder / "sheets" / "Kinds.jpg", file);
    CExportJPEG job(mHost.get(), &Set(), options, nullptr, nullptr);
    job.SetDestinationFile(file);
    ASSERT_TRUE(job.BuildPages());
    const QImage sheet = DecodeJPEG(mFolder / "sheets" / "Kinds.jpg");
    ASSERT_EQ(sheet.size(), QSize(options.sheetWidth, options.sheetHeight));
    for (std::size_t i = 0; i < mKinds.size(); ++i) {
        const SInt16 left = SInt16(6 + 138 * int(i % kColumns));
        const SInt16 top = SInt16(6 + 106 * int(i / kColumns));
        Rect cell{top, left, SInt16(top + 99), SInt16(left + 131)};
        CExportJPEG::CalcPreviewRect(cell, Rect{0, 0, kHeight, kWidth});
        ExpectHalves(sheet, cell, mKinds[i], "contact sheet");
    }
}

TEST_F(ExportPictureKinds, TheWebPagesPicturesAndThumbnails)
{
    HTMLOptions options;
    InitHTMLOptions(options);
    options.quality = 5;
    CExportHTML job(mHost.get(), &Set(), options, nullptr, nullptr);
    job.SetDestinationFolder(Folder("site"));
    job.BuildPages();
    for (const PngKind& kind : mKinds) {
        const QImage picture = DecodeJPEG(mFolder / "site" / "pictures" / (kind.name + ".jpg"));
        ASSERT_EQ(picture.size(), QSize(kWidth, kHeight)) << kind.name;
        ExpectHalves(picture, Whole(picture), kind, "web picture");
        const QImage thumbnail = DecodeJPEG(mFolder / "site" / "thumbnails" / (kind.name + ".jpg"));
        ExpectHalves(thumbnail, Whole(thumbnail), kind, "web thumbnail");
    }
}
