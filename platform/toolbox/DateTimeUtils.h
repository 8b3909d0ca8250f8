// Dates as text, in the user's own form (the desktop's locale).
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

using DateForm = UInt8;
enum : DateForm {
    shortDate = 0,
    longDate = 1,
    abbrevDate = 2,
};

// The date of dateTime (seconds since 1904, local time) in the locale's short form, or its
// long form for the other two. The locale stands for the international resources, so
// intlHandle is not read.
void DateString(UInt32 dateTime, DateForm longFlag, Str255& result, const void* intlHandle = nullptr);
