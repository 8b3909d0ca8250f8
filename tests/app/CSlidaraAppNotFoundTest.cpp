// Files out of reach when a set is opened (a drive not mounted, a folder moved beyond the
// search): the slides, movies, slide sounds and music files not found are left out of the show
// but kept with the set, in their places, by every save until the user removes them.
#include "tests/app/SetFileFixture.h"

#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

// The files of the "trip" folder, which goes out of reach and comes back.
const std::vector<std::string> kTripFiles = {"m1.png", "clip.mov", "voice.wav", "song.mp3"};

struct EditCase {
    const char* name;
    std::function<void(CImageTrack&)> edit;
    std::vector<std::string> captions;   // of every slide after the reopen, in order
};

// The slides shown after the open are a, b and t (m1 and clip are kept).
std::unique_ptr<CImageMedia> TakeSlide(CImageTrack& track, const char* caption)
{
    for (SInt32 i = 1; i <= track.GetMediaCount(); ++i)
        if (track.GetMedia(i)->GetImageCaption().ToString() == caption)
            return track.RemoveMedia(i, false);
    ADD_FAILURE() << "no slide " << caption;
    return nullptr;
}

void AddText(CImageTrack& track, SInt32 at, const char* caption)
{
    auto slide = std::make_unique<CImageMedia>(true);
    slide->SetImageCaption(Str255(caption));
    track.AddMedia(at, std::move(slide));
}

const EditCase kEdits[] = {
    {"nothing changed", [](CImageTrack&) {}, {"m1", "a", "clip", "b", "t"}},
    {"a slide added, one moved", [](CImageTrack& track) {
         AddText(track, CImageTrack::kAtEnd, "new");
         track.AddMedia(1, TakeSlide(track, "b"));
     }, {"m1", "b", "a", "clip", "t", "new"}},
    {"the slide a kept one follows moved to the end", [](CImageTrack& track) {
         track.AddMedia(CImageTrack::kAtEnd, TakeSlide(track, "a"));
     }, {"m1", "clip", "b", "t", "a"}},
    {"the slide a kept one follows deleted", [](CImageTrack& track) { TakeSlide(track, "a"); },
     {"m1", "clip", "b", "t"}},
    {"slides added before and after every slide", [](CImageTrack& track) {
         AddText(track, 1, "x1");
         AddText(track, 3, "x2");
         AddText(track, CImageTrack::kAtEnd, "x3");
     }, {"m1", "x1", "a", "clip", "x2", "b", "t", "x3"}},
};

class NotFoundTest : public SetFileFixture {
protected:
    // The set: m1 (picture, trip), a (picture beside, with the trip's sound), clip (movie,
    // trip), b (picture beside), t (text only); music: song (trip), then tune (beside).
    void WriteSet()
    {
        CImageTrack& track = *mApp->GetTrack();
        const auto add = [&](const std::string& file, const char* caption) {
            auto slide = std::make_unique<CImageMedia>(MakeFile(file));
            slide->SetImageCaption(Str255(caption));
            track.AddMedia(CImageTrack::kAtEnd, std::move(slide));
        };
        add("trip/m1.png", "m1");
        add("here/a.png", "a");
        add("trip/clip.mov", "clip");
        add("here/b.png", "b");
        AddText(track, CImageTrack::kAtEnd, "t");
        CImageMedia* a = track.GetMedia(2);
        a->SetAudioFile(MakeFile("trip/voice.wav"));
        a->SetPlayAudioFile(true);
        mApp->GetBGMList()->Append(MakeFile("trip/song.mp3"));
        mApp->GetBGMList()->Append(MakeFile("here/tune.mp3"));
        mApp->WriteSetFile(mSetSpec);
        mWritten = ReadAllBytes(mSetPath);
    }
    // The folder goes as an unmounted drive's would, and comes back at its place.
    void TripOutOfReach() { fs::remove_all(mFolder / "trip"); }
    void TripBack()
    {
        for (const std::string& name : kTripFiles)
            MakeFile("trip/" + name);
    }
    SInt16 Open(SInt16 answer)
    {
        mApp = MakeApp();
        UModalScript::AnswerAlert(answer);
        const SInt16 result = mApp->_OpenSet(mSetSpec);
        EXPECT_FALSE(UModalScript::HasAnswers()) << "no alert was shown";
        return result;
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i)
            captions.push_back(mApp->GetTrack()->GetMedia(i)->GetImageCaption().ToString());
        return captions;
    }
    std::vector<std::string> Music() const
    {
        std::vector<std::string> names;
        FSSpec file;
        for (SInt32 i = 1; mApp->GetBGMList()->GetFile(i, file); ++i)
            names.push_back(file.name.ToString());
        return names;
    }
    const CImageMedia* Slide(const std::string& caption) const
    {
        for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i)
            if (mApp->GetTrack()->GetMedia(i)->GetImageCaption().ToString() == caption)
                return mApp->GetTrack()->GetMedia(i);
        return nullptr;
    }

    std::vector<unsigned char> mWritten;
};

} // namespace

