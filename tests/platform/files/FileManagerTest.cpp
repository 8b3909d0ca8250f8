/*
 * Tests the File Manager calls against real files in a temporary folder that each test makes for
 * itself. A path or a folder ID with a name becomes an FSSpec, and the calls that find, create,
 * rename, delete, read or replace items then take that spec. Much of the code is about names over
 * 63 bytes, which a spec can hold only in a shortened form that must still lead back to the right
 * file after renames, copies and saves. Checks go through std::filesystem as well as through the
 * calls under test, so that an error in a call can't hide itself.
 */
#include "Commands.h"
#include "FileTestSupport.h"
#include "TempFolder.h"
#include "files/FileNames.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The form in which names longer than 63 bytes were stored before: the start, '#', the inode
// number in hexadecimal and the extension (ASCII names here, cut anywhere).
std::string EarlierForm(const std::string& name, const fs::path& file)
{
    // The file must exist, since its present inode goes into the name. The name needs a dot too:
    // without one, rfind gives npos and substr throws.
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    char tag[24];
    std::snprintf(tag, sizeof tag, "#%llX", static_cast<unsigned long long>(st.st_ino));
    const std::string suffix = tag + name.substr(name.rfind('.'));
    // The start gets whatever the suffix leaves of 63 bytes. With inode 0x1A2B and ".jpg" the
    // suffix is "#1A2B.jpg", 9 bytes, so 54 bytes of the name are kept.
    return name.substr(0, 63 - suffix.size()) + suffix;
}

} // namespace

TEST(FileManager, MakesSpecsForExistingAndMissingItems)
{
    TempFolder temp;
    temp.Write("pics/a.jpg", "x");
    // Folders are addressed by ID, so the folder has to exist before its ID can be asked for.
    const SInt32 pics = FolderID(temp / "pics");
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, pics, Str255("a.jpg"), spec), noErr);
    EXPECT_EQ(spec.parID, pics);
    EXPECT_EQ(spec.name.ToString(), "a.jpg");
    EXPECT_TRUE(FSpExists(spec));
    EXPECT_EQ(FSpGetPath(spec), temp / "pics/a.jpg");

    // A missing file still gives its specification.
    ASSERT_EQ(FSMakeFSSpec(0, pics, Str255("b.jpg"), spec), fnfErr);
    EXPECT_EQ(spec.name.ToString(), "b.jpg");
    EXPECT_EQ(spec.parID, pics);
    EXPECT_FALSE(FSpExists(spec));

    // The empty name makes the folder's own specification; its parent is the temp folder.
    ASSERT_EQ(FSMakeFSSpec(0, pics, Str255(), spec), noErr);
    EXPECT_EQ(spec.name.ToString(), "pics");
    EXPECT_EQ(spec.parID, FolderID(temp.Path()));

    // An unknown folder ID is told apart from a missing file: dirNFErr here, fnfErr above. Callers
    // can go on with the spec after fnfErr, as there is a folder to create the file in.
    EXPECT_EQ(FSMakeFSSpec(0, 0x7FFFFFF0, Str255("a.jpg"), spec), dirNFErr);
}

