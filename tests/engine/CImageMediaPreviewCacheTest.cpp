/*
 * Checks the preview that CImageMedia stores in a picture file's resource fork: a 'COSL' record
 * describing the file and its turns, and a 'pnot' resource leading to the thumbnail. The tests let
 * one slide write the cache, then repaint the file in another colour, often with the old date, and
 * look at the next thumbnail: the old colour means the cache was used, the new one that the file
 * was decoded again. They also check that saving a preview leaves the file's modification date
 * alone, and that no record is written for a file that changed after its slide was made.
 */
#include "tests/engine/TestHost.h"
#include "engine/CImageMedia.h"
#include "engine/PreviewInfoRec.h"
#include "files/Files.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "resources/Resources.h"
#include "tests/support/TempFolder.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Larger than 2147483647, so the date has to stay unsigned wherever it is stored or compared; a
// signed 32-bit value would turn negative.
constexpr UInt32 kMacDate = 3'800'000'000u;

QColor ThumbnailColour(const CImageMedia& slide)
{
    const PicHandle thumb = slide.GetThumbnail();
    if (!thumb)
        return {};
    const Rect r{0, 0, SInt16(thumb->picFrame.Height()), SInt16(thumb->picFrame.Width())};
    LGWorld world(r);
    world.BeginDrawing();
    DrawPicture(thumb, r);
    RGBColor c;
    GetCPixel(SInt16(r.right / 2), SInt16(r.bottom / 2), &c);
    return QColor(c.red >> 8, c.green >> 8, c.blue >> 8);
}

class PreviewCache : public ::testing::Test {
protected:
    PreviewCache()
    {
        // Building a slide already writes the cache, so the preference has to be on before a test
        // makes its first one.
        mApp.GetPrefs()->savePreview = true;
        WritePicture(Qt::red, kMacDate);
    }

    // Writes the picture file in one colour and gives it a modification date.
    void WritePicture(Qt::GlobalColor colour, UInt32 macDate, int width = 200, int height = 100)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(mPath.string())));
        ASSERT_EQ(FSpFromPath(mPath, mSpec), noErr);
        // The date is set last because saving the image gives the file the current time.
        ASSERT_EQ(FSpSetModDate(mSpec, macDate), noErr);
    }

    UInt32 FileDate() const
    {
        CInfoPBRec pb;
        EXPECT_EQ(FSpGetCatInfo(mSpec, pb), noErr);
        return pb.ioFlMdDat;
    }

    // Changes one resource of the file's fork in place (the picture file's date stays).
    void EditResource(ResType type, ResIDT id, const std::function<void(HandleBlock&)>& edit) const
    {
        const SInt16 ref = FSpOpenResFile(mSpec, fsRdWrPerm);
        ASSERT_NE(ref, -1);
        Handle h = Get1Resource(type, id);
        ASSERT_NE(h, nullptr);
        edit(*h);
        // Without this mark, CloseResFile would not write the edited bytes back. The handle
        // belongs to the open resource file and must not be used once that is closed.
        ChangedResource(h);
        CloseResFile(ref);
    }

    bool HasResource(ResType type, ResIDT id) const
    {
        const SInt16 ref = FSpOpenResFile(mSpec, fsRdPerm);
        if (ref == -1)
            return false;
        // The answer is taken before closing, as the handle does not outlive the open file.
        const bool has = Get1Resource(type, id) != nullptr;
        CloseResFile(ref);
        return has;
    }

    PreviewInfoRec StoredInfo() const
    {
        PreviewInfoRec info;
        const SInt16 ref = FSpOpenResFile(mSpec, fsRdPerm);
        if (ref == -1)
            return info;
        // A missing fork, a missing record and one that Load rejects all give a default
        // PreviewInfoRec, so callers compare fields without checking for an error.
        if (Handle h = Get1Resource('COSL', 0))
            info = PreviewInfoRec::Load(h->bytes).value_or(info);
        CloseResFile(ref);
        return info;
    }

    // The picture becomes blue with the old date, as if nothing had changed: a slide that
    // still shows red took its thumbnail from the cache.
    void RepaintKeepingTheDate() { WritePicture(Qt::blue, kMacDate); }

    TempFolder mFolder;
    TestHost mApp;
    // Built from mFolder, so it has to stay declared after it.
    std::filesystem::path mPath = mFolder / "photo.png";
    FSSpec mSpec;
};

} // namespace

