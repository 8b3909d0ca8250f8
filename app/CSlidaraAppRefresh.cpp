#include "app/CSlidaraApp.h"

#include "framework/LBevelButton.h"
#include "framework/LBroadcaster.h"
#include "framework/LRadioGroupView.h"

namespace {

void SetMuted(LControl& control, SInt32 value)
{
    StStopBroadcasting mute(control);
    control.SetValue(value);
}

} // namespace

void CSlidaraApp::UpdateMiscControls()
{
    if (mMain.window == nullptr)
        return;
    TransStatus status;
    const bool turnable = mCurMedia != nullptr && !mCurMedia->GetTextOnly() && !mCurMedia->IsMovie();
    if (turnable)
        mCurMedia->GetTransStatus(status);
    for (LBevelButton* button : {mMain.rotateLeft, mMain.rotateRight, mMain.flipHorizontal, mMain.flipVertical})
        button->SetEnabled(turnable);
    SetMuted(*mMain.flipHorizontal, status.flipHorizontal != 0);
    SetMuted(*mMain.flipVertical, status.flipVertical != 0);

    // A show needs slides; none starts while one runs.
    const bool playable = mTrack->GetMediaCount() > 0 && !mTrack->IsShowRunning();
    mMain.playShow->SetEnabled(playable);
    mMain.playCurrent->SetEnabled(playable);

    // Previous and next slide and the link highlighting live in the option palette.
    mMain.layoutGroup->SetCurrentRadioID(mShowOptions.screenLayout != 0 ? 'rlsc' : 'rlim');
}

void CSlidaraApp::UpdateScorePalette()
{
    if (mScoreHandler != nullptr)
        mScoreHandler->UpdateScore(mCurMedia);
}
