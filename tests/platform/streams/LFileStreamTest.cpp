#include "files/Files.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"

#include "TempFolder.h"
#include "tests/platform/files/FileTestSupport.h"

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
