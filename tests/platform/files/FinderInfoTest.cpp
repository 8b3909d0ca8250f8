/*
 * Tests the Finder information, resource forks and catalogue listings that the File Manager calls
 * give for ordinary files. Type and creator come from the file's name or content, and what these
 * can't express goes into a sidecar, a file beside it whose name starts with "._". The tests write
 * files directly and through the calls, then check that both views agree and that sidecars move,
 * vanish and stay hidden with their files. Several of them change a file or folder right after a
 * look at it, because sidecars and listings may be kept from one call to the next and must not be
 * used once they are stale.
 */
#include "FileTestSupport.h"
#include "TempFolder.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

FInfo Info(OSType type, OSType creator, UInt16 flags = 0)
{
    FInfo info;
    info.fdType = type;
    info.fdCreator = creator;
    info.fdFlags = flags;
    return info;
}

} // namespace

TEST(FinderInfo, ComesFromTheExtensionOrTheContentWithoutASidecar)
{
    TempFolder temp;
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        OSType type;
        OSType creator;
    };
    // The first three files are empty, so their types can come only from the extension, in
    // capitals or not. The next two have no extension and are known by their first bytes. A file
    // that neither tells anything about gets 0 for both codes, not kUnknownCreator.
    const Case cases[] = {
        {"a.JPG", {}, 'JPEG', kUnknownCreator},
        {"b.mov", {}, 'MooV', kUnknownCreator},
        {"c.slidara", {}, 'pSET', 'COSL'},
        {"no-extension", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 'PNGf', kUnknownCreator},
        {"old set", {'X', 'C', 'S', 'L', 0, 3}, 'pSET', 'COSL'},
        {"mystery.zzz", {1, 2, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(SpecFor(temp.Write("f/" + c.name, c.bytes)), info), noErr) << c.name;
        EXPECT_EQ(info.fdType, c.type) << c.name;
        EXPECT_EQ(info.fdCreator, c.creator) << c.name;
        EXPECT_EQ(info.fdFlags, 0) << c.name;
    }
    FInfo hidden;
    ASSERT_EQ(FSpGetFInfo(SpecFor(temp.Write("f/.hidden.txt", "")), hidden), noErr);
    // The leading dot alone makes the file invisible; no sidecar is involved.
    EXPECT_EQ(hidden.fdFlags, kIsInvisible);
    FInfo folder;
    // Finder information is given for files. A folder, though it exists, is answered as not found.
    EXPECT_EQ(FSpGetFInfo(SpecFor(temp / "f"), folder), fnfErr);
}

TEST(FinderInfo, ASidecarIsWrittenOnlyWhenTheNameDoesNotImplyTheInformation)
{
    TempFolder temp;
    FSSpec implied = SpecFor(temp / "scores.txt");
    // ".txt" already implies this type and creator, so a sidecar would add nothing.
    ASSERT_EQ(FSpCreate(implied, kUnknownCreator, 'TEXT', smSystemScript), noErr);
    EXPECT_FALSE(fs::exists(temp / "._scores.txt"));

    // This name has no extension and the new file is empty, so without a sidecar type and creator
    // would be lost.
    FSSpec own = SpecFor(temp / "My Show");
    ASSERT_EQ(FSpCreate(own, 'COSL', 'pSET', smSystemScript), noErr);
    EXPECT_TRUE(fs::exists(temp / "._My Show"));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(own, info), noErr);
    EXPECT_EQ(info, Info('pSET', 'COSL'));

    // Type and creator are still the implied ones, but the flag can't be told from the name, and
    // that alone is enough to need a sidecar.
    ASSERT_EQ(FSpSetFInfo(implied, Info('TEXT', kUnknownCreator, kIsInvisible)), noErr);
    EXPECT_TRUE(fs::exists(temp / "._scores.txt"));
    ASSERT_EQ(FSpGetFInfo(implied, info), noErr);
    EXPECT_EQ(info.fdFlags, kIsInvisible);
}

