#include "files/Files.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"

#include "TempFolder.h"
#include "tests/platform/files/FileTestSupport.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(LFileStream, WritesAndReadsTheDataFork)
{
    TempFolder temp;
    LFileStream stream(SpecFor(temp / "data.bin"));
    stream.CreateNewDataFile('ttxt', 'TEXT');
    stream.OpenDataFork(fsRdWrPerm);
    stream << UInt32('XCSL') << SInt16(-7);
    EXPECT_EQ(stream.GetLength(), 6);
    stream.SetMarker(0, streamFrom_Start);
    UInt32 tag = 0;
    SInt16 value = 0;
    SInt32 extra = -1;
    stream >> tag >> value >> extra;
    EXPECT_EQ(tag, UInt32('XCSL'));
    EXPECT_EQ(value, -7);
    EXPECT_EQ(extra, 0);
    EXPECT_TRUE(stream.RanOut());
    stream.SetLength(2);
    EXPECT_EQ(stream.GetMarker(), 2);
    stream.CloseDataFork();
    EXPECT_EQ(ReadAllBytes(temp / "data.bin"), (std::vector<unsigned char>{'X', 'C'}));
}

TEST(LFileStream, PermissionsAreHonouredAndMissingFilesThrow)
{
    TempFolder temp;
    temp.Write("a.txt", "abc");
    LFileStream reader(SpecFor(temp / "a.txt"));
    reader.OpenDataFork(fsRdPerm);
    EXPECT_THROW(reader.WriteBlock("x", 1), LException);
    EXPECT_THROW(reader.OpenDataFork(fsRdPerm), LException);

    LFileStream missing(SpecFor(temp / "none.txt"));
    try {
        missing.OpenDataFork(fsRdPerm);
        FAIL() << "opened a missing file";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), fnfErr);
    }
}

TEST(LFileStream, ReplacementTakesEffectOnlyWhenCommitted)
{
    TempFolder temp;
    const auto target = temp.Write("show.slidara", "old contents");
    const FSSpec spec = SpecFor(target);
    FInfo info;
    info.fdType = 'pSET';
    info.fdCreator = 'COSL';
    info.fdFlags = kIsStationery;
    ASSERT_EQ(FSpSetFInfo(spec, info), noErr);
    ASSERT_EQ(FSpWriteResourceFork(spec, std::vector<UInt8>{1, 2, 3}), noErr);

    {
        LFileStream abandoned(spec);
        abandoned.OpenDataForkForReplace();
        abandoned << UInt32(1) << UInt32(2);
        // Going out of scope without committing: as if writing had failed half-way.
    }
    const std::string old = "old contents";
    EXPECT_EQ(ReadAllBytes(target), std::vector<unsigned char>(old.begin(), old.end()));

    LFileStream writer(spec);
    writer.OpenDataForkForReplace();
    writer << UInt16(0xBEEF);
    writer.CommitReplace();
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{0xBE, 0xEF}));

    FInfo after;
    ASSERT_EQ(FSpGetFInfo(spec, after), noErr);
    EXPECT_EQ(after, info);
    std::vector<UInt8> fork;
    ASSERT_EQ(FSpReadResourceFork(spec, fork), noErr);
    EXPECT_EQ(fork, (std::vector<UInt8>{1, 2, 3}));

    // No temporary file is left behind.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(temp.Path()))
        ++count;
    EXPECT_EQ(count, 3u); // the file, its sidecar and the XDG folder
}

TEST(LFileStream, ReplacementCreatesAFileThatDidNotExist)
{
    TempFolder temp;
    LFileStream writer(SpecFor(temp / "new.txt"));
    writer.OpenDataForkForReplace();
    writer.WriteBlock("hi", 2);
    writer.CommitReplace();
    EXPECT_EQ(ReadAllBytes(temp / "new.txt"), (std::vector<unsigned char>{'h', 'i'}));
}

TEST(LFileStream, AForkOpenForReadingGivesItsBytesWhereverTheMarkerGoes)
{
    // Longer than a block read ahead, so that records straddle the blocks' edges.
    TempFolder temp;
    std::string bytes;
    for (int i = 0; i < 200'000; ++i)
        bytes += char('a' + (i * 7 + i / 251) % 26);
    temp.Write("records.bin", bytes);
    LFileStream reader(SpecFor(temp / "records.bin"));
    reader.OpenDataFork(fsRdPerm);
    const auto expectAt = [&](SInt64 at, SInt32 count) {
        reader.SetMarker(at, streamFrom_Start);
        std::string got(std::size_t(count), '\0');
        reader.ReadBlock(got.data(), count);
        EXPECT_EQ(got, bytes.substr(std::size_t(at), std::size_t(count))) << at << " " << count;
        EXPECT_EQ(reader.GetMarker(), at + count);
    };
    for (SInt64 at = 0; at + 348 <= SInt64(bytes.size()); at += 348 * 37)
        expectAt(at, 348);
    expectAt(65'530, 20);    // across the first block's end
    expectAt(10, 300);       // back into a block read before
    expectAt(70'000, 100'000); // more than a block at once
    // A read past the end gives what is there and runs out.
    reader.SetMarker(SInt64(bytes.size()) - 4, streamFrom_Start);
    std::string tail(8, '\0');
    reader.ReadBlock(tail.data(), 8);
    EXPECT_EQ(tail.substr(0, 4), bytes.substr(bytes.size() - 4));
    EXPECT_TRUE(reader.RanOut());
}

// A file written whole appears under its name only with all of it behind it, new files too: a
// writer killed part-way leaves no file of that name (and the old one as it was).
TEST(LFileStream, AWriterKilledPartWayLeavesNoFileOfThatName)
{
    TempFolder temp;
    temp.Write("old.slidara", "old bytes");
    for (const char* name : {"new.slidara", "old.slidara"}) {
        SCOPED_TRACE(name);
        const FSSpec file = SpecFor(temp / name);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            LFileStream::WriteWhole(file, 'COSL', 'pSET', [](LStream& stream) {
                stream << UInt32('XCSL');
                ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "new.slidara"));
    EXPECT_EQ(ReadAllBytes(temp / "old.slidara"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
}

// A file that its owner made read-only is locked: it is not replaced, though its folder would
// allow that; another name in the folder is written as always.
TEST(LFileStream, ALockedFileIsNotReplaced)
{
    TempFolder temp;
    const auto locked = temp.Write("locked.slidara", "kept");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                             | std::filesystem::perms::others_read);
    const auto write = [](LStream& stream) { stream << UInt32('XCSL'); };
    try {
        LFileStream::WriteWhole(SpecFor(locked), 'COSL', 'pSET', write);
        ADD_FAILURE() << "the locked file was replaced";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), fLckdErr);
    }
    EXPECT_EQ(ReadAllBytes(locked), (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(std::filesystem::status(locked).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_TRUE(LFileStream::WriteWhole(SpecFor(temp / "other.slidara"), 'COSL', 'pSET', write));
    EXPECT_EQ(ReadAllBytes(temp / "other.slidara"), (std::vector<unsigned char>{'X', 'C', 'S', 'L'}));
}
