// The package folder: what it holds, that the set in it opens on its own after the folder has
// moved, and that it never overwrites or leaves behind anything it should not.
#include "tests/app/PackageFixture.h"

#include "export/CFileCollector.h"
#include "tests/support/FileSizeLimit.h"

#include <algorithm>
#include <set>

namespace {

// Gives the names directly inside the folder as a sorted set, because directory iteration has no
// fixed order. Names starting with "._" are dropped, so a comparison with an exact set can't
// notice a sidecar; a test that cares about one has to look for it by path.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!entry.path().filename().string().starts_with("._"))
            names.insert(entry.path().filename().string());
    return names;
}

struct StoredSound {
    ResIDT id;
    std::string name;
    std::vector<UInt8> bytes;
};

// Reads the 'snd ' resources of one file through the Resource Manager. Opening the file makes it
// the current one, which the one-file calls below depend on, so the previous current file is
// remembered and put back at the end. A file that can't be opened gives an empty list, which the
// callers' size checks then report.
std::vector<StoredSound> SoundsOf(const FSSpec& file)
{
    std::vector<StoredSound> sounds;
    const SInt16 saved = CurResFile();
    const SInt16 ref = FSpOpenResFile(file, fsRdPerm);
    if (ref == -1)
        return sounds;
    // Resource indexes start at 1. The bytes are copied out of the handle here because closing the
    // file disposes of its resources.
    for (SInt16 i = 1; i <= Count1Resources('snd '); ++i) {
        Handle h = Get1IndResource('snd ', i);
        ResIDT id = 0;
        ResType type = 0;
        Str255 name;
        GetResInfo(h, id, type, name);
        sounds.push_back({id, name.ToString(), h->bytes});
    }
    CloseResFile(ref);
    UseResFile(saved);
    // Index order need not be id order. Sorting lets the tests take sounds[0] as the lowest id.
    std::sort(sounds.begin(), sounds.end(), [](const StoredSound& a, const StoredSound& b) { return a.id < b.id; });
    return sounds;
}

} // namespace

class PackageTest : public PackageFixture {
protected:
    // Runs the command with the dialog answered in advance: the choice has to be queued before
    // CreatePackage asks for it. An answer still queued afterwards means the dialog never came.
    // Just the parent folder is made here; the package folder itself is left to the command.
    void MakePackage(const fs::path& where)
    {
        fs::create_directories(where.parent_path());
        UModalScript::ChooseFile(Spec(where));
        mApp->CreatePackage();
        EXPECT_FALSE(UModalScript::HasAnswers());
    }
    // Path of a slide's file, with slides counted from 1. A file without a path gives an empty
    // string, so the comparison fails with a readable message instead of dereferencing nothing.
    std::string FileOf(SInt32 index) const
    {
        FSSpec file;
        mApp->GetTrack()->GetMedia(index)->GetFile(file);
        const auto path = FSpGetPath(file);
        return path ? path->string() : std::string();
    }
};