TEST(FinderInfo, SidecarsFollowTheirFileAndAreNeverListed)
{
    TempFolder temp;
    const fs::path folder = temp / "set";
    const FSSpec file = SpecFor(temp.Write("set/pic.jpg", "jpeg"));
    ASSERT_EQ(FSpSetFInfo(file, Info('JPEG', 'prvw', kHasCustomIcon)), noErr);
    // One sidecar now holds both the Finder information and the fork. Writing the fork must keep
    // what FSpSetFInfo stored, which the checks after the rename and the copy rely on.
    ASSERT_EQ(FSpWriteResourceFork(file, std::vector<UInt8>{'r', 's', 'r', 'c'}), noErr);

    ASSERT_EQ(FSpRename(file, Str255("moved.jpg")), noErr);
    EXPECT_FALSE(fs::exists(folder / "._pic.jpg"));
    const FSSpec moved = SpecFor(folder / "moved.jpg");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(moved, info), noErr);
    EXPECT_EQ(info, Info('JPEG', 'prvw', kHasCustomIcon));

    fs::create_directories(temp / "copies");
    // The target is the spec of a folder, and with a null name the copy keeps the name of its
    // source.
    ASSERT_EQ(FSpFileCopy(moved, SpecFor(temp / "copies"), nullptr), noErr);
    const FSSpec copy = SpecFor(temp / "copies/moved.jpg");
    std::vector<UInt8> fork;
    ASSERT_EQ(FSpReadResourceFork(copy, fork), noErr);
    EXPECT_EQ(fork, (std::vector<UInt8>{'r', 's', 'r', 'c'}));
    ASSERT_EQ(FSpGetFInfo(copy, info), noErr);
    EXPECT_EQ(info.fdCreator, UInt32('prvw'));
    EXPECT_EQ(ReadAllBytes(temp / "copies/moved.jpg"), ReadAllBytes(folder / "moved.jpg"));
    // A copy doesn't replace an existing file; another name has to be given, as below.
    EXPECT_EQ(FSpFileCopy(moved, SpecFor(temp / "copies"), nullptr), dupFNErr);
    const Str255 otherName("other.jpg");
    EXPECT_EQ(FSpFileCopy(moved, SpecFor(temp / "copies"), &otherName), noErr);
    EXPECT_TRUE(fs::exists(temp / "copies/other.jpg"));

    CInfoPBRec pb;
    pb.ioDirID = FolderID(folder);
    std::vector<std::string> listed;
    for (pb.ioFDirIndex = 1; PBGetCatInfoSync(pb) == noErr; ++pb.ioFDirIndex)
        listed.push_back(pb.ioName.ToString());
    // The sidecar "._moved.jpg" lies in the folder too, but the listing by index must leave it
    // out.
    EXPECT_EQ(listed, std::vector<std::string>{"moved.jpg"});

    ASSERT_EQ(FSpDelete(moved), noErr);
    // The look at the real folder would show a sidecar left behind, which the listing by index
    // would hide.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(FinderInfo, ANewFileDoesNotInheritAStaleSidecar)
{
    TempFolder temp;
    // Left over from an earlier file of this name. If it stayed, the new file would take on
    // information that was never given to it.
    temp.Write("._photo.jpg", std::vector<unsigned char>{0, 5, 0x16, 7});
    const FSSpec spec = SpecFor(temp / "photo.jpg");
    ASSERT_EQ(FSpCreate(spec, kUnknownCreator, 'JPEG', smSystemScript), noErr);
    EXPECT_FALSE(fs::exists(temp / "._photo.jpg"));
}

