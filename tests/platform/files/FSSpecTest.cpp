/*
 * Pins the stored form of FSSpec: a big-endian volume number and folder ID, then a length byte at
 * offset 6 and a name field of 63 bytes, offsets 7 to 69.
 */
#include "files/FSSpec.h"

#include <gtest/gtest.h>

TEST(FSSpec, StoredFormRoundTripsBigEndian)
{
    FSSpec spec{-2, 0x01020304, Str63("Ünïcode name.jpg")};
    UInt8 stored[kFSSpecStoredSize];
    StoreFSSpec(spec, stored);
    EXPECT_EQ(stored[0], 0xFF);
    EXPECT_EQ(stored[1], 0xFE);
    EXPECT_EQ(stored[2], 0x01);
    EXPECT_EQ(stored[5], 0x04);
    EXPECT_EQ(stored[6], spec.name.Length());
    EXPECT_EQ(stored[69], 0);
    EXPECT_EQ(LoadFSSpec(stored), spec);
    EXPECT_FALSE(spec.IsNone());
    EXPECT_TRUE(FSSpec{}.IsNone());
}

TEST(FSSpec, AnOversizedLengthByteIsClampedToTheField)
{
    UInt8 stored[kFSSpecStoredSize] = {};
    // A length of 255 would reach far past the 63 bytes that follow, so loading has to cut it.
    stored[6] = 255;
    for (int i = 7; i < 70; ++i)
        stored[i] = 'a';
    EXPECT_EQ(LoadFSSpec(stored).name.Length(), 63u);
}
