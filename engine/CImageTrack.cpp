#include "engine/CImageTrack.h"

#include "engine/CAudioCD.h"
#include "engine/CEngineHost.h"
#include "engine/ShowOptions.h"
#include "framework/LOverlayWindow.h"
#include "streams/LStream.h"

#include <algorithm>

CImageTrack::CImageTrack(CEngineHost* app)
    : mApp(app)
{
}

CImageTrack::~CImageTrack()
{
    StopBGM();
    ReleaseEffect();
    // The slides go from the last to the first.
    while (!mSlides.empty())
        mSlides.pop_back();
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
    if (mApp != nullptr)
        mApp->TrackSorted();
    else
        SetCurIdx(GetMediaCount() > 0 ? 1 : 0);
}

void CImageTrack::Save(LStream& stream) const
{
    stream << GetMediaCount();
    for (const auto& slide : mSlides)
        slide->Save(stream);
}

void CImageTrack::Read(LStream& stream, UInt32 version, Boolean showProgress)
{
    SInt32 count = 0;
    stream >> count;
    // Every entry takes at least a slide record, so the bytes left bound the count.
    const SInt64 recordSize = version >= kSetVersionWithScore ? CImageMedia::kRecordSize : CImageMedia::kOldRecordSize;
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / recordSize;
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    if (count == 0)
        return;

    if (showProgress)
        OpenProgressWindow(count, kReadingTitleIndex, false);
    for (SInt32 i = 1; i <= count; ++i) {
        auto slide = std::make_unique<CImageMedia>(false);
        FSSpec shown;
        if (slide->Read(stream, version)) {
            slide->GetFile(shown);
            mSlides.push_back(std::move(slide));
        }
        // The stop button is disabled: the message is not looked at.
        if (showProgress)
            DoProgressWindow(shown, i);
    }
    if (showProgress)
        CloseProgressWindow();
}
