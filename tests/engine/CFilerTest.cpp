/*
 * Checks how CFiler turns a folder tree into a list of files, working on real files that the tests
 * create in temporary folders. The helpers at the top build files and alias files, run a scan and
 * reduce its result to names, which the tests compare with what they put on disk. The first tests
 * cover the stored form of a list entry and the ordering of two entries. The later ones cover
 * whole scans: links that loop, type and creator filters, aliases, sorting, very large folders and
 * a watcher that ends the scan early.
 */
#include "engine/CFileComparator.h"
#include "engine/CFiler.h"
#include "files/Aliases.h"
#include "files/Files.h"
#include "resources/Resources.h"
#include "tests/engine/NextSecond.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Meant for paths that exist, since any result but noErr fails the test. Tests that need the spec
// of a missing item call FSpFromPath themselves and ignore its result.
FSSpec SpecOf(const fs::path& path)
{
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr) << path;
    return spec;
}

void Touch(const fs::path& path)
{
    // Parent folders are made on demand, so a test can name a deep path directly. An existing file
    // is cut back to the single byte, which is the data fork length of 1 that a later test
    // expects.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

std::vector<std::string> Names(const MyFileList& list)
{
    // Keeps the list's order and its duplicates, so callers can check sorting and repeats. Tests
    // that care only about membership sort the names afterwards.
    std::vector<std::string> names;
    for (const MyFileInfo& entry : list)
        names.push_back(entry.spec.name.ToString());
    return names;
}

std::vector<std::string> Scan(const fs::path& folder, OSType creator, OSType type, bool recurse)
{
    const FSSpec spec = SpecOf(folder);
    const auto list = CFiler::MakeFileList(&spec, creator, type, recurse);
    EXPECT_NE(list, nullptr);
    // A null list has already been recorded as a failure above; the empty vector merely lets the
    // test run on without dereferencing it.
    return list ? Names(*list) : std::vector<std::string>{};
}

// Makes file a Finder alias file of target: an 'alis' 0 resource and the alias flag.
void MakeAliasFile(const fs::path& file, const fs::path& target, bool withRecord = true)
{
    Touch(file);
    const FSSpec spec = SpecOf(file);
    FSpCreateResFile(spec, 'MACS', 'alis', smSystemScript);
    const SInt16 ref = FSpOpenResFile(spec, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    if (withRecord) {
        AliasHandle alias = nullptr;
        ASSERT_EQ(NewAlias(nullptr, SpecOf(target), alias), noErr);
        AddResource(alias, 'alis', 0, Str255());
    } else {
        // The file still gets a resource fork and the alias flag, but holds no 'alis' record, so
        // there is nothing to resolve.
        AddResource(NewHandle(4), 'icns', 1, Str255());
    }
    CloseResFile(ref);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    // The flag is added to the information just read, so the type and creator given at creation
    // survive the write.
    info.fdFlags |= kIsAlias;
    ASSERT_EQ(FSpSetFInfo(spec, info), noErr);
}

} // namespace

TEST(CFiler, EntryStoredFormHasItsOffsets)
{
    MyFileInfo entry;
    entry.spec.vRefNum = -1;
    entry.spec.parID = 0x01020304;
    entry.spec.name.Assign("a.jpg");
    entry.creationDate = 0xA1B2C3D4;
    entry.modificationDate = 7;
    entry.fileType = 'JPEG';
    entry.creator = 'ogle';
    entry.dataForkLength = 1000;
    entry.resourceForkLength = 20;
    entry.listed = 1;
    std::array<UInt8, kMyFileInfoStoredSize> bytes;
    // Filling with a non-zero value first exposes padding that the store function fails to clear:
    // bytes 70, 71 and 97 to 99 must come out as 0.
    bytes.fill(0xEE);
    StoreMyFileInfo(entry, bytes.data());
    // The volume number takes 2 bytes and the parent ID 4, so the name's length byte is at 6 and
    // its text starts at 7.
    EXPECT_EQ(bytes[6], 5);
    EXPECT_EQ(bytes[7], 'a');
    EXPECT_EQ(bytes[70], 0);
    EXPECT_EQ(bytes[71], 0);
    EXPECT_EQ(bytes[72], 0xA1);
    EXPECT_EQ(bytes[79], 7);
    EXPECT_EQ(bytes[80], 'J');
    EXPECT_EQ(bytes[87], 'e');
    // Numbers are stored high byte first: 1000 is 0x03E8, so byte 90 holds 3 and byte 91 holds
    // 0xE8.
    EXPECT_EQ((bytes[90] << 8) | bytes[91], 1000);
    EXPECT_EQ(bytes[95], 20);
    EXPECT_EQ(bytes[96], 1);
    EXPECT_EQ(bytes[97] | bytes[98] | bytes[99], 0);
    const MyFileInfo back = LoadMyFileInfo(bytes.data());
    EXPECT_EQ(back.spec, entry.spec);
    EXPECT_EQ(back.creationDate, entry.creationDate);
    EXPECT_EQ(back.creator, entry.creator);
    EXPECT_EQ(back.resourceForkLength, 20);
}

TEST(CFiler, ComparatorOrdersByUnsignedDateThenNameIgnoringCase)
{
    auto entry = [](UInt32 date, const char* name) {
        MyFileInfo e;
        e.creationDate = date;
        e.spec.name.Assign(name);
        return e;
    };
    const CFileComparator comparator;
    const auto clone = comparator.Clone();
    struct Case {
        MyFileInfo a;
        MyFileInfo b;
        int sign;
    };
    // Read as signed, 0x80000000 would be negative and sort before 0x7FFFFFFF. By raw bytes,
    // "Banana" would come before "apple". The accented pair shows that case is ignored outside
    // ASCII too.
    const Case cases[] = {
        {entry(100, "z"), entry(200, "a"), -1},
        {entry(0x80000000, "a"), entry(0x7FFFFFFF, "b"), 1},
        {entry(5, "apple"), entry(5, "Banana"), -1},
        {entry(5, "Éclair"), entry(5, "éclair"), 0},
    };
    for (const Case& c : cases) {
        // Comparing through the clone checks that a copy orders entries as its source does. Only
        // the sign of the result matters, not its size.
        const SInt32 r = clone->Compare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.spec.name.ToString() << " " << c.b.spec.name.ToString();
    }
}

TEST(CFiler, ScansTreesSkippingInvisibleFilesAndEndingOnLoops)
{
    TempFolder tmp;
    const fs::path root = tmp / "root";
    NextSecond();
    Touch(root / "a.jpg");
    Touch(root / ".hidden.jpg");
    Touch(root / "sub" / "b.png");
    Touch(root / ".secret" / "c.txt");
    // Both links lead back to a folder that contains them, so following them blindly would never
    // end. Listing b.png just once also shows that neither link adds its files a second time.
    fs::create_directory_symlink(root, root / "sub" / "loop");
    fs::create_directory_symlink(root / "sub", root / "sub" / "again");
    fs::create_directories(root / "empty");

    std::vector<std::string> all = Scan(root, kAnyFileCode, kAnyFileCode, true);
    std::sort(all.begin(), all.end());
    // A leading dot hides a file but not a folder's contents: .hidden.jpg is left out, while c.txt
    // inside .secret is listed.
    EXPECT_EQ(all, (std::vector<std::string>{"a.jpg", "b.png", "c.txt"}));
    EXPECT_EQ(Scan(root, kAnyFileCode, kAnyFileCode, false), (std::vector<std::string>{"a.jpg"}));
    EXPECT_TRUE(Scan(root / "empty", kAnyFileCode, kAnyFileCode, true).empty());

    // Scanning the same folder again into one list adds its files again, once each.
    const FSSpec sub = SpecOf(root / "sub");
    MyFileList list;
    CFiler::Add1FolderToList(&list, &sub, kAnyFileCode, kAnyFileCode, true);
    CFiler::Add1FolderToList(&list, &sub, kAnyFileCode, kAnyFileCode, true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b.png", "b.png"}));
    CFiler::Add1FolderToList(nullptr, &sub, kAnyFileCode, kAnyFileCode, true);

    // A folder that is not there gives an empty list, not its parent's files.
    FSSpec gone;
    FSpFromPath(root / "gone", gone);
    const auto none = CFiler::MakeFileList(&gone, kAnyFileCode, kAnyFileCode, true);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(CFiler::GetDirID(&gone), 0);
}

TEST(CFiler, FiltersByTypeAndCreator)
{
    TempFolder tmp;
    const fs::path root = tmp / "plugins";
    Touch(root / "photo.jpg");
    Touch(root / "Wipe");
    Touch(root / "deep" / "Fade");
    // These two get an explicit type and creator. The photo keeps none of its own, and its content
    // is just "x", so the 'JPEG' found below follows from its name.
    for (const char* name : {"Wipe", "deep/Fade"}) {
        const FSSpec spec = SpecOf(root / name);
        FInfo info;
        FSpGetFInfo(spec, info);
        info.fdType = 'trPG';
        info.fdCreator = 'COSL';
        ASSERT_EQ(FSpSetFInfo(spec, info), noErr);
    }
    std::vector<std::string> plugIns = Scan(root, 'COSL', 'trPG', true);
    std::sort(plugIns.begin(), plugIns.end());
    EXPECT_EQ(plugIns, (std::vector<std::string>{"Fade", "Wipe"}));
    EXPECT_EQ(Scan(root, kAnyFileCode, 'JPEG', true), (std::vector<std::string>{"photo.jpg"}));
    EXPECT_TRUE(Scan(root, 'CoSl', 'APPL', true).empty());
    EXPECT_EQ(Scan(root, kAnyFileCode, kAnyFileCode, true).size(), 3u);

    const FSSpec photo = SpecOf(root / "photo.jpg");
    MyFileInfo entry;
    entry.spec = photo;
    ASSERT_EQ(CFiler::GetFileInfo(&entry), noErr);
    EXPECT_EQ(entry.fileType, OSType('JPEG'));
    EXPECT_EQ(entry.dataForkLength, 1);
    // Every output may be null, which turns the call into a plain check that the file exists.
    EXPECT_EQ(CFiler::GetFileInfo(&photo, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), noErr);
    FSSpec missing;
    FSpFromPath(root / "missing.jpg", missing);
    EXPECT_EQ(CFiler::GetFileInfo(&missing, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), fnfErr);
    // The entry is reused on purpose: a failed lookup must leave the earlier file type in place.
    entry.spec = missing;
    EXPECT_EQ(CFiler::GetFileInfo(&entry), fnfErr);
    EXPECT_EQ(entry.fileType, OSType('JPEG'));
    const FSSpec deep = SpecOf(root / "deep");
    EXPECT_TRUE(CFiler::IsDirectory(&deep));
    EXPECT_FALSE(CFiler::IsDirectory(&photo));
    EXPECT_FALSE(CFiler::IsDirectory(&missing));
}

TEST(CFiler, AliasFilesAreListedAsTheirTargets)
{
    TempFolder tmp;
    const fs::path root = tmp / "set";
    const fs::path elsewhere = tmp / "elsewhere";
    Touch(elsewhere / "target.png");
    Touch(elsewhere / "doomed.png");
    MakeAliasFile(root / "alias", elsewhere / "target.png");
    MakeAliasFile(elsewhere / "first alias", elsewhere / "target.png");
    MakeAliasFile(root / "alias of alias", elsewhere / "first alias");
    MakeAliasFile(root / "broken alias", elsewhere / "doomed.png");
    MakeAliasFile(root / "no record", elsewhere / "target.png", false);
    // Both files must exist before either becomes an alias, because a record is made from an
    // existing target. The result is a cycle with no real file at its end.
    Touch(root / "ping");
    Touch(root / "pong");
    MakeAliasFile(root / "ping", root / "pong");
    MakeAliasFile(root / "pong", root / "ping");
    // Removed only now, since the alias to it had to be made while it existed.
    fs::remove(elsewhere / "doomed.png");

    const FSSpec folder = SpecOf(root);
    const auto list = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true);
    ASSERT_NE(list, nullptr);
    // Of the six items in the folder, only "alias" and "alias of alias" reach a file. Both reach
    // the same one, and it is listed twice rather than merged.
    ASSERT_EQ(list->size(), 2u);
    const FSSpec target = SpecOf(elsewhere / "target.png");
    for (const MyFileInfo& entry : *list) {
        EXPECT_EQ(entry.spec, target);
        EXPECT_EQ(entry.fileType, OSType('PNGf'));
        EXPECT_EQ(entry.listed, 1);
    }
    FSSpec resolved;
    EXPECT_EQ(CFiler::ValidateFile(Str255("alias of alias"), folder.vRefNum, CFiler::GetDirID(&folder), &resolved), noErr);
    EXPECT_EQ(resolved, target);
    EXPECT_NE(CFiler::ValidateFile(Str255("ping"), folder.vRefNum, CFiler::GetDirID(&folder), &resolved), noErr);
}

TEST(CFiler, ListsComeInCreationOrderThenByName)
{
    TempFolder tmp;
    const fs::path root = tmp / "photos";
    Touch(root / "zebra.jpg");
    // Dates count whole seconds, so the wait gives zebra.jpg an earlier date than the rest and
    // puts it first despite its name.
    NextSecond();
    Touch(root / "banana.jpg");
    Touch(root / "Apple.jpg");
    Touch(root / "sub" / "cherry.jpg");
    const std::vector<std::string> names = Scan(root, kAnyFileCode, kAnyFileCode, true);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "zebra.jpg");
    // The three later files share their second (unless the clock ticked meanwhile).
    const FSSpec apple = SpecOf(root / "Apple.jpg");
    const FSSpec cherry = SpecOf(root / "sub" / "cherry.jpg");
    UInt32 appleDate = 0;
    UInt32 cherryDate = 0;
    CFiler::GetFileInfo(&apple, nullptr, nullptr, &appleDate, nullptr, nullptr, nullptr);
    CFiler::GetFileInfo(&cherry, nullptr, nullptr, &cherryDate, nullptr, nullptr, nullptr);
    if (appleDate == cherryDate) {
        // cherry.jpg lies in a sub-folder yet takes its place by name, so one sort covers the
        // whole tree.
        EXPECT_EQ(names, (std::vector<std::string>{"zebra.jpg", "Apple.jpg", "banana.jpg", "cherry.jpg"}));
    }
}