TEST(FileManager, FileSpecsAreMadeOnlyForFiles)
{
    TempFolder temp;
    const std::string longName = std::string(70, 'l') + ".jpg";
    temp.Write("pics/a.jpg", "x");
    temp.Write("pics/" + longName, "x");
    temp.Write("pics/sub/b.jpg", "x");
    const SInt32 pics = FolderID(temp / "pics");
    // The long name is 74 bytes, so the spec carries its shortened form. Used as input below, it
    // shows that FSMakeFileSpec resolves shortened names as well as whole ones.
    const Str255 shortened(SpecFor(temp / "pics" / longName).name);
    const struct {
        SInt32 dirID;
        Str255 name;
        OSErr expected;
    } cases[] = {
        {pics, Str255("a.jpg"), noErr},
        {pics, shortened, noErr},
        {pics, Str255("b.jpg"), fnfErr},
        {pics, Str255("sub"), notAFileErr},
        {pics, Str255(), notAFileErr},
        {fsRtParID, Str255(), notAFileErr},
        {0x7FFFFFF0, Str255("a.jpg"), dirNFErr},
    };
    // "b.jpg" exists in pics/sub but not in pics, so a look-up must not search deeper. The two
    // empty names stand for the folder itself and for the root, which exist but are no files.
    for (const auto& c : cases) {
        FSSpec file;
        FSSpec any;
        EXPECT_EQ(FSMakeFileSpec(0, c.dirID, c.name, file), c.expected) << c.name.ToString();
        // The specs are compared for each item that exists, folders included: FSMakeFileSpec fills
        // in the spec even when it answers notAFileErr. Where the item or its folder is missing,
        // only the error code is checked.
        if (FSMakeFSSpec(0, c.dirID, c.name, any) == noErr) {
            EXPECT_EQ(file, any) << "the same specification as for any item: " << c.name.ToString();
        }
    }
}

TEST(FileManager, WalksUpToTheRoot)
{
    TempFolder temp;
    FSSpec spec = SpecFor(temp.Path());
    // An empty name with the parent's ID gives the parent's own spec, so each round climbs one
    // folder. The guard ends the loop after 64 rounds if the root is not reached, and the check
    // below then fails instead of the test hanging.
    for (int guard = 0; guard < 64 && spec.parID != fsRtParID; ++guard)
        ASSERT_EQ(FSMakeFSSpec(spec.vRefNum, spec.parID, Str255(), spec), noErr);
    EXPECT_EQ(spec.parID, fsRtParID);
    // The root has no name and no real parent. It is known by fsRtParID with an empty name, and
    // its path must still come out as "/".
    EXPECT_TRUE(spec.name.IsEmpty());
    EXPECT_EQ(FSpGetPath(spec), fs::path("/"));
    EXPECT_EQ(spec.vRefNum, -1);
}

TEST(FileManager, NamesThatCouldLeaveTheFolderAreNeverJoined)
{
    TempFolder temp;
    temp.Write("inside/x.txt", "x");
    temp.Write("secret.txt", "s");
    const SInt32 inside = FolderID(temp / "inside");
    struct Case {
        std::string name;
        OSErr expected;
    };
    const Case cases[] = {
        {"../secret.txt", bdNamErr}, {"..", fnfErr},           {".", fnfErr},
        {"/etc/passwd", bdNamErr},   {std::string("x.txt\0.jpg", 10), bdNamErr}, {"a/b", bdNamErr},
    };
    for (const Case& c : cases) {
        Str255 name;
        // AssignBytes takes the name from the std::string, whose length counts the zero byte.
        name.AssignBytes(c.name);
        FSSpec spec;
        EXPECT_EQ(FSMakeFSSpec(0, inside, name, spec), c.expected) << c.name;
        // This spec is put together by hand, as one loaded from a stored document could be, so it
        // has not passed the checks of FSMakeFSSpec. FSpGetPath, FSpCreate and FSpDelete each have
        // to refuse the name themselves.
        FSSpec stored{-1, inside, Str63()};
        stored.name.AssignBytes(c.name);
        EXPECT_FALSE(FSpGetPath(stored).has_value()) << c.name;
        EXPECT_NE(FSpCreate(stored, 'ttxt', 'TEXT', smSystemScript), noErr) << c.name;
        EXPECT_NE(FSpDelete(stored), noErr) << c.name;
    }
    // The file beside the folder must have survived the deletes above, "../secret.txt" among them.
    EXPECT_TRUE(fs::exists(temp / "secret.txt"));
    FSSpec file = SpecFor(temp / "inside/x.txt");
    EXPECT_EQ(FSpRename(file, Str255("../escaped.txt")), bdNamErr);
    // As a new name ".." is a bad name, whereas looking it up above gave fnfErr.
    EXPECT_EQ(FSpRename(file, Str255("..")), bdNamErr);
    EXPECT_FALSE(fs::exists(temp / "escaped.txt"));
}

