/*
 * Checks that a set survives saving and loading, mostly by comparing the saved bytes with an image
 * built by hand. GoldenBytes builds that image in file order: a 216-byte header, the style count
 * and records, the music count, the slide count, then each slide's record followed by its optional
 * blocks. Some tests pass such images to Load and compare Saved() with them; others write mSetSpec
 * to disk, rename or delete files, and reopen the set in a second application object. The modified
 * flag is shared by all application objects, so tests set it just before the step they check.
 * Answers to alerts must be queued before the call that shows them.
 */
#include "app/CSlidaraApp.h"
#include "engine/CChromatone.h"
#include "files/Files.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "resources/Resources.h"
#include "streams/LDataStream.h"
#include "tests/app/RecordingApp.h"
#include "tests/app/SetFileFixture.h"
#include "tests/engine/GoldenBytes.h"
#include "tests/engine/TrackTestSupport.h"
#include "toolbox/LException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A text-only slide with a caption, ready to be put into a set.
std::unique_ptr<CImageMedia> CaptionSlide(const std::string& caption)
{
    // The true argument makes a text-only slide; slides with a picture are constructed from an
    // FSSpec instead.
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255(caption));
    return slide;
}

// Slide block of one text-only slide with a caption: count, record, caption block.
GoldenBytes CaptionSlideBlock(const std::string& caption, std::size_t recordSize = 348)
{
    // The block starts with its own slide count of 1, so it is 4 + 348 + 320 = 672 bytes with the
    // default record size. It can follow SetStart() directly, but a test with more slides has to
    // overwrite the count afterwards.
    GoldenBytes block(4);
    block.U32(0, 1);
    GoldenBytes record = GoldenSet::TextOnlySlideRecord(recordSize);
    // Byte 225 of the record is set when a caption block follows it; the two must agree, or the
    // image describes a slide without its block.
    record.U8(225, 1);
    GoldenBytes captionBlock(320);
    captionBlock.Str(0, caption);
    return block.Append(record).Append(captionBlock);
}

// Header, no styles, no music.
GoldenBytes SetStart(std::uint32_t version = 0x00030100)
{
    // The eight zeros are two empty 32-bit counts, styles at offset 216 and music at 220. The
    // slide count therefore belongs at 224, the offset the tests below patch.
    return GoldenSet::Header(version).AppendZeros(8);
}

// A slide whose entry cannot be written (a full disk, say).
class UnwritableSlide : public CImageMedia {
public:
    UnwritableSlide() : CImageMedia(true) {}
    // Throwing from the slide's own Save makes the write fail partway through a set, with a known
    // error code, without needing a full disk.
    void Save(LStream&) const override { Throw_(dskFulErr); }
};

} // namespace

TEST_F(SetFileFixture, EmptySetIs228Bytes)
{
    // The last four zeros are the slide count: 216 bytes of header and three counts of 4 bytes
    // give 228.
    EXPECT_EQ(Saved(), SetStart().AppendZeros(4).Bytes());
    mApp->WriteSetFile(mSetSpec);
    EXPECT_EQ(fs::file_size(mSetPath), 228u);
}

TEST_F(SetFileFixture, CaptionWithoutDescriptionWritesTheWholeCaptionBlock)
{
    // The pair covers both cases: a slide with a caption is followed by a 320-byte block, even
    // though it has no description, and one without either ends at its record.
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("Hello"));
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
    GoldenBytes expected = SetStart();
    expected.Append(CaptionSlideBlock("Hello"));
    expected.U32(216 + 8, 2);   // two slides
    expected.Append(GoldenSet::TextOnlySlideRecord());   // the second has no caption block
    EXPECT_EQ(Saved(), expected.Bytes());
}

