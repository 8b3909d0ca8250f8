/*
 * Exercises a single slide and the comparator that orders slides in a track. A slide starts either
 * as text-only or from a file specification, is changed through its setters and is read back
 * through records the caller supplies. Transition entries come from Entry and PlugInEntry; a
 * plug-in entry is resolved by the manager of the host object, so the tests that apply one build a
 * host before the slide. The SlideFiles fixture works on files written to a temporary folder,
 * because the type, size and date under test belong to a file.
 */
#include "tests/engine/TestHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"
#include "tests/engine/GoldenBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plug-in whose option dialog answers as told.
class FakePlugIn : public CTransPlugIn {
public:
    // The base gets null pointers and an empty fragment record, so no loaded code stands behind
    // the object; the override of DoOption supplies the answer.
    explicit FakePlugIn(Boolean answer) : CTransPlugIn(nullptr, PlugInFragRec{}, nullptr), mAnswer(answer) {}
    Boolean DoOption() override { return mAnswer; }

private:
    Boolean mAnswer;
};

// A host with one loaded plug-in, ID 77.
class OnePlugInManager : public CTransPlugInManager {
public:
    std::unique_ptr<CTransPlugIn> CreatePlugIn(UInt32 id, Handle optionData) override
    {
        // An unknown ID gives a null plug-in. PlugInEntry(78, 4) takes this path and must leave
        // the slide with no transition.
        if (id != 77)
            return nullptr;
        auto plugIn = std::make_unique<FakePlugIn>(true);
        // optionData is the caller's handle, so the plug-in is given a duplicate to keep.
        plugIn->SetPrefData(CopyHandle(optionData));
        return plugIn;
    }
};

class AppWithPlugIn : public TestHost {
public:
    // Done in the body because mManager is built after the TestHost base. The host is given the
    // member's address, not a manager of its own.
    AppWithPlugIn() { SetTransPlugInManager(&mManager); }

private:
    OnePlugInManager mManager;
};

// Numbers the words so that a parameter's value tells where it was read: 102 can only have come
// from words[2], at offset 48.
ImageTransData Entry(OSType type)
{
    ImageTransData d;
    d.type = type;
    for (std::size_t i = 0; i < ImageTransData::kWordCount; ++i)
        d.words[i] = SInt32(100 + i);   // word at offset 40 + 4i holds 100 + i
    d.color = {1, 2, 3};
    return d;
}

// Builds an entry whose words[0] is the plug-in ID and whose option bytes count up from 1, so a
// size of 12 gives 1 to 12 and a shifted or shortened copy would show.
ImageTransData PlugInEntry(SInt32 id, std::size_t dataSize)
{
    ImageTransData d;
    d.type = 'cvtp';
    d.words[0] = id;
    d.defaultOptionData = NewUniqueHandle(Size(dataSize));
    for (std::size_t i = 0; i < dataSize; ++i)
        d.defaultOptionData->bytes[i] = UInt8(i + 1);
    return d;
}

} // namespace

TEST(CImageMedia, NewTextOnlySlideHasTheDefaults)
{
    CImageMedia slide(true);
    EXPECT_TRUE(slide.GetTextOnly());
    EXPECT_TRUE(slide.GetUseMasterSlide());
    // The backslashes keep the last two question marks and the closing quote from being read as a
    // trigraph. The value is still four question marks.
    EXPECT_EQ(slide.GetType(), OSType('?\?\?\?'));
    EXPECT_EQ(slide.GetTimeType(), 1);
    EXPECT_EQ(slide.GetTimeDuration(), 5);
    EXPECT_EQ(slide.GetTrans(), nullptr);
    EXPECT_EQ(slide.GetTextLayer(), nullptr);
    EXPECT_EQ(slide.GetLinkCount(), 0);
    ScoreRec score;
    slide.GetScoreRec(score);
    EXPECT_EQ(score, ScoreRec{});
    ChromatoneSet set;
    slide.GetChromatoneSet(set);
    EXPECT_EQ(set.blueInstrument, 49);
    // The master slide default follows the constructor's argument: on for true, off for false.
    EXPECT_FALSE(CImageMedia(false).GetUseMasterSlide());
}

