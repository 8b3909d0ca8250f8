// The slide set's list editing: the current slide, adding files and text slides, removing,
// and the queries over the list.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CFiler.h"
#include "engine/CThumbnailQueue.h"
#include "files/Files.h"
#include "toolbox/Ticks.h"

#include <algorithm>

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
    std::vector<MyFileInfo> files;
    if (ScanFolder(folder, files))
        AddFileList(files, at);
    else
        CloseProgressWindow();
}

// A scan that takes more than a moment opens the progress window (the bar only shows that it
// works) and shows the item it is at, a few times a second; the stop button ends the scan.
Boolean CImageTrack::ScanFolder(const FSSpec& folder, std::vector<MyFileInfo>& files)
{
    // Every item of a folder is named through that folder: it is looked at on the disk once.
    const StFolderChecksHeld folderChecks;
    const UInt32 start = TickCount();
    UInt32 shown = start;
    Boolean stopped = false;
    const ScanWatcher watcher = [&](const FSSpec& item, std::size_t listed) {
        const UInt32 now = TickCount();
        if (now - shown < kQuietScanTicks / 3 || (!mProgress && now - start < kQuietScanTicks))
            return true;
        shown = now;
        if (!mProgress)
            OpenProgressWindow(0, kAddingTitleIndex, true);
        stopped = DoProgressWindow(item, static_cast<SInt32>(std::min<std::size_t>(listed, 0x7FFFFFFF))) == kStopMessage;
        return !stopped;
    };
    const auto list = CFiler::MakeFileList(&folder, kAnyFileCode, kAnyFileCode, true, watcher);
    if (!list || stopped)
        return false;
    files.insert(files.end(), list->begin(), list->end());
    return true;
}

void CImageTrack::AddFiles(const std::vector<FSSpec>& files, SInt32 at)
{
    std::vector<MyFileInfo> named(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        named[i].spec = files[i];
    AddFileList(named, at);
}

void CImageTrack::AddFiles(const std::vector<MyFileInfo>& files, SInt32 at)
{
    AddFileList(files, at);
}

namespace {

// A file that a scan has just described is not looked at again.
std::unique_ptr<CImageMedia> NewSlide(const MyFileInfo& file)
{
    if (file.listed != 0)
        return std::make_unique<CImageMedia>(file, CImageMedia::ThumbnailLater{});
    return std::make_unique<CImageMedia>(file.spec, CImageMedia::ThumbnailLater{});
}

// A file whose first bytes the scan found no picture importer for, and that is no movie, can
// give no thumbnail: it keeps its place without being opened again (on a decode worker or
// here).
Boolean MayHaveThumbnail(const MyFileInfo& file, const CImageMedia& slide)
{
    return !file.noPictureImporter || slide.IsMovie();
}

} // namespace

// The new slides stay together in list order from `at` on: files dropped at a place arrive
// there in the order they were dropped. The slides of the next files are made ahead while
// the current one is placed, their pictures decoded on every core; a file already in the set
// (or among those made ahead) is skipped. Whatever ends the loop (the stop button, an
// exception), the window closes and the slides added so far count as a change of the set.
void CImageTrack::AddFileList(const std::vector<MyFileInfo>& files, SInt32 at)
{
    const SInt32 countBefore = GetMediaCount();
    const std::size_t total = std::min<std::size_t>(files.size(), 0x7FFFFFFF);
    OpenProgressWindow(SInt32(total), kAddingTitleIndex, true);
    try {
        // The files lie in a few folders, each looked at on the disk once.
        const StFolderChecksHeld folderChecks;
        SInt32 insertAt = std::max<SInt32>(at, 1);
        CThumbnailQueue queue;
        std::size_t next = 0;
        for (;;) {
            for (; next < total && !queue.IsFull(); ++next) {
                const FSSpec& file = files[next].spec;
                if (IsExist(file) || queue.Holds(file))
                    continue;
                std::unique_ptr<CImageMedia> slide = NewSlide(files[next]);
                const Boolean wantsThumbnail = MayHaveThumbnail(files[next], *slide);
                queue.Push(std::move(slide), SInt32(next + 1), wantsThumbnail);
            }
            if (queue.IsEmpty())
                break;
            CThumbnailQueue::Entry entry = queue.Pop();
            FSSpec file;
            entry.slide->GetFile(file);
            if (entry.hasThumbnail) {
                AddMedia(insertAt, std::move(entry.slide));
                if (insertAt != kAtEnd)
                    ++insertAt;
            }
            if (DoProgressWindow(file, entry.step) == kStopMessage)
                break;
        }
    } catch (...) {
        EndAdding(countBefore);
        throw;
    }
    EndAdding(countBefore);
}

void CImageTrack::EndAdding(SInt32 countBefore)
{
    CloseProgressWindow();
    if (GetMediaCount() != countBefore)
        SlidesAdded();
}

void CImageTrack::Add1File(const FSSpec& file, SInt32 at)
{
    if (IsExist(file))
        return;
    auto slide = std::make_unique<CImageMedia>(file);
    if (slide->GetUnsupported())
        return;
    AddMedia(at, std::move(slide));
    SlidesAdded();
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
    return !file.name.IsEmpty() && mFileIndex.contains(file);
}

std::unique_ptr<CImageMedia> CImageTrack::RemoveMedia(SInt32 index, Boolean deleteIt)
{
    if (index < 1 || index > GetMediaCount())
        return nullptr;
    std::unique_ptr<CImageMedia> slide = TakeSlide(std::size_t(index - 1));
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