TEST(PreviewInfoRecord, StoredFormRoundTrips)
{
    PreviewInfoRec info;
    info.posterRect = Rect{0, 0, 768, 1024};
    info.fileDate = 0x01020304;
    info.fileSize = 5000;
    info.fileType = 'JPEG';
    info.resolution = 72 << 16;
    info.depth = -8;
    info.transform = TransStatus{1, 0, -1, 0};
    const auto bytes = info.Store();
    EXPECT_EQ(bytes[1], 2);
    // Numbers are stored high byte first: the rectangle starts at byte 4, its bottom is at bytes 8
    // and 9, and 768 is 0x0300. The date follows at byte 12 and the turns at byte 32.
    EXPECT_EQ(bytes[8], 0x03);      // bottom 768
    EXPECT_EQ(bytes[12], 0x01);
    EXPECT_EQ(bytes[34], 0xFF);     // rotation -1
    const auto back = PreviewInfoRec::Load(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->posterRect, info.posterRect);
    EXPECT_EQ(back->depth, -8);
    EXPECT_EQ(back->transform, info.transform);
    // A record cut to 71 bytes is refused as a whole, not read in part.
    EXPECT_FALSE(PreviewInfoRec::Load(std::span(bytes).first(71)));
}

TEST(PreviewInfoRecord, TransformMatchIgnoresTheReservedByte)
{
    CImageMedia slide(false);
    slide.SetTransform('flph');
    slide.SetTransform('rotr');
    EXPECT_TRUE(slide.CheckTransformation(TransStatus{1, 0, 1, 0}));
    EXPECT_TRUE(slide.CheckTransformation(TransStatus{1, 0, 1, 9}));
    EXPECT_FALSE(slide.CheckTransformation(TransStatus{1, 1, 1, 0}));
    // Three quarter turns left look the same as one to the right, but the counts are compared as
    // stored, so -3 does not match 1.
    EXPECT_FALSE(slide.CheckTransformation(TransStatus{1, 0, -3, 0}));
}

TEST_F(PreviewCache, UntouchedFileReusesItsCacheAndKeepsItsDate)
{
    {
        CImageMedia first(mSpec);
        EXPECT_FALSE(first.GetUnsupported());
    }
    // Writing the fork must not move the picture's date; the cached record is matched against it,
    // so a moved date would make the cache stale at once.
    EXPECT_EQ(FileDate(), kMacDate);
    EXPECT_TRUE(HasResource('pnot', 0));
    const PreviewInfoRec info = StoredInfo();
    EXPECT_EQ(info.fileDate, kMacDate);
    EXPECT_EQ(info.posterRect, (Rect{0, 0, 100, 200}));
    EXPECT_EQ(info.fileType, OSType('PNGf'));

    RepaintKeepingTheDate();
    CImageMedia second(mSpec);
    EXPECT_EQ(ThumbnailColour(second), QColor(Qt::red));
    Rect r;
    second.GetThumbnailRect(r);
    EXPECT_EQ(r, (Rect{0, 0, 64, 128}));
    second.GetPosterRect(r);
    EXPECT_EQ(r, (Rect{0, 0, 100, 200}));
    EXPECT_EQ(FileDate(), kMacDate);
}

