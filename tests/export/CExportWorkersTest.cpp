// The exports' workers: tasks run on every core and come back in the order they were queued.
#include "export/CExportWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ExportWorkers, TasksComeBackInTheirOrderWhateverOrderTheyEnd)
{
    CExportWorkers workers(4);
    std::vector<int> done(8, 0);
    for (int i = 0; i < 8; ++i) {
        workers.Queue([&done, i] {
            // The early tasks take longest, so that later ones end first.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (8 - i)));
            done[std::size_t(i)] = 1;
        });
    }
    for (int i = 0; i < 8; ++i) {
        workers.TakeNext();
        EXPECT_EQ(done[std::size_t(i)], 1) << i;
    }
    EXPECT_EQ(workers.Pending(), 0u);
}

TEST(ExportWorkers, ATaskThatThrowsRethrowsWhenTaken)
{
    CExportWorkers workers(2);
    workers.Queue([] { throw std::runtime_error("bad"); });
    workers.Queue([] {});
    EXPECT_THROW(workers.TakeNext(), std::runtime_error);
    EXPECT_NO_THROW(workers.TakeNext());
}

TEST(ExportWorkers, CancelDropsWhatHasNotStarted)
{
    CExportWorkers workers(1);
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    workers.Queue([&] {
        started = true;
        while (!release)
            std::this_thread::yield();
        ++ran;
    });
    for (int i = 0; i < 5; ++i)
        workers.Queue([&ran] { ++ran; });
    while (!started)
        std::this_thread::yield();
    // The running task ends only once Cancel has dropped the others.
    std::thread releaser([&release, &workers] {
        while (workers.Pending() > 1)
            std::this_thread::yield();
        release = true;
    });
    workers.Cancel();
    releaser.join();
    EXPECT_EQ(ran, 1) << "the running task ends, the others never start";
    EXPECT_EQ(workers.Pending(), 0u);
}
