// QuickDraw's random generator (a Lehmer generator on the global seed).
#pragma once

#include "toolbox/MacTypes.h"

// The seed, as QuickDraw's global randSeed.
SInt32& QDRandSeed();
// Next value in -32767..32767.
SInt16 Random();