TEST(FinderInfo, ResourceForksRoundTripAndAnEmptyForkRemovesTheSidecar)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("image.png", "png"));
    std::vector<UInt8> big(100000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<UInt8>(i * 7);
    ASSERT_EQ(FSpWriteResourceFork(spec, big), noErr);
    EXPECT_EQ(FSpResourceForkLength(spec), SInt64(big.size()));
    std::vector<UInt8> back;
    ASSERT_EQ(FSpReadResourceFork(spec, back), noErr);
    EXPECT_EQ(back, big);
    // The fork lives in the sidecar, so the picture's own bytes stay as they were.
    EXPECT_EQ(ReadAllBytes(temp / "image.png"), (std::vector<unsigned char>{'p', 'n', 'g'}));

    ASSERT_EQ(FSpWriteResourceFork(spec, {}), noErr);
    // The name implies the Finder information, so once the fork is empty the sidecar has nothing
    // left to hold. Reading the fork then still succeeds and gives no bytes, so callers need no
    // special case for files without one.
    EXPECT_FALSE(fs::exists(temp / "._image.png"));
    ASSERT_EQ(FSpReadResourceFork(spec, back), noErr);
    EXPECT_TRUE(back.empty());
    // A fork can be written only for a file that exists.
    EXPECT_EQ(FSpWriteResourceFork(SpecFor(temp / "absent.png"), big), fnfErr);
}