TEST_F(SetFileFixture, ChromatoneSettingsAreWrittenOnlyInModeTwo)
{
    struct Case { SInt8 mode; unsigned count; bool data; };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 28, true}}) {
        // A new application for each mode keeps the slides of earlier passes out of the expected
        // image, which always counts one slide.
        mApp = MakeApp();
        auto slide = std::make_unique<CImageMedia>(true);
        slide->SetChromatoneMode(c.mode);
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));

        GoldenBytes expected = SetStart().AppendZeros(4);
        expected.U32(224, 1);
        GoldenBytes record = GoldenSet::TextOnlySlideRecord();
        // Byte 149 holds the mode and the 16-bit value at 248 the size of the settings that
        // follow: 28 in mode 2, and 0 in modes 0 and 1, where nothing may follow the record.
        record.U8(149, unsigned(c.mode)).U16(248, c.count);
        expected.Append(record);
        if (c.data) {
            // The slide was given a mode but no settings, so these are the values a new slide
            // starts with.
            GoldenBytes settings(28);
            settings.U32(0, 1).U32(4, 49).U32(8, 39).U32(12, 20).U32(24, 31);
            expected.Append(settings);
        }
        EXPECT_EQ(Saved(), expected.Bytes()) << "mode " << int(c.mode);
    }
}

// Transition data must outlive a session in which its plug-in is not installed: the option bytes
// are kept as they came and written back unchanged, while GetPlugIn() stays null.
TEST_F(SetFileFixture, PlugInOptionDataRoundTripsWithoutThePlugIn)
{
    GoldenBytes file = SetStart().AppendZeros(4);
    file.U32(224, 1);
    GoldenBytes record = GoldenSet::TextOnlySlideRecord();
    // The record announces the size of all its transition data: a 40-byte block and 12 option
    // bytes make 52. The block repeats the option length, 12, at its offset 24.
    record.U32(72, 52);
    GoldenBytes trans(40);
    trans.U32(0, 'cvtp').U32(8, 0).U32(12, 0x10000).U32(16, 4242).U32(20, 0).U32(24, 12);
    GoldenBytes options(12);
    for (unsigned i = 0; i < 12; ++i)
        options.U8(i, 0xF0 + i);
    file.Append(record).Append(trans).Append(options);

    GoldenBytes withInstanceWord = file;
    // The slide record starts at 216 + 12 = 228 and the transition block at 228 + 348 = 576, so p2
    // is at 596. Loading must accept any value there, and the save at the end must write 0, as in
    // the unpatched image.
    withInstanceWord.U32(216 + 12 + 348 + 20, 0xCAFEBABE);   // p2 has no meaning in a file
    ASSERT_EQ(Load(withInstanceWord), 0);
    const CImageTrans* t = mApp->GetTrack()->GetMedia(1)->GetTrans();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPlugIn(), nullptr);
    ASSERT_NE(t->GetOptionData(), nullptr);
    EXPECT_EQ(t->GetOptionData()->bytes, std::vector<UInt8>(options.Bytes()));
    EXPECT_EQ(Saved(), file.Bytes());
}

TEST_F(SetFileFixture, OldVersionIsReadWithShortRecordsAndSavedAsCurrent)
{
    // Version 0x00030000 has slide records of 252 bytes instead of 348. A reader that assumed the
    // current size would start the caption block 96 bytes too late.
    GoldenBytes old = SetStart(0x00030000).Append(CaptionSlideBlock("old", 252));
    ASSERT_EQ(Load(old), 0);
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
    EXPECT_EQ(mApp->GetTrack()->GetMedia(1)->GetImageCaption().ToString(), "old");

    const std::vector<UInt8> current = Saved();
    EXPECT_EQ(current, SetStart().Append(CaptionSlideBlock("old")).Bytes());

    // Loading the converted bytes and saving again must change nothing, which shows that the
    // conversion happens once and is stable.
    mApp = MakeApp();
    ASSERT_EQ(Load(current), 0);
    EXPECT_EQ(Saved(), current);
}

TEST_F(SetFileFixture, ReservedHeaderBytesAreCarriedToTheNextSave)
{
    GoldenBytes file = SetStart().AppendZeros(4);
    // Each reserved place gets a value of its own, so a byte that is lost or written at a
    // neighbouring offset shows up in the comparison.
    file.U8(15, 0x15).U8(17, 0x17).U8(18, 0x18).U8(19, 0x19).U16(160, 0x1600).U8(163, 0x63).U16(166, 0xABCD);
    for (std::size_t i = 168; i < 216; ++i)
        file.U8(i, unsigned(i));
    ASSERT_EQ(Load(file), 0);
    GoldenBytes expected = file;
    expected.U16(166, 0);   // the pad is the application's own, not the file's
    EXPECT_EQ(Saved(), expected.Bytes());
}

