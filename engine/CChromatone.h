// The Chromatone player: plays the colour under the mouse as notes. For now only the defaults
// of a slide's settings live here.
#pragma once

#include "engine/SlideRecords.h"

class CChromatone {
public:
    // Red 1, blue 49, green 39, sensitivity 20, tolerance 0, key 0, scale 31.
    static void InitChromatoneSet(ChromatoneSet& set);
};
