/*
 * Checks how CSlidaraPref reads and writes its preferences file, using real files in a temporary
 * folder. Open builds a new object that reads the file, and WriteSelf puts the object's values
 * back on disk. WriteFile and ReadFile go around the class: one makes a file from chosen
 * resources, the other parses what is on disk, so damaged input and the exact stored form can both
 * be tested. Cases that need lower privileges or a limit on file size run in a child process, and
 * the parent then checks the file that is left.
 */
#include "app/CSlidaraPref.h"

#include "files/Aliases.h"
#include "files/Files.h"
#include "resources/ResourceFileFormat.h"
#include "resources/Resources.h"
#include "tests/support/TempFolder.h"
#include "toolbox/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <linux/capability.h>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Used both as the name given to CSlidaraPref and as the file name in the paths below, so the two
// cannot drift apart.
const char* const kPrefsName = "SlidaraLive Prefs";

// One resource as a test wants it in the file. WriteFile stores it with no attributes and an empty
// name.
struct StoredResource {
    ResType type;
    ResIDT id;
    std::vector<UInt8> data;
};

// Store gives arrays of a fixed size. As a vector, a record can be cut short or altered before it
// goes into a file.
template <std::size_t N>
std::vector<UInt8> Bytes(const std::array<UInt8, N>& a)
{
    return {a.begin(), a.end()};
}

// Runs fn in a child process and gives its exit status; the child may change limits and
// privileges that the test itself must keep.
int InChild(const std::function<int()>& fn)
{
    // The child is a copy of the test process, so an EXPECT that fails in it is not counted by the
    // parent. What fn finds out must come back in its return value.
    const pid_t pid = fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it inherited,
    // which belong to the parent.
    if (pid == 0)
        _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 100. The callers compare with 0, so a crash counts as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Leaves the calling process without the right to pass over file permissions, so that a
// folder without write permission cannot be written even when the tests run as root.
void DropFilePermissionOverride()
{
    // A process ID of 0 means the caller. Version 3 of the interface spreads the capability bits
    // over two 32-bit words, hence two data records.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    syscall(SYS_capget, &header, data);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The quotient picks the word and the remainder the bit. CAP_DAC_OVERRIDE is 1, so it is
        // bit 1 of word 0 and the mask is 0x2.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        // The permitted bit has to go as well: the kernel lets a process raise an effective bit
        // again while the permitted one is set.
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    // Giving up capabilities needs no privilege, so this works for root and for an ordinary user
    // alike.
    syscall(SYS_capset, &header, data);
}

class CSlidaraPrefTest : public ::testing::Test {
protected:
    fs::path Folder() const { return mTemp / ".xdg/XDG_CONFIG_HOME"; }
    fs::path PrefsPath() const { return Folder() / kPrefsName; }

    // Each call reads the file afresh, so a second object knows only what has reached the disk.
    std::unique_ptr<CSlidaraPref> Open() const
    {
        return std::make_unique<CSlidaraPref>(Str255(kPrefsName), false);
    }

    // Replaces the preferences file as a whole. It makes the folder itself because a test may call
    // it before any CSlidaraPref exists. The ASSERT leaves only this function, so the test goes on
    // after a failed write, marked as failed.
    void WriteFile(const std::vector<StoredResource>& resources) const
    {
        ResourceFileContents contents;
        for (const auto& r : resources)
            contents.resources.push_back({r.type, r.id, 0, "", r.data});
        std::vector<UInt8> bytes;
        ASSERT_EQ(ResourceFileFormat::Write(contents, bytes), noErr);
        fs::create_directories(Folder());
        mTemp.Write(".xdg/XDG_CONFIG_HOME/" + std::string(kPrefsName), bytes);
    }

    // The resources of the file on disk, by type and ID.
    std::map<std::pair<ResType, ResIDT>, std::vector<UInt8>> ReadFile() const
    {
        // The file is parsed here without CSlidaraPref, so an error that its reading and writing
        // share would still show.
        const std::vector<UInt8> bytes = ReadAllBytes(PrefsPath());
        ResourceFileContents contents;
        EXPECT_EQ(ResourceFileFormat::Parse(bytes, contents), noErr);
        std::map<std::pair<ResType, ResIDT>, std::vector<UInt8>> out;
        for (const auto& r : contents.resources) {
            EXPECT_TRUE(r.name.empty());
            out[{r.type, r.id}] = {r.data.begin(), r.data.end()};
        }
        return out;
    }

    // A set file on disk and its specification.
    FSSpec MakeSetFile(const std::string& relative) const
    {
        // The content is no real set. The recent list only needs a file that can be found, moved
        // or removed.
        const fs::path path = mTemp.Write(relative, "set");
        FSSpec spec;
        EXPECT_EQ(FSpFromPath(path, spec), noErr);
        return spec;
    }

    // Makes an entry for the recent list. With an alias, a file that has moved can still be found;
    // without one, only the stored place is left. The file must exist before its alias is made.
    static MyRecentSets Entry(const FSSpec& spec, SInt16 slides, bool withAlias)
    {
        MyRecentSets entry;
        entry.spec = spec;
        entry.slideCount = slides;
        if (withAlias) {
            AliasHandle alias = nullptr;
            EXPECT_EQ(NewAlias(nullptr, spec, alias), noErr);
            entry.AdoptAlias(alias);
        }
        return entry;
    }

    // R follows from the init function passed in, so each record type is compared with what its
    // own function fills in.
    template <typename R>
    static R Defaults(void (*init)(R&))
    {
        R r;
        init(r);
        return r;
    }

    // Each test has its own folder, so no preferences file carries over from one test to the next.
    TempFolder mTemp;
};

} // namespace