TEST_F(SetFileFixture, NotASetFileChangesNothing)
{
    // A slide, an option and the modified flag are set to values that a fresh application would
    // not all have, so a Load that resets anything before it rejects the file is noticed.
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("kept"));
    mApp->GetShowOptions()->duration = 9;
    CSlidaraApp::SetDirty(true);

    GoldenBytes wrongSignature = SetStart().AppendZeros(4);
    wrongSignature.U32(0, 'XCSM');
    // This one has the right signature but only 100 of the 216 header bytes, so checking the
    // signature alone is not enough. The empty image in the loop covers a file with no signature
    // at all.
    GoldenBytes shortHeader(100);
    shortHeader.U32(0, 'XCSL');
    for (const GoldenBytes& bad : {wrongSignature, shortHeader, GoldenBytes()}) {
        EXPECT_EQ(Load(bad), CSlidaraApp::kErrNotASetFile);
        EXPECT_EQ(mApp->GetTrack()->GetMediaCount(), 1);
        EXPECT_EQ(mApp->GetShowOptions()->duration, 9);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
        FSSpec current;
        mApp->GetCurSetSpec(current);
        EXPECT_TRUE(current.name.IsEmpty());
    }
}

TEST_F(SetFileFixture, OpeningASetMakesItCurrentAndClean)
{
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("a"));
    mApp->WriteSetFile(mSetSpec);

    auto other = MakeApp();
    // The flag is raised after the file is written and before it is opened, so finding it false
    // afterwards can only be the work of _OpenSet.
    CSlidaraApp::SetDirty(true);
    ASSERT_EQ(other->_OpenSet(mSetSpec), 0);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    FSSpec current;
    other->GetCurSetSpec(current);
    EXPECT_EQ(current, mSetSpec);
    EXPECT_EQ(other->GetTrack()->GetMediaCount(), 1);
    EXPECT_EQ(other->GetCurMedia(), nullptr);
}

TEST_F(SetFileFixture, OpeningASetTellsThePanelsThatNoSlideIsCurrent)
{
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("a"));
    mApp->WriteSetFile(mSetSpec);

    // RecordingApp is constructed here directly and not through MakeApp(), so the fixture's
    // resource file is made current first.
    UseResFile(mResRef);
    RecordingApp other;
    other.GetTrack()->AddMedia(CImageTrack::kAtEnd, CaptionSlide("old"));
    other.GetTrack()->SetCurIdx(1);
    // Choosing slide 1 may itself notify the panels. Resetting the counter leaves only the calls
    // made by _OpenSet, of which there must be exactly one.
    other.curMediaCalls = 0;
    ASSERT_EQ(other._OpenSet(mSetSpec), 0);
    EXPECT_EQ(other.GetCurMedia(), nullptr);
    EXPECT_EQ(other.curMediaCalls, 1);
    EXPECT_EQ(other.popupBuilds, 1);
}

TEST_F(SetFileFixture, SavingOverALongerFileLeavesOnlyTheNewContent)
{
    // The old file is 5000 bytes and an empty set is 228, so a save that overwrote the start
    // without dropping the rest would leave 0x77 bytes behind.
    mFolder.Write("set/show.pset", std::vector<unsigned char>(5000, 0x77));
    mApp->WriteSetFile(mSetSpec);
    EXPECT_EQ(ReadAllBytes(mSetPath), SetStart().AppendZeros(4).Bytes());
}

