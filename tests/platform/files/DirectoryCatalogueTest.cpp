/*
 * Checks the catalogue that gives each folder a lasting numeric ID and leads from the ID back to
 * the folder, also after it has moved. The IDs are kept in a log below XDG_DATA_HOME; a new
 * TempFolder points the process at another log, and setting the variable back makes it read the
 * first one again. Most tests take an ID with FolderID, change the folders on disk or the log, and
 * then ask FSMakeFSSpec where the ID leads. One test does the same for the special folders that
 * FindFolder returns.
 */
#include "files/CDirectoryCatalogue.h"
#include "files/Files.h"
#include "files/Folders.h"

#include "FileTestSupport.h"
#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DirectoryCatalogue, IDsAreTheInodeWhereFreeAndStayTheSame)
{
    TempFolder temp;
    fs::create_directories(temp / "a/b");
    const SInt32 a = FolderID(temp / "a");
    struct stat st {};
    ASSERT_EQ(::stat((temp / "a").c_str(), &st), 0);
    // An inode number can serve as an ID only if it fits a positive signed 32-bit number; a larger
    // one leaves nothing to compare here.
    if (st.st_ino <= 0x7FFFFFFF) {
        EXPECT_EQ(a, static_cast<SInt32>(st.st_ino));
    }
    EXPECT_EQ(FolderID(temp / "a"), a);
    // A trailing slash or a detour through ".." names the same folder and must not earn it a
    // second ID.
    EXPECT_EQ(FolderID(temp / "a/"), a);
    EXPECT_EQ(FolderID(temp / "a/b/.."), a);
    EXPECT_NE(FolderID(temp / "a/b"), a);
}

TEST(DirectoryCatalogue, IDsSurviveAReloadFromDisk)
{
    TempFolder temp;
    fs::create_directories(temp / "kept");
    const SInt32 kept = FolderID(temp / "kept");
    // Copied into a string, because the next TempFolder changes the variable and the pointer from
    // getenv may not outlive that.
    const std::string data = std::getenv("XDG_DATA_HOME");
    {
        // Another catalogue file makes the process forget; going back reads the log again.
        TempFolder other;
        FSSpec spec;
        // An empty name asks for the folder itself. The other catalogue has never heard of the ID,
        // hence the error.
        EXPECT_EQ(FSMakeFSSpec(0, kept, Str255(), spec), dirNFErr);
    }
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, kept, Str255(), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "kept");
    EXPECT_TRUE(fs::exists(fs::path(data) / "slidaralive/directories"));
}

TEST(DirectoryCatalogue, AVanishedFolderIsDetectedAndAMovedOneFollowed)
{
    TempFolder temp;
    fs::create_directories(temp / "gone");
    fs::create_directories(temp / "old");
    temp.Write("old/x.txt", "x");
    // Both IDs are taken while the folders are still in place, since an ID is only given to a
    // folder that exists.
    const SInt32 gone = FolderID(temp / "gone");
    const SInt32 moving = FolderID(temp / "old");
    fs::remove(temp / "gone");
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(0, gone, Str255("x"), spec), dirNFErr);

    // Renamed, the folder is found beside its old place and its ID leads there.
    fs::rename(temp / "old", temp / "new");
    ASSERT_EQ(FSMakeFSSpec(0, moving, Str255("x.txt"), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "new/x.txt");
    // Asking from the new path gives the old ID, so the rename has not produced a second entry.
    EXPECT_EQ(FolderID(temp / "new"), moving);
}

