/*
 * Moves the selection in the thumbnail strip by one slide, or to a slide found by the track's
 * not-scored search. Each handler returns if there is no strip, works out a target column from the
 * selected one, and leaves selecting and scrolling to one shared helper, which relies on that
 * check. Columns count from 1, so 0 can mean no selection or nothing found.
 */
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"

#include "framework/SysBeep.h"

#include <algorithm>

namespace {

// The column of the strip's selected cell; 0 when none is selected.
SInt32 SelectedColumn(const CThumbListView& strip)
{
    return SInt32(strip.GetFirstSelectedCell().col);
}

} // namespace

void CSlidaraApp::SelectStripColumn(SInt32 col)
{
    const STableCell cell(1, TableIndexT(col));
    mMain.thumbList->SelectCell(cell);
    mMain.thumbList->ScrollCellIntoFrame(cell);
}

void CSlidaraApp::HandlePrevSlide()
{
    if (mMain.thumbList == nullptr || mTrack->GetMediaCount() == 0)
        return;
    // With nothing selected, max(0 - 1, 1) gives slide 1.
    SelectStripColumn(std::max(SelectedColumn(*mMain.thumbList) - 1, SInt32(1)));
}

void CSlidaraApp::HandleNextSlide()
{
    if (mMain.thumbList == nullptr || mTrack->GetMediaCount() == 0)
        return;
    // On the last of 5 slides, min(6, 5) stays at 5.
    SelectStripColumn(std::min(SelectedColumn(*mMain.thumbList) + 1, mTrack->GetMediaCount()));
}

void CSlidaraApp::HandlePrevNotScoredSlide()
{
    if (mMain.thumbList == nullptr)
        return;
    const SInt32 col = SelectedColumn(*mMain.thumbList);
    if (col < 2)
        return;
    const SInt32 found = mTrack->FindPrevNotScoredSlide(col);
    if (found == 0)
        SysBeep(1);
    else
        SelectStripColumn(found);
}

void CSlidaraApp::HandleNextNotScoredSlide()
{
    if (mMain.thumbList == nullptr)
        return;
    const SInt32 col = SelectedColumn(*mMain.thumbList);
    // Also ends here for an empty track, since 0 >= 0.
    if (col >= mTrack->GetMediaCount())
        return;
    const SInt32 found = mTrack->FindNextNotScoredSlide(col);
    if (found == 0)
        SysBeep(1);
    else
        SelectStripColumn(found);
}