TEST_F(SetFileFixture, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    const auto old = std::vector<unsigned char>(300, 0x42);
    mFolder.Write("set/show.pset", old);
    mApp->WriteSetFile(mSetSpec);   // the set's file is now show.pset
    // The write above made show.pset the current file but also replaced its content. Putting the
    // 300 marker bytes back makes any change by the failing save visible.
    mFolder.Write("set/show.pset", old);

    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<UnwritableSlide>());
    CSlidaraApp::SetDirty(true);
    UModalScript::AnswerAlert(1);
    EXPECT_FALSE(mApp->SaveSet());
    // An empty queue proves that the alert was really shown and took the answer; the text check
    // that follows then looks at what it said.
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_EQ(UModalAlerts::AlertText(129), "The set could not be saved, because “" + mSetPath.string()
                                                + "” could not be written. The disk is full. Its changes are still "
                                                  "open; Save As can put them elsewhere.");
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(ReadAllBytes(mSetPath), old);
    // The failed save may leave no partly written file in the folder. Names starting with "._" are
    // allowed, since macOS can keep a file's extra attributes in such companions on some file
    // systems.
    for (const auto& entry : fs::directory_iterator(mSetPath.parent_path()))
        EXPECT_TRUE(entry.path() == mSetPath || entry.path().filename().string().starts_with("._"))
            << "left behind: " << entry.path();
}

TEST_F(SetFileFixture, SaveWithoutChangesWritesNothing)
{
    // With the flag down, SaveSet reports success without creating a file. With it up and no file
    // chosen yet, the cancelled dialog makes it return false, and the changes must still count as
    // unsaved.
    CSlidaraApp::SetDirty(false);
    EXPECT_TRUE(mApp->SaveSet());
    EXPECT_FALSE(fs::exists(mSetPath));
    CSlidaraApp::SetDirty(true);
    UModalScript::Cancel();
    EXPECT_FALSE(mApp->SaveSet());   // untitled: it takes the save dialog, cancelled here
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
}

TEST_F(SetFileFixture, MovedPictureIsFoundBesideTheSetOrInItsImagesFolder)
{
    for (const std::string movedTo : {"set/pic.jpg", "set/Images/pic.jpg"}) {
        mApp = MakeApp();
        const FSSpec original = MakeFile("old place/pic.jpg");
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(original));
        mApp->WriteSetFile(mSetSpec);
        fs::create_directories((mFolder / movedTo).parent_path());
        fs::rename(mFolder / "old place/pic.jpg", mFolder / movedTo);

        auto reopened = MakeApp();
        ASSERT_EQ(reopened->_OpenSet(mSetSpec), 0);
        ASSERT_EQ(reopened->GetTrack()->GetMediaCount(), 1) << movedTo;
        FSSpec found;
        reopened->GetTrack()->GetMedia(1)->GetFile(found);
        EXPECT_EQ(FSpGetPath(found), mFolder / movedTo);

        // The next save records the new place.
        reopened->WriteSetFile(mSetSpec);
        auto again = MakeApp();
        ASSERT_EQ(again->_OpenSet(mSetSpec), 0);
        FSSpec stored;
        again->GetTrack()->GetMedia(1)->GetFile(stored);
        EXPECT_EQ(stored, found);
        // Without this, the picture left beside the set by the first pass would still be there in
        // the second, and the Images folder would not be put to the test.
        fs::remove(mFolder / movedTo);
    }
}

// A folder of pictures renamed or moved within its file system keeps its slides, as its folder
// ID followed it on the original system; the set saved then finds them there at once. One moved
// out of reach is left out like any missing picture.
TEST_F(SetFileFixture, ARenamedOrMovedPictureFolderKeepsItsSlides)
{
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        bool found;
    };
    // The last two cases start from the same deep folder, so only the destination decides: a
    // folder below the set's own is found, while one far from both the set and the old place is
    // not.
    const Case cases[] = {
        {"renamed", "photos/trip", "photos/trip 2024", true},
        {"moved one level down", "photos/trip", "photos/2024/trip", true},
        {"moved one level up", "photos/trip", "trip", true},
        {"moved into the set's folder", "a/b/c/d/trip", "set/pictures/trip", true},
        {"moved out of reach", "a/b/c/d/trip", "far/away/from/it/all/trip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Source folders left by an earlier case could be found in place of the moved one, or get
        // in the way of the rename.
        fs::remove_all(mFolder / "photos");
        fs::remove_all(mFolder / "a");
        mApp = MakeApp();
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile(c.from + "/one.png")));
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(MakeFile(c.from + "/two.png")));
        mApp->WriteSetFile(mSetSpec);
        fs::create_directories((mFolder / c.to).parent_path());
        fs::rename(mFolder / c.from, mFolder / c.to);

        auto reopened = MakeApp();
        UModalScript::AnswerAlert(1);   // for the slides left out
        ASSERT_EQ(reopened->_OpenSet(mSetSpec), 0);
        // One answer is queued in every case, but only missing slides bring up the alert that uses
        // it. It must therefore still be waiting when the folder was found and be gone when it was
        // not; Clear() then keeps it from reaching the next case.
        EXPECT_EQ(UModalScript::HasAnswers(), c.found);
        UModalScript::Clear();
        if (!c.found) {
            EXPECT_EQ(reopened->GetTrack()->GetMediaCount(), 0);
            continue;
        }
        ASSERT_EQ(reopened->GetTrack()->GetMediaCount(), 2);
        FSSpec found;
        reopened->GetTrack()->GetMedia(2)->GetFile(found);
        EXPECT_EQ(FSpGetPath(found), mFolder / c.to / "two.png");

        reopened->WriteSetFile(mSetSpec);
        auto again = MakeApp();
        ASSERT_EQ(again->_OpenSet(mSetSpec), 0);
        ASSERT_EQ(again->GetTrack()->GetMediaCount(), 2);
        again->GetTrack()->GetMedia(1)->GetFile(found);
        EXPECT_EQ(FSpGetPath(found), mFolder / c.to / "one.png");
        fs::remove_all(mFolder / c.to);
    }
}