TEST(FileManager, LongAndNonAsciiNamesRoundTrip)
{
    TempFolder temp;
    // This name is 92 bytes in UTF-8, because each umlaut takes two. The other two names fit the
    // field whole.
    const std::string longName = std::string(70, 'l') + " Ärger über Öl.jpeg";
    const std::string names[] = {"Café crème.png", "写真 2024.jpg", longName};
    for (const std::string& name : names) {
        temp.Write("f/" + name, "data of " + name);
        const FSSpec spec = SpecFor(temp / "f" / name);
        EXPECT_LE(spec.name.Length(), 63u);
        // The spec goes through its stored bytes first, so what is looked up is what a saved
        // document would hold, with nothing carried over from the first spec object.
        UInt8 stored[kFSSpecStoredSize];
        StoreFSSpec(spec, stored);
        const FSSpec loaded = LoadFSSpec(stored);
        EXPECT_EQ(FSpGetPath(loaded), temp / "f" / name) << name;
        FSSpec again;
        // The name from a spec can be given back as input with its folder's ID, and it must lead
        // to an equal spec, not to one shortened a second time.
        EXPECT_EQ(FSMakeFSSpec(loaded.vRefNum, loaded.parID, Str255(loaded.name), again), noErr) << name;
        EXPECT_EQ(again, loaded);
        EXPECT_EQ(FSpGetLongName(loaded), name) << "the whole name, for what the user reads";
    }
    const FSSpec longSpec = SpecFor(temp / "f" / longName);
    // The extension survives the shortening, so the type of a file can still be told from its
    // stored name.
    EXPECT_TRUE(longSpec.name.ToString().ends_with(".jpeg")) << longSpec.name.ToString();
    EXPECT_NE(longSpec.name.ToString().find('#'), std::string::npos);

    // A missing file takes a name too long to store whole: its stored form makes it, and then
    // finds it, under the whole name.
    const std::string missingName = std::string(80, 'm') + ".slidara";
    FSSpec missing;
    // The name is 88 bytes, which Str255 can hold but the name in the spec can't. The spec must
    // therefore stand for a file whose whole name it does not contain.
    ASSERT_EQ(FSMakeFSSpec(0, FolderID(temp / "f"), Str255(missingName), missing), fnfErr);
    EXPECT_LE(missing.name.Length(), 63u);
    // Until the file exists, the long name is made from the stored one: its 41 bytes of start, an
    // ellipsis in place of the tag, and the extension.
    EXPECT_EQ(FSpGetLongName(missing), std::string(41, 'm') + "….slidara") << "not there yet: its start";
    ASSERT_EQ(FSpCreate(missing, 'COSL', 'pSET', smSystemScript), noErr);
    // The file on disk must carry all 88 bytes. Had it been created under the shortened name, the
    // user would see that name, and a look-up by the whole name would miss the file.
    EXPECT_TRUE(fs::exists(temp / "f" / missingName));
    EXPECT_EQ(FSpGetPath(missing), temp / "f" / missingName);
    EXPECT_EQ(FSpGetLongName(missing), missingName);
    FSSpec fromPath;
    // FSpFromPath has the same two answers as FSMakeFSSpec: without the folder "g" no spec can be
    // made, and once the folder is there the same path gives fnfErr and a spec that can be used.
    ASSERT_EQ(FSpFromPath(temp / "g" / missingName, fromPath), dirNFErr);
    fs::create_directories(temp / "g");
    ASSERT_EQ(FSpFromPath(temp / "g" / missingName, fromPath), fnfErr);
    ASSERT_EQ(FSpCreate(fromPath, 'COSL', 'pSET', smSystemScript), noErr);
    EXPECT_TRUE(fs::exists(temp / "g" / missingName));
}

