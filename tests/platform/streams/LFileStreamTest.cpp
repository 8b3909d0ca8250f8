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
