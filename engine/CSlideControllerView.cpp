#include "engine/CSlideControllerView.h"

#include "engine/CImageMedia.h"
#include "framework/LBevelButton.h"
#include "framework/LDisclosureTriangle.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "files/Files.h"

#include <string>

namespace {

// The rounded bevel button kind of the theme.
constexpr FourCharCode kBevelKindTag = 'bebk';
constexpr SInt16 kRoundedBevelKind = 15;

// Enables or disables the button, refreshing it only when that changes.
void SetButtonEnabled(LBevelButton* button, bool enabled)
{
    if (button == nullptr || button->IsEnabledFlag() == enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
    button->Refresh();
}

} // namespace

void CSlideControllerView::FinishCreateSelf()
{
    mRewind = FetchPaneByID<LBevelButton>('rwnd');
    mPrev = FetchPaneByID<LBevelButton>('prev');
    mPlay = FetchPaneByID<LBevelButton>('play');
    mNext = FetchPaneByID<LBevelButton>('next');
    mPause = FetchPaneByID<LBevelButton>('paus');
    mStop = FetchPaneByID<LBevelButton>('stop');
    mSlider = FetchPaneByID<LSlider>('slid');
    mCounter = FetchPaneByID<LStaticText>('cnt ');
    mArrow = FetchPaneByID<LDisclosureTriangle>('arow');
    mInfo = FetchPaneByID<LStaticText>('info');
    for (LBevelButton* button : {mRewind, mPrev, mPlay, mNext, mPause, mStop}) {
        button->SetDataTag(0, kBevelKindTag, sizeof kRoundedBevelKind, &kRoundedBevelKind);
        button->AddListener(this);
    }
    mSlider->AddListener(this);
    mArrow->AddListener(this);
}

void CSlideControllerView::ListenToMessage(MessageT message, void* param)
{
    mMessage = 0;
    switch (message) {
    case 'prev':
    case 'paus':
    case 'next':
    case 'play':
    case 'rwnd':
    case 'stop': mMessage = SInt32(message); break;
    case 'slid':
        mMessage = SInt32(message);
        HandleSlider(param);
        break;
    case 'arow':
        mMessage = SInt32(message);
        FlipWindow();
        break;
    default: break;
    }
}

void CSlideControllerView::HandleSlider(void* param)
{
    mMessage = msg_SliderMoved;
    if (param != nullptr)
        SetSlideCount(*static_cast<SInt32*>(param), 0);
}

void CSlideControllerView::SetSlideCount(SInt32 pos, SInt32 count)
{
    if (count != 0)
        mSlider->SetMaxValue(count);
    else
        count = mSlider->GetMaxValue();
    mSlider->SetValue(pos);
    mCounter->SetDescriptor(std::to_string(pos) + "/" + std::to_string(count));
    mCounter->Refresh();
}

SInt32 CSlideControllerView::GetSliderValue() const
{
    return mSlider->GetValue();
}

Boolean CSlideControllerView::IsSliderTracking() const
{
    return mSlider->IsTracking();
}

void CSlideControllerView::UpdateInfo(CImageMedia* slide)
{
    FSSpec file;
    if (slide != nullptr)
        slide->GetFile(file);
    mInfo->SetDescriptor(FSpGetLongName(file));
    mInfo->Refresh();
}

void CSlideControllerView::UpdateControls(SInt16 timeType, Boolean paused)
{
    if (timeType == 1 || timeType == 3) {
        SetButtonEnabled(mPlay, false);
        SetButtonEnabled(mPause, false);
        return;
    }
    SetButtonEnabled(mPlay, paused);
    SetButtonEnabled(mPause, !paused);
}

void CSlideControllerView::FlipWindow()
{
    mCollapsed = !mCollapsed;
    auto* window = dynamic_cast<LWindow*>(GetSuperView());
    if (window == nullptr)
        return;
    window->ResizeWindowBy(0, mCollapsed ? SInt16(-kCollapseHeight) : kCollapseHeight);
}
