// The system alert sound.
#pragma once

#include "toolbox/MacTypes.h"

void SysBeep(SInt16 duration);
// How many beeps there were since start-up (tests check that a beep came).
UInt32 SysBeepCount();
