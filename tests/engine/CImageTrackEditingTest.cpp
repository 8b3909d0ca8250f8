// The slide set's list editing: adding files, folders and text slides, the current slide,
// removing, sorting and the queries. The application object is the framework's application,
// so adding files shows the progress window from the application's resource file.
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/NextSecond.h"
#include "tests/engine/TrackTestSupport.h"

#include "engine/ShowOptions.h"
#include "streams/LDataStream.h"

namespace {

// The application's resource file, current while the application object is made.
class AppResFile {
public:
    // The file stays current after opening, so windows can be built from its resources. Their
    // classes have to be registered before that.
    AppResFile()
    {
        EXPECT_EQ(OpenApplicationResFile(mRef), noErr);
        URegistrar::RegisterFrameworkClasses();
    }
    ~AppResFile() { CloseResFile(mRef); }
    // A copy would close the same reference number a second time.
    AppResFile(const AppResFile&) = delete;
    AppResFile& operator=(const AppResFile&) = delete;

private:
    SInt16 mRef = 0;
};

class TrackEditing : public ::testing::Test {
protected:
    // The dirty flag is static and outlives each test, so it is cleared before every one.
    TrackEditing() { CEngineHost::SetDirty(false); }

    CImageTrack& Track() { return *mApp.GetTrack(); }

    // Slides "1.bmp" .. "n.bmp", appended.
    void AddNumberedSlides(int n)
    {
        std::vector<FSSpec> files;
        for (int i = 1; i <= n; ++i)
            files.push_back(WritePicture(mFolder, "set/" + std::to_string(i) + ".bmp"));
        Track().AddFiles(files, CImageTrack::kAtEnd);
    }

    // Called after the setup steps, so that the flag and the counters afterwards speak only for
    // the call under test.
    void ResetRecords()
    {
        CEngineHost::SetDirty(false);
        mApp.curMediaCalls = mApp.miscUpdates = mApp.popupBuilds = 0;
    }

