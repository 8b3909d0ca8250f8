// The player copy, made from two small fixture players of the player's type and creator and
// read back resource by resource and byte by byte.
#include "tests/app/PackageFixture.h"

#include "export/CEmbeddedPictureList.h"
#include "quickdraw/Picture.h"
#include "streams/LDataStream.h"
#include "tests/support/FileSizeLimit.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MemoryRoom.h"

#include <fstream>
#include <set>

namespace {

const std::string kPlayerBytes = "the player program's own bytes";

std::vector<UInt8> ResourceBytes(const FSSpec& file, ResType type, ResIDT id, std::string* name = nullptr)
{
    const SInt16 saved = CurResFile();
    const SInt16 ref = FSpOpenResFile(file, fsRdPerm);
    std::vector<UInt8> bytes;
    if (ref == -1)
        return bytes;
    if (Handle h = Get1Resource(type, id)) {
        bytes = h->bytes;
        if (name != nullptr) {
            ResIDT gotID = 0;
            ResType gotType = 0;
            Str255 gotName;
            GetResInfo(h, gotID, gotType, gotName);
            *name = gotName.ToString();
        }
    }
    CloseResFile(ref);
    UseResFile(saved);
    return bytes;
}

std::vector<UInt8> PICTOf(PicHandle picture)
{
    const UniqueHandle bytes = PictureToHandle(picture);
    return bytes ? bytes->bytes : std::vector<UInt8>();
}

} // namespace

class PlayerCopyTest : public PackageFixture {
protected:
    PlayerCopyTest()
    {
        MakePlayer("SlidaraLive Player");
        MakePlayer("SlidaraLive Player X");
        mApp->UsePlayersFolder(Spec(mFolder / "Modules"));
    }

    // A player program: its data fork, and a 'vers' resource in its resource fork.
    void MakePlayer(const std::string& name)
    {
        fs::create_directories(mFolder / "Modules");
        const FSSpec spec = Spec(mFolder / "Modules" / name);
        ASSERT_EQ(FSpCreate(spec, 'CoSl', 'APPL', smSystemScript), noErr);
        std::ofstream(mFolder / "Modules" / name, std::ios::binary) << kPlayerBytes;
        FSpCreateResFile(spec, 'CoSl', 'APPL', smSystemScript);
        const SInt16 saved = CurResFile();
        const SInt16 ref = FSpOpenResFile(spec, fsRdWrPerm);
        ASSERT_NE(ref, -1);
        Handle vers = NewHandle(0);
        vers->bytes = {1, 0, 0x80, 0, 0, 0};
        AddResource(vers, 'vers', 1, Str255());
        CloseResFile(ref);
        UseResFile(saved);
    }

    // Nothing goes beside the copy, the classic player.
    void CopyNothingBeside()
    {
        EncapOptions options = mApp->GetEncapOptions();
        options.copyMovies = options.copyAudio = options.copyPlugIns = false;
        options.player = 0;
        mApp->SetEncapOptions(options);
    }

    Boolean CommandEnabled()
    {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        mApp->FindCommandStatus('encp', enabled, usesMark, mark, name);
        return enabled;
    }
};

