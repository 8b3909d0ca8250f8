#include "engine/CThumbnailQueue.h"

#include "media/ImagePrefetch.h"

#include <algorithm>
#include <thread>

namespace {

// A picture is decoded on a worker thread when it is the file's picture that the slide will
// import: a movie's poster is made from the movie itself.
bool DecodesAhead(const CImageMedia& slide)
{
    return !slide.GetTextOnly() && !slide.IsMovie();
}

void ForgetPicture(const CImageMedia& slide)
{
    FSSpec file;
    slide.GetFile(file);
    ImagePrefetch::Forget(file);
}

} // namespace

std::size_t CThumbnailQueue::Window()
{
    return 2 * std::size_t(std::max(1u, std::thread::hardware_concurrency()));
}

CThumbnailQueue::CThumbnailQueue()
    : mWindow(Window())
{
}

CThumbnailQueue::~CThumbnailQueue()
{
    // A slide forgets its own cached picture when it goes.
    for (const Entry& entry : mEntries) {
        if (entry.wantsThumbnail && !entry.fromCache && DecodesAhead(*entry.slide))
            ForgetPicture(*entry.slide);
    }
}

Boolean CThumbnailQueue::Holds(const FSSpec& file) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&file](const Entry& entry) {
        FSSpec own;
        if (entry.slide)
            entry.slide->GetFile(own);
        return entry.slide && own == file;
    });
}

void CThumbnailQueue::Push(std::unique_ptr<CImageMedia> slide, SInt32 step, Boolean wantsThumbnail)
{
    const Boolean begin = wantsThumbnail && slide != nullptr;
    Entry entry{std::move(slide), step, begin, false, false};
    if (begin) {
        // A valid preview cache opens no decoder.
        entry.fromCache = entry.slide->BeginThumbnailFromCache();
        if (!entry.fromCache && DecodesAhead(*entry.slide)) {
            FSSpec file;
            entry.slide->GetFile(file);
            ImagePrefetch::Prefetch({file}, CImageMedia::kThumbnailWidth, CImageMedia::kThumbnailHeight);
        }
    }
    mEntries.push_back(std::move(entry));
}

CThumbnailQueue::Entry CThumbnailQueue::Pop()
{
    Entry entry = std::move(mEntries.front());
    mEntries.pop_front();
    if (!entry.wantsThumbnail)
        return entry;
    if (entry.fromCache) {
        // A cached picture that cannot be read after all leaves the file to decode.
        entry.hasThumbnail = entry.slide->FinishThumbnailFromCache() || entry.slide->ThumbnailFromFile();
        return entry;
    }
    // The slide's picture is forgotten whatever happens here: nothing it left is kept.
    struct Forget {
        const CImageMedia& slide;
        ~Forget()
        {
            if (DecodesAhead(slide))
                ForgetPicture(slide);
        }
    } forget{*entry.slide};
    entry.hasThumbnail = entry.slide->ThumbnailFromFile();
    return entry;
}