// A folder renamed or moved within its file system keeps its ID, as it did on the original
// system: it is looked for near its last place (its former siblings, the trees of its former
// parents), then in the tree of the folder that the caller names, then one level deeper below
// its former parents.
TEST(DirectoryCatalogue, AFolderIDFollowsARenameOrAMoveNearby)
{
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        bool found;
        // The folder whose tree is searched as well, or empty for none. The last two cases make
        // the same move with and without it, so only the named tree explains the different
        // results.
        std::string searchIn = {};
    };
    const Case cases[] = {
        {"renamed", "photos/trip", "photos/trip 2024", true},
        {"moved one level down", "photos/trip", "photos/2024/trip", true},
        {"moved one level up", "photos/trip", "trip", true},
        {"its parent renamed", "photos/trip", "pictures/trip", true},
        {"moved into a sibling tree three levels down", "a/b/c/pics", "a/d/e/pics", true},
        {"moved into the named tree", "a/b/c/d/trip", "set/more/trip", true, "set"},
        {"moved beyond every bound", "a/b/c/d/trip", "set/more/trip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        temp.Write(c.from + "/x.txt", "x");
        // Made in every case, so that the folder to search in exists and has an ID before the
        // lookup.
        fs::create_directories(temp / "set");
        const SInt32 id = FolderID(temp / c.from);
        // Here the parent is renamed and the folder goes along with it, instead of being moved by
        // itself.
        if (c.name == std::string("its parent renamed")) {
            fs::rename(temp / "photos", temp / "pictures");
        } else {
            fs::create_directories((temp / c.to).parent_path());
            fs::rename(temp / c.from, temp / c.to);
        }
        // An optional, so that the search folder is set only for the case that names one and stays
        // in force until the end of this round.
        std::optional<StMovedFoldersSearchIn> searchIn;
        if (!c.searchIn.empty())
            searchIn.emplace(FolderID(temp / c.searchIn));
        FSSpec spec;
        EXPECT_EQ(FSMakeFSSpec(0, id, Str255("x.txt"), spec), c.found ? noErr : dirNFErr);
        if (!c.found)
            continue;
        EXPECT_EQ(FSpGetPath(spec), temp / c.to / "x.txt");
        // The new place is remembered: the log read afresh leads there.
        CDirectoryCatalogue fresh(fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories");
        fs::path folder;
        ASSERT_EQ(fresh.FolderForID(id, folder), noErr);
        EXPECT_EQ(folder, temp / c.to);
    }
}

// A folder replaced by another at its path (restored from a backup, unpacked again) gives its
// ID to the new one when the old one is nowhere near.
TEST(DirectoryCatalogue, AFolderReplacedAtItsPathPassesItsIDOn)
{
    TempFolder temp;
    temp.Write("photos/trip/x.txt", "x");
    const SInt32 id = FolderID(temp / "photos/trip");
    // Deleted rather than renamed, so that the search near the old place cannot find the original
    // folder and the one at the path is taken instead.
    fs::remove_all(temp / "photos/trip");
    temp.Write("photos/trip/x.txt", "restored");
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, id, Str255("x.txt"), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "photos/trip/x.txt");
    EXPECT_EQ(FolderID(temp / "photos/trip"), id);
}

