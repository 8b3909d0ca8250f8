/*
 * Drives the data-fork calls on files in a temporary folder and checks both the error returned and
 * the state left behind. The first test is one running sequence on a single reference number, so
 * each expectation depends on the mark and length left by the steps before it. The second covers a
 * fork opened for reading only and a file that does not exist.
 */
#include "FileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(OpenDataFork, WritesSkipsAndCutsByReferenceNumber)
{
    TempFolder temp;
    const FSSpec spec = SpecFor(temp / "out.jpg");
    ASSERT_EQ(FSpCreate(spec, kUnknownCreator, 'JPEG', smSystemScript), noErr);
    SInt16 refNum = 0;
    ASSERT_EQ(FSpOpenDF(spec, fsRdWrPerm, &refNum), noErr);
    ASSERT_EQ(SetFPos(refNum, fsFromStart, 0), noErr);
    SInt32 count = 4;
    ASSERT_EQ(FSWrite(refNum, &count, "abcd"), noErr);
    EXPECT_EQ(count, 4);
    // Moving forward from the mark stops at the end of the file.
    EXPECT_EQ(SetFPos(refNum, fsFromMark, 10), eofErr);
    SInt32 position = -1;
    ASSERT_EQ(GetFPos(refNum, &position), noErr);
    EXPECT_EQ(position, 4);
    // The refused move left the mark at 4, so two back is 2. Writing XYZ there replaces "cd" and
    // adds one byte, giving "abXYZ" with a length of 5.
    EXPECT_EQ(SetFPos(refNum, fsFromMark, -2), noErr);
    count = 3;
    ASSERT_EQ(FSWrite(refNum, &count, "XYZ"), noErr);
    SInt32 length = 0;
    ASSERT_EQ(GetEOF(refNum, &length), noErr);
    EXPECT_EQ(length, 5);
    ASSERT_EQ(SetEOF(refNum, 3), noErr);
    EXPECT_EQ(SetFPos(refNum, fsFromStart, -1), posErr);

    ASSERT_EQ(SetFPos(refNum, fsFromStart, 0), noErr);
    char buffer[8] = {};
    count = 8;
    // The cut to 3 left "abX". Asking for 8 bytes therefore reports eofErr, yet the 3 bytes
    // present are still delivered and count says so.
    EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, 3), "abX");
    ASSERT_EQ(FSClose(refNum), noErr);
    EXPECT_EQ(FSClose(refNum), rfNumErr);
    count = 1;
    EXPECT_EQ(FSWrite(refNum, &count, "q"), rfNumErr);
}

TEST(OpenDataFork, ReadOnlyForksRefuseWritesAndMissingFilesDoNotOpen)
{
    TempFolder temp;
    SInt16 refNum = 0;
    EXPECT_EQ(FSpOpenDF(SpecFor(temp / "none"), fsRdPerm, &refNum), fnfErr);
    ASSERT_EQ(FSpOpenDF(SpecFor(temp.Write("r.txt", "r")), fsRdPerm, &refNum), noErr);
    SInt32 count = 1;
    EXPECT_EQ(FSWrite(refNum, &count, "w"), wrPermErr);
    EXPECT_EQ(SetEOF(refNum, 0), wrPermErr);
    EXPECT_EQ(FSClose(refNum), noErr);
    EXPECT_EQ(ReadAllBytes(temp / "r.txt"), std::vector<unsigned char>{'r'});
}