TEST(CFiler, AFolderOfFortyThousandFilesIsListedWhole)
{
    // More items than a 16-bit catalogue index can count.
    constexpr int kFiles = 40000;
    TempFolder temp;
    fs::create_directories(temp / "many");
    // 40000 is above 32767; held in a signed 16-bit index it would turn into -25536. Each stream
    // is closed at the end of its statement, so open files do not pile up.
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(temp / "many" / ("file " + std::to_string(i) + ".txt"));
    const FSSpec folder = SpecOf(temp / "many");
    const auto list = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), std::size_t(kFiles));
}

TEST(CFiler, AWatcherSeesEachItemAndCanStopTheScan)
{
    TempFolder temp;
    for (const char* name : {"top/a", "top/b", "top/sub/c", "top/sub/d", "top/z"})
        Touch(temp / name);
    const FSSpec folder = SpecOf(temp / "top");
    std::vector<std::string> seen;
    const ScanWatcher all = [&seen](const FSSpec& item, std::size_t) {
        seen.push_back(item.name.ToString());
        return true;
    };
    ASSERT_EQ(CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true, all)->size(), 5u);
    // The watcher is told of a folder before its contents, and of z only after them. It sees six
    // items, but the list holds five because folders are not listed.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "sub", "c", "d", "z"}));

    // Stopped at the sub-folder's second file: the scan of the folder above ends there too.
    const ScanWatcher stopAtD = [](const FSSpec& item, std::size_t listed) {
        // Stops only if d arrives when a, b and c are already listed, so this checks the count
        // passed in as well. The folder "sub" does not add to it.
        return item.name.ToString() != "d" || listed != 3;
    };
    MyFileList list;
    EXPECT_FALSE(CFiler::Add1FolderToList(&list, &folder, kAnyFileCode, kAnyFileCode, true, stopAtD));
    // The watcher is asked before an item is added, so d is absent, while the files found earlier
    // stay in the list.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
}
