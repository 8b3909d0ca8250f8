#include "framework/UGAColorRamp.h"

#include <algorithm>

RGBColor UGAColorRamp::GetColor(SInt8 index)
{
    const auto step = static_cast<UInt16>(std::clamp<int>(index, colorRamp_White, colorRamp_Black));
    // Gray n is 0xFFFF - n * 0x1111; black follows Gray12 (0x3333) at 0.
    const UInt16 level = step == colorRamp_Black ? 0 : static_cast<UInt16>(0xFFFF - step * 0x1111);
    return RGBColor{level, level, level};
}