TEST_F(CSlidaraPrefTest, FirstRunMakesTheFileAndGivesTheDefaults)
{
    auto prefs = Open();
    EXPECT_EQ(prefs->TakeReadProblem(), noErr);
    // Opening alone makes the file; nothing has been written by the test yet.
    ASSERT_TRUE(fs::exists(PrefsPath()));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(prefs->GetSpecifier(), info), noErr);
    EXPECT_EQ(info.fdType, OSType('pref'));
    EXPECT_EQ(info.fdCreator, OSType('COSL'));

    EXPECT_EQ(prefs->mHTMLOptions, Defaults(InitHTMLOptions));
    EXPECT_EQ(prefs->mJPEGOptions, Defaults(InitJPEGOptions));
    EXPECT_EQ(prefs->mMovieOptions, Defaults(InitMovieOptions));
    EXPECT_EQ(prefs->mHandoutOptions, Defaults(InitHandoutOptions));
    EXPECT_EQ(prefs->mEncapOptions, Defaults(InitEncapOptions));
    EXPECT_EQ(prefs->mPrefs, Defaults(InitPrefs));
    EXPECT_EQ(prefs->mXMLOptions, XMLOptions{}); // no string list 204 open here
    EXPECT_TRUE(prefs->mRecentSets.empty());
    WinPosRec option, slide, score;
    prefs->GetWinBound_Option(option);
    prefs->GetWinBound_Slide(slide);
    prefs->GetWinBound_Score(score);
    EXPECT_EQ(option, (WinPosRec{{}, true, {}}));
    EXPECT_EQ(slide, (WinPosRec{{}, true, {}}));
    // The score window differs from the other two: its flag starts as false.
    EXPECT_EQ(score, (WinPosRec{{}, false, {}}));

    ASSERT_EQ(prefs->WriteSelf(), noErr);
    const auto stored = ReadFile();
    // These sizes are the stored format. A record of another size is not read but replaced by its
    // defaults, so changing one would lose what existing files hold.
    const std::pair<ResType, std::size_t> sizes[] = {{'JPEG', 102}, {'MOOV', 26}, {'HTML', 104},
                                                     {'XML ', 416}, {'ENCP', 40}, {'HAND', 56},
                                                     {'PREF', 60}};
    for (auto [type, size] : sizes) {
        ASSERT_TRUE(stored.contains({type, 128})) << FourCCToString(type);
        EXPECT_EQ(stored.at({type, 128}).size(), size) << FourCCToString(type);
    }
    // A window position takes 12 bytes: four coordinates of two bytes each, the flag at byte 8 and
    // three bytes more.
    for (ResIDT id : {128, 129, 130})
        EXPECT_EQ(stored.at({'WLOC', id}).size(), 12u);
    // Seven option records and three window positions make 10.
    EXPECT_EQ(stored.size(), 10u); // no recent sets
    EXPECT_EQ(stored.at({'WLOC', 130})[8], 0);
}

