// Damaged set files: each gives an error or drops what cannot be read, and the slides that
// follow a damaged sub-record are still read when the damage can be stepped over.
#include "tests/app/SetFileFixture.h"

#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "tests/engine/FailingStream.h"
#include "toolbox/LException.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSlides = 216 + 4 + 4;   // offset of the slide count
constexpr std::size_t kFirst = kSlides + 4;    // offset of the first slide record

// A text-only slide record with a caption block and the caption.
GoldenBytes CaptionEntry(const std::string& caption, std::size_t recordSize = 348)
{
    GoldenBytes entry = GoldenSet::TextOnlySlideRecord(recordSize);
    entry.U8(225, 1);
    GoldenBytes block(320);
    block.Str(0, caption);
    return entry.Append(block);
}

// Header, no styles, no music, and two slides: the first built by the case, then "two".
GoldenBytes SetWith(const GoldenBytes& firstEntry)
{
    GoldenBytes file = GoldenSet::Header().AppendZeros(8);
    GoldenBytes count(4);
    count.U32(0, 2);
    return file.Append(count).Append(firstEntry).Append(CaptionEntry("two"));
}

GoldenBytes Cut(const GoldenBytes& bytes, std::size_t size)
{
    GoldenBytes cut(size);
    std::copy(bytes.data(), bytes.data() + std::min(size, bytes.size()), cut.data());
    return cut;
}

struct DamagedCase {
    const char* name;
    std::function<GoldenBytes()> make;
    SInt16 result;
    std::vector<std::string> captions;   // of the slides read, in order
};

GoldenBytes FirstWith(const std::function<void(GoldenBytes& record)>& change, std::size_t extra = 0)
{
    GoldenBytes entry = GoldenSet::TextOnlySlideRecord();
    change(entry);
    return SetWith(entry.AppendZeros(extra));
}

const DamagedCase kCases[] = {
    {"header cut short", [] { return Cut(SetWith(CaptionEntry("one")), 100); }, 2, {}},
    {"no signature", [] { auto f = SetWith(CaptionEntry("one")); f.U32(0, 0); return f; }, 2, {}},
    {"style count past the end", [] { auto f = SetWith(CaptionEntry("one")); f.U32(216, 0x7FFFFFFF); return f; }, 0, {"*"}},
    {"negative music count", [] { auto f = SetWith(CaptionEntry("one")); f.U32(220, 0x80000000); return f; }, 0, {"one", "two"}},
    {"negative slide count", [] { auto f = SetWith(CaptionEntry("one")); f.U32(kSlides, 0xFFFFFFFF); return f; }, 0, {}},
    {"slide count past the end", [] { auto f = SetWith(CaptionEntry("one")); f.U32(kSlides, 0x7FFFFFFF); return f; }, 0, {"one", "two"}},
    {"second record cut short", [] { return Cut(SetWith(CaptionEntry("one")), kFirst + 348 + 320 + 100); }, 0, {"one"}},
    {"transition count below 40", [] { return FirstWith([](GoldenBytes& r) { r.U32(72, 39); }, 39); }, 0, {"", "two"}},
    {"transition count past the end", [] { return FirstWith([](GoldenBytes& r) { r.U32(72, 0x7FFFFFF0); }); }, 0, {}},
    {"negative text count", [] { return FirstWith([](GoldenBytes& r) { r.U32(76, 0xFFFFFF00); }); }, 0, {}},
    {"text count below the record", [] { return FirstWith([](GoldenBytes& r) { r.U32(76, 100); }, 100); }, 0, {"", "two"}},
    {"body longer than its count", [] {
         GoldenBytes entry = GoldenSet::TextOnlySlideRecord();
         entry.U32(76, 284);
         GoldenBytes layer(284);
         layer.U8(232, 1).U16(274, 2000).U8(280, 'a').U8(283, 'd');
         return SetWith(entry.Append(layer));
     }, 0, {"", "two"}},
    {"link bytes not a multiple of 292", [] { return FirstWith([](GoldenBytes& r) { r.U32(236, 293); }, 293); }, 0, {"", "two"}},
    {"chromatone count of 40", [] { return FirstWith([](GoldenBytes& r) { r.U8(149, 2).U16(248, 40); }, 40); }, 0, {"", "two"}},
    {"negative chromatone count", [] { return FirstWith([](GoldenBytes& r) { r.U16(248, 0xFFF0); }); }, 0, {"", "two"}},
    {"caption length past its field", [] { auto e = CaptionEntry("one"); e.U8(348, 200); return SetWith(e); }, 0, {"*", "two"}},
    {"file slide with an empty name", [] { return FirstWith([](GoldenBytes& r) { r.U8(224, 0).U32(2, 5); }); }, 0, {"two"}},
    {"file slide that is not there", [] { return FirstWith([](GoldenBytes& r) { r.U8(224, 0).Str(6, "nowhere.jpg").U32(76, 300); }, 300); }, 0, {"two"}},
};

} // namespace

