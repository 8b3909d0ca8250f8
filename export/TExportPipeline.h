// Slides drawn ahead of the writing. The job of each slide is prepared on the main thread in
// slide order (file names, what needs the slide set), run by the workers on every core, and
// taken back in the same order; a few slides are always queued ahead of the one being written.
// The picture file of each queued slide is handed to the decoders of ImagePrefetch at once, so
// that whichever is free first decodes it. Job needs a Render() that a worker may run.
#pragma once

#include "export/CExportWorkers.h"
#include "media/ImagePrefetch.h"
#include "toolbox/MacTypes.h"
#include "quickdraw/StPictureMemory.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

template <class Job>
class TExportPipeline {
public:
    using Prepare = std::function<std::shared_ptr<Job>(SInt32 number)>;
    using Prefetch = std::function<void(SInt32 number)>;

    // Slides 1 to count; prepare makes the job of one slide, prefetch queues its picture file
    // for decoding.
    TExportPipeline(SInt32 count, Prepare prepare, Prefetch prefetch)
        : mCount(count), mPrepare(std::move(prepare)), mPrefetch(std::move(prefetch))
    {
    }
    ~TExportPipeline() { Drop(); }
    TExportPipeline(const TExportPipeline&) = delete;
    TExportPipeline& operator=(const TExportPipeline&) = delete;

    // How many slides are queued ahead of the one being written.
    SInt32 Window() const { return SInt32(mWorkers.Window()); }

    // The job of the next slide (numbers are taken in order), once a worker has run it.
    // Rethrows what the job threw.
    std::shared_ptr<Job> Take(SInt32 number)
    {
        QueueUpTo(std::min(mCount, number + Window() - 1));
        mWorkers.TakeNext();
        std::shared_ptr<Job> job = std::move(mQueued.front());
        mQueued.pop_front();
        return job;
    }

    // Stops: the jobs not started are dropped, the running ones finish. Returns the jobs that
    // were queued and never taken; what was decoded ahead for them is forgotten.
    std::deque<std::shared_ptr<Job>> Drop()
    {
        mWorkers.Cancel();
        ImagePrefetch::Clear();
        mNext = mCount + 1;
        return std::exchange(mQueued, {});
    }

private:
    void QueueUpTo(SInt32 last)
    {
        for (; mNext <= last; ++mNext) {
            mPrefetch(mNext);
            std::shared_ptr<Job> job = mPrepare(mNext);
            mQueued.push_back(job);
            mWorkers.Queue([job] { job->Render(); });
        }
    }

    // Declared first, so that it outlasts the workers and the pictures they hold.
    StPictureMemory mPictureMemory;
    SInt32 mCount;
    Prepare mPrepare;
    Prefetch mPrefetch;
    SInt32 mNext = 1;
    std::deque<std::shared_ptr<Job>> mQueued;
    CExportWorkers mWorkers;
};

// How many pages of perPage slides count slides fill (the last may hold fewer).
inline SInt32 PageCount(SInt32 count, SInt32 perPage)
{
    return count / perPage + (count % perPage != 0 ? 1 : 0);
}

// Slides 1 to count in pages of perPage slides: build(page, pages, first, last) for each page
// in turn, until stop is set.
template <class Build>
void ForEachPage(SInt32 count, SInt32 perPage, const Boolean& stop, Build build)
{
    const SInt32 pages = PageCount(count, perPage);
    SInt32 first = 1;
    for (SInt32 page = 1; page <= pages && !stop; ++page) {
        const SInt32 last = std::min(first + perPage - 1, count);
        build(page, pages, first, last);
        first = last + 1;
    }
}