TEST_F(CSlidaraPrefTest, WhatIsWrittenIsReadBack)
{
    {
        // The inner scope ends the first object before the second opens, so the values can only
        // come from the file.
        auto prefs = Open();
        prefs->mHTMLOptions.title = "Holiday";
        prefs->mMovieOptions.framesPerSecond = 30;
        prefs->mPrefs.loopShow = true;
        // Reserved bytes must survive the round trip too, although they have no named field.
        prefs->mEncapOptions.reserved[0] = 7;
        prefs->SetWinBound_Score(WinPosRec{{10, 20, 110, 220}, true, {4, 5, 6}});
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->mHTMLOptions.title.ToString(), "Holiday");
    EXPECT_EQ(prefs->mMovieOptions.framesPerSecond, 30);
    EXPECT_TRUE(prefs->mPrefs.loopShow);
    EXPECT_EQ(prefs->mEncapOptions.reserved[0], 7);
    WinPosRec score;
    prefs->GetWinBound_Score(score);
    EXPECT_EQ(score, (WinPosRec{{10, 20, 110, 220}, true, {4, 5, 6}}));
}

TEST_F(CSlidaraPrefTest, RecordsOfTheWrongSizeOrWithBadFieldsGiveTheirDefaults)
{
    HTMLOptions html = Defaults(InitHTMLOptions);
    // A title that must not come back: it would show that a record of the wrong size had been read
    // in part.
    html.title = "kept?";
    std::vector<UInt8> html103 = Bytes(html.Store());
    html103.pop_back();

    auto hand = Bytes(Defaults(InitHandoutOptions).Store());
    // Values other than 0 and 1 in the two flag bytes must both read as true.
    hand[6] = 2;
    hand[7] = 255;
    // Only the bad field falls back: the rows become 1, while the 4 columns next to them are kept.
    hand[1] = 50; // too many rows
    hand[2] = 4;

    MovieOptions movie = Defaults(InitMovieOptions);
    movie.width = 640;
    auto movieBytes = Bytes(movie.Store());
    // Again one bad field: the frame rate returns to 24 and the width of 640 stays.
    movieBytes[4] = 0; // no frames per second

    // 'HTML' is one byte short of 104, 'PREF' one byte over 60, and 'WLOC' 128 has 9 bytes where
    // 12 are needed. 'WLOC' 129 is left out, and 130 is sound, to show that its neighbours do not
    // spoil it.
    WriteFile({{'HTML', 128, html103},
               {'HAND', 128, hand},
               {'MOOV', 128, movieBytes},
               {'PREF', 128, std::vector<UInt8>(61, 1)},
               {'WLOC', 128, {0, 1, 0, 2, 0, 3, 0, 4, 0}},
               {'WLOC', 130, {0, 1, 0, 2, 0, 30, 0, 40, 1, 0, 0, 0}}});
    auto prefs = Open();
    // Bad records in a file that can be parsed are not reported as a read problem.
    EXPECT_EQ(prefs->TakeReadProblem(), noErr);
    EXPECT_EQ(prefs->mHTMLOptions, Defaults(InitHTMLOptions));
    EXPECT_EQ(prefs->mPrefs, Defaults(InitPrefs));
    EXPECT_TRUE(prefs->mHandoutOptions.backColor);
    EXPECT_TRUE(prefs->mHandoutOptions.masterSlide);
    EXPECT_EQ(prefs->mHandoutOptions.rows, 1);
    EXPECT_EQ(prefs->mHandoutOptions.columns, 4);
    EXPECT_EQ(prefs->mMovieOptions.framesPerSecond, 24);
    EXPECT_EQ(prefs->mMovieOptions.width, 640);

    WinPosRec option, slide, score;
    prefs->GetWinBound_Option(option);
    prefs->GetWinBound_Slide(slide);
    prefs->GetWinBound_Score(score);
    EXPECT_EQ(option, (WinPosRec{{}, true, {}})); // 9 bytes: not a position
    EXPECT_EQ(slide, (WinPosRec{{}, true, {}}));  // missing
    // Each coordinate is stored with its high byte first: 0, 30 reads as 30. The 1 at byte 8 is
    // the flag.
    EXPECT_EQ(score, (WinPosRec{{1, 2, 30, 40}, true, {}}));
}