TEST_F(SetFileFixture, DamagedSetFilesAreReadSafely)
{
    for (const DamagedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        mApp = MakeApp();
        ASSERT_EQ(Load(c.make()), c.result);
        if (c.captions.size() == 1 && c.captions[0] == "*")
            continue;   // what such a file holds is unknowable; reading it must only be safe
        ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), SInt32(c.captions.size()));
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            if (c.captions[i] != "*") {
                EXPECT_EQ(mApp->GetTrack()->GetMedia(SInt32(i + 1))->GetImageCaption().ToString(), c.captions[i]);
            }
        }
        Saved();   // what was read can be written again
    }
}

TEST_F(SetFileFixture, DamagedSubRecordsKeepWhatTheyHold)
{
    // Chromatone count 40: the first 28 bytes are the settings, the other 12 are skipped.
    GoldenBytes entry = GoldenSet::TextOnlySlideRecord();
    entry.U8(149, 2).U16(248, 40);
    GoldenBytes settings(40);
    settings.U32(0, 5).U32(4, 6).U32(8, 7).U32(12, 8).U32(16, 9).U32(20, 10).U32(24, 11).U32(28, 0xEEEEEEEE);
    ASSERT_EQ(Load(SetWith(entry.Append(settings))), 0);
    ChromatoneSet c;
    mApp->GetTrack()->GetMedia(1)->GetChromatoneSet(c);
    EXPECT_EQ(c, (ChromatoneSet{5, 6, 7, 8, 9, 10, 11}));

    // A body that claims more than its sub-record holds keeps the bytes that are there.
    GoldenBytes withText = GoldenSet::TextOnlySlideRecord();
    withText.U32(76, 284);
    GoldenBytes layer(284);
    layer.U8(232, 1).U16(274, 2000).U8(280, 'a').U8(281, 'b').U8(282, 'c').U8(283, 'd');
    mApp = MakeApp();
    ASSERT_EQ(Load(SetWith(withText.Append(layer))), 0);
    const CTextLayer* text = mApp->GetTrack()->GetMedia(1)->GetTextLayer();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetData().bodyText, "abcd");

    // A caption length byte past its field is clamped to the field.
    mApp = MakeApp();
    GoldenBytes longCaption = CaptionEntry("one");
    longCaption.U8(348, 200);
    ASSERT_EQ(Load(SetWith(longCaption)), 0);
    EXPECT_EQ(mApp->GetTrack()->GetMedia(1)->GetImageCaption().Length(), 63u);
}

TEST_F(SetFileFixture, SlidesLeftOutAreToldOnceWithTheFirstNamesAndWhy)
{
    for (const char* name : {"p1.png", "p2.png", "p3.png", "p4.png", "kept.png"})
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile(std::string("pictures/") + name)));
    auto last = std::make_unique<CImageMedia>(true);
    last->SetImageCaption(Str255("last"));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(last));
    mApp->WriteSetFile(mSetSpec);
    const std::vector<UInt8> whole = ReadAllBytes(mSetPath);
    for (const char* name : {"p1.png", "p2.png", "p3.png", "p4.png"})
        fs::remove(mFolder / "pictures" / name);

    // The last entry loses the end of its caption block, or most of its record.
    for (const std::size_t cut : {100u, 420u}) {
        SCOPED_TRACE(cut);
        mFolder.Write("set/show.pset", std::vector<unsigned char>(whole.begin(), whole.end() - long(cut)));
        mApp = MakeApp();
        UModalScript::AnswerAlert(CSlidaraApp::kKeepNotFoundItem);
        ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
        EXPECT_FALSE(UModalScript::HasAnswers());
        EXPECT_EQ(UModalAlerts::AlertText(CSlidaraApp::kFilesNotFoundAlertID),
                  "Some files of this set were not found: 4 pictures (p1.png, p2.png, p3.png, …). They are left "
                  "out of the show for now.\n\nThe set keeps them in their places, also when you save it, so they "
                  "are back when the set is opened with the files in reach again. You can also remove them from "
                  "the set now.\n\nOne slide in a damaged part of the file could not be read; saving the set "
                  "removes it from its file.");
        EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
        EXPECT_EQ(mApp->GetTrack()->GetStoredCount(), 5);
        // Only a change of the user's makes the set modified.
        EXPECT_FALSE(CSlidaraApp::sSetDirty);
        mApp->GetTrack()->AddSlides(1, false);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
    }
}