TEST_F(PackageTest, APackageMovedElsewhereOpensWithEverySlideAndItsPlugIns)
{
    MakeRealSet();
    // Kept for the second half of the test, which runs after the app has been replaced and must
    // know whether the package was made with a plug-in.
    const bool plugIns = HasPlugIns();
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), 5);
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    mApp->FindCommandStatus('clct', enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);

    MakePackage(mFolder / "out/Trip Package");
    const fs::path package = mFolder / "out/Trip Package";
    ASSERT_TRUE(fs::is_directory(package));
    std::set<std::string> top{"show.pset", "Images", "Audio"};
    if (HasPlugIns())
        top.insert("PlugIns");
    EXPECT_EQ(Listing(package), top);
    // The second a.png is another picture: it gets a name of its own, the first stays whole.
    EXPECT_EQ(Listing(package / "Images"), (std::set<std::string>{"a.png", "a 2.png", "clip.mov", "master.png"}));
    EXPECT_EQ(ReadAllBytes(package / "Images/a.png"), ReadAllBytes(mFolder / "photos/day1/a.png"));
    EXPECT_EQ(ReadAllBytes(package / "Images/a 2.png"), ReadAllBytes(mFolder / "photos/day2/a.png"));
    EXPECT_EQ(Listing(package / "Audio"), (std::set<std::string>{"hello.wav", "theme.wav", "Transition Sounds"}));
    if (HasPlugIns()) {
        // Listing hides the "._" sidecar, which is why the next line checks for it separately.
        EXPECT_EQ(Listing(package / "PlugIns"), std::set<std::string>{"Blinds"});
        EXPECT_TRUE(fs::exists(package / "PlugIns/._Blinds")) << "the plug-in's header travels in its sidecar";
    }
    // A folder for the user, not a private temporary one.
    EXPECT_NE(fs::status(package).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The "out" folder was made by the test with default permissions, so being equal to it shows
    // that the package got the ordinary ones too.
    EXPECT_EQ(fs::status(package).permissions(), fs::status(mFolder / "out").permissions());
    // Nothing was left beside it.
    EXPECT_EQ(Listing(mFolder / "out"), std::set<std::string>{"Trip Package"});

    // The package goes elsewhere and the originals go away.
    fs::create_directories(mFolder / "elsewhere");
    // A rename keeps the files themselves and changes just their paths. With the source folders
    // removed next, a path still pointing at an original would find nothing.
    fs::rename(package, mFolder / "elsewhere/Trip Package");
    for (const char* gone : {"photos", "clips", "voice", "music", "trip"})
        fs::remove_all(mFolder / gone);
    const fs::path moved = mFolder / "elsewhere/Trip Package";

    // The old app is destroyed before the new one is made; assigning the new one directly would
    // construct it while the old one still existed. The resource file is made current again in
    // between, ready for the new app's constructor.
    mApp = nullptr;
    UseResFile(mResRef);
    mApp = std::make_unique<PackageTestApp>();
    // Queued only when the package carries a plug-in. Without one no alert is expected, and the
    // unused answer would fail the check after the open.
    if (plugIns)
        UModalScript::AnswerAlert(1);
    ASSERT_EQ(mApp->_OpenSet(Spec(moved / "show.pset")), 0);
    EXPECT_FALSE(UModalScript::HasAnswers()) << "the set plug-ins were offered";
    if (plugIns) {
        EXPECT_NE(UModalAlerts::AlertText(130).find("elsewhere/Trip Package/PlugIns"), std::string::npos)
            << UModalAlerts::AlertText(130);
        EXPECT_GT(mApp->GetTransPlugInManager()->FindPlugIn('BLND'), 0);
        const CImageTrans* trans = mApp->GetTrack()->GetMedia(5)->GetTrans();
        ASSERT_NE(trans, nullptr);
        EXPECT_EQ(trans->GetParamsRec().type, kEffectPlugIn);
    }
    EXPECT_EQ(mApp->GetTrack()->GetLeftOut().Count(), 0);
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), 5);
    EXPECT_EQ(FileOf(1), (moved / "Images/a.png").string());
    EXPECT_EQ(FileOf(2), (moved / "Images/a 2.png").string());
    EXPECT_EQ(FileOf(3), (moved / "Images/clip.mov").string());
    EXPECT_TRUE(mApp->GetTrack()->GetMedia(4)->GetTextOnly());
    // Slide 5 shows the same picture as slide 1, so both point at one copy. This is why Images
    // holds two a.png variants and not three.
    EXPECT_EQ(FileOf(5), (moved / "Images/a.png").string());
    FSSpec audio;
    mApp->GetTrack()->GetMedia(1)->GetAudioFile(audio);
    EXPECT_EQ(FSpGetPath(audio)->string(), (moved / "Audio/hello.wav").string());
    FSSpec music;
    ASSERT_TRUE(mApp->GetBGMList()->GetFile(1, music));
    EXPECT_EQ(FSpGetPath(music)->string(), (moved / "Audio/theme.wav").string());
    EXPECT_NE(mApp->GetMasterSlidePoster(), nullptr);
    EXPECT_EQ(FSpGetPath(mApp->GetShowOptions()->masterSlide)->string(), (moved / "Images/master.png").string());
    EXPECT_NE(mApp->GetCurSetSndFileResRef(), 0) << "the transition-sound file is found in the audio folder";
}

