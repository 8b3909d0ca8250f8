#include "FileTestSupport.h"
#include "TempFolder.h"

#include "files/ReplacingFile.h"
#include "toolbox/MacErrors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As a write killed an hour ago left it.
void MakeOld(const fs::path& item)
{
    fs::last_write_time(item, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// A lock held as a writer in another process holds it (locks belong to the opened file).
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : mFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_EQ(::flock(mFd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(mFd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int mFd;
};

} // namespace

// Only the temporary files of killed writes go: of the temporary names, regular files, not held
// by a writer and not written to for a while.
TEST(ReplacingFile, LeftoversOfKilledWritesAreRemovedAndNothingElse)
{
    TempFolder tmp;
    const fs::path folder = tmp / "set";
    const std::set<std::string> kept = {
        "show.slidara",
        ".sltmp-held01",   // a writer holds it
        ".sltmp-young1",   // just made: its writer may not hold it yet
        ".sltmp-abc12",    // other names
        ".sltmp-abc1234",
        ".sltmp-ab.123",
        "sltmp-abc123",
        ".sltmp-dir123",   // a folder
        ".sltmp-link12",   // a link, to a file that is not ours to remove
    };
    for (const std::string& name : kept) {
        if (name == ".sltmp-dir123")
            fs::create_directories(folder / name);
        else if (name != ".sltmp-link12")
            tmp.Write("set/" + name, "bytes");
    }
    tmp.Write("elsewhere.txt", "keep me");
    fs::create_symlink(tmp / "elsewhere.txt", folder / ".sltmp-link12");
    tmp.Write("set/.sltmp-Killed", "half a set");
    tmp.Write("set/.sltmp-0aZ9x8", "another");
    for (const std::string& name : kept)
        if (name != ".sltmp-young1" && name != ".sltmp-link12")
            MakeOld(folder / name);
    MakeOld(folder / ".sltmp-Killed");
    MakeOld(folder / ".sltmp-0aZ9x8");

    const HeldLock held(folder / ".sltmp-held01");
    EXPECT_EQ(RemoveLeftoverReplacements(folder), 2u);
    EXPECT_EQ(Names(folder), kept);
    EXPECT_TRUE(fs::exists(tmp / "elsewhere.txt"));
}

// A file being written is held until it has taken the target's place, however long ago it was
// last written to; one that is given up goes.
TEST(ReplacingFile, AWriteInProgressIsNeverTakenForALeftover)
{
    TempFolder tmp;
    tmp.Write("set/show.slidara", "old");
    const fs::path target = tmp / "set/show.slidara";
    {
        ReplacingFile file(target);
        ASSERT_EQ(file.Error(), noErr);
        ASSERT_EQ(file.WriteAll(std::vector<UInt8>{'n', 'e', 'w'}), noErr);
        for (const std::string& name : Names(tmp / "set"))
            if (name != "show.slidara")
                MakeOld(tmp / "set" / name);
        EXPECT_EQ(RemoveLeftoverReplacements(tmp / "set"), 0u);
        EXPECT_EQ(Names(tmp / "set").size(), 2u);
        ASSERT_EQ(file.Commit(), noErr);
    }
    EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(Names(tmp / "set"), std::set<std::string>{"show.slidara"});
}
