#include "engine/CImageTrack.h"

#include "engine/CAudioCD.h"
#include "engine/CEngineHost.h"
#include "engine/CThumbnailQueue.h"
#include "engine/ShowOptions.h"
#include "files/Files.h"
#include "files/TypeMapping.h"
#include "framework/LOverlayWindow.h"
#include "streams/LStream.h"

#include <algorithm>
#include <functional>

CImageTrack::CImageTrack(CEngineHost* app)
    : mApp(app)
{
    RegisterTelestratorIcons();
}

CImageTrack::~CImageTrack()
{
    StopBGM();
    ReleaseEffect();
    // The slides go from the last to the first.
    while (!mSlides.empty())
        mSlides.pop_back();
    ReleaseTelestratorIcons();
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
    InsertSlide(std::size_t(index - 1), std::move(slide));
    SyncCurIdx();
}

void CImageTrack::InsertSlide(std::size_t at, std::unique_ptr<CImageMedia> slide)
{
    IndexFile(*slide, 1);
    try {
        mSlides.insert(mSlides.begin() + std::ptrdiff_t(at), std::move(slide));
    } catch (...) {
        IndexFile(*slide, -1);
        throw;
    }
}

std::unique_ptr<CImageMedia> CImageTrack::TakeSlide(std::size_t at)
{
    const auto it = mSlides.begin() + std::ptrdiff_t(at);
    mKept.SlideRemoved(it->get(), at > 0 ? mSlides[at - 1].get() : nullptr);
    std::unique_ptr<CImageMedia> slide = std::move(*it);
    mSlides.erase(it);
    IndexFile(*slide, -1);
    return slide;
}

// Slides without a file (text-only slides) are not in the index.
void CImageTrack::IndexFile(const CImageMedia& slide, int change)
{
    FSSpec file;
    slide.GetFile(file);
    if (file.name.IsEmpty())
        return;
    const auto it = mFileIndex.try_emplace(file, 0).first;
    it->second += change;
    if (it->second <= 0)
        mFileIndex.erase(it);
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
    stream << GetStoredCount();
    mKept.WriteAfter(stream, nullptr);
    for (const auto& slide : mSlides) {
        slide->Save(stream);
        mKept.WriteAfter(stream, slide.get());
    }
}

void CImageTrack::SaveWithFiles(LStream& stream, const StoredFileRefs& refs) const
{
    stream << GetMediaCount();
    for (const auto& slide : mSlides)
        slide->SaveWithFiles(stream, refs);
}

void CImageTrack::Read(LStream& stream, UInt32 version, Boolean showProgress)
{
    mLeftOut = LeftOutSlides();
    mKept.Clear();
    SInt32 count = 0;
    stream >> count;
    // Every entry takes at least a slide record, so the bytes left bound the count.
    const SInt64 recordSize = version >= kSetVersionWithScore ? CImageMedia::kRecordSize : CImageMedia::kOldRecordSize;
    const SInt64 fits = (stream.GetLength() - stream.GetMarker()) / recordSize;
    // Entries that the file says it has but has no room for were in a part that is gone.
    if (count > fits)
        mLeftOut.damaged = static_cast<SInt32>(count - fits);
    count = static_cast<SInt32>(std::clamp<SInt64>(count, 0, fits));
    if (count == 0)
        return;

    if (showProgress)
        OpenProgressWindow(count, kReadingTitleIndex, false);
    // The window closes however reading ends.
    struct Closer {
        CImageTrack& track;
        ~Closer() { track.CloseProgressWindow(); }
    } closer{*this};

    // The slides' files lie in a few folders, each looked at on the disk once.
    const StFolderChecksHeld folderChecks;
    // The entries are read ahead of the slide being placed, so that the thumbnails of the
    // next ones are decoded meanwhile; a dropped entry keeps its place for the progress steps.
    CThumbnailQueue queue;
    SInt32 read = 0;
    // The slide that an entry kept follows.
    const CImageMedia* lastRead = nullptr;
    for (;;) {
        for (; read < count && !queue.IsFull(); ++read) {
            auto slide = std::make_unique<CImageMedia>(false);
            const SInt64 start = stream.GetMarker();
            const CImageMedia::EEntry result = slide->ReadEntry(stream, version);
            NoteLeftOut(*slide, result);
            if (result == CImageMedia::EEntry::FileNotFound)
                KeepEntry(stream, start, version, lastRead);
            if (result != CImageMedia::EEntry::Read)
                slide.reset();
            else
                lastRead = slide.get();
            const Boolean wantsThumbnail = slide && !slide->GetTextOnly();
            queue.Push(std::move(slide), read + 1, wantsThumbnail);
        }
        if (queue.IsEmpty())
            break;
        CThumbnailQueue::Entry entry = queue.Pop();
        // The stop button is disabled: the message is not looked at.
        FSSpec shown;
        if (entry.slide) {
            entry.slide->GetFile(shown);
            InsertSlide(mSlides.size(), std::move(entry.slide));
        }
        if (showProgress)
            DoProgressWindow(shown, entry.step);
    }
}

void CImageTrack::NoteLeftOut(const CImageMedia& slide, CImageMedia::EEntry result)
{
    FSSpec file;
    if (result == CImageMedia::EEntry::Damaged) {
        ++mLeftOut.damaged;
    } else if (result == CImageMedia::EEntry::FileNotFound) {
        slide.GetFile(file);
        // The file is not there to tell its kind; its name does.
        OSType type = 0;
        OSType creator = 0;
        const Boolean movie = ICMapFilename(Str255(file.name), type, creator) == noErr && CImageMedia::IsMovieType(type);
        ++(movie ? mLeftOut.movies : mLeftOut.pictures);
        NoteLeftOutName(file.name);
    } else if (slide.GetAudioFileMissing()) {
        slide.GetAudioFile(file);
        ++mLeftOut.sounds;
        NoteLeftOutName(file.name);
    }
}

void CImageTrack::NoteLeftOutName(const Str63& name)
{
    if (mLeftOut.firstNames.size() < LeftOutSlides::kNamesKept)
        mLeftOut.firstNames.push_back(name);
}

void CImageTrack::KeepEntry(LStream& stream, SInt64 start, UInt32 version, const CImageMedia* after)
{
    const SInt64 end = stream.GetMarker();
    CKeptSlides::Entry entry(std::size_t(end - start));
    stream.SetMarker(start, streamFrom_Start);
    stream.ReadBlock(entry.data(), SInt32(entry.size()));
    stream.SetMarker(end, streamFrom_Start);
    // A record of an older set is the current record without its last fields: they are zero,
    // as reading it makes them.
    if (version < kSetVersionWithScore && entry.size() >= CImageMedia::kOldRecordSize)
        entry.insert(entry.begin() + std::ptrdiff_t(CImageMedia::kOldRecordSize),
                     CImageMedia::kRecordSize - CImageMedia::kOldRecordSize, 0);
    mKept.Keep(after, std::move(entry));
}

Boolean CImageTrack::RemoveNotFound()
{
    Boolean any = mKept.GetCount() > 0;
    mKept.Clear();
    for (const auto& slide : mSlides) {
        any = any || slide->GetAudioFileMissing();
        slide->ForgetMissingAudioFile();
    }
    return any;
}