TEST_F(PreviewCache, TurnInvalidatesTheCacheAndRewritesIt)
{
    CImageMedia slide(mSpec);
    RepaintKeepingTheDate();
    // The slide was built from the red file, before the repaint. The stored turns no longer match
    // after 'rotr', so the thumbnail has to come from the file, which is now blue.
    slide.SetTransform('rotr');
    ASSERT_TRUE(slide.BuildPosterAndThumbnail());
    EXPECT_EQ(ThumbnailColour(slide), QColor(Qt::blue));
    Rect r;
    slide.GetPosterRect(r);
    EXPECT_EQ(r, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(StoredInfo().transform.rotation, 1);
    EXPECT_EQ(StoredInfo().posterRect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(FileDate(), kMacDate);
}

TEST_F(PreviewCache, ReservedTransformByteDoesNotInvalidate)
{
    { CImageMedia first(mSpec); }
    // Byte 35 is the fourth byte of the stored turns, the one CheckTransformation skips, so the
    // red thumbnail must still be used.
    EditResource('COSL', 0, [](HandleBlock& h) { h.bytes[35] = 7; });
    RepaintKeepingTheDate();
    CImageMedia second(mSpec);
    EXPECT_EQ(ThumbnailColour(second), QColor(Qt::red));
}

TEST_F(PreviewCache, FileEditedElsewhereIsDecodedAgain)
{
    { CImageMedia first(mSpec); }
    // A date one minute later is enough to make the record stale; the second slide decodes the
    // file and stores the new date.
    WritePicture(Qt::blue, kMacDate + 60);
    CImageMedia second(mSpec);
    EXPECT_EQ(ThumbnailColour(second), QColor(Qt::blue));
    EXPECT_EQ(StoredInfo().fileDate, kMacDate + 60);
    EXPECT_EQ(FileDate(), kMacDate + 60);
}

TEST_F(PreviewCache, ImplausibleOrPartialCacheIsIgnored)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"empty poster rect",
         [this] {
             // Bytes 4 to 11 hold the poster rectangle. The next case sets the low byte of its
             // top, giving 9 instead of 0.
             EditResource('COSL', 0, [](HandleBlock& h) { std::fill(h.bytes.begin() + 4, h.bytes.begin() + 12, 0); });
         }},
        {"poster rect off the origin",
         [this] { EditResource('COSL', 0, [](HandleBlock& h) { h.bytes[5] = 9; }); }},
        {"thumbnail of another size",
         [this] {
             // The record claims a square picture, whose thumbnail would be 96 x 96.
             EditResource('COSL', 0, [](HandleBlock& h) { h.bytes[11] = 100; h.bytes[10] = 0; });
         }},
        {"short record", [this] { EditResource('COSL', 0, [](HandleBlock& h) { h.bytes.resize(20); }); }},
        {"missing picture",
         [this] {
             // Bytes 10 and 11 of a 'pnot' resource hold the ID of the preview picture; the new
             // high byte points it at a picture that is not there.
             EditResource('pnot', 0, [](HandleBlock& h) { h.bytes[10] = 0x7F; });
         }},
    };
    for (const Case& c : cases) {
        WritePicture(Qt::red, kMacDate);
        // The resource fork lives in this companion file. Removing it lets each case start with a
        // newly written cache instead of the one damaged before.
        std::filesystem::remove(mFolder / "._photo.png");
        { CImageMedia first(mSpec); }
        // Without a cache in place, decoding again would prove nothing about the damage.
        ASSERT_TRUE(HasResource('pnot', 0)) << c.what;
        c.damage();
        RepaintKeepingTheDate();
        CImageMedia second(mSpec);
        EXPECT_EQ(ThumbnailColour(second), QColor(Qt::blue)) << c.what;
        Rect r;
        // The size has to come from the decoded file and not from the damaged record.
        second.GetPosterRect(r);
        EXPECT_EQ(r, (Rect{0, 0, 100, 200})) << c.what;
    }
}

TEST_F(PreviewCache, NoForkIsMadeWhileThePreferenceIsOff)
{
    mApp.GetPrefs()->savePreview = false;
    CImageMedia slide(mSpec);
    EXPECT_EQ(FSpResourceForkLength(mSpec), 0);
    slide.UpdateThumbnail(nullptr);
    EXPECT_EQ(FSpResourceForkLength(mSpec), 0);
}

TEST_F(PreviewCache, FileChangedAfterTheSlideWasMadeIsNeverBackDated)
{
    // With the preference off, the slide is made without writing a cache, so a record found later
    // can only come from the calls below.
    mApp.GetPrefs()->savePreview = false;
    CImageMedia slide(mSpec);
    // Another program rewrites the picture, with a new date and a new size.
    WritePicture(Qt::blue, kMacDate + 120, 300, 100);
    mApp.GetPrefs()->savePreview = true;
    const UniquePicture poster(slide.GetPoster());
    slide.UpdateThumbnail(poster.get());
    // Were the slide to save its preview and put back the date it remembers, the other program's
    // change would be hidden behind an old date. It has to leave both the date and the fork alone.
    EXPECT_EQ(FileDate(), kMacDate + 120);
    EXPECT_FALSE(HasResource('COSL', 0));

    // Same date, different length: still not the file the slide was made from.
    WritePicture(Qt::green, kMacDate, 400, 100);
    // The date matches the slide's again, so the length is what gives the change away.
    slide.SavePreviewInfo();
    EXPECT_FALSE(HasResource('COSL', 0));
}

TEST_F(PreviewCache, UnreadableFileGetsARecordWithoutAPreview)
{
    const auto path = mFolder.Write("broken.png", std::string("not a picture at all"));
    FSSpec spec;
    ASSERT_EQ(FSpFromPath(path, spec), noErr);
    CImageMedia slide(spec);
    EXPECT_TRUE(slide.GetUnsupported());
    const SInt16 ref = FSpOpenResFile(spec, fsRdPerm);
    ASSERT_NE(ref, -1);
    // The record is written even though decoding failed, but with no thumbnail there is no 'pnot'
    // to go with it.
    EXPECT_NE(Get1Resource('COSL', 0), nullptr);
    EXPECT_EQ(Get1Resource('pnot', 0), nullptr);
    CloseResFile(ref);
}