// A numbered series of long names that share their first 60 bytes and more (pictures, movies,
// sounds, music), copied as people copy folders and edited by an editor's save (a new file
// renamed over the old one): each stored name finds its own file in every copy.
TEST(FileManager, ASeriesOfLongNamesIsFoundInCopiesAndAfterAnEditorsSave)
{
    TempFolder temp;
    // This start is 68 bytes in UTF-8, so the numbers that tell the names apart lie beyond the 63
    // bytes of a stored name. Cut there, "Bild 001" and "Bild 002" would be the same.
    const std::string start = "Ünïcødé — Sommerferien am großen See mit der ganzen Familie, ";
    const std::vector<std::string> names = {
        start + "Bild 001.jpg", start + "Bild 002.jpg", start + "Bild 003.jpg",   start + "Film 001.mov",
        start + "Film 002.mov", start + "Ton 001.aiff", start + "Ton 002.aiff", start + "Titel Nummer 1.mp3",
        start + "Titel Nummer 2.mp3"};
    // The names are stored once, from the original folder, and used unchanged for every look-up
    // below. They stand for a document saved before the files were edited or copied.
    std::vector<Str63> stored;
    for (const std::string& name : names) {
        // Guards the premise of the test: with a shorter start the names would differ within the
        // stored part, and the look-ups would prove little.
        ASSERT_GT(start.size(), 60u);
        temp.Write("orig/" + name, "data of " + name);
        stored.push_back(SpecFor(temp / "orig" / name).name);
    }
    const auto expectAllFound = [&](const fs::path& folder) {
        // The folder's ID is taken anew for each folder, since a copy has its own. Only the names
        // come from the original.
        const SInt32 dirID = FolderID(folder);
        for (std::size_t i = 0; i < names.size(); ++i) {
            FSSpec found;
            EXPECT_EQ(FSMakeFSSpec(0, dirID, Str255(stored[i]), found), noErr) << names[i];
            EXPECT_EQ(FSpGetPath(found), folder / names[i]);
            EXPECT_EQ(FSpGetLongName(found), names[i]);
        }
    };
    {
        SCOPED_TRACE("an editor's save");
        temp.Write("orig/edited.tmp", "edited");
        // The rename puts a new file, with a new inode, under the old name. The stored name was
        // made for the old inode, so an inode alone can't find this file.
        fs::rename(temp / "orig/edited.tmp", temp / "orig" / names[1]);
        expectAllFound(temp / "orig");
    }
    for (const FolderCopier& copier : FolderCopiers()) {
        SCOPED_TRACE(copier.name);
        const fs::path copy = temp / "copies" / copier.name;
        // Only the parent is made here, so the copier gets a target that does not exist yet. Copy
        // tools can put the source inside a target that is already there, and the files would then
        // lie one folder too deep.
        fs::create_directories(copy.parent_path());
        ASSERT_TRUE(copier.copy(temp / "orig", copy));
        expectAllFound(copy);
    }
}

// Long names that shorten to the same start and extension: each stored name finds its own file
// by its inode, among many such names.
TEST(FileManager, ShortenedNamesOfTheSameStartEachFindTheirOwnFile)
{
    TempFolder temp;
    std::vector<std::string> names;
    std::vector<FSSpec> specs;
    for (int i = 0; i < 40; ++i) {
        // The number comes after 71 bytes, past what a stored name can keep, and the extension is
        // the same for all 40.
        names.push_back(std::string(70, 's') + " " + std::to_string(i) + ".jpg");
        temp.Write("f/" + names.back(), names.back());
    }
    // The specs are made in a second loop, when all 40 files exist, so each name is shortened and
    // looked up with the full set of rivals in the folder.
    for (const std::string& name : names)
        specs.push_back(SpecFor(temp / "f" / name));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(FSpGetPath(specs[i]), temp / "f" / names[i]);
}

