/*
 * Writes values to an LDataStream in memory and reads them back, checking the byte layout, the
 * marker and what happens at the end of the data. Reads and writes share one marker, so a test
 * that reads what it has just written must first set the marker back or open a second stream on
 * the bytes. Reading too far does not throw: it fills with zeros and is noted in RanOut and
 * MissingBytes, while a negative length does throw.
 */
#include "streams/LDataStream.h"
#include "toolbox/LException.h"

#include <gtest/gtest.h>

TEST(LDataStream, WritesEveryWidthBigEndianAndReadsItBack)
{
    LDataStream out;
    out << UInt8(0x12) << SInt8(-2) << UInt16(0x3456) << SInt16(-3) << UInt32(0x789ABCDE) << SInt32(-4)
        << UInt64(0x0102030405060708ULL) << SInt64(-5) << true << false;
    // The high byte comes first and negative numbers are in two's complement: -2 in one byte is
    // FE, -3 in two bytes is FF FD. Only these ten bytes are compared directly; the rest is
    // checked by reading back.
    const std::vector<UInt8> expectedStart = {0x12, 0xFE, 0x34, 0x56, 0xFF, 0xFD, 0x78, 0x9A, 0xBC, 0xDE};
    ASSERT_EQ(out.GetLength(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 1 + 1);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), out.GetData().begin()));

    LDataStream in(out.GetData());
    UInt8 u8 = 0;
    SInt8 s8 = 0;
    UInt16 u16 = 0;
    SInt16 s16 = 0;
    UInt32 u32 = 0;
    SInt32 s32 = 0;
    UInt64 u64 = 0;
    SInt64 s64 = 0;
    bool yes = false;
    bool no = true;
    in >> u8 >> s8 >> u16 >> s16 >> u32 >> s32 >> u64 >> s64 >> yes >> no;
    EXPECT_EQ(u8, 0x12);
    EXPECT_EQ(s8, -2);
    EXPECT_EQ(u16, 0x3456);
    EXPECT_EQ(s16, -3);
    EXPECT_EQ(u32, 0x789ABCDEu);
    EXPECT_EQ(s32, -4);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(s64, -5);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.RanOut());
}

TEST(LDataStream, ReadingPastTheEndGivesZerosAndCountsWhatWasMissing)
{
    LDataStream in(std::vector<UInt8>{0xAB, 0xCD, 0xEF});
    // Starts with all bits set, so that the zero filled in for the missing byte can be seen: AB CD
    // EF and one zero give ABCDEF00.
    UInt32 value = 0xFFFFFFFF;
    in >> value;
    EXPECT_EQ(value, 0xABCDEF00u);
    EXPECT_TRUE(in.RanOut());
    EXPECT_EQ(in.MissingBytes(), 1);

    SInt16 more = -1;
    in >> more;
    EXPECT_EQ(more, 0);
    // The count adds up over reads: one byte was missing before, and both bytes of this SInt16.
    EXPECT_EQ(in.MissingBytes(), 3);

    UInt8 block[4] = {1, 2, 3, 4};
    SInt32 count = 4;
    // One before the end of three bytes is offset 2, so a single byte is left. GetBytes changes
    // count from the 4 asked for to the 1 it got, and clears the rest of the block.
    in.SetMarker(-1, streamFrom_End);
    EXPECT_EQ(in.GetBytes(block, count), eofErr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(block[0], 0xEF);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[3], 0);
}

TEST(LDataStream, MarkerMovesFromEachOriginAndStaysInside)
{
    LDataStream s(std::vector<UInt8>(10, 0));
    s.SetMarker(4, streamFrom_Start);
    EXPECT_EQ(s.GetMarker(), 4);
    s.SetMarker(3, streamFrom_Marker);
    EXPECT_EQ(s.GetMarker(), 7);
    s.SetMarker(-2, streamFrom_End);
    EXPECT_EQ(s.GetMarker(), 8);
    // A target outside the data is moved to the nearest end: 100 becomes 10, and 10 - 100 becomes
    // 0.
    s.SetMarker(100, streamFrom_Start);
    EXPECT_EQ(s.GetMarker(), 10);
    s.SetMarker(-100, streamFrom_Marker);
    EXPECT_EQ(s.GetMarker(), 0);
}

TEST(LDataStream, WritingInTheMiddleOverwritesAndSetLengthCuts)
{
    LDataStream s(std::vector<UInt8>{1, 2, 3, 4, 5});
    s.SetMarker(1, streamFrom_Start);
    s << UInt16(0x0909);
    EXPECT_EQ(s.GetData(), (std::vector<UInt8>{1, 9, 9, 4, 5}));
    // The write left the marker at 1 + 2 = 3, which is past the new length, so the cut pulls it
    // back to 2.
    s.SetLength(2);
    EXPECT_EQ(s.GetMarker(), 2);
    EXPECT_EQ(s.GetData(), (std::vector<UInt8>{1, 9}));
    EXPECT_THROW(s.SetLength(-1), LException);
}

TEST(LDataStream, PascalStringsTakeTheirLengthAndAreClampedToTheField)
{
    LDataStream s;
    s << Str255("héllo") << Str255("a longer text than fits");
    // Each string is a length byte and its text. The é takes two bytes in UTF-8, so "héllo" counts
    // 6.
    EXPECT_EQ(s.GetLength(), 1 + 6 + 1 + 23);
    s.SetMarker(0, streamFrom_Start);
    Str255 first;
    Str31 shortField;
    s >> first;
    EXPECT_EQ(first.ToString(), "héllo");
    s >> shortField;
    EXPECT_EQ(shortField.Length(), 23u);
    EXPECT_FALSE(s.RanOut());

    // A length byte that promises more than the data holds.
    LDataStream damaged(std::vector<UInt8>{200, 'a', 'b'});
    Str255 text;
    damaged >> text;
    EXPECT_TRUE(damaged.RanOut());
}
