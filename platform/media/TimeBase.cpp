/*
 * Keeps a clock as a time in seconds, the tick at which it held, and a rate; each reading works
 * out the present time from these three. Nothing runs between calls.
 */
#include "media/TimeBase.h"

#include "toolbox/Ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

class TimeBaseObject {
public:
    double seconds = 0;     // the time when it was last set
    UInt32 setAtTick = 0;
    Fixed rate = 0;

    double Now() const
    {
        // Set at 2 s with a rate of 0.5, a reading 120 ticks later gives 2 + 2 * 0.5 = 3 s.
        const double elapsed = double(TickCount() - setAtTick) / 60.0;
        return seconds + elapsed * FixedToDouble(rate);
    }
    void Restart()
    {
        seconds = Now();
        setAtTick = TickCount();
    }
};

TimeBase NewTimeBase()
{
    TimeBase tb = new (std::nothrow) TimeBaseObject;
    ReportMoviesError(tb ? noErr : memFullErr);
    if (tb)
        tb->setAtTick = TickCount();
    return tb;
}

void DisposeTimeBase(TimeBase tb)
{
    delete tb;
}

void SetTimeBaseRate(TimeBase tb, Fixed rate)
{
    if (!tb)
        return;
    // The time run so far is fixed at the old rate first; otherwise the new rate would also apply
    // to the past, and the time would jump.
    tb->Restart();
    tb->rate = rate;
}

Fixed GetTimeBaseRate(TimeBase tb)
{
    return tb ? tb->rate : 0;
}

void SetTimeBaseValue(TimeBase tb, TimeValue t, TimeScale scale)
{
    if (!tb || scale <= 0)
        return;
    tb->seconds = double(t) / scale;
    tb->setAtTick = TickCount();
}

TimeValue GetTimeBaseTime(TimeBase tb, TimeScale scale, TimeRecord* tr)
{
    TimeValue value = 0;
    if (tb && scale > 0) {
        const double v = std::round(tb->Now() * scale);
        value = TimeValue(std::clamp(v, double(std::numeric_limits<TimeValue>::min()),
                                     double(std::numeric_limits<TimeValue>::max())));
    }
    if (tr)
        *tr = TimeRecord{value, scale, tb};
    return value;
}