// A copy of the package has files of new inodes: the names too long to be stored whole are
// found again by their stem and extension.
TEST_F(PackageTest, APackageCopiedElsewhereOpensWithItsLongNamedFiles)
{
    // 69 characters, 73 with ".png", which is more than the 63 bytes a stored name can hold. The
    // sound's name below is longer still, at 85.
    const std::string longName = "Summer at the lake house with the whole family on the jetty at sunset";
    fs::create_directories(mFolder / "trip");
    const FSSpec set = Spec(mFolder / "trip/show.pset");
    mApp->WriteSetFile(set);
    ASSERT_EQ(mApp->_OpenSet(set), 0);
    CImageMedia* first = AddFile(Picture("photos/" + longName + ".png", Qt::red));
    first->SetPlayAudioFile(true);
    first->SetAudioFile(Spec(Sound("voice/" + longName + " (narration).wav")));
    AddFile(Picture("photos/short.png", Qt::green));
    SaveAndReopen();
    MakePackage(mFolder / "out/Trip Package");

    const fs::path copy = mFolder / "elsewhere/Trip Package";
    fs::create_directories(copy.parent_path());
    fs::copy(mFolder / "out/Trip Package", copy, fs::copy_options::recursive);
    // "out" goes as well, so the package that was copied can't stand in for its copy when the
    // files are looked up.
    for (const char* gone : {"out", "photos", "voice", "trip"})
        fs::remove_all(mFolder / gone);

    mApp = nullptr;
    UseResFile(mResRef);
    mApp = std::make_unique<PackageTestApp>();
    ASSERT_EQ(mApp->_OpenSet(Spec(copy / "show.pset")), 0);
    EXPECT_EQ(mApp->GetTrack()->GetLeftOut().Count(), 0);
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), 2);
    EXPECT_EQ(FileOf(1), (copy / "Images" / (longName + ".png")).string());
    EXPECT_EQ(FileOf(2), (copy / "Images/short.png").string());
    FSSpec audio;
    mApp->GetTrack()->GetMedia(1)->GetAudioFile(audio);
    EXPECT_TRUE(mApp->GetTrack()->GetMedia(1)->GetPlayAudioFile());
    EXPECT_EQ(FSpGetPath(audio)->string(), (copy / "Audio" / (longName + " (narration).wav")).string());
}

TEST_F(PackageTest, TransitionSoundsAreStoredPerSlideFromThirtyThousand)
{
    MakeRealSet();
    MakePackage(mFolder / "out/P");
    // "Gong.wav" is not in the Sounds folder: the slides' "Bell.wav" starts at 30000, stored twice.
    const std::vector<StoredSound> sounds = SoundsOf(Spec(mFolder / "out/P/Audio/Transition Sounds"));
    // Has to stop the test on failure, since the loop below indexes both entries.
    ASSERT_EQ(sounds.size(), 2u);
    const std::vector<UInt8> bell = ReadAllBytes(mBell);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sounds[i].id, ResIDT(30000 + i));
        EXPECT_EQ(sounds[i].name, "Bell.wav");
        EXPECT_EQ(sounds[i].bytes, bell);
    }
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(Spec(mFolder / "out/P/Audio/Transition Sounds"), info), noErr);
    EXPECT_EQ(info.fdType, OSType('sSET'));
    EXPECT_EQ(info.fdCreator, OSType('COSL'));
}

// The same set as in the test before, but with "Gong.wav" now present in the sounds folder before
// packaging. It takes 30000 and moves the slides' two "Bell.wav" entries up to 30001 and 30002.
TEST_F(PackageTest, ASetWideSoundThatIsFoundComesFirst)
{
    MakeRealSet();
    Sound("sounds/Gong.wav", 0.1);
    MakePackage(mFolder / "out/P");
    const std::vector<StoredSound> sounds = SoundsOf(Spec(mFolder / "out/P/Audio/Transition Sounds"));
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].name, "Gong.wav");
    EXPECT_EQ(sounds[0].id, 30000);
    EXPECT_EQ(sounds[2].id, 30002);
}

// The listing is compared whole, so an empty Images or Audio folder would fail the test too.
TEST_F(PackageTest, ATextOnlySetGivesTheSetFileAlone)
{
    AddText();
    AddText();
    SaveAndReopen();
    MakePackage(mFolder / "out/Words");
    EXPECT_EQ(Listing(mFolder / "out/Words"), std::set<std::string>{"show.pset"});
}