// Rotation is a signed count of quarter turns from -3 to 3. The fourth turn in one direction gives
// 0, not 4 or -4, and left turns stay negative instead of becoming the equal right turn.
TEST(CImageMedia, QuarterTurnsWrapAfterThree)
{
    struct Case { SInt32 code; std::vector<int> rotations; };
    const Case cases[] = {
        {'rotr', {1, 2, 3, 0}},
        {'rotl', {-1, -2, -3, 0}},
    };
    for (const Case& c : cases) {
        CImageMedia slide(true);
        for (int expected : c.rotations) {
            slide.SetTransform(c.code);
            TransStatus ts;
            slide.GetTransStatus(ts);
            EXPECT_EQ(ts.rotation, expected);
        }
    }
}

TEST(CImageMedia, FlipsToggleAndOtherCodesChangeNothing)
{
    CImageMedia slide(true);
    slide.SetTransform('flph');
    slide.SetTransform('flpv');
    slide.SetTransform('flpv');
    slide.SetTransform('what');
    TransStatus ts;
    slide.GetTransStatus(ts);
    // One 'flph' leaves its flag at 1, two 'flpv' bring theirs back to 0, and the unknown code
    // 'what' touches no field.
    EXPECT_EQ(ts, (TransStatus{1, 0, 0, 0}));
}

TEST(CImageMedia, CaptionAndSoundNameAreCut)
{
    CImageMedia slide(true);
    slide.SetImageCaption(Str255(std::string(80, 'c')));
    EXPECT_EQ(slide.GetImageCaption().Length(), 63u);
    // 62 letters plus a two-byte character make 64 bytes. Cutting at the 63-byte limit would split
    // that character, so it is dropped whole and 62 remain.
    slide.SetImageCaption(Str255(std::string(62, 'c') + "\xC3\xA9"));
    EXPECT_EQ(slide.GetImageCaption().Length(), 62u);   // never half a character
    slide.SoundApply(true, Str255(std::string(70, 's')));
    EXPECT_TRUE(slide.GetPlayTransSnd());
    EXPECT_EQ(slide.GetNameTransSnd().Length(), 63u);
}

TEST(CImageMedia, TextApplyWithEveryPartOffRemovesTheLayer)
{
    CImageMedia slide(true);
    TextLayerRec on;
    on.head.enabled = 1;
    on.SetBodyText("body");
    // The record is moved in, so its contents now belong to the call and it must not be read
    // afterwards. A separate record is built for the second call.
    slide.TextApply(std::move(on));
    ASSERT_NE(slide.GetTextLayer(), nullptr);
    EXPECT_EQ(slide.GetTextLayer()->GetData().bodyText, "body");
    EXPECT_EQ(slide.GetTextLayer()->GetWriteSize(), 284);

    TextLayerRec off;
    // Body text alone does not keep a layer. With no part enabled the text goes too, and the slide
    // ends with a null layer, not an empty one.
    off.SetBodyText("released with the layer");
    slide.TextApply(std::move(off));
    EXPECT_EQ(slide.GetTextLayer(), nullptr);
}

TEST(CImageMedia, TransApplyCopiesParametersByEffectType)
{
    CImageMedia slide(true);
    ASSERT_TRUE(slide.TransApply(Entry('smpt')));
    // Held by value, since the next TransApply replaces the slide's transition.
    const MyEffectParamsRec smpte = slide.GetTrans()->GetParamsRec();
    EXPECT_EQ(smpte.percentStart, 100);   // word 40
    EXPECT_EQ(smpte.percentEnd, 101);     // word 44
    EXPECT_EQ(smpte.p1, 102);             // word 48: wipe
    // The parameters do not follow word order: p2 is taken from words[6], while p3 and p4 come
    // from words[3] and words[4].
    EXPECT_EQ(smpte.p2, 106);             // word 64: border width
    EXPECT_EQ(smpte.p3, 103);             // word 52
    EXPECT_EQ(smpte.p4, 104);             // word 56
    EXPECT_EQ(smpte.softEdge, 105);       // low byte of word 60
    EXPECT_EQ(smpte.borderColor, (RGBColor{1, 2, 3}));

    slide.TransApply(Entry('zoom'));
    const MyEffectParamsRec zoom = slide.GetTrans()->GetParamsRec();
    EXPECT_EQ(zoom.type, OSType('zoom'));
    // Same sources as for 'smpt': words 2, 6, 3 and 4.
    EXPECT_EQ(std::vector<SInt32>({zoom.p1, zoom.p2, zoom.p3, zoom.p4}), std::vector<SInt32>({102, 106, 103, 104}));

    slide.TransApply(Entry('xplo'));
    const MyEffectParamsRec explode = slide.GetTrans()->GetParamsRec();
    // Here the four parameters are consecutive, from words[6] to words[9].
    EXPECT_EQ(std::vector<SInt32>({explode.p1, explode.p2, explode.p3, explode.p4}), std::vector<SInt32>({106, 107, 108, 109}));

    // The answer tells whether there was a transition to remove, so a second call gives false.
    EXPECT_TRUE(slide.TransClear());
    EXPECT_FALSE(slide.TransClear());
}

