// Times of day as text, in the user's own form (the desktop's locale).
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

// The time of dateTime (seconds since 1904, local time) in the locale's short form, with the
// seconds when asked. The locale stands for the international resources, so intlHandle is
// not read.
void TimeString(UInt32 dateTime, Boolean wantSeconds, Str255& result, const void* intlHandle = nullptr);