TEST_F(NotFoundTest, TheAlertNamesEveryKindNotFoundAndOffersToKeepThem)
{
    WriteSet();
    TripOutOfReach();
    ASSERT_EQ(Open(CSlidaraApp::kKeepNotFoundItem), 0);
    EXPECT_EQ(UModalAlerts::AlertText(CSlidaraApp::kFilesNotFoundAlertID),
              "Some files of this set were not found: 1 picture, 1 movie, 1 slide sound and 1 music file "
              "(m1.png, voice.wav, clip.mov, …). They are left out of the show for now.\n\n"
              "The set keeps them in their places, also when you save it, so they are back when the set is "
              "opened with the files in reach again. You can also remove them from the set now.");

    // The strip and the show have what was found; the set file still holds the rest.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "t"}));
    EXPECT_EQ(mApp->GetTrack()->GetStoredCount(), 5);
    EXPECT_EQ(Music(), std::vector<std::string>{"tune.mp3"});
    EXPECT_FALSE(Slide("a")->GetPlayAudioFile());
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    // Saved as it is, the set is written back byte for byte.
    EXPECT_EQ(Saved(), std::vector<UInt8>(mWritten.begin(), mWritten.end()));
}

TEST_F(NotFoundTest, ItemsKeptAreInTheirPlacesWhenTheFilesAreBack)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        mApp = MakeApp();
        TripBack();
        WriteSet();
        TripOutOfReach();
        ASSERT_EQ(Open(CSlidaraApp::kKeepNotFoundItem), 0);
        c.edit(*mApp->GetTrack());
        mApp->WriteSetFile(mSetSpec);

        TripBack();
        mApp = MakeApp();
        ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);   // no alert: everything is found
        EXPECT_EQ(Captions(), c.captions);
        if (const CImageMedia* a = Slide("a")) {
            EXPECT_TRUE(a->GetPlayAudioFile());
            FSSpec sound;
            a->GetAudioFile(sound);
            EXPECT_EQ(FSpGetPath(sound), mFolder / "trip/voice.wav");
        }
        const CImageMedia* clip = Slide("clip");
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsMovie());
        EXPECT_EQ(Music(), (std::vector<std::string>{"song.mp3", "tune.mp3"}));
    }
}

TEST_F(NotFoundTest, RemoveGivesUpWhatWasNotFound)
{
    WriteSet();
    TripOutOfReach();
    ASSERT_EQ(Open(CSlidaraApp::kRemoveNotFoundItem), 0);
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->GetTrack()->GetStoredCount(), 3);
    mApp->WriteSetFile(mSetSpec);

    TripBack();
    mApp = MakeApp();
    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "t"}));
    const CImageMedia* a = Slide("a");
    ASSERT_NE(a, nullptr);
    FSSpec sound;
    a->GetAudioFile(sound);
    EXPECT_FALSE(a->GetPlayAudioFile());
    EXPECT_TRUE(sound.name.IsEmpty());
    EXPECT_EQ(Music(), std::vector<std::string>{"tune.mp3"});
}

// A set for another place (a package folder) has what is there: nothing kept points back.
TEST_F(NotFoundTest, ASetWrittenForAnotherPlaceHasTheFilesFoundAlone)
{
    WriteSet();
    TripOutOfReach();
    ASSERT_EQ(Open(CSlidaraApp::kKeepNotFoundItem), 0);
    LDataStream stream;
    mApp->WriteSetWithFiles(stream, [](const FSSpec& file) { return file; });
    TripBack();
    mApp = MakeApp();
    ASSERT_EQ(Load(stream.GetData()), 0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "b", "t"}));
    EXPECT_FALSE(Slide("a")->GetPlayAudioFile());
    EXPECT_EQ(Music(), std::vector<std::string>{"tune.mp3"});
}

// An entry of an older set (its shorter record) is kept as the current record, so that the
// set saved at the current version reads it whole once its file is back.
TEST_F(NotFoundTest, AnEntryOfAnOlderSetIsKeptAsACurrentOne)
{
    const auto entry = [](bool textOnly, const std::string& caption) {
        GoldenBytes record = GoldenSet::TextOnlySlideRecord(252);
        if (!textOnly)
            record.U8(224, 0).Str(6, "old.png");
        record.U8(225, 1);
        GoldenBytes block(320);
        block.Str(0, caption);
        return record.Append(block);
    };
    GoldenBytes count(4);
    count.U32(0, 2);
    const GoldenBytes set =
        GoldenSet::Header(0x00030000).AppendZeros(8).Append(count).Append(entry(false, "old")).Append(entry(true, "t"));
    mFolder.Write("set/show.pset", set.Bytes());
    ASSERT_EQ(Open(CSlidaraApp::kKeepNotFoundItem), 0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"t"});
    mApp->WriteSetFile(mSetSpec);

    MakeFile("set/old.png");
    mApp = MakeApp();
    ASSERT_EQ(mApp->_OpenSet(mSetSpec), 0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"old", "t"}));
    EXPECT_FALSE(mApp->GetTrack()->GetMedia(1)->GetTextOnly());
}
