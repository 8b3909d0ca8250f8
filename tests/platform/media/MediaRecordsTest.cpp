/*
 * Checks the big-endian stored form of an image description at fixed offsets and back again, then
 * the matrix calls by the rectangles they produce. Single bytes are compared because a round trip
 * alone would still pass if storing and loading swapped the same two fields. Rect lists top, left,
 * bottom, right, and the expected corners must be read in that order.
 */
#include "media/ImageDescription.h"
#include "media/MatrixRecord.h"

#include <gtest/gtest.h>

#include <array>

TEST(ImageDescription, StoredFormHasTheFieldsAtTheirOffsets)
{
    ImageDescription d;
    d.idSize = 86;
    d.cType = 'jpeg';
    d.width = 640;
    d.height = 480;
    d.hRes = IntToFixed(72);
    d.vRes = IntToFixed(300);
    d.dataSize = 123456;
    d.frameCount = 1;
    d.name.Assign("Photo - JPEG");
    d.depth = 40;
    d.clutID = -1;
    std::array<UInt8, kImageDescriptionStoredSize> bytes{};
    StoreImageDescription(d, bytes.data());
    EXPECT_EQ(bytes[3], 86);
    EXPECT_EQ(bytes[4], 'j');
    EXPECT_EQ((bytes[32] << 8) | bytes[33], 640);
    EXPECT_EQ((bytes[34] << 8) | bytes[35], 480);
    EXPECT_EQ((bytes[36] << 8) | bytes[37], 72);
    // The name takes 32 bytes, a length byte at 50 and up to 31 characters, so the depth follows
    // at 82.
    EXPECT_EQ(bytes[50], 12);
    EXPECT_EQ(bytes[51], 'P');
    EXPECT_EQ((bytes[82] << 8) | bytes[83], 40);
    EXPECT_EQ(bytes[84], 0xFF);
    EXPECT_EQ(LoadImageDescription(bytes.data()), d);

    bytes[50] = 200; // a damaged name length stays within its field
    EXPECT_EQ(LoadImageDescription(bytes.data()).name.Length(), 31u);
}

TEST(MatrixRecord, TransformsBoundsLikeTheToolkit)
{
    const Rect r{0, 0, 2, 3}; // 3 wide, 2 high
    MatrixRecord m;
    EXPECT_EQ(TransformBounds(m, r), r);
    // The quarter turn takes (x, y) to (-y, x): x from 0 to 3 becomes rows 0 to 3, y from 0 to 2
    // becomes columns -2 to 0.
    RotateMatrix(&m, IntToFixed(90), 0, 0);
    EXPECT_EQ(TransformBounds(m, r), (Rect{0, -2, 3, 0}));
    MatrixRecord flip;
    ScaleMatrix(&flip, -kFixed1, kFixed1, 0, 0);
    // Each call acts after what the matrix already holds. Turning before the flip would give {0,
    // 0, 3, 2} instead.
    RotateMatrix(&flip, IntToFixed(90), 0, 0);
    EXPECT_EQ(TransformBounds(flip, r), (Rect{-3, -2, 0, 0}));
    MatrixRecord moved;
    ScaleMatrix(&moved, IntToFixed(2), IntToFixed(2), 0, 0);
    // The offset comes after the scale and is not doubled: bottom is 2 * 2 - 5 = -1.
    TranslateMatrix(&moved, IntToFixed(10), IntToFixed(-5));
    EXPECT_EQ(TransformBounds(moved, r), (Rect{-5, 10, -1, 16}));
    EXPECT_DOUBLE_EQ(MatrixScaleX(moved), 2.0);

    MatrixRecord a;
    MatrixRecord b;
    RotateMatrix(&a, IntToFixed(90), 0, 0);
    ConcatMatrix(&a, &b);
    EXPECT_EQ(b, a);
}
