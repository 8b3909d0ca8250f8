#include "media/TimeManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A task record inside the record its routine works on, as the program keeps them. Its runs
// are noted on the test clock, which the test moves on in steps that do not fit the period.
struct PeriodicTask {
    TMTask task;
    std::vector<SInt64> runs;
    std::atomic<bool> stop{false};
};

void RunEvery5ms(TMTask* task)
{
    auto* self = reinterpret_cast<PeriodicTask*>(task);
    self->runs.push_back(TestTimeManager::Now());
    if (!self->stop)
        PrimeTime(task, -5000);
}

struct SlowTask {
    TMTask task;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
};

void RunSlowly(TMTask* task)
{
    auto* self = reinterpret_cast<SlowTask*>(task);
    self->started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    self->finished = true;
}

} // namespace

TEST(TimeManager, ATaskThatPrimesItselfKeepsItsPeriod)
{
    const TestTimeManager::Scope clock;
    PeriodicTask periodic;
    periodic.task.tmAddr = NewTimerUPP(&RunEvery5ms);
    ASSERT_EQ(InsXTime(&periodic.task), noErr);
    EXPECT_EQ(InsXTime(&periodic.task), qErr);
    ASSERT_EQ(PrimeTime(&periodic.task, -5000), noErr);
    // Each run comes up to 3 ms after its deadline: the next deadline still counts from the
    // one it ran for, so the late runs do not add up (counted from the run, the 40th deadline
    // would have been at 240 ms at least).
    for (int step = 0; step < 67; ++step)
        TestTimeManager::Advance(3000);
    periodic.stop = true;
    ASSERT_EQ(RmvTime(&periodic.task), noErr);
    DisposeTimerUPP(periodic.task.tmAddr);
    ASSERT_EQ(periodic.runs.size(), 40u);
    for (std::size_t k = 0; k < periodic.runs.size(); ++k) {
        const SInt64 deadline = 5000 * SInt64(k + 1);
        EXPECT_GE(periodic.runs[k], deadline) << k;
        EXPECT_LT(periodic.runs[k], deadline + 3000) << k;
    }
    EXPECT_EQ(RmvTime(&periodic.task), qErr);
    EXPECT_EQ(PrimeTime(&periodic.task, 5), qErr);
}

TEST(TimeManager, ADeadlineMissedByFarIsNotCaughtUpWith)
{
    const TestTimeManager::Scope clock;
    PeriodicTask periodic;
    periodic.task.tmAddr = NewTimerUPP(&RunEvery5ms);
    ASSERT_EQ(InsXTime(&periodic.task), noErr);
    ASSERT_EQ(PrimeTime(&periodic.task, -5000), noErr);
    // A stall of 200 ms: the deadline missed runs late, the next one, missed by far, runs at
    // once, and the period counts from there; not the 40 runs it missed in a burst.
    TestTimeManager::Advance(200000);
    EXPECT_EQ(periodic.runs, (std::vector<SInt64>{200000, 200000}));
    TestTimeManager::Advance(5000);
    periodic.stop = true;
    TestTimeManager::Advance(5000);
    ASSERT_EQ(RmvTime(&periodic.task), noErr);
    DisposeTimerUPP(periodic.task.tmAddr);
    EXPECT_EQ(periodic.runs, (std::vector<SInt64>{200000, 200000, 205000, 210000}));
}

TEST(TimeManager, RemovingATaskWaitsForItsRunToEnd)
{
    SlowTask slow;
    slow.task.tmAddr = NewTimerUPP(&RunSlowly);
    ASSERT_EQ(InsXTime(&slow.task), noErr);
    ASSERT_EQ(PrimeTime(&slow.task, 1), noErr);
    while (!slow.started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(RmvTime(&slow.task), noErr);
    EXPECT_TRUE(slow.finished);
    TMTask empty;
    EXPECT_EQ(PrimeTime(&empty, 5), paramErr);
    EXPECT_EQ(InsXTime(nullptr), paramErr);
}