TEST(FileManager, ShortenedNamesFollowTheirFileThroughChangesOfTheFolder)
{
    TempFolder temp;
    const std::string longName = std::string(70, 'a') + ".jpg";
    temp.Write("f/" + longName, "a");
    const FSSpec first = SpecFor(temp / "f" / longName);
    ASSERT_EQ(FSpGetPath(first), temp / "f" / longName);

    // Items that come and go at once after a look-up are seen: renamed, added, removed.
    const std::string renamed = std::string(70, 'b') + ".jpg";
    fs::rename(temp / "f" / longName, temp / "f" / renamed);
    // A rename keeps the inode but turns the start from 'a' to 'b', so the text of the stored name
    // no longer fits the file. The file must be found all the same, under its present name.
    EXPECT_EQ(FSpGetPath(first), temp / "f" / renamed);
    const std::string added = std::string(70, 'c') + ".jpg";
    temp.Write("f/" + added, "c");
    const FSSpec second = SpecFor(temp / "f" / added);
    EXPECT_EQ(FSpGetPath(second), temp / "f" / added);
    fs::remove(temp / "f" / renamed);
    // With its file gone, the first name must find nothing. The 'c' file has the same extension
    // but another start and another inode, and must not be taken in its place.
    EXPECT_FALSE(FSpExists(first));
    EXPECT_TRUE(FSpExists(second));
}

// A name stored in the earlier form: a file under a new inode (an editor's save by rename, a copy
// of the folder) is found by the stem and extension of its shortened name when it is the only
// one that fits them.
TEST(FileManager, AShortenedNameFindsItsFileUnderANewInode)
{
    TempFolder temp;
    const std::string longName = "Summer at the lake house with the whole family on the jetty at sunset.jpg";
    temp.Write("f/" + longName, "first");
    const FSSpec spec = SpecFor(temp / "f" / longName);
    // Made from the whole name of 73 bytes and the inode the file has now, so at first both the
    // inode and the text fit.
    const Str255 stored(EarlierForm(longName, temp / "f" / longName));
    FSSpec earlier;
    ASSERT_EQ(FSMakeFSSpec(0, spec.parID, stored, earlier), noErr);
    EXPECT_EQ(earlier, spec) << "the form stored before finds the file and gives the form of now";
    // The first file's inode stays taken, so that no file made below can be given it.
    fs::create_hard_link(temp / "f" / longName, temp / "first file");

    // Saved by writing a new file and renaming it over the old one.
    temp.Write("f/edited.tmp", "edited");
    fs::rename(temp / "f/edited.tmp", temp / "f" / longName);
    FSSpec found;
    ASSERT_EQ(FSMakeFSSpec(0, spec.parID, stored, found), noErr);
    EXPECT_EQ(FSpGetPath(found), temp / "f" / longName);
    // The old stored name still works, but the new spec is not a copy of it: its name is made
    // afresh from the file that was found.
    EXPECT_NE(found.name, spec.name) << "the name stored from now on carries the new inode";
    EXPECT_TRUE(IsStoredNameOf(found.name.Bytes(), longName));

    // The folder copied: the stored name looked up in the copy.
    fs::copy(temp / "f", temp / "g", fs::copy_options::recursive);
    const std::string sameStem = longName.substr(0, longName.size() - 4) + " again.jpg";
    struct Case {
        const char* name;
        std::string added;
        bool found;
    };
    // The files added stay in "g" from one case to the next, so the case that makes the look-up
    // ambiguous has to come last. By then the folder also holds the ".png" and the sidecar, which
    // the cases before it have shown to do no harm.
    const Case cases[] = {
        {"the only one", "", true},
        {"another extension", longName.substr(0, longName.size() - 4) + ".png", true},
        {"its sidecar", "._" + longName, true},
        {"another of that stem and extension", sameStem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.added.empty())
            temp.Write("g/" + c.added, "x");
        FSSpec inCopy;
        // With two names that fit, the answer is fnfErr: no file at all is better than a picture
        // that may be the wrong one.
        EXPECT_EQ(FSMakeFSSpec(0, FolderID(temp / "g"), stored, inCopy), c.found ? noErr : fnfErr);
        if (c.found) {
            EXPECT_EQ(FSpGetPath(inCopy), temp / "g" / longName);
        }
    }
}