    TempFolder mFolder;
    // Sits between the folder and the host on purpose: members are built in order and destroyed in
    // reverse, so the resource file is open before the host is made and closed after it is gone.
    AppResFile mResFile;
    TestHost mApp;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(TrackEditing, FilesDroppedAtAnIndexLandThereInTheirOrder)
{
    AddNumberedSlides(5);
    ResetRecords();
    const std::vector<FSSpec> dropped{WritePicture(mFolder, "drop/A.bmp"), WritePicture(mFolder, "drop/B.bmp"),
                                      WritePicture(mFolder, "drop/C.bmp")};
    // A takes index 2, B 3 and C 4, which pushes the old slide 2 to index 5. Inserting each file
    // at 2 in turn would reverse them.
    Track().AddFiles(dropped, 2);
    EXPECT_EQ(SlideNames(Track()), (Names{"1.bmp", "A.bmp", "B.bmp", "C.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp"}));
    EXPECT_TRUE(CEngineHost::sSetDirty);
    // The updates come once per AddFiles call, not once for each of the three files.
    EXPECT_EQ(mApp.miscUpdates, 1);
    EXPECT_EQ(mApp.popupBuilds, 1);
}

TEST_F(TrackEditing, AFolderComesInCreationDateOrderAndStaysTogether)
{
    FSSpec folder;
    WritePicture(mFolder, "pics/b.bmp");
    // Puts the two files in different seconds so their creation dates cannot tie. b.bmp is older,
    // which makes the expected order the opposite of name order.
    NextSecond();
    WritePicture(mFolder, "pics/a.bmp");
    ASSERT_EQ(FSpFromPath(mFolder / "pics", folder), noErr);

    Track().AddFromFolder(folder, CImageTrack::kAtEnd);
    EXPECT_EQ(SlideNames(Track()), (Names{"b.bmp", "a.bmp"}));

    // Inserted at an index, the folder's slides keep their order there.
    Track().AddSlides(2, false);
    // Clears the two pictures so the folder can be added again, as files still in the set would be
    // skipped. The two text slides move down to 1 and 2, and the folder then goes between them.
    Track().RemoveMedia(std::vector<SInt32>{1, 2}, true);
    Track().AddFromFolder(folder, 2);
    EXPECT_EQ(SlideNames(Track()), (Names{"", "b.bmp", "a.bmp", ""}));
}

TEST_F(TrackEditing, AddingFilesAlreadyThereChangesNothing)
{
    WritePicture(mFolder, "pics/one.bmp");
    WritePicture(mFolder, "pics/two.bmp");
    FSSpec folder;
    ASSERT_EQ(FSpFromPath(mFolder / "pics", folder), noErr);
    Track().AddFromFolder(folder, CImageTrack::kAtEnd);
    ASSERT_EQ(Track().GetMediaCount(), 2);
    ResetRecords();

    // A folder and a single file take different calls, and both must skip a known file without
    // marking the set dirty or causing an update.
    Track().AddFromFolder(folder, CImageTrack::kAtEnd);
    FSSpec one;
    Track().GetMedia(1)->GetFile(one);
    Track().Add1File(one, CImageTrack::kAtEnd);

    EXPECT_EQ(Track().GetMediaCount(), 2);
    EXPECT_FALSE(CEngineHost::sSetDirty);
    EXPECT_EQ(mApp.popupBuilds, 0);
    EXPECT_EQ(mApp.miscUpdates, 0);

    // A file given twice in one list, while its first slide is still being made, is added once.
    WritePicture(mFolder, "pics/three.bmp");
    WritePicture(mFolder, "pics/four.bmp");
    FSSpec three;
    FSSpec four;
    ASSERT_EQ(FSpFromPath(mFolder / "pics/three.bmp", three), noErr);
    ASSERT_EQ(FSpFromPath(mFolder / "pics/four.bmp", four), noErr);
    // Five entries, two files: duplicates are checked against the files accepted earlier in the
    // same call as well as the slides already present, and the first occurrence fixes the order.
    Track().AddFiles({three, three, four, three, four}, CImageTrack::kAtEnd);
    EXPECT_EQ(SlideNames(Track()), (Names{"one.bmp", "two.bmp", "three.bmp", "four.bmp"}));
}

TEST_F(TrackEditing, FilesDifferingOnlyInCaseAreTwoSlides)
{
    const FSSpec upper = WritePicture(mFolder, "pics/Photo.bmp");
    // Needs a volume that tells case apart; otherwise both names would be one file.
    const FSSpec lower = WritePicture(mFolder, "pics/photo.bmp");
    // Asked before anything is added as well as after Photo.bmp is in, so a match that ignored
    // case would show at the second question.
    EXPECT_FALSE(Track().IsExist(lower));
    Track().Add1File(upper, CImageTrack::kAtEnd);
    EXPECT_TRUE(Track().IsExist(upper));
    EXPECT_FALSE(Track().IsExist(lower));
    Track().Add1File(lower, CImageTrack::kAtEnd);
    EXPECT_EQ(SlideNames(Track()), (Names{"Photo.bmp", "photo.bmp"}));

    // A text-only slide has no file and matches none, not even an empty specification.
    Track().AddSlides(1, false);
    EXPECT_FALSE(Track().IsExist(FSSpec()));
}

TEST_F(TrackEditing, TheFilesInTheSetFollowEveryChangeOfTheList)
{
    const FSSpec a = WritePicture(mFolder, "pics/a.bmp");
    const FSSpec b = WritePicture(mFolder, "pics/b.bmp");
    Track().AddFiles({a, b}, CImageTrack::kAtEnd);

    // A slide taken out to be moved is not in the set until it is put back.
    auto moving = Track().RemoveMedia(1, false);
    EXPECT_FALSE(Track().IsExist(a));
    // One slide is left, so index 2 is one past the end and appends.
    Track().AddMedia(2, std::move(moving));
    EXPECT_TRUE(Track().IsExist(a));
    Track().DoSort(1);
    EXPECT_TRUE(Track().IsExist(a) && Track().IsExist(b));

    // A set file may hold one file twice: it stays in the set until both slides are gone.
    LDataStream block;
    Track().Save(block);
    // The saved block opens with a four-byte slide count. Skipping it leaves only the slide
    // records, ready to be repeated.
    const std::vector<UInt8> one(block.GetData().begin() + 4, block.GetData().end());
    // The new count, high byte first: two slides written twice make 4. It has to match the records
    // appended below.
    std::vector<UInt8> twice{0, 0, 0, 4};
    for (int i = 0; i < 2; ++i)
        twice.insert(twice.end(), one.begin(), one.end());
    LDataStream twiceBlock(twice);
    CImageTrack read(&mApp);
    // Reading does not drop repeated files as adding does, so the lookup must cope with a file
    // that has two slides.
    read.Read(twiceBlock, kSetVersion);
    ASSERT_EQ(SlideNames(read), (Names{"a.bmp", "b.bmp", "a.bmp", "b.bmp"}));
    // Takes out the first a and b. Their second slides move to 1 and 2 and still keep both files
    // in the set.
    read.RemoveMedia(std::vector<SInt32>{1, 2}, true);
    EXPECT_TRUE(read.IsExist(a) && read.IsExist(b));
    read.RemoveMedia(1, true);
    EXPECT_FALSE(read.IsExist(a));
    EXPECT_TRUE(read.IsExist(b));
}

TEST_F(TrackEditing, TextSlidesGoAfterTheCurrentSlideOrFirst)
{
    // The list is empty and has no current slide, so "after the current slide" comes down to the
    // start.
    Track().AddSlides(3, true);
    EXPECT_EQ(SlideNames(Track()), (Names{"", "", ""}));
    Track().RemoveMedia(std::vector<SInt32>{1, 2, 3}, true);

    AddNumberedSlides(5);
    Track().SetCurIdx(4);
    // Kept as a pointer, to tell the same slide from another one that happens to have index 4.
    CImageMedia* fourth = Track().GetCurMedia();
    ResetRecords();
    Track().AddSlides(3, true);
    EXPECT_EQ(SlideNames(Track()), (Names{"1.bmp", "2.bmp", "3.bmp", "4.bmp", "", "", "", "5.bmp"}));
    for (SInt32 i = 5; i <= 7; ++i)
        EXPECT_TRUE(Track().GetMedia(i)->GetTextOnly());
    EXPECT_TRUE(CEngineHost::sSetDirty);
    EXPECT_EQ(Track().GetCurMedia(), fourth);
    EXPECT_EQ(Track().GetCurIdx(), 4);

    // With false the slide goes to the end, index 9, although slide 4 is still current.
    Track().AddSlides(1, false);
    EXPECT_EQ(Track().GetMediaCount(), 9);
    EXPECT_TRUE(Track().GetMedia(9)->GetTextOnly());
}

TEST_F(TrackEditing, RemovingByAListTakesTheSlidesOfTheOldIndices)
{
    AddNumberedSlides(8);
    ResetRecords();
    // All three indices refer to the list before the call. Taken one by one without correction,
    // removing 2 would turn old slide 5 into slide 4 and the wrong slides would go. The result
    // keeps the order of the given indices.
    const auto kept = Track().RemoveMedia(std::vector<SInt32>{2, 5, 7}, false);
    EXPECT_EQ(SlideNames(Track()), (Names{"1.bmp", "3.bmp", "4.bmp", "6.bmp", "8.bmp"}));
    EXPECT_TRUE(CEngineHost::sSetDirty);
    ASSERT_EQ(kept.size(), 3u);
    FSSpec file;
    kept[0]->GetFile(file);
    EXPECT_EQ(file.name.ToString(), "2.bmp");
    kept[2]->GetFile(file);
    EXPECT_EQ(file.name.ToString(), "7.bmp");

    // A slide taken out whole can go back in at another place.
    auto moved = Track().RemoveMedia(1, false);
    ASSERT_TRUE(moved);
    Track().AddMedia(CImageTrack::kAtEnd, std::move(moved));
    EXPECT_EQ(SlideNames(Track()), (Names{"3.bmp", "4.bmp", "6.bmp", "8.bmp", "1.bmp"}));
    // Only five slides are left, so index 9 names none and the result is null.
    EXPECT_EQ(Track().RemoveMedia(9, true), nullptr);
}

TEST_F(TrackEditing, RemovingTheCurrentSlideLeavesNoCurrentSlideAnywhere)
{
    AddNumberedSlides(4);
    // Returns the index that was removed; 0 means there was no current slide.
    EXPECT_EQ(Track().RemoveCurMedia(), 0);

    Track().SetCurIdx(3);
    EXPECT_EQ(mApp.GetCurMedia(), Track().GetMedia(3));
    ResetRecords();
    EXPECT_EQ(Track().RemoveCurMedia(), 3);
    EXPECT_EQ(Track().GetCurIdx(), 0);
    EXPECT_EQ(Track().GetCurMedia(), nullptr);
    // The host holds its own pointer to the current slide. If only the track forgot it, the host
    // would be left with a pointer to a destroyed slide.
    EXPECT_EQ(mApp.GetCurMedia(), nullptr);
    EXPECT_EQ(mApp.popupBuilds, 1);
    EXPECT_TRUE(CEngineHost::sSetDirty);
    EXPECT_EQ(SlideNames(Track()), (Names{"1.bmp", "2.bmp", "4.bmp"}));

    // Removing a slide before the current one keeps that slide current at its new index.
    Track().SetCurIdx(3);
    CImageMedia* current = Track().GetCurMedia();
    // The current slide stays the same object while its index drops from 3 to 2.
    Track().RemoveMedia(1, true);
    EXPECT_EQ(Track().GetCurMedia(), current);
    EXPECT_EQ(Track().GetCurIdx(), 2);
    // So does inserting one before it.
    Track().AddMedia(1, std::make_unique<CImageMedia>(true));
    EXPECT_EQ(Track().GetCurIdx(), 3);
    // Removing it by index forgets it too.
    Track().RemoveMedia(3, true);
    EXPECT_EQ(Track().GetCurMedia(), nullptr);
    EXPECT_EQ(mApp.GetCurMedia(), nullptr);
}

TEST_F(TrackEditing, SetCurIdxOutsideTheListMeansNoSlide)
{
    AddNumberedSlides(2);
    for (SInt32 index : {0, -1, 3}) {
        // Makes a real slide current first, so that the 0 below shows the choice was cleared, not
        // merely never made.
        Track().SetCurIdx(2);
        Track().SetCurIdx(index);
        EXPECT_EQ(Track().GetCurIdx(), 0) << index;
        EXPECT_EQ(Track().GetCurMedia(), nullptr) << index;
        EXPECT_EQ(mApp.GetCurMedia(), nullptr) << index;
    }
}

TEST_F(TrackEditing, SortingMakesTheNewFirstSlideCurrent)
{
    for (const char* name : {"c.bmp", "a.bmp", "b.bmp"})
        Track().Add1File(WritePicture(mFolder, std::string("set/") + name), CImageTrack::kAtEnd);
    // c.bmp is current before the sort. Afterwards it stands at 3, but the current slide is a.bmp:
    // the sort follows the position, not the slide.
    Track().SetCurIdx(1);
    ResetRecords();
    Track().DoSort(1);
    EXPECT_EQ(SlideNames(Track()), (Names{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(Track().GetCurIdx(), 1);
    EXPECT_EQ(Track().GetCurMedia(), Track().GetMedia(1));
    EXPECT_EQ(mApp.GetCurMedia(), Track().GetMedia(1));
    // The host is told once for the whole sort.
    EXPECT_EQ(mApp.curMediaCalls, 1);
}

TEST_F(TrackEditing, FindsTheNearestUnscoredSlide)
{
    // Slides 1..6; 2, 3 and 5 are scored.
    Track().AddSlides(6, false);
    ScoreRec scored;
    scored.scored = 1;
    for (SInt32 i : {2, 3, 5})
        Track().GetMedia(i)->SetScoreRec(scored);

    struct Case {
        SInt32 index, prev, next;
    };
    // The starting slide itself is not considered: from 4, which is unscored, going back passes 3
    // and 2 to reach 1, and going forward passes 5 to reach 6. 0 means none. A start beyond the
    // end searches back from the last slide, as 9 finds 6, and one below 1 searches forward from
    // the first.
    for (const Case& c : {Case{1, 0, 4}, Case{4, 1, 6}, Case{6, 4, 0}, Case{0, 0, 1}, Case{9, 6, 0}, Case{-3, 0, 1}}) {
        EXPECT_EQ(Track().FindPrevNotScoredSlide(c.index), c.prev) << c.index;
        EXPECT_EQ(Track().FindNextNotScoredSlide(c.index), c.next) << c.index;
    }
    for (SInt32 i : {1, 4, 6})
        Track().GetMedia(i)->SetScoreRec(scored);
    EXPECT_EQ(Track().FindPrevNotScoredSlide(6), 0);
    EXPECT_EQ(Track().FindNextNotScoredSlide(1), 0);
}

TEST_F(TrackEditing, BiggestMediaSizeTakesWidthAndHeightApart)
{
    // Filled with other values to show that an empty set overwrites the rectangle with zeros.
    Rect r{1, 2, 3, 4};
    Track().GetBiggestMediaSize(r);
    EXPECT_EQ(r, (Rect{0, 0, 0, 0}));

    Track().Add1File(WritePicture(mFolder, "set/wide.bmp", 640, 480), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "set/tall.bmp", 300, 900), CImageTrack::kAtEnd);
    Track().GetBiggestMediaSize(r);
    // Bottom 900 comes from the tall picture and right 640 from the wide one, a size that neither
    // picture has.
    EXPECT_EQ(r, (Rect{0, 0, 900, 640}));
}

TEST_F(TrackEditing, ModernVideoContainersAreMovieSlides)
{
    for (const char* name : {"clip.mp4", "clip.mkv", "clip.webm", "clip.ogv", "clip.avi", "clip.mpg", "clip.dv"}) {
        FSSpec spec;
        // The content is plain text, so only the file's name can make it a movie.
        ASSERT_EQ(FSpFromPath(mFolder.Write(std::string("movies/") + name, std::string("not really a movie")), spec),
                  noErr);
        EXPECT_TRUE(CImageMedia(spec).IsMovie()) << name;
    }
    EXPECT_FALSE(CImageMedia(WritePicture(mFolder, "movies/still.bmp")).IsMovie());
}

TEST_F(TrackEditing, LinkFilesAreFoundByNameIgnoringCase)
{
    AddNumberedSlides(3);
    // Gives the list a slide without a file name, which an empty search string might otherwise
    // match; the last check expects 0, not 4.
    Track().AddSlides(1, false);
    // Unlike IsExist, which tells Photo.bmp from photo.bmp, this lookup takes a bare name and
    // ignores case.
    EXPECT_EQ(Track().FindLinkFile(Str255("2.BMP")), 2);
    EXPECT_EQ(Track().FindLinkFile(Str255("3.bmp")), 3);
    EXPECT_EQ(Track().FindLinkFile(Str255("4.bmp")), 0);
    EXPECT_EQ(Track().FindLinkFile(Str255("")), 0) << "a text slide has no file";
}