TEST_F(PackageTest, AnOlderPackageIsReplacedOnlyWhenTheNewOneIsComplete)
{
    MakeRealSet();
    mFolder.Write("out/P/old.txt", "an older package");
    MakePackage(mFolder / "out/P");
    // The old file being gone shows that the folder was replaced as a whole and not merged with
    // the new content.
    EXPECT_FALSE(fs::exists(mFolder / "out/P/old.txt"));
    EXPECT_TRUE(fs::exists(mFolder / "out/P/Images/clip.mov"));
    EXPECT_EQ(Listing(mFolder / "out"), std::set<std::string>{"P"});

    // A full disk part-way: the message, the older package as it was, nothing else left.
    fs::remove_all(mFolder / "out/P");
    // The older package is set up again with a single file, so that both a lost old file and a
    // stray new one would show in the final listing.
    mFolder.Write("out/P/old.txt", "an older package");
    UModalScript::ChooseFile(Spec(mFolder / "out/P"));
    UModalScript::AnswerAlert(1);
    {
        // Kept in a block of its own so that the limit covers CreatePackage alone and has ended
        // before the checks run.
        const FileSizeLimit limit(200);
        mApp->CreatePackage();
    }
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(129).find("could not be written"), std::string::npos) << UModalAlerts::AlertText(129);
    EXPECT_EQ(Listing(mFolder / "out"), std::set<std::string>{"P"});
    EXPECT_EQ(Listing(mFolder / "out/P"), std::set<std::string>{"old.txt"});
}

// The chosen target, "photos", is a parent of pictures the set uses; replacing it would delete the
// sources of the package. The command must refuse with an alert, leave the originals and create
// nothing inside.
TEST_F(PackageTest, AFolderHoldingTheSetsFilesIsNeverReplaced)
{
    MakeRealSet();
    UModalScript::ChooseFile(Spec(mFolder / "photos"));
    UModalScript::AnswerAlert(1);
    mApp->CreatePackage();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(129).find("cannot be replaced"), std::string::npos) << UModalAlerts::AlertText(129);
    EXPECT_TRUE(fs::exists(mFolder / "photos/day1/a.png"));
    EXPECT_FALSE(fs::exists(mFolder / "photos/Images"));
}

TEST_F(PackageTest, TheCommandNeedsASavedSetWithSlides)
{
    // Starts as true so that the first expectation can pass only if the call really cleared it.
    // The test then goes through three states: no slides, a slide but no saved set, and both.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    mApp->FindCommandStatus('clct', enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    AddText();
    mApp->FindCommandStatus('clct', enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled) << "not saved";
    SaveAndReopen();
    mApp->FindCommandStatus('clct', enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // Cancelling the dialog makes nothing.
    UModalScript::Cancel();
    mApp->CreatePackage();
    EXPECT_EQ(Listing(mFolder / "trip"), std::set<std::string>{"show.pset"});
}

TEST_F(PackageTest, NamesThatCouldLeadOutOfTheFolderAreNeverCopied)
{
    fs::create_directories(mFolder / "pkg");
    mFolder.Write("outside.png", "not to be copied");
    const FSSpec folder = Spec(mFolder / "pkg");
    CFileCollector files;
    for (const char* name : {"", "..", ".", "../outside.png", "a/../../outside.png"}) {
        // The name is overwritten in a valid spec, which brings names to Collect that no directory
        // listing would give as a file: the empty one, the folder itself, its parent, and paths
        // with separators.
        FSSpec source = Spec(mFolder / "pkg");
        source.name = Str63(name);
        EXPECT_FALSE(files.Collect(source, folder)) << name;
    }
    // Looks at the folder directly and not through Listing, so that a leftover sidecar would count
    // as well.
    EXPECT_TRUE(fs::is_empty(mFolder / "pkg"));
}

TEST(CFileCollectorTest, NumberedNamesKeepTheExtensionAndTheStoredLength)
{
    // The last dot starts the extension unless it is the first character. The stem is cut to leave
    // room for the number within 63 bytes: " 12" and ".jpg" take 7, leaving 56 of the 70 x's. In
    // the last case " 2.jpg" takes 6, leaving 57 bytes: 30 x's, 2 for "é" and 25 y's. Counting
    // characters instead would keep 26 y's and give 64 bytes.
    const struct {
        std::string name;
        SInt32 number;
        std::string expected;
    } cases[] = {
        {"a.png", 2, "a 2.png"},
        {"Read Me", 3, "Read Me 3"},
        {".hidden", 2, ".hidden 2"},
        {"archive.tar.gz", 2, "archive.tar 2.gz"},
        {std::string(70, 'x') + ".jpg", 12, std::string(56, 'x') + " 12.jpg"},
        {std::string(30, 'x') + "é" + std::string(27, 'y') + ".jpg", 2, std::string(30, 'x') + "é" + std::string(25, 'y') + " 2.jpg"},
    };
    for (const auto& c : cases) {
        const std::string got = CFileCollector::NumberedName(c.name, c.number);
        EXPECT_EQ(got, c.expected) << c.name;
        // size() counts bytes, not characters, which is the measure the stored length uses.
        EXPECT_LE(got.size(), 63u);
    }
}
