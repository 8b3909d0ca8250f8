#include "engine/CThumbnailQueue.h"

#include "files/Files.h"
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

// The file's path, looked up once for the decode ahead, its taking and its forgetting; empty
// when the picture is not decoded ahead.
std::filesystem::path DecodedAhead(const CImageMedia& slide)
{
    if (!DecodesAhead(slide))
        return {};
    FSSpec file;
    slide.GetFile(file);
    return FSpGetPath(file).value_or(std::filesystem::path());
}

// A slide turned or flipped by the user has its picture turned after the decode: only an
// untouched one can take the thumbnail's compact pixels as they come.
bool KeepsDecodedPixels(const CImageMedia& slide)
{
    TransStatus t;
    slide.GetTransStatus(t);
    return t.flipHorizontal == 0 && t.flipVertical == 0 && t.rotation == 0;
}

} // namespace

// Thirty-two slides a core: a worker may be held up (behind other programs on a busy machine, or
// by the first touch of fresh memory, which costs milliseconds on a virtual machine), and the
// slides after its one should not wait for it; a waiting thumbnail is small (24 KB).
std::size_t CThumbnailQueue::Window()
{
    return 32 * std::size_t(std::max(1u, std::thread::hardware_concurrency()));
}

CThumbnailQueue::CThumbnailQueue()
    : mWindow(Window())
{
}

CThumbnailQueue::~CThumbnailQueue()
{
    // A slide forgets its own cached picture when it goes.
    for (const Entry& entry : mEntries) {
        if (!entry.decoded.empty())
            ImagePrefetch::Forget(entry.decoded);
    }
}

Boolean CThumbnailQueue::Holds(const FSSpec& file) const
{
    return mFiles.contains(file);
}

FSSpec CThumbnailQueue::FileOf(const Entry& entry)
{
    FSSpec file;
    if (entry.slide)
        entry.slide->GetFile(file);
    return file;
}

void CThumbnailQueue::Push(std::unique_ptr<CImageMedia> slide, SInt32 step, Boolean wantsThumbnail)
{
    const Boolean begin = wantsThumbnail && slide != nullptr;
    Entry entry{std::move(slide), step, begin, false, false, {}};
    if (begin) {
        // A valid preview cache opens no decoder.
        entry.fromCache = entry.slide->BeginThumbnailFromCache();
        if (!entry.fromCache)
            entry.decoded = DecodedAhead(*entry.slide);
        if (!entry.decoded.empty())
            ImagePrefetch::Prefetch(entry.decoded, CImageMedia::kThumbnailWidth, CImageMedia::kThumbnailHeight,
                                    KeepsDecodedPixels(*entry.slide));
    }
    if (entry.slide)
        mFiles.insert(FileOf(entry));
    mEntries.push_back(std::move(entry));
}

CThumbnailQueue::Entry CThumbnailQueue::Pop()
{
    Entry entry = std::move(mEntries.front());
    mEntries.pop_front();
    if (const auto held = mFiles.find(FileOf(entry)); held != mFiles.end())
        mFiles.erase(held);
    if (!entry.wantsThumbnail)
        return entry;
    if (entry.fromCache) {
        // A cached picture that cannot be read after all leaves the file to decode.
        entry.hasThumbnail = entry.slide->FinishThumbnailFromCache() || entry.slide->ThumbnailFromFile();
        return entry;
    }
    // The slide's picture is forgotten whatever happens here: nothing it left is kept.
    struct Forget {
        const std::filesystem::path decoded;
        ~Forget()
        {
            if (!decoded.empty())
                ImagePrefetch::Forget(decoded);
        }
    } forget{entry.decoded};
    entry.hasThumbnail = entry.slide->ThumbnailFromFile();
    return entry;
}