// A missing file is hidden from the show but not dropped from the set: the track still stores 2
// slides and shows 1, and the music list shows 1 file and counts 1 as not found. Opening must not
// raise the modified flag, as nothing in the set has changed.
TEST_F(SetFileFixture, MissingFilesAreLeftOutOfTheShowAndKept)
{
    const FSSpec picture = MakeFile("pictures/gone.jpg");
    const FSSpec kept = MakeFile("pictures/kept.jpg");
    const FSSpec audio = MakeFile("sounds/voice.aiff");
    const FSSpec music = MakeFile("sounds/music.mp3");
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(picture));
    auto withAudio = std::make_unique<CImageMedia>(kept);
    withAudio->SetAudioFile(audio);
    withAudio->SetPlayAudioFile(true);
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(withAudio));
    mApp->GetBGMList()->Append(music);
    // The same sound serves as slide sound and as music, so deleting it once counts as two missing
    // uses. That is why voice.aiff appears twice in the expected text.
    mApp->GetBGMList()->Append(audio);
    mApp->WriteSetFile(mSetSpec);
    fs::remove(mFolder / "pictures/gone.jpg");
    fs::remove(mFolder / "sounds/voice.aiff");

    auto reopened = MakeApp();
    // What was left out is told once; the set keeps it and stays unmodified.
    UModalScript::AnswerAlert(CSlidaraApp::kKeepNotFoundItem);
    ASSERT_EQ(reopened->_OpenSet(mSetSpec), 0);
    EXPECT_FALSE(UModalScript::HasAnswers());
    const std::string text = UModalAlerts::AlertText(CSlidaraApp::kFilesNotFoundAlertID);
    EXPECT_EQ(text.substr(0, text.find(". They")), "Some files of this set were not found: 1 picture, 1 slide sound "
                                                        "and 1 music file (gone.jpg, voice.aiff, voice.aiff)");
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(reopened->GetTrack()->GetStoredCount(), 2);
    EXPECT_EQ(reopened->GetBGMList()->GetNotFoundCount(), 1);
    ASSERT_EQ(reopened->GetTrack()->GetMediaCount(), 1);
    const CImageMedia& slide = *reopened->GetTrack()->GetMedia(1);
    // A slide whose picture exists stays in the show when its sound is missing. Only playing is
    // switched off, and the stored sound file is kept, as the check below shows.
    EXPECT_FALSE(slide.GetPlayAudioFile());
    FSSpec stillStored;
    slide.GetAudioFile(stillStored);
    EXPECT_EQ(stillStored, audio);
    ASSERT_EQ(reopened->GetBGMList()->GetCount(), 1);
    FSSpec first;
    reopened->GetBGMList()->GetFile(1, first);
    EXPECT_EQ(first, music);
}