TEST(FileManager, ANameAddedWithinTheFolderTimesTickIsSeenByTheNextLookUp)
{
    // A folder's time moves in coarse ticks, so a name added in the tick of the last look-up
    // can leave it as it was. Here the time is held still by hand, a little ahead of now.
    TempFolder temp;
    const std::string stem = "Summer at the lake house with the whole family on the jetty at sunset";
    temp.Write("f/" + stem + ".jpg", "first");
    const Str255 stored(EarlierForm(stem + ".jpg", temp / "f" / (stem + ".jpg")));
    // The look-ups go to the copy because the inode in the stored name belongs to the file in "f",
    // which still exists. In "g" the name has to be matched by its text, where a second fitting
    // name changes the answer.
    fs::copy(temp / "f", temp / "g", fs::copy_options::recursive);
    // UTIME_OMIT leaves the access time alone. The modification time is worked out once, so both
    // calls of holdTime set exactly the same value.
    timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 10, 0}};
    const auto holdTime = [&] { ASSERT_EQ(::utimensat(AT_FDCWD, (temp / "g").c_str(), times, 0), 0); };

    holdTime();
    FSSpec found;
    ASSERT_EQ(FSMakeFSSpec(0, FolderID(temp / "g"), stored, found), noErr) << "the only name that fits";
    temp.Write("g/" + stem + " again.jpg", "x");
    // Adding the file moved the folder's time, and this puts it back. A look-up that trusted an
    // unchanged time would still see one name and answer noErr.
    holdTime();
    EXPECT_EQ(FSMakeFSSpec(0, FolderID(temp / "g"), stored, found), fnfErr) << "two names fit the earlier form now";
}

TEST(FileManager, CreateDeleteRenameAndFolders)
{
    TempFolder temp;
    const SInt32 top = FolderID(temp.Path());
    FSSpec folder;
    // The fnfErr is expected: specs for new items are made this way, and FSpDirCreate and
    // FSpCreate then take them.
    ASSERT_EQ(FSMakeFSSpec(0, top, Str255("Package"), folder), fnfErr);
    SInt32 created = 0;
    ASSERT_EQ(FSpDirCreate(folder, smSystemScript, created), noErr);
    EXPECT_EQ(created, FolderID(temp / "Package"));
    EXPECT_EQ(FSpDirCreate(folder, smSystemScript), dupFNErr);

    FSSpec file;
    ASSERT_EQ(FSMakeFSSpec(0, created, Str255("notes"), file), fnfErr);
    ASSERT_EQ(FSpCreate(file, 'ttxt', 'TEXT', smSystemScript), noErr);
    EXPECT_EQ(FSpCreate(file, 'ttxt', 'TEXT', smSystemScript), dupFNErr);
    // The folder still holds "notes", so it is busy. Deleting a folder must not take its contents
    // along.
    EXPECT_EQ(FSpDelete(folder), fBsyErr);

    temp.Write("Package/taken", "");
    // A plain rename of the system would silently replace "taken", so an existing name has to be
    // refused before it comes to that.
    EXPECT_EQ(FSpRename(file, Str255("taken")), dupFNErr);
    ASSERT_EQ(FSpRename(file, Str255("renamed.txt")), noErr);
    EXPECT_FALSE(fs::exists(temp / "Package/notes"));
    FSSpec renamed;
    // A spec names its file by folder and name, so the renamed file is reached through a new spec.
    ASSERT_EQ(FSMakeFSSpec(0, created, Str255("renamed.txt"), renamed), noErr);
    EXPECT_EQ(FSpDelete(renamed), noErr);
    EXPECT_EQ(FSpDelete(renamed), fnfErr);
    FSSpec taken;
    ASSERT_EQ(FSMakeFSSpec(0, created, Str255("taken"), taken), noErr);
    EXPECT_EQ(FSpDelete(taken), noErr);
    EXPECT_EQ(FSpDelete(folder), noErr);
    EXPECT_FALSE(fs::exists(temp / "Package"));
}

