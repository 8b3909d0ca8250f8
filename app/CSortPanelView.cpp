/*
 * Turns a choice in the sort button's menu into a sort of the track; choices do nothing until
 * SetTrack has supplied a track.
 */
#include "app/CSortPanelView.h"

#include "engine/CImageTrack.h"
#include "framework/LBevelButton.h"

CSortPanelView::CSortPanelView(const LLayoutData& data) : LPlacard(data) {}

void CSortPanelView::InitMore()
{
    mSortButton = FetchPaneByID<LBevelButton>(kSortButtonID);
    mSortButton->AddListener(this);
}

void CSortPanelView::ListenToMessage(MessageT message, void*)
{
    if (message == kSortButtonID && mTrack != nullptr)
        mTrack->DoSort(mSortButton->GetCurrentMenuItem());
}
