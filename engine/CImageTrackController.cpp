// The controller palette of the full-screen show: opened and closed with the show when the
// preferences ask for it, and polled by the show's waits, which fetch the events themselves.
// Clicks on the palette work its controls; key-downs never reach it.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CSlideControllerView.h"
#include "engine/CSlideControllerWindow.h"
#include "engine/CSlideShowPreviewView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "engine/CSlideWindow.h"
#include "engine/PrefRecords.h"
#include "engine/ShowOptions.h"
#include "events/Events.h"
#include "framework/URegistrar.h"
#include "toolbox/LException.h"

namespace {

// Events are fetched with this sleep (ticks) on every poll.
constexpr UInt32 kPollSleep = 6;

} // namespace

void CImageTrack::RegisterShowClasses()
{
    URegistrar::RegisterClass<CSlideWindow>(CSlideWindow::class_ID);
    URegistrar::RegisterClass<CSlideControllerWindow>(CSlideControllerWindow::class_ID);
    URegistrar::RegisterClass<CSlideControllerView>(CSlideControllerView::class_ID);
    URegistrar::RegisterClass<CSlideShowPreviewWindow>(CSlideShowPreviewWindow::class_ID);
    URegistrar::RegisterClass<CSlideShowPreviewView>(CSlideShowPreviewView::class_ID);
}

void CImageTrack::OpenSlideController()
{
    if (mApp == nullptr || !mApp->GetPrefs()->showController)
        return;
    LWindow* window = LWindow::CreateWindow(kControllerLayoutID, CEngineHost::sAppCommander);
    auto* palette = dynamic_cast<CSlideControllerWindow*>(window);
    if (palette == nullptr) {
        delete window;
        Throw_(err_NilPointer, "the controller palette is of the wrong class");
    }
    auto* view = palette->FetchPaneByID<CSlideControllerView>('scvw');
    if (view == nullptr) {
        delete palette;
        Throw_(err_NilPointer, "the controller palette has no controls");
    }
    palette->SetTrack(this);
    mControllerWindow = palette;
    mControllerView = view;
    view->SetSlideCount(GetMediaCount(), 0);
    WinPosRec saved;
    mApp->GetWinBound_Slide(saved);
    CEngineHost::SetWinLoc(palette, saved.bounds);
    palette->Show();
    palette->UpdatePort();
}

void CImageTrack::CloseSlideController()
{
    if (mControllerWindow == nullptr)
        return;
    WinPosRec pos;
    mApp->GetWinBound_Slide(pos);
    mControllerWindow->GetGlobalBounds(pos.bounds);
    mApp->SetWinBound_Slide(pos);
    // Its destructor tells the slide set, which forgets it.
    delete mControllerWindow;
    mControllerWindow = nullptr;
    mControllerView = nullptr;
}

void CImageTrack::ControlPaletteClosed()
{
    mControllerWindow = nullptr;
    mControllerView = nullptr;
    UseEntireWindow(mShowWindow, nullptr);
}

SInt32 CImageTrack::HandleController()
{
    return mPreviewWindow != nullptr ? HandlePreviewController() : HandleSlideController();
}

SInt32 CImageTrack::HandleSlideController()
{
    mGotEvent = WaitNextEvent(everyEvent, mEvent, kPollSleep, nullptr);
    if (mControllerWindow == nullptr)
        return 0;
    // The palette's controls have had the click already (Qt delivers it); the show only
    // learns that the click was the palette's.
    if (mGotEvent && mEvent.what == mouseDown) {
        Rect bounds;
        mControllerWindow->GetGlobalBounds(bounds);
        if (PtInRect(mEvent.where, bounds))
            mControllerWindow->ClickInContent(mEvent);
    }
    if (mControllerWindow == nullptr)
        return 0;
    SInt32 message = mControllerView->GetTheMessage();
    mControllerView->SetTheMessage(0);
    // A drag of the slider moves the show once, to where the slider is let go: the slides it
    // passes on the way are not shown (the counter follows the drag meanwhile).
    if (!mControllerView->IsSliderTracking())
        mSliderValue = mControllerView->GetSliderValue();
    const SInt32 windowMessage = mControllerWindow->GetTheMessage();
    mControllerWindow->SetTheMessage(0);
    if (message == 0)
        message = windowMessage;
    UseEntireWindow(mShowWindow, nullptr);
    mPaletteMessage = message;
    return message;
}

void CImageTrack::UpdateSlideController(CImageMedia* slide, Boolean paused)
{
    if (mControllerView == nullptr)
        return;
    const SInt16 type = slide != nullptr && slide->GetCustomTiming() ? slide->GetTimeType()
                                                                     : mApp->GetShowOptions()->timeType;
    mControllerView->UpdateControls(type, paused);
}