TEST_F(PlayerCopyTest, AFileModeCopyHoldsTheSetThePreferencesTheSoundsAndThePictures)
{
    MakeRealSet();
    EXPECT_TRUE(CommandEnabled());
    mApp->GetPrefs()->loopShow = true;
    LDataStream set;
    mApp->WriteSet(set);
    const auto prefs = mApp->GetPrefs()->Store();

    CopyNothingBeside();
    fs::create_directories(mFolder / "out");
    const fs::path copyPath = mFolder / "out/Trip Player";
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(copyPath));
    mApp->CreateEncapsulated();
    EXPECT_FALSE(UModalScript::HasAnswers());
    ASSERT_TRUE(fs::exists(copyPath));
    const FSSpec copy = Spec(copyPath);

    FInfo info;
    ASSERT_EQ(FSpGetFInfo(copy, info), noErr);
    EXPECT_EQ(info.fdType, OSType('APPL'));
    EXPECT_EQ(info.fdCreator, OSType('CoSl'));
    // Resource by resource: the player's own, the set as it is, the preferences, the sounds.
    std::string name = "?";
    EXPECT_EQ(ResourceBytes(copy, 'vers', 1), (std::vector<UInt8>{1, 0, 0x80, 0, 0, 0}));
    EXPECT_EQ(ResourceBytes(copy, 'pSET', 30000, &name), set.GetData());
    EXPECT_EQ(name, "");
    EXPECT_EQ(ResourceBytes(copy, 'PREF', 30000), std::vector<UInt8>(prefs.begin(), prefs.end()));
    const std::vector<UInt8> bell = ReadAllBytes(mBell);
    for (ResIDT id : {30000, 30001}) {
        EXPECT_EQ(ResourceBytes(copy, 'snd ', id, &name), bell) << id;
        EXPECT_EQ(name, "Bell.wav");
    }
    EXPECT_TRUE(ResourceBytes(copy, 'snd ', 30002).empty());

    // Byte by byte: the player's data fork, the master's entry, then one entry per slide (a
    // movie and a text slide give a 32-bit 0), and nothing after.
    std::vector<UInt8> expected(kPlayerBytes.begin(), kPlayerBytes.end());
    const auto entry = [&expected](const std::vector<UInt8>& pict) {
        std::array<UInt8, 4> length{};
        StoreU32(length.data(), UInt32(pict.size()));
        expected.insert(expected.end(), length.begin(), length.end());
        expected.insert(expected.end(), pict.begin(), pict.end());
    };
    ASSERT_NE(mApp->GetMasterSlidePoster(), nullptr);
    entry(PICTOf(mApp->GetMasterSlidePoster()));
    for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i) {
        CImageMedia* slide = mApp->GetTrack()->GetMedia(i);
        if (slide->GetTextOnly() || slide->IsMovie()) {
            entry({});
            continue;
        }
        UniquePicture poster(slide->GetPoster());
        ASSERT_NE(poster, nullptr);
        const std::vector<UInt8> pict = PICTOf(poster.get());
        ASSERT_GT(pict.size(), 100u);
        entry(pict);
    }
    EXPECT_EQ(ReadAllBytes(copyPath), expected);
    EXPECT_EQ(ReadAllBytes(mFolder / "Modules/SlidaraLive Player"),
              std::vector<UInt8>(kPlayerBytes.begin(), kPlayerBytes.end())) << "the player itself is untouched";
    // File mode: the copy alone.
    std::set<std::string> out;
    for (const auto& item : fs::directory_iterator(mFolder / "out"))
        out.insert(item.path().filename().string());
    EXPECT_EQ(out, (std::set<std::string>{"Trip Player", "._Trip Player"}));
}

TEST_F(PlayerCopyTest, FolderModePutsTheMoviesBesideTheChosenPlayer)
{
    MakeRealSet();
    CopyNothingBeside();
    fs::create_directories(mFolder / "out");
    UModalScript::ClickPane('clmv');
    UModalScript::ClickPane('osX ');
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "out"));
    mApp->CreateEncapsulated();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_TRUE(mApp->GetEncapOptions().copyMovies);
    EXPECT_EQ(mApp->GetEncapOptions().player, 1);

    // The set's name, cut, and the folder mark; the copy under the player's own name.
    const fs::path folder = mFolder / "out/show ƒ";
    ASSERT_TRUE(fs::is_directory(folder));
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        if (!item.path().filename().string().starts_with("._"))
            names.insert(item.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"SlidaraLive Player X", "Movies"}));
    std::set<std::string> movies;
    for (const auto& item : fs::directory_iterator(folder / "Movies"))
        if (!item.path().filename().string().starts_with("._"))
            movies.insert(item.path().filename().string());
    EXPECT_EQ(movies, std::set<std::string>{"clip.mov"}) << "the movies alone, not the master slide's picture";
    EXPECT_FALSE(ResourceBytes(Spec(folder / "SlidaraLive Player X"), 'pSET', 30000).empty());

    // Again into the same place: the folder is replaced only when the user agrees.
    fs::remove_all(folder / "Movies");
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "out"));
    UModalScript::AnswerAlert(2);
    mApp->CreateEncapsulated();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(130).find("show ƒ"), std::string::npos) << UModalAlerts::AlertText(130);
    EXPECT_FALSE(fs::exists(folder / "Movies"));
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "out"));
    UModalScript::AnswerAlert(1);
    mApp->CreateEncapsulated();
    EXPECT_TRUE(fs::exists(folder / "Movies/clip.mov"));
}

TEST_F(PlayerCopyTest, OptionsFollowTheSetAndSaveKeepsTheChoice)
{
    AddFile(Picture("photos/a.png", Qt::red));
    SaveAndReopen();
    // Audio asked for, but the set has none: its box is off limits and no folder is made.
    EncapOptions options = mApp->GetEncapOptions();
    options.copyAudio = true;
    options.player = 1;
    mApp->SetEncapOptions(options);
    Boolean hasMovies = true, hasAudio = true, hasPlugIns = true;
    UModalScript::ClickPane('os9 ');
    UModalScript::ClickPane('save');
    UModalScript::ClickPane(901);
    EXPECT_FALSE(mApp->GetEncapsulateOption(hasMovies, hasAudio, hasPlugIns));
    EXPECT_FALSE(hasMovies || hasAudio || hasPlugIns);
    EXPECT_EQ(mApp->GetEncapOptions().player, 0) << "'save' kept the classic player";
    EXPECT_TRUE(mApp->GetEncapOptions().copyAudio);

    fs::create_directories(mFolder / "out");
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "out/One"));   // a file dialog: file mode
    mApp->CreateEncapsulated();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_TRUE(fs::is_regular_file(mFolder / "out/One"));
    // The classic player was copied.
    EXPECT_EQ(ResourceBytes(Spec(mFolder / "out/One"), 'vers', 1).size(), 6u);
}

