// The Appearance colour ramp: the greys that bevels, frames and dimmed controls are drawn
// with, from white (0) through Gray1 (1) ... Gray12 (12) to black (13), 0x1111 apart.
#pragma once

#include "toolbox/MacTypes.h"

enum : SInt8 {
    colorRamp_White = 0,
    colorRamp_Gray1 = 1,
    colorRamp_Gray7 = 7,
    colorRamp_Gray9 = 9,
    colorRamp_Gray12 = 12,
    colorRamp_Black = 13,
};

class UGAColorRamp {
public:
    // The ramp's colour of that index; indexes outside the ramp are pinned to its ends.
    static RGBColor GetColor(SInt8 index);
    static RGBColor GetWhiteColor() { return GetColor(colorRamp_White); }
    static RGBColor GetBlackColor() { return GetColor(colorRamp_Black); }
};
