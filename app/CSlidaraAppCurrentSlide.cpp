/*
 * Makes a slide, or none, the current one and then refreshes the controls that show its values.
 */
#include "app/CSlidaraApp.h"
#include "app/CTransListView.h"

void CSlidaraApp::SetCurMedia(CImageMedia* slide)
{
    // Must come before the assignment: the pending text belongs to the slide being left.
    ApplyPendingTyping();
    mCurMedia = slide;
    // The list's selection change refreshes the transition buttons.
    if (slide != nullptr && slide->GetTrans() != nullptr && mPalette.transList != nullptr)
        mPalette.transList->SelectType(slide->GetTrans()->GetParamsRec());
    UpdateSlideOptionsControls(nullptr);
    UpdateSlideTextControls(nullptr);
    UpdateMetaOptionControls();
    UpdateLinkToolControls();
    UpdateFileControls();
    UpdateMiscControls();
    UpdateScorePalette();
}
