#include "toolbox/PString.h"

#include <gtest/gtest.h>

TEST(PString, CutsOnCharacterBoundaryAndKeepsStoredBytes)
{
    // 31 ASCII letters then "é" (2 bytes): 33 bytes do not fit in Str31's 31.
    const std::string text = std::string(30, 'a') + "\xC3\xA9" + "b";
    Str31 s(text);
    EXPECT_EQ(s.Length(), 30u);
    EXPECT_EQ(s.ToString(), std::string(30, 'a'));

    // A stored length byte larger than its field is clamped, not trusted.
    UInt8 field[32] = {200, 'x', 'y'};
    Str31 stored;
    stored.AssignStored(field, sizeof field);
    EXPECT_EQ(stored.Length(), 31u);

    UInt8 out[64];
    Str63("hello").StoreTo(out);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(out[63], 0);
}

TEST(PString, MacRomanTextIsReadAsMacRoman)
{
    Str63 s;
    s.AssignBytes("caf\x8E"); // Mac Roman e-acute
    EXPECT_EQ(s.ToString(), "caf\xC3\xA9");
    EXPECT_EQ(s.Bytes(), "caf\x8E"); // written back unchanged
}

TEST(PString, ComparesIgnoringCaseWithFolding)
{
    EXPECT_EQ(Str31("Émile Ölund").CompareIgnoringCase(Str31("éMILE öLUND")), 0);
    EXPECT_LT(Str31("apple").CompareIgnoringCase(Str31("Banana")), 0);
    EXPECT_GT(Str31("b").CompareIgnoringCase(Str31("A")), 0);
}