TEST(FileManager, FullPathsAndDirectoryIDs)
{
    TempFolder temp;
    temp.Write("d/file.txt", "abc");
    std::string full;
    EXPECT_EQ(FSpGetFullPath(SpecFor(temp / "d/file.txt"), full), noErr);
    EXPECT_EQ(full, (temp / "d/file.txt").string());
    EXPECT_EQ(FSpGetFullPath(SpecFor(temp / "d/none.txt"), full), fnfErr);

    SInt32 dirID = -1;
    // Both results start with values that are wrong for a file, so the check below passes only if
    // the call really sets isDirectory.
    Boolean isDirectory = true;
    EXPECT_EQ(FSpGetDirectoryID(SpecFor(temp / "d/file.txt"), dirID, isDirectory), noErr);
    EXPECT_FALSE(isDirectory);
    EXPECT_EQ(FSpGetDirectoryID(SpecFor(temp / "d/none.txt"), dirID, isDirectory), fnfErr);

    FSRef ref{temp / "d"};
    FSSpec fromRef;
    ASSERT_EQ(FSRefMakeFSSpec(ref, fromRef), noErr);
    EXPECT_EQ(fromRef, SpecFor(temp / "d"));
    EXPECT_EQ(FSRefMakeFSSpec(FSRef{temp / "nothing"}, fromRef), fnfErr);
}

TEST(FileManager, WholeForksReadAndReplace)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("doc.bin", std::vector<unsigned char>{1, 2, 3}));
    std::vector<UInt8> data;
    ASSERT_EQ(FSpReadDataFork(spec, data), noErr);
    EXPECT_EQ(data, (std::vector<UInt8>{1, 2, 3}));
    // One byte replaces three, so anything left of the old content would show up as extra bytes.
    ASSERT_EQ(FSpWriteDataForkReplacing(spec, std::vector<UInt8>{9}), noErr);
    ASSERT_EQ(FSpReadDataFork(spec, data), noErr);
    EXPECT_EQ(data, (std::vector<UInt8>{9}));

}

TEST(FileManager, AFailedReplacementLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp.Write("keep/doc.bin", std::vector<unsigned char>(100, 'o')));
    // Writes past 4 KB fail, as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write fails with an error that the code under test has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 10000 bytes against a limit of 4096: the write gets part of the way and then fails, the
    // moment at which a file overwritten in place would already be damaged.
    const OSErr err = FSpWriteDataForkReplacing(spec, std::vector<UInt8>(10000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the checks, so that a failed check can't leave them
    // set for the tests that follow.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(err, noErr);
    EXPECT_EQ(ReadAllBytes(temp / "keep/doc.bin"), std::vector<unsigned char>(100, 'o'));
    // One item in the folder means that the unfinished new file was removed too.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "keep"), fs::directory_iterator()), 1);
}

TEST(FileManager, FolderForksAndSpecialFilesAreNotReadAsData)
{
    TempFolder temp;
    fs::create_directories(temp / "dir");
    std::vector<UInt8> data;
    EXPECT_EQ(FSpReadDataFork(SpecFor(temp / "dir"), data), notAFileErr);
    const fs::path fifo = temp / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here. The kind of
    // item has to be found out without such an open, or this test would hang.
    EXPECT_EQ(FSpReadDataFork(SpecFor(fifo), data), notAFileErr);
}

TEST(FileManager, ReplacingALinkedFileReplacesWhatTheLinkNames)
{
    TempFolder temp;
    temp.Write("real/set.slidara", "old");
    fs::create_symlink(temp / "real/set.slidara", temp / "link.slidara");
    ASSERT_EQ(FSpWriteDataForkReplacing(SpecFor(temp / "link.slidara"), std::vector<UInt8>{'n', 'e', 'w'}), noErr);
    // Renaming a new file over the link itself would turn the link into a plain file and leave the
    // real one old. The link has to be followed first and the file it names replaced.
    EXPECT_TRUE(fs::is_symlink(temp / "link.slidara"));
    EXPECT_EQ(ReadAllBytes(temp / "real/set.slidara"), (std::vector<unsigned char>{'n', 'e', 'w'}));
}