TEST(CImageMedia, PlugInTransitionWithoutItsPlugInLeavesNoTransition)
{
    TestHost app;   // its manager has no plug-ins
    CImageMedia slide(true);
    // Gives the slide a transition first, so the null below shows that a failed plug-in lookup
    // also drops the earlier one.
    slide.TransApply(Entry('dslv'));
    slide.TransApply(PlugInEntry(77, 12));
    EXPECT_EQ(slide.GetTrans(), nullptr);
}

TEST(CImageMedia, PlugInTransitionTakesACopyOfTheDefaultOptions)
{
    AppWithPlugIn app;
    CImageMedia slide(true);
    const ImageTransData entry = PlugInEntry(77, 12);
    slide.TransApply(entry);
    ASSERT_NE(slide.GetTrans(), nullptr);
    const CImageTrans& trans = *slide.GetTrans();
    // For a plug-in, p1 carries its ID and p3 the byte count of its option data.
    EXPECT_EQ(trans.GetParamsRec().p1, 77);
    EXPECT_EQ(trans.GetParamsRec().p3, 12);
    EXPECT_EQ(trans.GetWriteSize(), 52);
    ASSERT_NE(trans.GetOptionData(), nullptr);
    // Different handles with equal bytes: the slide's options do not depend on the entry staying
    // alive.
    EXPECT_NE(trans.GetOptionData(), entry.defaultOptionData.get());
    EXPECT_EQ(trans.GetOptionData()->bytes, entry.defaultOptionData->bytes);
    // True here is the answer of FakePlugIn::DoOption, passed back through the slide.
    EXPECT_TRUE(slide.TransOption());

    slide.TransApply(PlugInEntry(78, 4));   // not loaded
    EXPECT_EQ(slide.GetTrans(), nullptr);
}

TEST(CImageMedia, TransOptionAnswersByType)
{
    CImageMedia slide(true);
    EXPECT_FALSE(slide.TransOption());
    slide.TransApply(Entry('?\?\?\?'));
    EXPECT_TRUE(slide.TransOption());
}

TEST(CImageMedia, LinkAreasAreStoredInPictureCoordinates)
{
    CImageMedia slide(true);
    // The area is divided by the scale before it is stored: at 2.0, 10 becomes 5 and 50 becomes
    // 25. At 0.5 below it doubles, 7 becoming 14.
    slide.AddLinkObject(Rect{10, 10, 50, 50}, 2.0, kLinkShapeRect);
    ImageLinkRec link;
    ASSERT_TRUE(slide.GetLinkObject(1, link));
    EXPECT_EQ(link.area, (Rect{5, 5, 25, 25}));
    EXPECT_EQ(link.recordSize, 292u);
    EXPECT_EQ(link.kind, kLinkKindSlide);
    EXPECT_EQ(link.GetTargetSlide(), 1);

    slide.AddLinkObject(Rect{0, 0, 7, 7}, 0.5, kLinkShapeRect);   // truncated toward zero
    ASSERT_TRUE(slide.GetLinkObject(2, link));
    EXPECT_EQ(link.area, (Rect{0, 0, 14, 14}));
}

