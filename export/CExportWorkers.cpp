/*
 * Runs queued tasks on a set of threads and gives them back in the order they were queued,
 * whatever order they finish in. Each slot goes from Waiting through Running to Done under one
 * mutex; mWake tells workers of new slots, mDone tells the taking side of finished ones.
 */
#include "export/CExportWorkers.h"

#include <algorithm>

// hardware_concurrency may answer 0, so at least one thread is assumed.
CExportWorkers::CExportWorkers(std::size_t threads)
    : mThreadCount(threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency()))
{
}

CExportWorkers::~CExportWorkers()
{
    // Emptying the queue comes first: a woken worker leaves only when it finds no waiting slot,
    // even once mStopping is set.
    Cancel();
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
}

// The threads start with the first task, so that a job that draws nothing makes none.
void CExportWorkers::Start()
{
    if (!mThreads.empty())
        return;
    for (std::size_t i = 0; i < mThreadCount; ++i)
        mThreads.emplace_back([this] { Work(); });
}

void CExportWorkers::Queue(Task task)
{
    auto slot = std::make_shared<Slot>();
    slot->task = std::move(task);
    std::lock_guard lock(mMutex);
    Start();
    mSlots.push_back(std::move(slot));
    mWake.notify_one();
}

std::size_t CExportWorkers::Pending() const
{
    std::lock_guard lock(mMutex);
    return mSlots.size();
}

void CExportWorkers::TakeNext()
{
    std::unique_lock lock(mMutex);
    if (mSlots.empty())
        return;
    const std::shared_ptr<Slot> slot = mSlots.front();
    mDone.wait(lock, [&slot] { return slot->state == Slot::EState::Done; });
    // Removed before the rethrow, so a failed task is reported once and the next call moves on.
    mSlots.pop_front();
    if (slot->error)
        std::rethrow_exception(slot->error);
}

void CExportWorkers::Cancel()
{
    std::unique_lock lock(mMutex);
    // Running slots must stay in the queue, since the wait below watches them there.
    std::erase_if(mSlots, [](const auto& slot) { return slot->state == Slot::EState::Waiting; });
    mDone.wait(lock, [this] {
        return std::all_of(mSlots.begin(), mSlots.end(),
                           [](const auto& slot) { return slot->state == Slot::EState::Done; });
    });
    mSlots.clear();
}

void CExportWorkers::Work()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        std::shared_ptr<Slot> slot;
        // The search starts at the front, so the oldest waiting task is picked first.
        mWake.wait(lock, [this, &slot] {
            const auto next = std::find_if(mSlots.begin(), mSlots.end(), [](const auto& s) {
                return s->state == Slot::EState::Waiting;
            });
            if (next != mSlots.end())
                slot = *next;
            return mStopping || slot != nullptr;
        });
        if (slot == nullptr)
            return;
        slot->state = Slot::EState::Running;
        lock.unlock();
        try {
            slot->task();
        } catch (...) {
            slot->error = std::current_exception();
        }
        // Frees what the task captured before it counts as done, and outside the lock.
        slot->task = nullptr;
        lock.lock();
        slot->state = Slot::EState::Done;
        mDone.notify_all();
    }
}
