#include "media/TimeManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A task record inside the record its routine works on, as the program keeps them.
struct PeriodicTask {
    TMTask task;
    std::vector<Clock::time_point> runs;
    std::atomic<bool> stop{false};
};

void RunEvery5ms(TMTask* task)
{
    auto* self = reinterpret_cast<PeriodicTask*>(task);
    self->runs.push_back(Clock::now());
    // Work that takes a while: the next deadline still counts from this one's.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    PeriodicTask periodic;
    periodic.task.tmAddr = NewTimerUPP(&RunEvery5ms);
    ASSERT_EQ(InsXTime(&periodic.task), noErr);
    EXPECT_EQ(InsXTime(&periodic.task), qErr);
    ASSERT_EQ(PrimeTime(&periodic.task, -5000), noErr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    periodic.stop = true;
    ASSERT_EQ(RmvTime(&periodic.task), noErr);
    DisposeTimerUPP(periodic.task.tmAddr);
    ASSERT_GE(periodic.runs.size(), 20u);
    // Deadlines at 5 ms steps from the first: a task that counted from its own end would take 6.
    const double period = std::chrono::duration<double, std::milli>(periodic.runs.back() - periodic.runs.front())
                              .count()
                          / double(periodic.runs.size() - 1);
    EXPECT_NEAR(period, 5.0, 0.5);
    EXPECT_EQ(RmvTime(&periodic.task), qErr);
    EXPECT_EQ(PrimeTime(&periodic.task, 5), qErr);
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
