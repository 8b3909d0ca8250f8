// The Appearance grey ramp: white, twelve greys 0x1111 apart, black; pinned at its ends.
#include "framework/UGAColorRamp.h"

#include <gtest/gtest.h>

TEST(ColorRamp, GreysStepFromWhiteToBlack)
{
    const struct {
        SInt8 index;
        UInt16 level;
    } cases[] = {{-3, 0xFFFF}, {colorRamp_White, 0xFFFF}, {colorRamp_Gray1, 0xEEEE}, {colorRamp_Gray7, 0x8888},
                 {colorRamp_Gray9, 0x6666}, {colorRamp_Gray12, 0x3333}, {colorRamp_Black, 0}, {40, 0}};
    for (const auto& c : cases) {
        const RGBColor color = UGAColorRamp::GetColor(c.index);
        EXPECT_EQ(color.red, c.level) << int(c.index);
        EXPECT_EQ(color.green, c.level) << int(c.index);
        EXPECT_EQ(color.blue, c.level) << int(c.index);
    }
}