// Three links cover the same square, and the search runs from the last added to the first. At (50,
// 50) the unknown shape 3 is passed over and oval 2 is hit; at (2, 2) the oval misses too, which
// leaves rectangle 1.
TEST(CImageMedia, OvalMissFallsThroughToTheLinkBelow)
{
    CImageMedia slide(true);
    slide.AddLinkObject(Rect{0, 0, 100, 100}, 1.0, kLinkShapeRect);
    slide.AddLinkObject(Rect{0, 0, 100, 100}, 1.0, kLinkShapeOval);
    slide.AddLinkObject(Rect{0, 0, 100, 100}, 1.0, 7);   // an unknown shape is never hit

    SInt32 index = -1;
    ASSERT_TRUE(slide.FindLinkObject(Point{50, 50}, 1.0, index));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(slide.FindLinkObject(Point{2, 2}, 1.0, index));   // in the corner, outside the oval
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(slide.FindLinkObject(Point{4, 6}, 2.0, index));   // (2, 3) in the picture
    EXPECT_EQ(index, 1);

    // Set again to a value no hit can give, to show that a miss leaves the caller's index alone.
    index = -1;
    EXPECT_FALSE(slide.FindLinkObject(Point{150, 150}, 1.0, index));
    EXPECT_EQ(index, -1);
}

TEST(CImageMedia, LinkIndicesOutsideTheListChangeNothing)
{
    CImageMedia slide(true);
    slide.AddLinkObject(Rect{0, 0, 10, 10}, 1.0, kLinkShapeRect);
    ImageLinkRec link;
    // Indices start at 1, so with one link 0 and 2 lie just outside. Deleting at such an index is
    // silently ignored.
    for (SInt32 bad : {0, 2, -1}) {
        EXPECT_FALSE(slide.GetLinkObject(bad, link));
        EXPECT_FALSE(slide.SetLinkObject(bad, link));
        slide.DeleteLinkObject(bad);
    }
    EXPECT_EQ(slide.GetLinkCount(), 1);
    slide.DeleteLinkObject(1);
    EXPECT_EQ(slide.GetLinkCount(), 0);
}

TEST(CImageMedia, PtInOvalTestsThePixelsOfTheInscribedOval)
{
    const Rect r{0, 0, 10, 20};
    EXPECT_TRUE(CImageMedia::PtInOval(Point{5, 10}, r));
    EXPECT_FALSE(CImageMedia::PtInOval(Point{0, 0}, r));
    EXPECT_FALSE(CImageMedia::PtInOval(Point{9, 19}, r));
    // Points are (v, h) and the rectangle is 10 high and 20 wide. At mid height column 0 is
    // inside, while column 20 is the excluded right edge.
    EXPECT_TRUE(CImageMedia::PtInOval(Point{5, 0}, r));
    EXPECT_FALSE(CImageMedia::PtInOval(Point{5, 20}, r));
    EXPECT_FALSE(CImageMedia::PtInOval(Point{0, 0}, Rect{}));
}

class SlideFiles : public ::testing::Test {
protected:
    // The content is filler, not a picture: these files matter for their name, size and date. A
    // macDate of 0 leaves the date the file got when written.
    FSSpec MakeFile(const std::string& name, std::size_t size, UInt32 macDate = 0)
    {
        const auto path = mFolder.Write(name, std::vector<unsigned char>(size, 'x'));
        FSSpec spec;
        // EXPECT, not ASSERT, because a fatal assertion returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(FSpFromPath(path, spec), noErr);
        if (macDate != 0) {
            EXPECT_EQ(FSpSetModDate(spec, macDate), noErr);
        }
        return spec;
    }
    // The index starts at 1 and must have a slide, as the result is used unchecked.
    std::string NameAt(const CImageTrack& track, SInt32 i)
    {
        FSSpec spec;
        track.GetMedia(i)->GetFile(spec);
        return spec.name.ToString();
    }

    // Declared before mApp, so the folder is destroyed after the host.
    TempFolder mFolder;
    TestHost mApp;
};

