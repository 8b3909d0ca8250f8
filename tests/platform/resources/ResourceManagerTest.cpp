/*
 * These tests build resource files in temporary folders, open them through the Resource Manager
 * calls and check what those calls return, report and write. Open files form a chain with one
 * current file, where searches start, and the latest error is read with ResError. Both outlive a
 * single call, so ResError has to be read before another call replaces it, and each opened file
 * has to be closed before the next test. A handle that is added belongs to the file only if the
 * call succeeds, otherwise the caller still has to dispose of it.
 */
#include "ResourceTestSupport.h"
#include "TempFolder.h"
#include "files/Files.h"
#include "resources/ApplicationResFile.h"
#include "resources/ResourceFileFormat.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "tests/platform/files/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Bytes = std::vector<UInt8>;

// A resource file with the given resources written straight into a data fork.
std::filesystem::path MakeResFile(const TempFolder& folder, const std::string& name,
                                  const std::vector<std::tuple<ResType, ResIDT, std::string, std::string>>& resources)
{
    // The bytes stay alive here until Write has run, and the reserve below means that adding an
    // entry never moves the earlier ones.
    std::vector<Bytes> data;
    ResourceFileContents contents;
    data.reserve(resources.size());
    for (const auto& [type, id, resName, text] : resources) {
        data.emplace_back(text.begin(), text.end());
        contents.resources.push_back({type, id, 0, resName, data.back()});
    }
    Bytes file;
    // This function returns a value, which rules out a fatal assertion, so a failed write is
    // recorded and the test goes on.
    EXPECT_EQ(ResourceFileFormat::Write(contents, file), noErr);
    return folder.Write(name, file);
}

// Closes the file when the test ends, so that no test leaves the chain changed.
class OpenResFile {
public:
    OpenResFile(const std::filesystem::path& path, SInt8 permission)
        : mRefNum(FSpOpenResFile(SpecFor(path), permission)), mError(ResError())
    {
    }
    ~OpenResFile() { Close(); }
    void Close()
    {
        // A failed open leaves -1 here, which must not be passed on.
        if (mRefNum > 0)
            CloseResFile(mRefNum);
        // Forgetting the number lets a test close early, as the destructor then finds nothing to
        // close.
        mRefNum = -1;
    }
    SInt16 RefNum() const { return mRefNum; }
    OSErr Error() const { return mError; }

private:
    // Members are initialised in the order they are declared. The number has to stay first, so
    // that the open call runs before ResError is read for mError.
    SInt16 mRefNum;
    OSErr mError;
};

// The count is passed separately from the strings, so that a test can build a list that claims
// more than it holds. With two strings and a count of 5 the list starts with 0, 5 and then the
// first length byte. Strings may have at most 255 bytes, because the length is cut to one.
Bytes StringList(std::initializer_list<std::string> items, UInt16 count)
{
    Bytes list{static_cast<UInt8>(count >> 8), static_cast<UInt8>(count)};
    for (const std::string& s : items) {
        list.push_back(static_cast<UInt8>(s.size()));
        list.insert(list.end(), s.begin(), s.end());
    }
    return list;
}

} // namespace