// The folder each kind of file dialog last chose in: one resource per kind, read back the
// same; damaged records are left out without a word, the others kept.
TEST_F(CSlidaraPrefTest, DialogFoldersComeBackAndDamagedOnesAreLeftOut)
{
    {
        auto prefs = Open();
        prefs->mDialogFolders = {{'pSET', "/home/ann/Sets"}, {'adfl', "/home/ann/Pictures/Trip"}};
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    const auto file = ReadFile();
    // The two folders take the IDs 128 and 129, one resource for each.
    EXPECT_EQ(file.count({'DLOC', 128}) + file.count({'DLOC', 129}), 2u);
    EXPECT_EQ(Open()->mDialogFolders,
              (CSlidaraPref::DialogFolders{{'pSET', "/home/ann/Sets"}, {'adfl', "/home/ann/Pictures/Trip"}}));

    // A record is the four-byte key followed by the path, with no length and no end mark. The size
    // of the resource tells where the path ends.
    auto record = [](OSType key, const std::string& path) {
        std::vector<UInt8> bytes(4 + path.size());
        StoreU32(bytes.data(), key);
        std::copy(path.begin(), path.end(), bytes.begin() + 4);
        return bytes;
    };
    // IDs 200 and 135 share the key 'TEXT', and the path of 135 is the one expected, although 200
    // comes first in this list. The length given for the path with a NUL is needed, since the
    // string would otherwise end at "/a" and pass as a sound path.
    WriteFile({{'DLOC', 200, record('TEXT', "/srv/reports")},
               {'DLOC', 130, {'T', 'E', 'X'}},                          // shorter than a key
               {'DLOC', 131, record(0, "/tmp")},                         // no key
               {'DLOC', 132, record('adfl', "Pictures")},                // not absolute
               {'DLOC', 133, record('pSET', std::string("/a\0b", 4))},   // a NUL inside
               {'DLOC', 134, record('pSET', "/" + std::string(4096, 'x'))}, // too long
               {'DLOC', 135, record('TEXT', "/first/wins")}});
    auto prefs = Open();
    EXPECT_EQ(prefs->TakeReadProblem(), noErr);
    EXPECT_EQ(prefs->mDialogFolders, (CSlidaraPref::DialogFolders{{'TEXT', "/first/wins"}}));
}

TEST_F(CSlidaraPrefTest, RecentSetsAreFoundByPlaceOrAliasAndLostOnesDropped)
{
    const FSSpec stays = MakeSetFile("sets/stays.sls");
    const FSSpec moves = MakeSetFile("sets/moves.sls");
    const FSSpec goes = MakeSetFile("sets/goes.sls");
    {
        auto prefs = Open();
        prefs->mRecentSets.push_back(Entry(stays, 3, true));
        prefs->mRecentSets.push_back(Entry(moves, 4, true));
        prefs->mRecentSets.push_back(Entry(goes, 5, true));
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    // The files change only after the list is on disk, so the stored places of two of the three
    // entries are now out of date.
    fs::create_directories(mTemp / "elsewhere");
    fs::rename(mTemp / "sets/moves.sls", mTemp / "elsewhere/moves.sls");
    fs::remove(mTemp / "sets/goes.sls");

    FSSpec moved;
    ASSERT_EQ(FSpFromPath(mTemp / "elsewhere/moves.sls", moved), noErr);
    {
        auto prefs = Open();
        // The moved file is found through its alias and the removed one is dropped, leaving two
        // entries in their old order.
        ASSERT_EQ(prefs->mRecentSets.size(), 2u);
        EXPECT_EQ(prefs->mRecentSets[0].spec, stays);
        EXPECT_EQ(prefs->mRecentSets[0].slideCount, 3);
        EXPECT_NE(prefs->mRecentSets[0].GetAlias(), nullptr);
        EXPECT_EQ(prefs->mRecentSets[1].spec, moved);
        EXPECT_EQ(prefs->mRecentSets[1].slideCount, 4);
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    const auto stored = ReadFile();
    // The new place has been written back, so the entry no longer depends on its alias to be
    // found.
    EXPECT_EQ(MyRecentSets::Load(stored.at({'RCNT', 129}))->spec, moved);
    EXPECT_TRUE(stored.contains({'alis', 129}));
    // The list is now one shorter. Both resources of the old third entry must go, or the lost set
    // would be left behind in the file.
    EXPECT_FALSE(stored.contains({'RCNT', 130}));
    EXPECT_FALSE(stored.contains({'alis', 130}));
}

// As many IDs are read from 128 up as the file has entries: one beyond a gap is not read, and
// stays in the file, unread, when the list is written again.
TEST_F(CSlidaraPrefTest, RecentSetsAreReadFrom128AsManyAsTheFileHas)
{
    const FSSpec a = MakeSetFile("a.sls");
    const FSSpec b = MakeSetFile("b.sls");
    const FSSpec c = MakeSetFile("c.sls");
    // An entry without a file name cannot be looked up and counts as damaged.
    MyRecentSets unnamed;
    unnamed.spec = a;
    unnamed.spec.name = "";
    const auto entry = [](const FSSpec& spec, SInt16 slides, bool alias) { return Bytes(Entry(spec, slides, alias).Store()); };
    // One file to read, the sets expected from it in order, and the IDs that must still be there
    // after the list is written again.
    struct Case {
        const char* name;
        std::vector<StoredResource> file;
        std::vector<FSSpec> read;
        std::vector<ResIDT> keptUnread;
    };
    // The first file has three entries, so 128 to 130 are tried: 130 is missing and 131 is never
    // reached. The second has four, so 131 is read as well; 129 has no name and 130 has the wrong
    // size, and the two good entries move together.
    const Case cases[] = {
        {"a gap", {{'RCNT', 131, entry(c, 3, false)}, {'RCNT', 128, entry(a, 1, false)}, {'RCNT', 129, entry(b, 2, false)}},
         {a, b}, {131}},
        {"damaged entries",
         {{'RCNT', 128, entry(a, 1, false)}, {'RCNT', 129, Bytes(unnamed.Store())},
          {'RCNT', 130, std::vector<UInt8>(89, 0)}, {'RCNT', 131, entry(b, 2, false)}},
         {a, b}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<StoredResource> file = k.file;
        // The alias of the entry that is not read stays with it.
        file.push_back({'alis', 131, {1, 2, 3}});
        WriteFile(file);
        {
            auto prefs = Open();
            ASSERT_EQ(prefs->mRecentSets.size(), k.read.size());
            for (std::size_t i = 0; i < k.read.size(); ++i)
                EXPECT_EQ(prefs->mRecentSets[i].spec, k.read[i]) << i;
            ASSERT_EQ(prefs->WriteSelf(), noErr);
        }
        const auto stored = ReadFile();
        for (std::size_t i = 0; i < k.read.size(); ++i)
            EXPECT_EQ(MyRecentSets::Load(stored.at({'RCNT', ResIDT(128 + i)}))->spec, k.read[i]) << i;
        // Both cases read two entries, so this looks at 130 and 131. After the gap, 131 stays with
        // its alias. In the other case the entry of 131 has been written again as 129, so its old
        // ID and alias must be gone.
        for (ResIDT id = ResIDT(128 + k.read.size()); id <= 131; ++id) {
            const bool kept = std::count(k.keptUnread.begin(), k.keptUnread.end(), id) > 0;
            EXPECT_EQ(stored.contains({'RCNT', id}), kept) << id;
            EXPECT_EQ(stored.contains({'alis', id}), kept) << id;
        }
    }
}

TEST_F(CSlidaraPrefTest, ADamagedFileIsKeptAsideAndTheDefaultsTakeOver)
{
    const std::vector<UInt8> garbage{0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    fs::create_directories(Folder());
    mTemp.Write(".xdg/XDG_CONFIG_HOME/" + std::string(kPrefsName), garbage);

    auto prefs = Open();
    EXPECT_NE(prefs->TakeReadProblem(), noErr);
    EXPECT_EQ(prefs->TakeReadProblem(), noErr); // said once
    EXPECT_EQ(prefs->mHTMLOptions, Defaults(InitHTMLOptions));
    // The damaged file stays in the same folder under another name, with its bytes unchanged.
    const fs::path aside = Folder() / prefs->GetSetAsideSpec().name.ToString();
    EXPECT_NE(aside, PrefsPath());
    EXPECT_EQ(ReadAllBytes(aside), garbage);

    prefs->mPrefs.loopShow = true;
    // Writing goes to the usual name again and must not touch the copy kept aside.
    ASSERT_EQ(prefs->WriteSelf(), noErr);
    EXPECT_EQ(ReadAllBytes(aside), garbage);
    EXPECT_TRUE(Open()->mPrefs.loopShow);
}

TEST_F(CSlidaraPrefTest, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside)
{
    fs::create_directories(Folder());
    mTemp.Write(".xdg/XDG_CONFIG_HOME/" + std::string(kPrefsName), "first");
    const FSSpec first = Open()->GetSetAsideSpec();
    // The first file has moved to its other name, so the usual name is free for another damaged
    // file.
    mTemp.Write(".xdg/XDG_CONFIG_HOME/" + std::string(kPrefsName), "second");
    const FSSpec second = Open()->GetSetAsideSpec();
    EXPECT_FALSE(first.name == second.name);
    EXPECT_EQ(ReadAllBytes(Folder() / first.name.ToString()), std::vector<UInt8>({'f', 'i', 'r', 's', 't'}));
}

TEST_F(CSlidaraPrefTest, AFolderThatCannotBeWrittenIsReportedAndTheFileStaysWhole)
{
    {
        auto prefs = Open();
        prefs->mPrefs.loopShow = true;
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    const auto good = ReadAllBytes(PrefsPath());
    // The folder can still be listed and its files read, but none can be made, renamed or removed
    // in it.
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const int status = InChild([&] {
        // This has to come before Open, so that reading and writing both meet the folder's real
        // permissions.
        DropFilePermissionOverride();
        auto prefs = Open();
        prefs->mPrefs.loopShow = false;
        prefs->mHTMLOptions.title = "changed";
        const OSErr err = prefs->WriteSelf();
        // The object is destroyed while the folder is still locked. Its clean-up must not harm the
        // file either, which the parent checks afterwards.
        prefs.reset(); // the clean-up goes on
        return err != noErr ? 0 : 1;
    });
    // Without this the later steps could not write here, and an ordinary user could not delete the
    // temporary folder's contents.
    fs::permissions(Folder(), fs::perms::owner_all);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAllBytes(PrefsPath()), good);
    EXPECT_TRUE(Open()->mPrefs.loopShow);
}

TEST_F(CSlidaraPrefTest, ADamagedFileInAFolderThatCannotBeWrittenIsLeftAsItIs)
{
    fs::create_directories(Folder());
    mTemp.Write(".xdg/XDG_CONFIG_HOME/" + std::string(kPrefsName), "damaged");
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const int status = InChild([&] {
        DropFilePermissionOverride();
        auto prefs = Open();
        const bool told = prefs->TakeReadProblem() != noErr;
        const bool defaults = prefs->mPrefs == Defaults(InitPrefs);
        const bool refused = prefs->WriteSelf() != noErr;
        // The three findings share one exit status: 0 only if the problem was reported, the
        // defaults were in use and the write was refused.
        return told && defaults && refused ? 0 : 1;
    });
    fs::permissions(Folder(), fs::perms::owner_all);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAllBytes(PrefsPath()), std::vector<UInt8>({'d', 'a', 'm', 'a', 'g', 'e', 'd'}));
}

TEST_F(CSlidaraPrefTest, AWriteCutOffHalfWayLeavesTheLastGoodFileWhole)
{
    {
        auto prefs = Open();
        prefs->mPrefs.loopShow = true;
        ASSERT_EQ(prefs->WriteSelf(), noErr);
    }
    const auto good = ReadAllBytes(PrefsPath());
    // A file of 512 bytes or less would fit under the limit set below, and the write would never
    // be cut off.
    ASSERT_GT(good.size(), 512u);
    const int status = InChild([&] {
        auto prefs = Open();
        // The disk fills up after 512 bytes of the new file.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the child. The limit comes after Open, so only the writing meets it, and it ends with
        // the child.
        const rlimit limit{512, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        prefs->mPrefs.loopShow = false;
        const OSErr err = prefs->WriteSelf();
        prefs.reset();
        return err != noErr ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // The half-written data must not have touched the file under its usual name, which still holds
    // every byte of the last good write.
    EXPECT_EQ(ReadAllBytes(PrefsPath()), good);
    auto prefs = Open();
    EXPECT_EQ(prefs->TakeReadProblem(), noErr);
    EXPECT_TRUE(prefs->mPrefs.loopShow);
}

TEST_F(CSlidaraPrefTest, APreferencesFolderThatCannotBeMadeLeavesTheDefaults)
{
    // A plain file takes the folder's name, so the folder can neither be found nor made.
    fs::remove_all(Folder());
    mTemp.Write(".xdg/XDG_CONFIG_HOME", "a file where the folder should be");
    auto prefs = Open();
    EXPECT_NE(prefs->TakeReadProblem(), noErr);
    EXPECT_EQ(prefs->mPrefs, Defaults(InitPrefs));
    EXPECT_NE(prefs->WriteSelf(), noErr);
}

TEST_F(CSlidaraPrefTest, TheCurrentResourceFileIsKept)
{
    // Other code relies on the current resource file, so opening and writing the preferences must
    // both put it back.
    const SInt16 before = CurResFile();
    auto prefs = Open();
    EXPECT_EQ(CurResFile(), before);
    EXPECT_EQ(prefs->WriteSelf(), noErr);
    EXPECT_EQ(CurResFile(), before);
    // No resource file is held open once the write is done.
    EXPECT_EQ(prefs->GetResourceForkRefNum(), -1);
}