TEST_F(SlideFiles, SlideOfAFileReadsItsTypeSizeAndDate)
{
    FSSpec spec;
    ASSERT_EQ(FSpFromPath(mFolder.Write("photo.png", kTinyPNG), spec), noErr);
    // Above 2,147,483,647, so a date kept in a signed 32-bit value would come back negative.
    ASSERT_EQ(FSpSetModDate(spec, 3'000'000'000u), noErr);
    CImageMedia slide(spec);
    EXPECT_FALSE(slide.GetTextOnly());
    EXPECT_FALSE(slide.GetUnsupported());
    EXPECT_EQ(slide.GetType(), OSType('PNGf'));
    EXPECT_EQ(slide.GetSize(), SInt64(kTinyPNG.size()));
    EXPECT_EQ(slide.GetDate(), 3'000'000'000u);
    EXPECT_FALSE(slide.IsMovie());
    // Four filler bytes are no movie, so it is the name that decides.
    EXPECT_TRUE(CImageMedia(MakeFile("clip.mov", 4)).IsMovie());
}

TEST_F(SlideFiles, FileWithoutATypeTakesTheTypeItsNameMapsTo)
{
    const FSSpec spec = MakeFile("scan.jpg", 8);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    // With the type cleared but a creator still set, the name's extension has to supply the type.
    info.fdType = 0;
    info.fdCreator = 'ttxt';
    ASSERT_EQ(FSpSetFInfo(spec, info), noErr);
    EXPECT_EQ(CImageMedia(spec).GetType(), OSType('JPEG'));
}

TEST_F(SlideFiles, SortingBySizePutsTheLargestFirstAndTiesInNameOrder)
{
    CImageTrack track(&mApp);
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("b.jpg", 10)));
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("A2.jpg", 10)));
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("c.jpg", 30)));
    track.DoSort(CImageMediaComparator::kSortBySize);
    CImageMediaComparator bySize;
    bySize.SetSortKey(CImageMediaComparator::kSortBySize);
    // Compare gives 1 when its first slide belongs later. After the sort slide 3 has 10 bytes and
    // slide 1 has 30, so the smaller one comes out as greater.
    EXPECT_EQ(bySize.Compare(*track.GetMedia(3), *track.GetMedia(1)), 1);
    EXPECT_EQ(bySize.Compare(*track.GetMedia(1), *track.GetMedia(3)), -1);
    EXPECT_EQ(NameAt(track, 1), "c.jpg");
    // Both have 10 bytes and b.jpg was added first, so the name decides here, not the order of
    // adding.
    EXPECT_EQ(NameAt(track, 2), "A2.jpg");
    EXPECT_EQ(NameAt(track, 3), "b.jpg");
    track.DoSort(CImageMediaComparator::kSortByName);
    EXPECT_EQ(NameAt(track, 1), "A2.jpg");
}

TEST_F(SlideFiles, SortingByDateComparesDatesUnsigned)
{
    CImageTrack track(&mApp);
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("old.jpg", 1, 0x10000000u)));
    // As a signed number 0xF0000000 is negative and would rank as older than 0x10000000. Unsigned,
    // it is the later date and comes first.
    track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("new.jpg", 1, 0xF0000000u)));
    track.DoSort(CImageMediaComparator::kSortByDate);
    EXPECT_EQ(NameAt(track, 1), "new.jpg");
}

TEST_F(SlideFiles, SortingKeepsTheOrderOfTextOnlySlides)
{
    CImageTrack track(&mApp);
    for (int i = 0; i < 20; ++i) {
        auto slide = std::make_unique<CImageMedia>(true);
        // These slides have no file name, so the caption records the original position.
        slide->SetImageCaption(Str255(std::to_string(i)));
        // Alternates the two ways to append, kAtEnd and an index one past the last slide.
        track.AddMedia(i % 2 ? CImageTrack::kAtEnd : track.GetMediaCount() + 1, std::move(slide));
    }
    // Text-only slides tie under each of these keys, so the order survives only if the sort is
    // stable.
    for (SInt16 key : {1, 2, 3, 4}) {
        track.DoSort(key);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(track.GetMedia(i + 1)->GetImageCaption().ToString(), std::to_string(i));
    }
}

TEST(CImageMediaComparator, ReturnsMinusOneZeroOrOne)
{
    CImageMediaComparator byName;
    CImageMedia a(true);
    CImageMedia b(true);
    EXPECT_EQ(byName.Compare(a, b), 0);
    EXPECT_TRUE(byName.IsEqualTo(a, b));
    // The clone is made from an untouched comparator, which also shows that name is the default
    // key.
    EXPECT_EQ(byName.Clone()->GetSortKey(), CImageMediaComparator::kSortByName);
}