TEST_F(SetFileFixture, TheAlertOfFilesNotFoundNamesTheFirstThreeAndTheSlidesOfADamagedPart)
{
    // Names of 63 bytes, the longest stored: three of them always fit the alert's parameter.
    std::vector<std::string> names;
    for (char c : {'a', 'b', 'c', 'd'}) {
        names.push_back(std::string(59, c) + ".png");
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile("pictures/" + names.back())));
    }
    mApp->WriteSetFile(mSetSpec);
    fs::remove_all(mFolder / "pictures");

    mApp = MakeApp();
    UModalScript::AnswerAlert(CSlidaraApp::kKeepNotFoundItem);
    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    const std::string text = UModalAlerts::AlertText(CSlidaraApp::kFilesNotFoundAlertID);
    EXPECT_EQ(text.substr(0, text.find(". They")), "Some files of this set were not found: 4 pictures (" + names[0]
                                                        + ", " + names[1] + ", " + names[2] + ", …)");

    // Damage alone cannot be kept: the alert says so, and the set's next save has what was read.
    for (const std::string& name : names)
        MakeFile("pictures/" + name);
    const std::vector<UInt8> whole = ReadAllBytes(mSetPath);
    mFolder.Write("set/show.pset", std::vector<unsigned char>(whole.begin(), whole.end() - 100));
    mApp = MakeApp();
    UModalScript::AnswerAlert(1);
    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_EQ(UModalAlerts::AlertText(129), "Slides left out when this set was opened: 1. In a damaged part of the "
                                            "file: 1. Saving the set will remove them from its file.");
}

TEST_F(SetFileFixture, AnOpenThatFailsPartWayLeavesTheOpenSetAsItWas)
{
    // The open set: a file of its own, a slide, changed options, and changes not yet saved.
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255("open"));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
    mApp->GetShowOptions()->duration = 9;
    mApp->WriteSetFile(mSetSpec);
    mApp->GetBGMList()->Append(MakeFile("music/song.mp3"));
    CSlidaraApp::SetDirty(true);
    const CImageTrack* track = mApp->GetTrack();
    const SInt32 styles = mApp->GetTextStyleList()->GetCount();

    FSSpec other;
    FSpFromPath(mFolder / "set/other.pset", other);
    const GoldenBytes otherSet = SetWith(CaptionEntry("one"));
    // A read error in the header, the style count, the music count, the slide count and
    // within the slides.
    for (const SInt64 failFrom : {SInt64(100), SInt64(218), SInt64(222), SInt64(kSlides + 2), SInt64(kFirst + 400)}) {
        SCOPED_TRACE(failFrom);
        FailingStream stream(otherSet.Bytes(), failFrom);
        EXPECT_THROW(mApp->ReadSet(stream, other), LException);
        FSSpec current;
        mApp->GetCurSetSpec(current);
        EXPECT_EQ(current, mSetSpec);
        EXPECT_EQ(mApp->GetTrack(), track);
        ASSERT_EQ(track->GetMediaCount(), 1);
        EXPECT_EQ(track->GetMedia(1)->GetImageCaption().ToString(), "open");
        EXPECT_EQ(mApp->GetShowOptions()->duration, 9);
        EXPECT_EQ(mApp->GetTextStyleList()->GetCount(), styles);
        EXPECT_EQ(mApp->GetBGMList()->GetCount(), 1);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
    }
}

// The set's plug-ins folder is taken in before the slides are read, and the open set's comes
// back when the read fails: the open set stays as it was, bound to its file.
TEST_F(SetFileFixture, AnOpenBesideAPlugInsFolderThatFailsAmongTheSlidesLeavesTheOpenSetAsItWas)
{
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255("open"));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
    mApp->WriteSetFile(mSetSpec);

    std::filesystem::create_directories(mFolder / "other/PlugIns");
    FSSpec other;
    FSpFromPath(mFolder / "other/other.pset", other);
    const GoldenBytes otherSet = SetWith(CaptionEntry("one"));
    FailingStream stream(otherSet.Bytes(), kFirst + 400);
    EXPECT_THROW(mApp->ReadSet(stream, other), LException);

    FSSpec current;
    mApp->GetCurSetSpec(current);
    EXPECT_EQ(current, mSetSpec);
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
    EXPECT_EQ(mApp->GetTrack()->GetMedia(1)->GetImageCaption().ToString(), "open");

    // A set read whole beside the same folder is bound to its file as usual.
    LDataStream whole(otherSet.Bytes());
    EXPECT_EQ(mApp->ReadSet(whole, other), 0);
    mApp->GetCurSetSpec(current);
    EXPECT_EQ(current, other);
    EXPECT_GT(mApp->GetTrack()->GetMediaCount(), 0);
}
