// The Time Manager: tasks that run on a thread of their own at absolute deadlines. A task is
// inserted once (InsXTime) and runs once each time it is primed (PrimeTime). Priming it again
// from inside its own routine counts the delay from the deadline it ran for, not from when it
// ran, so a task that primes itself keeps its period without drifting. RmvTime takes a task
// out and, unless called by the task itself, waits for a run in progress to end. Every task
// runs on the same thread, one at a time: a routine must not block, and what it shares with
// the main thread must be atomic.
#pragma once

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

struct TMTask;
using TimerProcPtr = void (*)(TMTask* task);
using TimerUPP = TimerProcPtr;

// The task record. The routine finds what it works on through the record's address, as the
// record is usually the first member of a larger one.
struct TMTask {
    TimerUPP tmAddr = nullptr;
    SInt32 tmCount = 0;
    SInt32 tmWakeUp = 0;
    SInt32 tmReserved = 0;
};

TimerUPP NewTimerUPP(TimerProcPtr routine);
void DisposeTimerUPP(TimerUPP routine);

// qErr for a task inserted twice or not inserted; paramErr for a null task or routine.
constexpr OSErr qErr = -1;
OSErr InsXTime(TMTask* task);
// Runs the task once after the delay: count > 0 milliseconds, count < 0 microseconds (-count).
OSErr PrimeTime(TMTask* task, SInt32 count);
OSErr RmvTime(TMTask* task);

// Tests run the tasks on a clock of their own, in microseconds, still on the Time Manager's
// thread: from Install on the time stands at 0 and moves only when the test advances it.
namespace TestTimeManager {
void Install();
// Back to the monotonic clock (tasks primed meanwhile are then overdue).
void Uninstall();
// Moves the time on and returns once every task due by then has run, also those that a run
// primes for a time already reached. Never from inside a task.
void Advance(SInt64 micros);
// Microseconds since Install.
SInt64 Now();

// The test clock for as long as it lives.
class Scope {
public:
    Scope() { Install(); }
    ~Scope() { Uninstall(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
} // namespace TestTimeManager
