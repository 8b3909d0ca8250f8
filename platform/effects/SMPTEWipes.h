// The SMPTE wipes by their standard numbers, in four families: edge wipes ('smpt': bars,
// boxes, barn doors, diagonals, bow ties, vees, zigzags), iris wipes ('smp2': shapes that
// grow from the middle), radial wipes ('smp3': clocks, fans, sweeps, saloon doors,
// windshields) and matrix wipes ('smp4': snakes, spirals, waterfalls over a grid of blocks).
// A wipe is an order field: for each pixel, when in the wipe (0..1) it turns from A to B.
#pragma once

#include "toolbox/MacTypes.h"

#include <span>

struct SMPTEWipe {
    SInt32 wipeID;
    OSType family;
    const char* name;
};

namespace SMPTEWipes {

// Every wipe, family by family, in the order of their numbers.
std::span<const SMPTEWipe> All();
// The wipe of that number; nullptr when there is none.
const SMPTEWipe* Find(SInt32 wipeID);
// The number a family shows for a wipe ID it does not know (its first wipe).
SInt32 FamilyDefault(OSType family);
// The wipe to render for an ID asked of a family: the ID when it is a wipe, else the
// family's first wipe.
SInt32 Resolve(OSType family, SInt32 wipeID);

// Fills the order field of one tile (width x height, row by row) for the wipe, scaled to
// 0..65535 across the tile. Returns how far the order moves across one pixel (in those units),
// typically, so that borders and soft edges can be measured in pixels.
SInt32 FillField(SInt32 wipeID, SInt32 width, SInt32 height, UInt16* field);

} // namespace SMPTEWipes
