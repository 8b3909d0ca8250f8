// Time as the toolbox counts it: ticks of 1/60 s since start-up on a monotonic clock, and
// seconds since 1 January 1904 for dates. Tests install a clock of their own.
#pragma once

#include "toolbox/MacTypes.h"

#include <functional>

UInt32 TickCount();
// Microseconds since start-up on the same clock (whole ticks under a test clock), for the
// players that time sound and pictures more finely than a tick.
UInt64 Microseconds();
// Seconds since 1 January 1904, local time, as file dates and the clock are kept.
UInt32 GetDateTime();
void GetDateTime(UInt32* secs);

// Converts between the 1904-based date and Unix time (UTC seconds).
UInt32 UnixTimeToMacDate(SInt64 unixSeconds);
SInt64 MacDateToUnixTime(UInt32 macSeconds);

namespace TestClock {
// Replaces the tick source (nullptr restores the real clock). The test owns the time.
void Install(std::function<UInt32()> tickSource);
void Uninstall();
// True while a test clock or a test sleeper stands in for the real clock.
bool IsInstalled();
// What Delay and other waits call to let time pass; a test clock advances instead of sleeping.
void SetSleeper(std::function<void(UInt32 ticks)> sleeper);
void Sleep(UInt32 ticks);
// Lets time pass until TickCount reaches tick (at once when it has): on the real clock to the
// tick's very start, on a test clock through its sleeper.
void SleepUntil(UInt32 tick);
} // namespace TestClock
