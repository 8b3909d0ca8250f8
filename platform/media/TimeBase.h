// Time bases of the movie toolkit: a clock that reads a value in any time scale, running at a
// rate (0: stopped where it was set). Owned by whoever made it (DisposeTimeBase).
#pragma once

#include "media/Movies.h"
#include "toolbox/MacTypes.h"

class TimeBaseObject;
using TimeBase = TimeBaseObject*;

struct TimeRecord {
    SInt64 value = 0;
    TimeScale scale = 0;
    TimeBase base = nullptr;
};

// A stopped time base at 0; GetMoviesError tells whether it could be made.
TimeBase NewTimeBase();
void DisposeTimeBase(TimeBase tb);
void SetTimeBaseRate(TimeBase tb, Fixed rate);
Fixed GetTimeBaseRate(TimeBase tb);
void SetTimeBaseValue(TimeBase tb, TimeValue t, TimeScale scale);
// The time now, in the scale asked for (0 for a scale of 0 or no time base).
TimeValue GetTimeBaseTime(TimeBase tb, TimeScale scale, TimeRecord* tr);
