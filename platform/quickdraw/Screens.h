// The screens as QuickDraw sees them: the main screen (Qt's primary screen), the desktop's
// gray region (every screen) and the strip at the top of the main screen that the desktop
// keeps for its own bars, which stands where the menu bar was. Global coordinates. Without a
// screen (no GUI application yet) the main screen is 1024 x 768 at 32 bits.
#pragma once

#include "quickdraw/MacRegion.h"
#include "toolbox/MacTypes.h"

struct GDevice {
    Rect gdRect;          // bounds of the screen
    SInt16 pixelSize = 32;
};

GDevice GetMainDevice();
// The union of every screen; the region belongs to the system (never disposed of by callers)
// and is brought up to date by each call.
RgnHandle GetGrayRgn();
SInt16 GetMBarHeight();