// Held checks keep the folders found for the operation, and only for it: a folder that moves
// afterwards is looked for again, and one not found is never kept.
TEST(DirectoryCatalogue, HeldChecksLastAsLongAsTheHold)
{
    TempFolder temp;
    fs::create_directories(temp / "old");
    fs::create_directories(temp / "gone-later");
    temp.Write("old/x.txt", "x");
    const SInt32 moving = FolderID(temp / "old");
    const SInt32 gone = FolderID(temp / "gone-later");
    FSSpec spec;
    {
        // The hold lasts to the end of this block, and the lookup after the block must check the
        // disk again.
        const StFolderChecksHeld held;
        ASSERT_EQ(FSMakeFSSpec(0, moving, Str255("x.txt"), spec), noErr);
        fs::remove(temp / "gone-later");
        EXPECT_EQ(FSMakeFSSpec(0, gone, Str255("x"), spec), dirNFErr);
        fs::create_directories(temp / "gone-later");
        // The failed lookup two lines up must not have been remembered, or the folder made since
        // would still be reported missing.
        EXPECT_EQ(FSMakeFSSpec(0, gone, Str255(), spec), noErr);
        // Renamed inside the hold but looked up only after it, when the place found earlier may no
        // longer be used.
        fs::rename(temp / "old", temp / "new");
    }
    ASSERT_EQ(FSMakeFSSpec(0, moving, Str255("x.txt"), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "new/x.txt");
}

TEST(DirectoryCatalogue, ADamagedLogIsSkippedLineByLine)
{
    TempFolder temp;
    const fs::path log = fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories";
    // Written before the first ID is asked for, so the catalogue meets the damage on its first
    // read. The path is made relative because Write takes paths below the temporary folder.
    temp.Write(log.lexically_relative(temp.Path()).string(),
               "D 12345 1 2 3\nD x y z 0 /tmp\nV -5\nD 99 1 1 0 relative/path\nD 1 1 1 0 /\n\x01\x02garbage\nD 77 1");
    fs::create_directories(temp / "fine");
    // A new ID can still be given after the bad lines, which shows that the damage does not stop
    // the catalogue from working.
    const SInt32 fine = FolderID(temp / "fine");
    EXPECT_NE(fine, 0);
    FSSpec spec;
    // The line for 99 names a relative path and the one for 12345 has no path at all, so neither
    // may give a known ID.
    EXPECT_EQ(FSMakeFSSpec(0, 99, Str255("a"), spec), dirNFErr);
    EXPECT_EQ(FSMakeFSSpec(0, 12345, Str255("a"), spec), dirNFErr);
}

TEST(DirectoryCatalogue, ACatalogueInMemoryTakesWholeLinesOfALogAndWritesNothing)
{
    TempFolder temp;
    fs::create_directories(temp / "kept");
    fs::create_directories(temp / "new");
    // With an empty path the catalogue has no log file and lives in memory only.
    CDirectoryCatalogue catalogue{fs::path()};
    const std::string log = "D 4242 0 0 0 " + (temp / "kept").string() + "\nD 4243 0 0 0 /half";
    // Returns how many bytes it has used, up to and including the last line end. The entry for
    // 4243 has no line end yet, so it is not counted, and its ID stays unknown below.
    EXPECT_EQ(catalogue.ReadLog(log), log.find('\n') + 1);
    fs::path folder;
    ASSERT_EQ(catalogue.FolderForID(4242, folder), noErr);
    EXPECT_EQ(folder, temp / "kept");
    EXPECT_EQ(catalogue.FolderForID(4243, folder), dirNFErr);

    const SInt32 id = catalogue.IDForFolder(temp / "new");
    EXPECT_NE(id, 0);
    // The entries read from the log count as taken when a new ID is chosen.
    EXPECT_NE(id, 4242);
    EXPECT_FALSE(fs::exists(fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories"));
    // The user's catalogue knows nothing of it.
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(0, 4242, Str255("x"), spec), dirNFErr);
}

TEST(FindFolder, FollowsTheXdgFoldersAndCreatesWhenAsked)
{
    TempFolder temp;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, vRefNum, dirID), noErr);
    EXPECT_EQ(dirID, FolderID(std::getenv("XDG_CONFIG_HOME")));

    // Names a folder that does not exist yet, so the two calls below differ only in whether they
    // may create it.
    const fs::path config = temp / "fresh-config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, vRefNum, dirID), fnfErr);
    ASSERT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, vRefNum, dirID), noErr);
    EXPECT_TRUE(fs::is_directory(config));
    FSSpec prefs;
    // The missing file gives fnfErr, yet the specification is filled in, which is what lets a
    // caller create the file there. A missing folder would give dirNFErr instead.
    EXPECT_EQ(FSMakeFSSpec(vRefNum, dirID, Str255("SlidaraLive Prefs"), prefs), fnfErr);
    EXPECT_EQ(FSpGetPath(prefs), config / "SlidaraLive Prefs");

    fs::create_directories(temp / "sounds");
    ::setenv("SLIDARA_SOUNDS", (temp / "sounds").c_str(), 1);
    ASSERT_EQ(FindFolder(kOnSystemDisk, kSystemSoundsFolderType, kDontCreateFolder, vRefNum, dirID), noErr);
    EXPECT_EQ(dirID, FolderID(temp / "sounds"));
    ::unsetenv("SLIDARA_SOUNDS");

    ASSERT_EQ(FindFolder(kOnSystemDisk, kTemporaryFolderType, kDontCreateFolder, vRefNum, dirID), noErr);
    // An unknown folder type fails even when creating is allowed.
    EXPECT_EQ(FindFolder(kOnSystemDisk, 'zzzz', kCreateFolder, vRefNum, dirID), fnfErr);
}

