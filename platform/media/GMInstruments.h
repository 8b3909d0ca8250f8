// The General MIDI instruments by number (1 to 128), their sixteen families, and the drum
// kits, numbered from kFirstDrumkit + 1 as the note allocator counts them (kFirstDrumkit + 1
// is the standard kit, program 1 of the drum bank).
#pragma once

#include "toolbox/MacTypes.h"

#include <string>

enum : SInt32 {
    kFirstGMInstrument = 1,
    kLastGMInstrument = 128,
    kFirstDrumkit = 16384,
    kLastDrumkit = 16384 + 128,
};

namespace GMInstruments {

bool IsMelodic(SInt32 number);
bool IsDrumkit(SInt32 number);
// The drum bank's program (0-based) of a drum kit number (kFirstDrumkit itself: the standard kit).
int DrumProgram(SInt32 number);
// The instrument's name ("Acoustic Grand Piano", "Standard Kit", ...); empty for a number
// that is neither.
std::string Name(SInt32 number);
// The family of a melodic instrument ("Piano", "Organ", ...) or "Drum Kits".
std::string Family(SInt32 number);
// The families in their order (16 melodic, then the drum kits).
int FamilyCount();
std::string FamilyName(int index);

} // namespace GMInstruments