TEST(FinderInfo, CatalogueInformationOfFilesAndFolders)
{
    TempFolder temp;
    const FSSpec file = SpecFor(temp.Write("cat/song.mp3", std::string(1000, 'm')));
    ASSERT_EQ(FSpWriteResourceFork(file, std::vector<UInt8>(10, 1)), noErr);
    temp.Write("cat/sub/inner.txt", "");
    // This date is above 2147483647, the largest signed 32-bit value, so it comes back right only
    // if dates are kept unsigned all the way.
    ASSERT_EQ(FSpSetModDate(file, 3'000'000'000u), noErr);

    CInfoPBRec pb;
    ASSERT_EQ(FSpGetCatInfo(file, pb), noErr);
    EXPECT_FALSE(pb.IsDirectory());
    EXPECT_EQ(pb.ioFlFndrInfo.fdType, UInt32('MPG3'));
    EXPECT_EQ(pb.ioFlLgLen, 1000);
    EXPECT_EQ(pb.ioFlRLgLen, 10);
    EXPECT_EQ(pb.ioFlMdDat, 3'000'000'000u);
    EXPECT_NE(pb.ioFlCrDat, 0u);
    EXPECT_EQ(pb.ioFlParID, FolderID(temp / "cat"));

    ASSERT_EQ(FSpGetCatInfo(SpecFor(temp / "cat/sub"), pb), noErr);
    EXPECT_TRUE(pb.IsDirectory());
    EXPECT_EQ(pb.ioDirID, FolderID(temp / "cat/sub"));
    // For a folder the record gives the number of its items, here inner.txt alone.
    EXPECT_EQ(pb.ioDrNmFls, 1);

    // Setting the date through the catalogue keeps the rest and writes no sidecar.
    CInfoPBRec set;
    ASSERT_EQ(FSpGetCatInfo(SpecFor(temp / "cat/sub/inner.txt"), set), noErr);
    // After FSpGetCatInfo the record describes the item found. For the setting call, ioDirID and
    // ioName have to say which item is meant, so they are filled in again; the rest stays as it
    // was read.
    set.ioDirID = FolderID(temp / "cat/sub");
    set.ioName = Str63("inner.txt");
    set.ioFlMdDat = 3'100'000'000u;
    ASSERT_EQ(PBSetCatInfoSync(set), noErr);
    EXPECT_FALSE(fs::exists(temp / "cat/sub/._inner.txt"));
    ASSERT_EQ(FSpGetCatInfo(SpecFor(temp / "cat/sub/inner.txt"), pb), noErr);
    EXPECT_EQ(pb.ioFlMdDat, 3'100'000'000u);
    EXPECT_EQ(pb.ioFlFndrInfo.fdType, UInt32('TEXT'));
}

TEST(FinderInfo, ListingByIndexShowsFoldersAndFilesButNoLinkedFoldersOrSidecars)
{
    TempFolder temp;
    temp.Write("scan/b.jpg", "");
    temp.Write("scan/a.png", "");
    temp.Write("scan/.hidden", "");
    fs::create_directories(temp / "scan/folder");
    // A link back to its own folder would send a scan that enters folders round in circles, so
    // links to folders are left out.
    fs::create_symlink(temp / "scan", temp / "scan/loop");
    fs::create_symlink(temp / "scan/nowhere", temp / "scan/dangling");
    // A link to a file is listed like a file, unlike the dangling link above, which leads to
    // nothing.
    fs::create_symlink(temp / "scan/b.jpg", temp / "scan/c.jpg");
    temp.Write("scan/._b.jpg", "");
    ASSERT_EQ(::mkfifo((temp / "scan/fifo").c_str(), 0600), 0);

    CInfoPBRec pb;
    pb.ioDirID = FolderID(temp / "scan");
    std::vector<std::string> names;
    std::vector<bool> folders;
    for (pb.ioFDirIndex = 1; PBGetCatInfoSync(pb) == noErr; ++pb.ioFDirIndex) {
        names.push_back(pb.ioName.ToString());
        folders.push_back(pb.IsDirectory());
        if (pb.ioName.ToString() == ".hidden") {
            EXPECT_EQ(pb.ioFlFndrInfo.fdFlags & kIsInvisible, kIsInvisible);
        }
        // The result can overwrite ioDirID, for a folder with the folder's own ID. Without putting
        // the scanned folder back, the next index would be looked up in the wrong place.
        pb.ioDirID = FolderID(temp / "scan");
    }
    // The order counts in this comparison: items come sorted by name, files and folders together.
    // Hidden files are listed and only marked by their flag, while the sidecar and the pipe are
    // missing.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.png", "b.jpg", "c.jpg", "folder"}));
    EXPECT_EQ(folders, (std::vector<bool>{false, false, false, false, true}));
}

TEST(FinderInfo, ListingSeesItemsAddedAndRemovedAtOnce)
{
    TempFolder temp;
    temp.Write("live/1.jpg", "");
    const SInt32 folder = FolderID(temp / "live");
    const auto count = [folder] {
        CInfoPBRec pb;
        pb.ioDirID = folder;
        // Index -1 asks about the folder named by ioDirID itself, so the number of items comes
        // back without a pass over them.
        pb.ioFDirIndex = -1;
        EXPECT_EQ(PBGetCatInfoSync(pb), noErr);
        return pb.ioDrNmFls;
    };
    // The rounds follow each other so quickly that several changes can fall into one tick of the
    // folder's time. A count kept on the strength of that time alone would come out as 1 or 2 at
    // the wrong moment.
    for (int round = 0; round < 20; ++round) {
        const std::string name = "live/n" + std::to_string(round) + ".jpg";
        EXPECT_EQ(count(), 1);
        temp.Write(name, "");
        EXPECT_EQ(count(), 2);
        fs::remove(temp / name);
    }
}

// The fork read just after the Finder information comes from the same read of the sidecar,
// unless the sidecar changed in between: replaced, written in place, or gone.
TEST(FinderInfo, AForkReadAfterTheFinderInfoSeesTheSidecarAsItIsThen)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("slide.jpg", "jpg"));
    const std::vector<UInt8> first{1, 2, 3, 4};
    // As long as the first fork, so the sidecar keeps its size when this one takes its place. A
    // change can't be noticed by the size.
    const std::vector<UInt8> second{9, 8, 7, 6};
    const fs::path sidecar = temp / "._slide.jpg";
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<UInt8> expected;
    };
    const std::vector<Case> cases{
        {"none", [] {}, first},
        {"replaced", [&] { ASSERT_EQ(FSpWriteResourceFork(spec, second), noErr); }, second},
        {"written in place", [&] {
             std::fstream file(sidecar, std::ios::in | std::ios::out | std::ios::binary);
             // Counts on the fork being the last part of the sidecar: the four bytes before the
             // end are overwritten. File, inode and size stay the same, which leaves the
             // modification time to show the change.
             file.seekp(-std::streamoff(second.size()), std::ios::end);
             file.write(reinterpret_cast<const char*>(second.data()), std::streamsize(second.size()));
         }, second},
        {"removed", [&] { fs::remove(sidecar); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from the first fork again, since the case before it may have changed or
        // removed the sidecar.
        ASSERT_EQ(FSpWriteResourceFork(spec, first), noErr);
        // Only a sidecar that has not just changed is kept from one read to the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
        // The change falls between the two reads, just where a sidecar kept from the first could
        // wrongly serve the second.
        c.apply();
        std::vector<UInt8> fork;
        ASSERT_EQ(FSpReadResourceFork(spec, fork), noErr);
        EXPECT_EQ(fork, c.expected);
    }
}

namespace {

// Each item of a pass over the folder by index, with its Finder information.
std::map<std::string, FInfo> PassOver(SInt32 folderID, const std::function<void(SInt32 index)>& between = {})
{
    std::map<std::string, FInfo> items;
    CInfoPBRec pb;
    pb.ioDirID = folderID;
    // Indexes start at 1, and the pass ends at the first error, normally the index after the last
    // item.
    for (pb.ioFDirIndex = 1; PBGetCatInfoSync(pb) == noErr; ++pb.ioFDirIndex) {
        items[pb.ioName.ToString()] = pb.ioFlFndrInfo;
        pb.ioDirID = folderID;
        // Called once the item is recorded and before the next index is asked for, so a test can
        // change the folder in the middle of a pass.
        if (between)
            between(pb.ioFDirIndex);
    }
    return items;
}

// A folder last changed long enough ago that its listing is kept from one look to the next.
void SettleFolder(const fs::path& folder)
{
    // The modification time is put 10 seconds back and the access time left alone. Any later
    // change to the folder's items sets the time anew, so this has to come after the files are
    // written.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

} // namespace

// A pass by index tells from its listing which files have a sidecar: one written after a
// pass is seen by the next, whether the folder had settled or had just changed.
TEST(FinderInfo, APassByIndexSeesEachFilesFinderInformationAndSidecarsWrittenSince)
{
    const std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const bool settled : {true, false}) {
        SCOPED_TRACE(settled ? "settled" : "just changed");
        TempFolder temp;
        temp.Write("f/photo.jpg", "");
        // This picture has no extension, so its type shows that a pass looks into the content too,
        // not just at names.
        temp.Write("f/picture", png);
        temp.Write("f/empty", "");
        const FSSpec stored = SpecFor(temp.Write("f/stored", "text"));
        ASSERT_EQ(FSpSetFInfo(stored, Info('TEXT', 'ttxt')), noErr);
        if (settled)
            SettleFolder(temp / "f");
        const SInt32 folder = FolderID(temp / "f");
        // "stored" has neither an extension nor telling content, so its type and creator can come
        // only from the sidecar.
        const std::map<std::string, FInfo> expected{
            {"empty", Info(0, 0)},
            {"photo.jpg", Info('JPEG', kUnknownCreator)},
            {"picture", Info('PNGf', kUnknownCreator)},
            {"stored", Info('TEXT', 'ttxt')},
        };
        EXPECT_EQ(PassOver(folder), expected);

        // The first pass found no sidecar for "empty", and this call adds one. A pass that went by
        // the earlier listing would give 0 for both codes again.
        ASSERT_EQ(FSpSetFInfo(SpecFor(temp / "f/empty"), Info('pSET', 'COSL')), noErr);
        EXPECT_EQ(PassOver(folder)["empty"], Info('pSET', 'COSL'));
    }
}

// Items removed while a pass goes on: the pass goes on over what is left.
TEST(FinderInfo, APassByIndexGoesOnPastItemsRemovedMeanwhile)
{
    struct Case {
        const char* removed;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"a", "b", "c"}},
        {"b", {"a", "c"}},
        {"c", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        TempFolder temp;
        for (const char* name : {"a", "b", "c"})
            temp.Write(std::string("f/") + name, "");
        SettleFolder(temp / "f");
        const auto listed = PassOver(FolderID(temp / "f"), [&](SInt32 index) {
            // The removal happens once, after the first item. The empty string means no removal;
            // joined to the path it would name the folder itself.
            if (index == 1 && *c.removed != '\0')
                fs::remove(temp / "f" / c.removed);
        });
        std::vector<std::string> names;
        for (const auto& item : listed)
            names.push_back(item.first);
        EXPECT_EQ(names, c.expected);
    }
}