TEST_F(SetFileFixture, AudioFileIsFoundInTheAudioFolder)
{
    const FSSpec audio = MakeFile("elsewhere/song.mp3");
    mApp->GetBGMList()->Append(audio);
    mApp->WriteSetFile(mSetSpec);
    // The sound is neither at its old place nor directly beside the set, so only a search of the
    // Audio folder can find it.
    fs::create_directories(mFolder / "set/Audio");
    fs::rename(mFolder / "elsewhere/song.mp3", mFolder / "set/Audio/song.mp3");

    auto reopened = MakeApp();
    ASSERT_EQ(reopened->_OpenSet(mSetSpec), 0);
    FSSpec found;
    ASSERT_TRUE(reopened->GetBGMList()->GetFile(1, found));
    EXPECT_EQ(FSpGetPath(found), mFolder / "set/Audio/song.mp3");
}

TEST_F(SetFileFixture, EmptyNamesAndFoldersAreNotFiles)
{
    // Writing the set makes it the current one, which gives the searches below a set folder to
    // look in.
    mApp->WriteSetFile(mSetSpec);
    FSSpec found;
    // With its name removed, the spec still points to the set's existing folder. The search must
    // fail and clear the result, not take the folder for a picture.
    FSSpec empty = mSetSpec;
    empty.name = Str63();
    EXPECT_NE(mApp->FindImageFile(empty, found), noErr);
    EXPECT_TRUE(found.IsNone());

    fs::create_directories(mFolder / "set/Images");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "set/Images", folder), noErr);
    EXPECT_NE(mApp->FindImageFile(folder, found), noErr);
    EXPECT_TRUE(found.IsNone());

    // A stored name never reaches outside the folders searched.
    MakeFile("outside.jpg");
    // The file outside.jpg really exists one level above the set's folder, and set/Images exists
    // too, so the first and third names would lead to it if they were joined to the folder as
    // paths. The failure thus comes from rejecting the name, not from a missing file.
    for (const char* name : {"../outside.jpg", "..", "Images/../../outside.jpg"}) {
        FSSpec stored = mSetSpec;
        stored.name = Str63(name);
        EXPECT_NE(mApp->FindImageFile(stored, found), noErr) << name;
        EXPECT_TRUE(found.IsNone());
    }
}

TEST_F(SetFileFixture, MissingMasterSlideIsForgotten)
{
    GoldenBytes file = SetStart().AppendZeros(4);
    // The master slide is stored as an FSSpec: volume at 84, folder ID at 86 and name at 90. The
    // ID 999999 is meant to match no folder, which leaves only the name to find the file by.
    file.U16(84, 0xFFFF).U32(86, 999999).Str(90, "master.png");
    ASSERT_EQ(Load(file), 0);
    EXPECT_EQ(mApp->GetMasterSlide(), nullptr);
    EXPECT_TRUE(mApp->GetShowOptions()->masterSlide.IsNone());

    const FSSpec master = MakeFile("set/master.png");
    ASSERT_EQ(Load(file), 0);   // found beside the set
    ASSERT_NE(mApp->GetMasterSlide(), nullptr);
    // The option must hold the place where the file was found, not the folder ID read from the
    // header.
    EXPECT_EQ(mApp->GetShowOptions()->masterSlide, master);
}

TEST_F(SetFileFixture, LongAndNonASCIINamesRoundTrip)
{
    // The name is longer than the 63 characters of a Str63, and its last part cannot be written in
    // Mac OS Roman, so neither cutting nor converting it would bring back the same path.
    const std::string name = "Grüße aus Köln – " + std::string(70, 'x') + " 写真.jpg";
    const FSSpec picture = MakeFile("Ordner é/" + name);
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(picture));
    mApp->WriteSetFile(mSetSpec);

    auto reopened = MakeApp();
    ASSERT_EQ(reopened->_OpenSet(mSetSpec), 0);
    ASSERT_EQ(reopened->GetTrack()->GetMediaCount(), 1);
    FSSpec found;
    reopened->GetTrack()->GetMedia(1)->GetFile(found);
    EXPECT_EQ(FSpGetPath(found), mFolder / ("Ordner é/" + name));
}