TEST(DirectoryCatalogue, AnInodeNumberAlreadyGivenAwayIsNotReused)
{
    TempFolder temp;
    fs::create_directories(temp / "first");
    fs::create_directories(temp / "second");
    struct stat st {};
    ASSERT_EQ(::stat((temp / "second").c_str(), &st), 0);
    if (st.st_ino > 0x7FFFFFFF)
        GTEST_SKIP() << "inode numbers too large to be IDs here";
    const fs::path log = fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories";
    // The log says the second folder's inode number already names the first folder.
    temp.Write(log.lexically_relative(temp.Path()).string(),
               "D " + std::to_string(st.st_ino) + " 0 0 0 " + (temp / "first").string() + "\n");
    // The folder's own inode number is already in use as an ID, so it has to get a different one.
    const SInt32 second = FolderID(temp / "second");
    EXPECT_NE(second, static_cast<SInt32>(st.st_ino));
    FSSpec spec;
    // The entry from the log keeps its meaning: the number still leads to the first folder and not
    // to the one whose inode it is.
    ASSERT_EQ(FSMakeFSSpec(0, static_cast<SInt32>(st.st_ino), Str255(), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "first");
    ASSERT_EQ(FSMakeFSSpec(0, second, Str255(), spec), noErr);
    EXPECT_EQ(FSpGetPath(spec), temp / "second");
}

TEST(DirectoryCatalogue, ProcessesSharingTheLogNeverGiveOneIDToTwoFolders)
{
    TempFolder temp;
    constexpr int kProcesses = 8;
    constexpr int kFoldersEach = 25;
    std::string reserved;
    for (int p = 0; p < kProcesses; ++p) {
        for (int f = 0; f < kFoldersEach; ++f) {
            const fs::path folder = temp / ("p" + std::to_string(p)) / ("f" + std::to_string(f));
            fs::create_directories(folder);
            struct stat st {};
            // The mask keeps the number within the range of a positive ID. All 200 entries share
            // one path, so a process that gives a reserved ID to a real folder adds a second path
            // to that ID, which the count further down detects.
            ASSERT_EQ(::stat(folder.c_str(), &st), 0);
            // Their inode numbers are taken, so every ID must be chosen from the free ones.
            reserved += "D " + std::to_string(st.st_ino & 0x7FFFFFFF) + " 0 0 0 /nonexistent\n";
        }
    }
    const fs::path log = fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories";
    temp.Write(log.lexically_relative(temp.Path()).string(), reserved);

    // All children start together when the pipe closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child closes its own copy of the write end, without which its read would never see
        // the end of the pipe. It makes no test assertions; what it did is judged from the log.
        // Leaving through _exit keeps it from running the rest of the tests or the parent's exit
        // handlers.
        if (child == 0) {
            ::close(start[1]);
            char byte = 0;
            // Blocks until every copy of the write end is closed, the parent's being the last, and
            // then returns without data.
            [[maybe_unused]] const ssize_t got = ::read(start[0], &byte, 1);
            for (int f = 0; f < kFoldersEach; ++f) {
                SInt32 dirID = 0;
                Boolean isDirectory = false;
                FSSpec spec;
                FSpFromPath(temp / ("p" + std::to_string(p)) / ("f" + std::to_string(f)), spec);
                FSpGetDirectoryID(spec, dirID, isDirectory);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    // The log is complete only once every child has ended, so it may not be read before.
    for (const pid_t child : children)
        ::waitpid(child, nullptr, 0);

    // No ID in the log was given to two folders.
    std::map<std::string, std::set<std::string>> pathsByID;
    const std::vector<unsigned char> logBytes = ReadAllBytes(log);
    std::istringstream lines(std::string(logBytes.begin(), logBytes.end()));
    // The path is read with getline because it may contain spaces; the five fields before it are
    // single words.
    for (std::string kind, id, dev, ino, born, path; lines >> kind >> id >> dev >> ino >> born && std::getline(lines, path);)
        pathsByID[id].insert(path);
    for (const auto& [id, paths] : pathsByID)
        EXPECT_EQ(paths.size(), 1u) << id;

    // Read the log afresh, as a new process would.
    const std::string data = std::getenv("XDG_DATA_HOME");
    { TempFolder elsewhere; }
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Every one of the 200 folders must bring an ID not yet in the set, and that ID must lead back
    // to the same folder.
    std::set<SInt32> ids;
    for (int p = 0; p < kProcesses; ++p) {
        for (int f = 0; f < kFoldersEach; ++f) {
            const fs::path folder = temp / ("p" + std::to_string(p)) / ("f" + std::to_string(f));
            const SInt32 id = FolderID(folder);
            EXPECT_TRUE(ids.insert(id).second) << folder;
            FSSpec spec;
            ASSERT_EQ(FSMakeFSSpec(0, id, Str255(), spec), noErr);
            EXPECT_EQ(FSpGetPath(spec), folder);
        }
    }
}

TEST(DirectoryCatalogue, AFolderThatReusesAGoneFoldersInodeGetsAnIDOfItsOwn)
{
    TempFolder temp;
    fs::create_directories(temp / "new");
    struct stat st {};
    ASSERT_EQ(::stat((temp / "new").c_str(), &st), 0);
    if (st.st_ino > 0x7FFFFFFF)
        GTEST_SKIP() << "inode numbers too large to be IDs here";
    // The log knows a folder, now gone, with the same device and inode but born at another time.
    const fs::path log = fs::path(std::getenv("XDG_DATA_HOME")) / "slidaralive/directories";
    // The fields are ID, device, inode, birth time and path. Only the birth time of 1 tells the
    // gone folder from the new one, since device and inode agree.
    temp.Write(log.lexically_relative(temp.Path()).string(), "D " + std::to_string(st.st_ino) + " "
                   + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " 1 " + (temp / "gone").string() + "\n");
    EXPECT_NE(FolderID(temp / "new"), static_cast<SInt32>(st.st_ino));
    FSSpec spec;
    // The old ID must not lead to the new folder merely because the inode number matches.
    EXPECT_EQ(FSMakeFSSpec(0, static_cast<SInt32>(st.st_ino), Str255("x"), spec), dirNFErr);
}