TEST(ResourceManager, NewFileKeepsItsResourcesInItsDataFork)
{
    TempFolder folder;
    const FSSpec spec = SpecFor(folder / "SlidaraLive Preferences");
    FSpCreateResFile(spec, 'COSL', 'pref', smSystemScript);
    ASSERT_EQ(ResError(), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    EXPECT_EQ(info.fdType, static_cast<OSType>('pref'));
    // The new file keeps its resource map in the data fork, so the resource fork stays empty.
    EXPECT_EQ(FSpResourceForkLength(spec), 0);

    {
        OpenResFile file(folder / "SlidaraLive Preferences", fsRdWrPerm);
        ASSERT_GT(file.RefNum(), 0);
        EXPECT_EQ(CurResFile(), file.RefNum());
        EXPECT_EQ(Count1Resources('PREF'), 0);
        // On success the handle belongs to the file, so the test does not dispose of it.
        AddResource(HandleOf("general"), 'PREF', 128, "");
        ASSERT_EQ(ResError(), noErr);
    } // closing writes the file

    ResourceFileContents onDisk;
    // Reads the plain bytes of the file, without the Resource Manager, to prove where the
    // resources went.
    const Bytes dataFork = ReadAllBytes(folder / "SlidaraLive Preferences");
    ASSERT_EQ(ResourceFileFormat::Parse(dataFork, onDisk), noErr);
    ASSERT_EQ(onDisk.resources.size(), 1u);

    ASSERT_EQ(FSpGetFInfo(spec, info), noErr);
    EXPECT_EQ(info.fdCreator, static_cast<OSType>('COSL')); // rewriting keeps the Finder information
    OpenResFile again(folder / "SlidaraLive Preferences", fsRdPerm);
    EXPECT_EQ(TextOf(Get1Resource('PREF', 128)), "general");
}

TEST(ResourceManager, FileWithContentGetsAResourceForkBesideIt)
{
    TempFolder folder;
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    const auto path = folder.Write("photo.jpg", jpeg);
    const FSSpec spec = SpecFor(path);

    // The picture's bytes are content and not a resource map, so there is nothing to open until a
    // fork has been created.
    EXPECT_EQ(FSpOpenResFile(spec, fsRdPerm), -1);
    EXPECT_EQ(ResError(), eofErr); // no resources yet
    FSpCreateResFile(spec, 'ogle', 'JPEG', smSystemScript);
    ASSERT_EQ(ResError(), noErr);
    FSpCreateResFile(spec, 'ogle', 'JPEG', smSystemScript);
    // The second call finds the fork made by the first and refuses to replace it.
    EXPECT_EQ(ResError(), dupFNErr);

    {
        OpenResFile file(path, fsRdWrPerm);
        ASSERT_GT(file.RefNum(), 0);
        AddResource(HandleOf("preview"), 'pnot', 0, "");
        // Writes the changes while the file stays open, so the fork has a length before the scope
        // ends.
        UpdateResFile(file.RefNum());
        ASSERT_EQ(ResError(), noErr);
        EXPECT_GT(FSpResourceForkLength(spec), 0); // written before the file is closed
    }
    // The picture itself must be unchanged, byte for byte.
    EXPECT_EQ(ReadAllBytes(path), jpeg);

    OpenResFile reopened(path, fsRdPerm);
    EXPECT_EQ(TextOf(Get1Resource('pnot', 0)), "preview");
}

TEST(ResourceManager, OpenFailuresAreReported)
{
    TempFolder folder;
    Bytes damaged;
    ASSERT_EQ(ResourceFileFormat::Write({}, damaged), noErr);
    // An empty file ends with its type count, stored as 0xFFFF. Changing the high byte gives
    // 0x40FF, which stands for 16,640 types.
    damaged[damaged.size() - 2] = 0x40; // type count far beyond the map
    folder.Write("damaged", damaged);
    folder.Write("empty", Bytes{});
    folder.Write("notes.txt", std::string("just some text, long enough for a header"));
    std::filesystem::create_directory(folder / "folder");

    const struct {
        const char* name;
        OSErr expected;
    } cases[] = {
        {"missing", fnfErr},
        {"empty", eofErr},
        {"notes.txt", eofErr},
        {"damaged", mapReadErr},
        {"folder", notAFileErr},
    };
    // A failed open must leave the current file as it was, so this number is compared after each
    // case.
    const SInt16 before = CurResFile();
    for (const auto& c : cases) {
        OpenResFile file(folder / c.name, fsRdPerm);
        EXPECT_EQ(file.RefNum(), -1) << c.name;
        EXPECT_EQ(file.Error(), c.expected) << c.name;
        EXPECT_EQ(CurResFile(), before) << c.name;
    }
}

TEST(ResourceManager, ChainIsSearchedFromTheCurrentFileTowardsOlderFiles)
{
    TempFolder folder;
    // Files a and c use the same ID for sounds with different names, so a search by name has to go
    // past c's sound to reach a's.
    MakeResFile(folder, "a", {{'TEST', 1, "", "a"}, {'snd ', 30000, "Glass", "glass-a"}});
    MakeResFile(folder, "b", {{'TEST', 1, "", "b"}, {'ONLY', 5, "", "only-b"}});
    MakeResFile(folder, "c", {{'TEST', 1, "", "c"}, {'snd ', 30000, "Ping", "ping-c"}});
    OpenResFile a(folder / "a", fsRdPerm);
    OpenResFile b(folder / "b", fsRdPerm);
    OpenResFile c(folder / "c", fsRdPerm);
    ASSERT_GT(c.RefNum(), 0);

    EXPECT_EQ(CurResFile(), c.RefNum());
    EXPECT_EQ(TextOf(GetResource('TEST', 1)), "c");
    // The calls with a 1 in their name look in the current file only, so b's resource is out of
    // reach from c.
    EXPECT_EQ(Get1Resource('ONLY', 5), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    Handle only = GetResource('ONLY', 5);
    EXPECT_EQ(TextOf(only), "only-b");
    EXPECT_EQ(HomeResFile(only), b.RefNum());
    // The name was stored as "Glass", so this also shows that case does not matter.
    EXPECT_EQ(TextOf(GetNamedResource('snd ', "GLASS")), "glass-a");
    EXPECT_EQ(Get1NamedResource('snd ', "Glass"), nullptr);

    UseResFile(b.RefNum());
    EXPECT_EQ(TextOf(GetResource('TEST', 1)), "b");
    EXPECT_EQ(GetNamedResource('snd ', "Ping"), nullptr); // c was opened later
    UseResFile(a.RefNum());
    // File a is the oldest of the three, so a search from it reaches neither b nor c.
    EXPECT_EQ(GetResource('ONLY', 5), nullptr);

    // A number that belongs to no open file is refused, and a stays current, as checked below.
    UseResFile(999);
    EXPECT_EQ(ResError(), resFNotFound);
    // File a is read-only too, yet the error is addResFailed and not wrPermErr, so the check for a
    // handle that already belongs to a file comes first.
    AddResource(only, 'ONLY', 6, ""); // still b's
    EXPECT_EQ(ResError(), addResFailed);
    EXPECT_EQ(CurResFile(), a.RefNum());

    // Opening a file that is open already gives its number again and makes it current.
    EXPECT_EQ(FSpOpenResFile(SpecFor(folder / "c"), fsRdPerm), c.RefNum());
    EXPECT_EQ(CurResFile(), c.RefNum());
    // Closing the current file makes the one opened before it current.
    c.Close();
    EXPECT_EQ(CurResFile(), b.RefNum());
    // Closing c leaves handles from the other files valid.
    EXPECT_EQ(HomeResFile(only), b.RefNum());
}

TEST(ResourceManager, ReadOnlyFileRefusesChanges)
{
    TempFolder folder;
    const auto path = MakeResFile(folder, "sounds", {{'snd ', 30000, "Glass", "glass"}});
    const Bytes before = ReadAllBytes(path);
    {
        OpenResFile file(path, fsRdPerm);
        Handle h = Get1Resource('snd ', 30000);
        ASSERT_NE(h, nullptr);
        Handle extra = HandleOf("x");
        AddResource(extra, 'snd ', 30001, "Ping");
        EXPECT_EQ(ResError(), wrPermErr);
        DisposeHandle(extra); // refused: still ours
        // Marking a resource as changed is refused at once, so nothing is left to fail when the
        // file closes.
        ChangedResource(h);
        EXPECT_EQ(ResError(), wrPermErr);
        RemoveResource(h);
        EXPECT_EQ(ResError(), wrPermErr);
        // The file is already open for reading only, and asking again with write permission fails
        // instead of returning the open number.
        EXPECT_EQ(FSpOpenResFile(SpecFor(path), fsRdWrPerm), -1);
        EXPECT_EQ(ResError(), permErr);
    }
    // Read after the scope has closed the file, so a write during closing would show up too.
    EXPECT_EQ(ReadAllBytes(path), before);
}

TEST(ResourceManager, ChangesReachTheFileOnlyThroughTheResourceCalls)
{
    TempFolder folder;
    const auto path = MakeResFile(folder, "prefs", {{'WLOC', 128, "", "old"}, {'RCNT', 128, "", "r1"}});
    {
        OpenResFile file(path, fsRdWrPerm);
        Handle loc = Get1Resource('WLOC', 128);
        loc->bytes.assign({'n', 'e', 'w'});
        // An edit of the handle's bytes counts only once it is marked. WriteResource then stores
        // it and clears the mark, so the next edit is lost.
        ChangedResource(loc);
        WriteResource(loc);
        loc->bytes.assign({'l', 'a', 't', 'e'}); // not marked changed again: not written
        Handle recent = Get1Resource('RCNT', 128);
        RemoveResource(recent);
        ASSERT_EQ(ResError(), noErr);
        // A removed resource no longer belongs to the file, so the caller has to dispose of the
        // handle.
        DisposeHandle(recent);
        Handle named = HandleOf("n");
        AddResource(named, 'alis', 128, "");
        // Changes the ID from 128 to 129 before the first write, so only 129 may be found later.
        SetResInfo(named, 129, nullptr);
        // Releasing would throw away data that is not yet on disk, so the call is refused and
        // closing the file writes it.
        ReleaseResource(named);
        EXPECT_EQ(ResError(), resAttrErr); // unwritten changes
    }
    OpenResFile file(path, fsRdPerm);
    EXPECT_EQ(TextOf(Get1Resource('WLOC', 128)), "new");
    EXPECT_EQ(Get1Resource('RCNT', 128), nullptr);
    EXPECT_EQ(TextOf(Get1Resource('alis', 129)), "n");
    // 'WLOC' and 'alis' are left. 'RCNT' lost its only resource, and the type went with it.
    EXPECT_EQ(Count1Types(), 2);
}

TEST(ResourceManager, DetachedResourceOutlivesItsFile)
{
    TempFolder folder;
    MakeResFile(folder, "plugin", {{'PICT', 300, "", "icon"}});
    UniqueHandle icon;
    {
        OpenResFile file(folder / "plugin", fsRdPerm);
        Handle h = Get1Resource('PICT', 300);
        // After this the file no longer owns the handle, so closing the file does not free it and
        // icon can take it over.
        DetachResource(h);
        ASSERT_EQ(ResError(), noErr);
        icon.reset(h);
        // -1 means that the handle belongs to no file.
        EXPECT_EQ(HomeResFile(h), -1);
    }
    EXPECT_EQ(TextOf(icon.get()), "icon");
}

TEST(ResourceManager, UniqueIDAvoidsEveryFileOfTheChain)
{
    TempFolder folder;
    MakeResFile(folder, "a", {{'PICT', 128, "", ""}, {'PICT', 129, "", ""}});
    MakeResFile(folder, "b", {{'PICT', 130, "", ""}});
    OpenResFile a(folder / "a", fsRdPerm);
    OpenResFile b(folder / "b", fsRdPerm);
    // The search for a free ID starts at 128. File a uses 128 and 129 and b uses 130, which leaves
    // 131.
    EXPECT_EQ(UniqueID('PICT'), 131);
    // Only b is looked at here, and it has nothing at 128.
    EXPECT_EQ(Unique1ID('PICT'), 128);
    EXPECT_EQ(UniqueID('snd '), 128);
    UseResFile(a.RefNum());
    EXPECT_EQ(UniqueID('PICT'), 130); // b is not below a in the chain
    EXPECT_EQ(Unique1ID('PICT'), 130);
}

TEST(ResourceManager, StringListsGiveEmptyTextsOutsideTheirItems)
{
    TempFolder folder;
    const Bytes list = StringList({"first", "Zweite ü", ""}, 3);
    const Bytes shortList = StringList({"one", "two"}, 5); // claims more than it holds
    const Bytes single{4, 'o', 'n', 'l', 'y'};
    // The strings are built from iterator pairs because the lists contain zero bytes, which would
    // end a C string early.
    MakeResFile(folder, "strings",
                {{'STR#', 201, "", std::string(list.begin(), list.end())},
                 {'STR#', 202, "", std::string(shortList.begin(), shortList.end())},
                 {'STR ', 7, "", std::string(single.begin(), single.end())}});
    OpenResFile file(folder / "strings", fsRdPerm);

    // Indexes start at 1. List 202 claims five strings but holds two, so index 3 lies within its
    // count and must still give an empty text, as must list 999, which does not exist.
    const struct {
        SInt16 list;
        SInt16 index;
        const char* expected;
    } cases[] = {
        {201, 1, "first"}, {201, 2, "Zweite ü"}, {201, 3, ""}, {201, 4, ""}, {201, 0, ""},
        {201, -1, ""},     {202, 2, "two"},      {202, 3, ""}, {202, 5, ""}, {999, 1, ""},
    };
    for (const auto& c : cases) {
        // Starts with old text, so an empty result proves that the call clears its output.
        Str255 text("stale");
        GetIndString(text, c.list, c.index);
        EXPECT_EQ(text.ToString(), c.expected) << c.list << "/" << c.index;
    }
    Str255 text;
    GetString(text, 7);
    EXPECT_EQ(text.ToString(), "only");
    GetString(text, 8);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ResourceManager, SaverRestoresTheCurrentFile)
{
    TempFolder folder;
    MakeResFile(folder, "a", {});
    MakeResFile(folder, "b", {});
    OpenResFile a(folder / "a", fsRdPerm);
    OpenResFile b(folder / "b", fsRdPerm);
    {
        // Makes a current until the scope ends, when b becomes current again.
        StResFileSaver saver(a.RefNum());
        EXPECT_EQ(CurResFile(), a.RefNum());
        // The refused handle stays with the caller, so a UniqueHandle disposes of it.
        const UniqueHandle refused(HandleOf("x"));
        AddResource(refused.get(), 'TEST', 1, ""); // a is read-only
        EXPECT_EQ(ResError(), wrPermErr);
    }
    EXPECT_EQ(CurResFile(), b.RefNum());
    EXPECT_EQ(ResError(), wrPermErr); // restoring does not hide the last error
}

TEST(ResourceManager, ApplicationResourceFileComesFromTheBundleFolder)
{
    TempFolder folder;
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = std::getenv("SLIDARA_BUNDLE") ? std::getenv("SLIDARA_BUNDLE") : "";
    setenv("SLIDARA_BUNDLE", (folder / "bundle").c_str(), 1);

    SInt16 refNum = 0;
    // The folder exists but has no resource file in it, which gives the plain "not found" error.
    std::filesystem::create_directory(folder / "bundle");
    EXPECT_EQ(OpenApplicationResFile(refNum), fnfErr);

    const Bytes list = StringList({"SlidaraLive Preferences"}, 1);
    MakeResFile(folder, "bundle/SlidaraLive.rsrc", {{'STR#', 201, "", std::string(list.begin(), list.end())}});
    ASSERT_EQ(OpenApplicationResFile(refNum), noErr);
    EXPECT_EQ(CurResFile(), refNum);
    Str255 name;
    GetIndString(name, 201, 1);
    EXPECT_EQ(name.ToString(), "SlidaraLive Preferences");
    // Closed by hand, since this number does not come from an OpenResFile.
    CloseResFile(refNum);

    // An empty saved value stands for a variable that was not set.
    if (saved.empty())
        unsetenv("SLIDARA_BUNDLE");
    else
        setenv("SLIDARA_BUNDLE", saved.c_str(), 1);
}

TEST(ResourceManager, ResourcesKeptInMemoryAreReadAndWrittenBackIntoTheirBlock)
{
    Bytes block;
    // The file keeps using block and writes into it on closing, so block has to outlive the open
    // file.
    const SInt16 refNum = OpenResFileInMemory(block, fsRdWrPerm);
    ASSERT_GT(refNum, 0);
    EXPECT_EQ(CurResFile(), refNum);
    AddResource(HandleOf("settings"), 'PREF', 128, Str255("kept"));
    ASSERT_EQ(ResError(), noErr);
    // The block is parsed only after this call, which writes the added resource into it.
    CloseResFile(refNum);
    ASSERT_EQ(ResError(), noErr);
    ResourceFileContents contents;
    ASSERT_EQ(ResourceFileFormat::Parse(block, contents), noErr);
    ASSERT_EQ(contents.resources.size(), 1u);

    // Two files opened from blocks are two files, also when their bytes are the same.
    Bytes copy = block;
    const SInt16 first = OpenResFileInMemory(block, fsRdPerm);
    const SInt16 second = OpenResFileInMemory(copy, fsRdPerm);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    // The file opened last is current, so this reads from second.
    EXPECT_EQ(TextOf(Get1NamedResource('PREF', Str255("kept"))), "settings");
    // A resource that a read-only file refuses stays its caller's.
    const Handle refused = HandleOf("x");
    AddResource(refused, 'PREF', 129, Str255());
    EXPECT_EQ(ResError(), wrPermErr);
    DisposeHandle(refused);
    CloseResFile(second);
    CloseResFile(first);

    // Eight bytes are fewer than the 16 of a header, so the block cannot be a resource file.
    // Unlike an empty block, which opens as a new file, it is an error.
    Bytes damaged{0, 0, 0, 16, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(OpenResFileInMemory(damaged, fsRdPerm), -1);
    EXPECT_EQ(ResError(), mapReadErr);
}
