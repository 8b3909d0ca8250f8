/*
 * Splits a picture's rows into bands and renders them on a shared set of threads together with the
 * calling one. Run posts a job under the mutex, wakes the helpers and takes bands itself; each
 * thread fetches the next band number when it is free, so slow bands do not hold up the rest. Run
 * returns once every band is done, so the context need only live that long. There is room for one
 * job, so calls must not overlap.
 */
#include "effects/EffectWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Below this many pixels a step is quicker on one thread than the hand-over costs; a light
// kernel's step runs at memory's pace until its pictures no longer fit the caches.
constexpr SInt64 kPixelsWorthSharing = 640 * 480;
constexpr SInt64 kLightPixelsWorthSharing = 2560 * 1440;
constexpr SInt32 kMostBands = 4;

class Pool {
public:
    explicit Pool(SInt32 helpers)
    {
        for (SInt32 i = 0; i < helpers; ++i)
            mThreads.emplace_back([this] { Serve(); });
    }
    ~Pool()
    {
        {
            std::lock_guard lock(mMutex);
            // Set under the mutex so that a helper about to sleep cannot miss it.
            mStopping = true;
        }
        mWake.notify_all();
        for (std::thread& t : mThreads)
            t.join();
    }

    SInt32 Helpers() const { return SInt32(mThreads.size()); }

    void Run(SInt32 bands, SInt32 height, EffectWorkers::BandCall call, const void* context)
    {
        UInt64 generation = 0;
        {
            std::lock_guard lock(mMutex);
            mCall = call;
            mContext = context;
            mBands = bands;
            mHeight = height;
            mNextBand = 0;
            mDone = 0;
            generation = ++mGeneration;
        }
        mWake.notify_all();
        // The caller works too, so a pool without helpers still finishes the job.
        TakeBands(generation);
        std::unique_lock lock(mMutex);
        mFinished.wait(lock, [&] { return mDone == mBands; });
    }

private:
    // Renders bands of that generation until none is left.
    void TakeBands(UInt64 generation)
    {
        for (;;) {
            SInt32 band = 0;
            {
                std::lock_guard lock(mMutex);
                // A helper that wakes late, after its job was replaced, leaves here and picks up
                // the new generation in Serve.
                if (mGeneration != generation || mNextBand >= mBands)
                    return;
                band = mNextBand++;
            }
            // Neighbouring bands compute their shared edge alike, so no row is skipped or drawn
            // twice: 10 rows in 4 bands split at 0, 2, 5, 7 and 10.
            const SInt32 top = SInt32(SInt64(band) * mHeight / mBands);
            const SInt32 bottom = SInt32(SInt64(band + 1) * mHeight / mBands);
            // The job's fields can be read without the lock because Run does not return until this
            // band is counted.
            mCall(mContext, top, bottom, band);
            std::lock_guard lock(mMutex);
            if (++mDone == mBands)
                mFinished.notify_one();
        }
    }

    void Serve()
    {
        UInt64 seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mMutex);
                mWake.wait(lock, [&] { return mStopping || mGeneration != seen; });
                if (mStopping)
                    return;
                seen = mGeneration;
            }
            TakeBands(seen);
        }
    }

    std::vector<std::thread> mThreads;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mFinished;
    bool mStopping = false;
    UInt64 mGeneration = 0;
    EffectWorkers::BandCall mCall = nullptr;
    const void* mContext = nullptr;
    SInt32 mBands = 0;
    SInt32 mHeight = 0;
    SInt32 mNextBand = 0;
    SInt32 mDone = 0;
};

SInt32 sBandLimit = kMostBands;

Pool& SharedPool()
{
    // hardware_concurrency may report 0, which becomes 1 and so no helpers; 8 gives 3 helpers
    // beside the caller.
    static Pool pool(std::clamp<SInt32>(SInt32(std::thread::hardware_concurrency()), 1, kMostBands) - 1);
    return pool;
}

} // namespace

SInt32 EffectWorkers::BandsFor(SInt32 width, SInt32 height, bool light)
{
    // Small pictures return before SharedPool is touched, so they do not start its threads.
    if (SInt64(width) * height < (light ? kLightPixelsWorthSharing : kPixelsWorthSharing))
        return 1;
    return std::min(SharedPool().Helpers() + 1, sBandLimit);
}

void EffectWorkers::LimitBands(SInt32 most)
{
    sBandLimit = std::clamp<SInt32>(most, 1, kMostBands);
}

void EffectWorkers::RunBands(SInt32 bands, SInt32 height, BandCall call, const void* context)
{
    SharedPool().Run(std::min(bands, SharedPool().Helpers() + 1), height, call, context);
}
