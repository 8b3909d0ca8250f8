#include "engine/CChromatone.h"

void CChromatone::InitChromatoneSet(ChromatoneSet& set)
{
    set.redInstrument = 1;
    set.blueInstrument = 49;
    set.greenInstrument = 39;
    set.sensitivity = 20;
    set.tolerance = 0;
    set.key = 0;
    set.scale = 31;
}