// The copy first asks for 512,000 bytes of the memory the system can give: with less, error 3
// and nothing is asked or made.
TEST_F(PlayerCopyTest, TooLittleMemoryGivesError3AndNothingIsMade)
{
    AddFile(Picture("photos/a.png", Qt::red));
    SaveAndReopen();
    CopyNothingBeside();
    fs::create_directories(mFolder / "out");
    const fs::path copyPath = mFolder / "out/Trip Player";
    const struct {
        std::uint64_t room;
        bool made;
    } kCases[] = {{511999, false}, {512000, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        ParamText(Str255(), Str255(), Str255(), Str255());
        if (c.made) {
            UModalScript::ClickPane(900);
            UModalScript::ChooseFile(Spec(copyPath));
        } else {
            UModalScript::AnswerAlert(1);
        }
        {
            const struct ShortMemory {
                explicit ShortMemory(std::uint64_t room) { MemoryRoom::SetTestLimit(room); }
                ~ShortMemory() { MemoryRoom::SetTestLimit(std::nullopt); }
            } shortMemory(c.room);
            mApp->CreateEncapsulated();
        }
        EXPECT_FALSE(UModalScript::HasAnswers());
        EXPECT_EQ(fs::exists(copyPath), c.made);
        const std::string alert = UModalAlerts::AlertText(129);
        EXPECT_EQ(alert.find("not enough memory to make a player copy") != std::string::npos, !c.made) << alert;
    }
}

TEST_F(PlayerCopyTest, TheCommandNeedsBothPlayers)
{
    AddFile(Picture("photos/a.png", Qt::red));
    SaveAndReopen();
    EXPECT_TRUE(CommandEnabled());
    fs::remove(mFolder / "Modules/SlidaraLive Player X");
    mApp->UsePlayersFolder(Spec(mFolder / "Modules"));
    EXPECT_FALSE(CommandEnabled());
}

TEST_F(PlayerCopyTest, AFullDiskLeavesTheOlderCopyWhole)
{
    AddFile(Noise("photos/a.png", 200, 150));
    SaveAndReopen();
    fs::create_directories(mFolder / "out");
    mFolder.Write("out/Old Player", "an older copy");
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "out/Old Player"));
    UModalScript::AnswerAlert(1);
    {
        // Room for the player and its resources, not for the picture.
        const FileSizeLimit limit(4000);
        mApp->CreateEncapsulated();
    }
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(129).find("could not be written"), std::string::npos) << UModalAlerts::AlertText(129);
    std::set<std::string> out;
    for (const auto& item : fs::directory_iterator(mFolder / "out"))
        out.insert(item.path().filename().string());
    EXPECT_EQ(out, std::set<std::string>{"Old Player"});
    EXPECT_EQ(ReadAllBytes(mFolder / "out/Old Player"), (std::vector<unsigned char>{'a', 'n', ' ', 'o', 'l', 'd', 'e', 'r', ' ', 'c', 'o', 'p', 'y'}));
}

TEST_F(PlayerCopyTest, TheSetFileIsNeverReplacedByACopy)
{
    AddFile(Picture("photos/a.png", Qt::red));
    SaveAndReopen();
    CopyNothingBeside();
    const std::vector<unsigned char> set = ReadAllBytes(mFolder / "trip/show.pset");
    UModalScript::ClickPane(900);
    UModalScript::ChooseFile(Spec(mFolder / "trip/show.pset"));
    UModalScript::AnswerAlert(1);
    mApp->CreateEncapsulated();
    EXPECT_FALSE(UModalScript::HasAnswers());
    EXPECT_NE(UModalAlerts::AlertText(129).find("“show.pset” is the slide set"), std::string::npos)
        << UModalAlerts::AlertText(129);
    EXPECT_EQ(ReadAllBytes(mFolder / "trip/show.pset"), set);
}

TEST(CEmbeddedPictureListTest, ALengthPastTheSignedThirtyTwoBitRangeIsRefused)
{
    EXPECT_TRUE(CEmbeddedPictureList::FitsEntry(0));
    EXPECT_TRUE(CEmbeddedPictureList::FitsEntry(0x7FFFFFFFull));
    EXPECT_FALSE(CEmbeddedPictureList::FitsEntry(0x80000000ull));
    EXPECT_FALSE(CEmbeddedPictureList::FitsEntry(0x100000010ull)) << "would wrap to 16";
}
