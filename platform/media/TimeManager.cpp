/*
 * Keeps a table of inserted tasks and one thread that sleeps until the earliest primed deadline,
 * then runs that task's routine. Each run uses up the priming, so a task stays idle in the table
 * until it is primed again. One mutex guards the table, the clock and the note of which task is
 * running; it is released during a routine, which can therefore prime or remove tasks itself. One
 * condition variable wakes the thread, the other tells waiters that a run has ended.
 */
#include "media/TimeManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A deadline missed by more than this is not caught up with: the task runs now, and its
// period counts from there.
constexpr auto kMaxLateness = std::chrono::milliseconds(50);

class TimerThread {
public:
    static TimerThread& Instance()
    {
        static TimerThread thread;
        return thread;
    }

    ~TimerThread()
    {
        {
            // The flag is set under the mutex, so the thread cannot check it just before and then
            // sleep through the wake-up.
            const std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
    }

    OSErr Insert(TMTask* task)
    {
        const std::lock_guard lock(mMutex);
        if (!mTasks.emplace(task, Entry{}).second)
            return qErr;
        // The thread starts with the first task. A new entry is not primed, so a thread already
        // asleep need not be woken for it.
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
        return noErr;
    }

    OSErr Prime(TMTask* task, SInt32 count)
    {
        const std::lock_guard lock(mMutex);
        const auto found = mTasks.find(task);
        if (found == mTasks.end())
            return qErr;
        // A count of 500 is half a second, -500 half a millisecond. The negation is done in 64
        // bits because the smallest SInt32 has no positive counterpart.
        const Clock::duration delay = count >= 0 ? Clock::duration(std::chrono::milliseconds(count))
                                                 : Clock::duration(std::chrono::microseconds(-SInt64(count)));
        const Clock::time_point now = Now();
        Entry& entry = found->second;
        // From inside its routine, the delay counts from the deadline the task ran for.
        const bool fromRoutine = mRunning == task && std::this_thread::get_id() == mThread.get_id();
        // A task that ran for a deadline of 100 ms and primes itself at 103 ms with a count of 20
        // is due at 120 ms, not 123. Had it done so only at 180 ms, 120 would be more than 50 ms
        // past, and it would be due at 180.
        Clock::time_point due = (fromRoutine ? entry.lastDue : now) + delay;
        if (due < now - kMaxLateness)
            due = now;
        entry.due = due;
        entry.primed = true;
        mWake.notify_all();
        return noErr;
    }

    OSErr Remove(TMTask* task)
    {
        std::unique_lock lock(mMutex);
        if (mTasks.erase(task) == 0)
            return qErr;
        // With its entry erased, the task can no longer be primed or chosen, so only a run in
        // progress is left to wait for. On the timer thread that wait would never end, as the
        // thread would be waiting for itself.
        if (std::this_thread::get_id() != mThread.get_id())
            mRunDone.wait(lock, [&] { return mRunning != task; });
        return noErr;
    }

    // The test clock: time stands still from Install on and moves only through Advance.
    void UseTestClock(bool on)
    {
        {
            const std::lock_guard lock(mMutex);
            mTestClock = on;
            mTestNow = Clock::time_point{};
        }
        mWake.notify_all();
    }

    void Advance(std::chrono::microseconds by)
    {
        std::unique_lock lock(mMutex);
        mTestNow += by;
        mWake.notify_all();
        // Tasks may prime themselves again within the step: advancing from 0 to 50 ms with a 20 ms
        // task due at 20 runs it for 20 and for 40, and returns with 60 pending.
        mRunDone.wait(lock, [this] { return mRunning == nullptr && !AnyDue(); });
    }

    SInt64 TestNow()
    {
        const std::lock_guard lock(mMutex);
        return std::chrono::duration_cast<std::chrono::microseconds>(mTestNow.time_since_epoch()).count();
    }

private:
    struct Entry {
        bool primed = false;
        Clock::time_point due{};
        Clock::time_point lastDue{};
    };

    TimerThread() = default;

    // Under mMutex.
    Clock::time_point Now() const { return mTestClock ? mTestNow : Clock::now(); }

    // Under mMutex: a primed task whose deadline has come.
    bool AnyDue() const
    {
        const Clock::time_point now = Now();
        return std::any_of(mTasks.begin(), mTasks.end(),
                           [now](const auto& task) { return task.second.primed && task.second.due <= now; });
    }

    void Run()
    {
        std::unique_lock lock(mMutex);
        while (!mStop) {
            TMTask* next = nullptr;
            Clock::time_point due = Clock::time_point::max();
            for (auto& [task, entry] : mTasks) {
                if (entry.primed && entry.due < due) {
                    due = entry.due;
                    next = task;
                }
            }
            if (next == nullptr) {
                mWake.wait(lock);
                continue;
            }
            if (Now() < due) {
                if (mTestClock)
                    mWake.wait(lock);
                else
                    mWake.wait_until(lock, due);
                continue; // the tasks or the time may have changed meanwhile
            }
            Entry& entry = mTasks[next];
            entry.primed = false;
            entry.lastDue = due;
            // The routine is read and mRunning set before the mutex is released, so that a Remove
            // from another thread waits and the record outlives the call.
            const TimerUPP routine = next->tmAddr;
            mRunning = next;
            lock.unlock();
            if (routine != nullptr)
                routine(next);
            lock.lock();
            mRunning = nullptr;
            mRunDone.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mRunDone;
    std::map<TMTask*, Entry> mTasks;
    TMTask* mRunning = nullptr;
    bool mStop = false;
    bool mTestClock = false;
    Clock::time_point mTestNow{};
    std::thread mThread;
};

} // namespace

TimerUPP NewTimerUPP(TimerProcPtr routine)
{
    return routine;
}

void DisposeTimerUPP(TimerUPP /*routine*/)
{
    // A routine descriptor is the routine itself: nothing to release.
}

OSErr InsXTime(TMTask* task)
{
    if (task == nullptr)
        return paramErr;
    return TimerThread::Instance().Insert(task);
}

OSErr PrimeTime(TMTask* task, SInt32 count)
{
    if (task == nullptr || task->tmAddr == nullptr)
        return paramErr;
    return TimerThread::Instance().Prime(task, count);
}

OSErr RmvTime(TMTask* task)
{
    if (task == nullptr)
        return paramErr;
    return TimerThread::Instance().Remove(task);
}

namespace TestTimeManager {

void Install()
{
    TimerThread::Instance().UseTestClock(true);
}

void Uninstall()
{
    TimerThread::Instance().UseTestClock(false);
}

void Advance(SInt64 micros)
{
    TimerThread::Instance().Advance(std::chrono::microseconds(micros));
}

SInt64 Now()
{
    return TimerThread::Instance().TestNow();
}

} // namespace TestTimeManager
