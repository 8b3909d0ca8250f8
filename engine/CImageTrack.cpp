#include "engine/CImageTrack.h"

#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"
#include "engine/ShowOptions.h"
#include "streams/LStream.h"

#include <algorithm>

CImageTrack::CImageTrack(CSlidaraApp* app)
    : mApp(app)
{
}

CImageMedia* CImageTrack::GetMedia(SInt32 index) const
{
    if (index < 1 || index > GetMediaCount())
        return nullptr;
    return mSlides[std::size_t(index - 1)].get();
}

void CImageTrack::AddMedia(SInt32 at, std::unique_ptr<CImageMedia> slide)
{
    const SInt32 count = GetMediaCount();
    const SInt32 index = at < 1 ? 1 : std::min(at, count + 1);
    mSlides.insert(mSlides.begin() + (index - 1), std::move(slide));
    SyncCurIdx();
}

void CImageTrack::DoSort(SInt16 key)
{
    mComparator.SetSortKey(key);
    std::stable_sort(mSlides.begin(), mSlides.end(),
        [this](const auto& a, const auto& b) { return mComparator.Compare(*a, *b) < 0; });
    // The new first slide becomes current, also when the first cell was selected before.
    CThumbListView* strip = mApp != nullptr ? mApp->GetThumbListView() : nullptr;
    if (strip == nullptr) {
        SetCurIdx(GetMediaCount() > 0 ? 1 : 0);
        return;
    }
    const STableCell first(1, 1);
    const Boolean firstWasSelected = strip->CellIsSelected(first);
    strip->UpdateTable();
    strip->SelectCell(first);
    if (firstWasSelected)
        strip->SelectionChanged();
}

void CImageTrack::Save(LStream& stream) const
{
    stream << GetMediaCount();
    for (const auto& slide : mSlides)
        slide->Save(stream);
}

void CImageTrack::Read(LStream& stream, UInt32 version, ProgressListener* progress)
{
    SInt32 count = 0;
    stream >> count;
    // Every entry takes at least a slide record, so the bytes left bound the count.
    const SInt64 recordSize = version >= kSetVersionWithScore ? CImageMedia::kRecordSize : CImageMedia::kOldRecordSize;
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / recordSize;
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    if (count == 0)
        return;

    if (progress)
        progress->Open(count, kReadingTitleIndex, false);
    for (SInt32 i = 1; i <= count; ++i) {
        auto slide = std::make_unique<CImageMedia>(false);
        FSSpec shown;
        if (slide->Read(stream, version)) {
            slide->GetFile(shown);
            mSlides.push_back(std::move(slide));
        }
        if (progress)
            progress->Step(shown, i);
    }
    if (progress)
        progress->Close();
}
