// The application's idle work: typed slide text is applied once the typing pauses, and files
// dropped on the thumbnail strip are added here, outside the drop that brought them. The
// idler runs only while something is pending.
#include "app/CSlidaraApp.h"

#include "app/CThumbListView.h"

#include "toolbox/Ticks.h"

#include <algorithm>

void CSlidaraApp::HandleDroppedFiles(std::unique_ptr<std::vector<FSSpec>> files, UInt32 index)
{
    if (files == nullptr || files->empty())
        return;
    mPendingDrops.push_back({std::move(files), index});
    StartIdling();
}

void CSlidaraApp::SpendTime(const EventRecord& /*event*/)
{
    // Reading the whole panel serves typing in any of the three fields.
    if (mTypingPending && TickCount() - mLastKeyTick >= kTypingDelay)
        ApplyPendingTyping();
    if (!mPendingDrops.empty())
        AddDroppedFiles();
    // Work still waiting keeps the idler going.
    if (!mTypingPending && mPendingDrops.empty())
        StopIdling();
}

// Adds the dropped files where they were dropped and makes the first slide added there current.
void CSlidaraApp::AddDroppedFiles()
{
    const std::vector<PendingDrop> drops = std::move(mPendingDrops);
    mPendingDrops.clear();
    for (const PendingDrop& drop : drops) {
        const SInt32 index = SInt32(std::clamp<UInt32>(drop.index, 1, CImageTrack::kAtEnd));
        // A folder gives the files of its tree in its place; a scan the user stops drops the
        // whole drop.
        std::vector<MyFileInfo> files;
        Boolean stopped = false;
        for (auto item = drop.files->begin(); item != drop.files->end() && !stopped; ++item) {
            if (CFiler::IsDirectory(&*item))
                stopped = !mTrack->ScanFolder(*item, files);
            else
                files.push_back(MyFileInfo{*item});
        }
        if (stopped) {
            mTrack->CloseProgressWindow();
            continue;
        }
        mTrack->AddFiles(files, index);
        CThumbListView* strip = GetThumbListView();
        if (strip == nullptr)
            continue;
        strip->UpdateTable();
        strip->UnselectAllCells();
        strip->SelectCell(STableCell(1, TableIndexT(mTrack->GetMediaCount() >= index ? index : 1)));
    }
}
