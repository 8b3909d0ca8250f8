// The slide set's list editing: the current slide, adding files and text slides, removing,
// and the queries over the list.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CFiler.h"
#include "media/ImagePrefetch.h"

#include <algorithm>
#include <thread>

namespace {

// How many files ahead of the one being added have their thumbnails decoded on the worker
// threads: enough to keep every core busy.
std::size_t PrefetchWindow()
{
    return 2 * std::size_t(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

void CImageTrack::SetCurIdx(SInt32 index)
{
    mCurMedia = GetMedia(index);
    mCurIdx = mCurMedia != nullptr ? index : 0;
    if (mApp != nullptr)
        mApp->SetCurMedia(mCurMedia);
}

// Keeps the current index on the current slide after slides moved around it.
void CImageTrack::SyncCurIdx()
{
    if (mCurMedia == nullptr)
        return;
    const auto found = std::find_if(mSlides.begin(), mSlides.end(),
                                    [this](const auto& slide) { return slide.get() == mCurMedia; });
    if (found == mSlides.end())
        SetCurIdx(0);
    else
        mCurIdx = static_cast<SInt32>(found - mSlides.begin()) + 1;
}

// A slide leaving the list stops being current, here and in the application object.
void CImageTrack::ForgetCurrentIf(const CImageMedia* removed)
{
    if (removed != nullptr && removed == mCurMedia)
        SetCurIdx(0);
}

void CImageTrack::AddFromFolder(const FSSpec& folder, SInt32 at)
{
    const auto list = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true);
    if (!list)
        return;
    std::vector<FSSpec> files;
    files.reserve(list->size());
    for (const MyFileInfo& entry : *list)
        files.push_back(entry.spec);
    AddFileList(files, at);
}

void CImageTrack::AddFiles(const std::vector<FSSpec>& files, SInt32 at)
{
    AddFileList(files, at);
}

// The new slides stay together in list order from `at` on: files dropped at a place arrive
// there in the order they were dropped. The thumbnails of the next files are decoded ahead on
// every core while the slides are made and placed here in list order. Whatever ends the loop
// (the stop button, an exception), the window closes and the slides added so far count as a
// change of the set.
void CImageTrack::AddFileList(const std::vector<FSSpec>& files, SInt32 at)
{
    const SInt32 countBefore = GetMediaCount();
    const SInt32 total = static_cast<SInt32>(std::min<std::size_t>(files.size(), 0x7FFFFFFF));
    OpenProgressWindow(total, kAddingTitleIndex, true);
    try {
        SInt32 insertAt = std::max<SInt32>(at, 1);
        std::size_t queued = 0;
        for (SInt32 i = 1; i <= total; ++i) {
            queued = PrefetchFrom(files, queued, std::size_t(i - 1) + PrefetchWindow());
            const FSSpec& file = files[std::size_t(i - 1)];
            if (IsExist(file))
                continue;
            if (AddNewSlide(file, insertAt) && insertAt != kAtEnd)
                ++insertAt;
            if (DoProgressWindow(file, i) == kStopMessage)
                break;
        }
    } catch (...) {
        EndAdding(countBefore);
        throw;
    }
    EndAdding(countBefore);
}

// Queues files[from, upTo) that are not in the set yet for decoding; returns where it stopped.
std::size_t CImageTrack::PrefetchFrom(const std::vector<FSSpec>& files, std::size_t from, std::size_t upTo) const
{
    upTo = std::min(upTo, files.size());
    std::vector<FSSpec> next;
    for (std::size_t k = from; k < upTo; ++k) {
        if (!IsExist(files[k]))
            next.push_back(files[k]);
    }
    if (!next.empty())
        ImagePrefetch::Prefetch(next, CImageMedia::kThumbnailWidth, CImageMedia::kThumbnailHeight);
    return std::max(from, upTo);
}

void CImageTrack::EndAdding(SInt32 countBefore)
{
    ImagePrefetch::Clear();
    CloseProgressWindow();
    if (GetMediaCount() != countBefore)
        SlidesAdded();
}

void CImageTrack::Add1File(const FSSpec& file, SInt32 at)
{
    if (IsExist(file))
        return;
    if (AddNewSlide(file, at))
        SlidesAdded();
}

Boolean CImageTrack::AddNewSlide(const FSSpec& file, SInt32 at)
{
    auto slide = std::make_unique<CImageMedia>(file);
    if (slide->GetUnsupported())
        return false;
    AddMedia(at, std::move(slide));
    return true;
}

// The set changed: it is modified, and the panels that count or name the slides follow.
void CImageTrack::SlidesAdded()
{
    CEngineHost::SetDirty(true);
    if (mApp == nullptr)
        return;
    mApp->UpdateMiscControls();
    mApp->BuildSlideFilePopup();
}

void CImageTrack::AddSlides(SInt32 count, Boolean afterCurrent)
{
    for (SInt32 i = 0; i < count; ++i)
        AddMedia(afterCurrent ? mCurIdx + 1 : kAtEnd, std::make_unique<CImageMedia>(true));
    CEngineHost::SetDirty(true);
}

Boolean CImageTrack::IsExist(const FSSpec& file) const
{
    if (file.name.IsEmpty())
        return false;
    return std::any_of(mSlides.begin(), mSlides.end(), [&file](const auto& slide) {
        FSSpec own;
        slide->GetFile(own);
        return own == file;
    });
}

std::unique_ptr<CImageMedia> CImageTrack::RemoveMedia(SInt32 index, Boolean deleteIt)
{
    if (index < 1 || index > GetMediaCount())
        return nullptr;
    const auto at = mSlides.begin() + (index - 1);
    std::unique_ptr<CImageMedia> slide = std::move(*at);
    mSlides.erase(at);
    ForgetCurrentIf(slide.get());
    SyncCurIdx();
    CEngineHost::SetDirty(true);
    if (deleteIt)
        slide.reset();
    return slide;
}

std::vector<std::unique_ptr<CImageMedia>> CImageTrack::RemoveMedia(const std::vector<SInt32>& indices,
                                                                   Boolean deleteIt)
{
    std::vector<std::unique_ptr<CImageMedia>> removed;
    // From the last to the first, so that the earlier indices stay valid.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        auto slide = RemoveMedia(*it, deleteIt);
        if (slide)
            removed.push_back(std::move(slide));
    }
    std::reverse(removed.begin(), removed.end());
    CEngineHost::SetDirty(true);
    return removed;
}

SInt32 CImageTrack::RemoveCurMedia()
{
    const SInt32 index = mCurIdx;
    if (mCurMedia == nullptr)
        return 0;
    RemoveMedia(index, true);
    if (mApp != nullptr)
        mApp->BuildSlideFilePopup();
    return index;
}

void CImageTrack::GetBiggestMediaSize(Rect& r) const
{
    r = Rect{};
    for (const auto& slide : mSlides) {
        Rect poster;
        slide->GetPosterRect(poster);
        r.right = std::max(r.right, SInt16(poster.Width()));
        r.bottom = std::max(r.bottom, SInt16(poster.Height()));
    }
}

namespace {

bool IsScored(const CImageMedia& slide)
{
    ScoreRec score;
    slide.GetScoreRec(score);
    return score.scored != 0;
}

} // namespace

SInt32 CImageTrack::FindPrevNotScoredSlide(SInt32 index) const
{
    for (SInt32 i = std::min(index, GetMediaCount() + 1) - 1; i >= 1; --i) {
        if (!IsScored(*GetMedia(i)))
            return i;
    }
    return 0;
}

SInt32 CImageTrack::FindNextNotScoredSlide(SInt32 index) const
{
    for (SInt32 i = std::max(index, 0) + 1; i <= GetMediaCount(); ++i) {
        if (!IsScored(*GetMedia(i)))
            return i;
    }
    return 0;
}
