// The exports' picture work on every core: tasks queued in slide order run on worker threads
// (one per core), and the main thread takes them back in the same order. So the pages and
// sheets are written in slide order while the pictures of the next slides are being drawn.
// A task may draw only into offscreen worlds of its own and read what the main thread handed
// it; it must not touch windows, resources or the slide set.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CExportWorkers {
public:
    using Task = std::function<void()>;

    // threads 0: one per core.
    explicit CExportWorkers(std::size_t threads = 0);
    // Drops the tasks not started and waits for the running ones.
    ~CExportWorkers();
    CExportWorkers(const CExportWorkers&) = delete;
    CExportWorkers& operator=(const CExportWorkers&) = delete;

    // How many tasks a caller keeps queued ahead of the one it takes next: enough to keep
    // every worker busy while one slow task holds up the taking, few enough to bound the
    // pictures held at once.
    std::size_t Window() const { return 2 * mThreadCount; }
    // Queues a task behind the others.
    void Queue(Task task);
    // Tasks queued and not yet taken.
    std::size_t Pending() const;
    // Waits until the oldest task not yet taken has run and takes it; rethrows what it threw.
    void TakeNext();
    // Drops the tasks not started and waits for the running ones (they are taken too).
    void Cancel();

private:
    struct Slot {
        enum class EState { Waiting, Running, Done } state = EState::Waiting;
        Task task;
        std::exception_ptr error;
    };

    void Work();
    void Start();

    std::size_t mThreadCount;
    std::vector<std::thread> mThreads;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<std::shared_ptr<Slot>> mSlots;
    bool mStopping = false;
};