TEST_F(SetFileFixture, TextStylesAreWrittenInListOrder)
{
    MyTextStyle style;
    style.name = "head";
    style.fontName = "Helvetica";
    style.size = 36;
    style.reserved = 255;
    mApp->GetTextStyleList()->Append(style);
    // Append must copy the style, since the same variable is changed and appended again; the list
    // would otherwise hold "body" twice.
    style.name = "body";
    mApp->GetTextStyleList()->Append(style);

    GoldenBytes expected = GoldenSet::Header();
    expected.U32(216, 2);
    for (const char* name : {"head", "body"}) {
        // A style record has 112 bytes: the name at 0, the font at 32, the size at 96 and the
        // reserved value at 100.
        GoldenBytes record(112);
        record.Str(0, name).Str(32, "Helvetica").U16(96, 36).U32(100, 255);
        expected.Append(record);
    }
    expected.AppendZeros(8);
    EXPECT_EQ(Saved(), expected.Bytes());

    ASSERT_EQ(Load(expected), 0);
    MyTextStyle second;
    ASSERT_TRUE(mApp->GetTextStyleList()->GetStyle(2, second));
    EXPECT_EQ(second, style);
    // The application already held these two styles before Load, so a count of 2 and not 4 shows
    // that loading replaces the list instead of adding to it.
    EXPECT_EQ(mApp->GetTextStyleList()->GetCount(), 2);
}

TEST_F(SetFileFixture, SlideSettingsRoundTrip)
{
    // The slide gets a setting of nearly every kind, so all its optional blocks are written
    // together; one with a wrong length would shift everything read after it.
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetUseBackColor(true);
    slide->SetBackColor(RGBColor{1, 2, 3});
    slide->SetCustomTiming(true);
    slide->SetTimeType(2);
    slide->SetTimeDuration(12);
    slide->SetTransform('rotl');
    slide->SetTransform('flph');
    slide->SetChromatoneMode(2);
    ChromatoneSet chroma;
    CChromatone::InitChromatoneSet(chroma);
    chroma.key = 7;
    slide->SetChromatoneSet(chroma);
    ScoreRec score;
    score.scored = 1;
    score.scores = {1, 2, 3, 4, 5};
    slide->SetScoreRec(score);
    slide->SoundApply(true, Str255("Glass"));
    slide->SetImageDescription(Str255("A description"));
    slide->AddLinkObject(Rect{1, 2, 3, 4}, 1.0, kLinkShapeOval);
    TextLayerRec text;
    text.body.enabled = 1;
    text.SetBodyText("line\rline");
    slide->TextApply(std::move(text));
    ImageTransData wipe;
    wipe.type = 'smp2';
    wipe.words[2] = 9;
    slide->TransApply(wipe);
    mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));

    const std::vector<UInt8> first = Saved();
    mApp = MakeApp();
    ASSERT_EQ(Load(first), 0);
    const CImageMedia& back = *mApp->GetTrack()->GetMedia(1);
    EXPECT_EQ(back.GetTimeDuration(), 12);
    TransStatus ts;
    back.GetTransStatus(ts);
    // Two transforms were applied one after the other, and the status read back has to carry the
    // result of both.
    EXPECT_EQ(ts, (TransStatus{1, 0, -1, 0}));
    ChromatoneSet c;
    back.GetChromatoneSet(c);
    EXPECT_EQ(c.key, 7);
    ScoreRec s;
    back.GetScoreRec(s);
    // The total of 1 + 2 + 3 + 4 + 5 is 15, so one sum covers all five scores.
    EXPECT_EQ(s.Total(), 15);
    EXPECT_EQ(back.GetNameTransSnd().ToString(), "Glass");
    EXPECT_EQ(back.GetImageDescription().ToString(), "A description");
    EXPECT_EQ(back.GetLinkCount(), 1);
    ASSERT_NE(back.GetTextLayer(), nullptr);
    EXPECT_EQ(back.GetTextLayer()->GetData().bodyText, "line\rline");
    ASSERT_NE(back.GetTrans(), nullptr);
    // The third word of the transition data, words[2], is read back as p1.
    EXPECT_EQ(back.GetTrans()->GetParamsRec().p1, 9);
    // Saving the loaded slide must give the same bytes again, which also covers settings not
    // checked one by one above, such as the back colour and the link's shape.
    EXPECT_EQ(Saved(), first);
}
