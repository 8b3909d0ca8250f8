// The preview show: the show played in the show-preview palette's frame while the main
// window and the option palette stay visible. Every slide advances after its duration; its
// only control besides the keys is the palette's stop button.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "engine/CSlideShowPreviewView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "events/Events.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/LException.h"


namespace {

// In ticks: at 60 a second, a poll without events waits about a tenth of a second.
constexpr UInt32 kPollSleep = 6;

} // namespace

// RunShow receives the preview's own begin and end steps. The null check comes first, so a missing
// palette throws before anything has started.
void CImageTrack::PlayShowPreview(LWindow* window, SInt32 start)
{
    if (window == nullptr)
        Throw_(err_NilPointer, "the preview palette is missing");
    RunShow(start, window, [this, window] { return BeginShowPreview(window); }, &CImageTrack::EndShowPreview);
}

// A window of the wrong class throws, while a missing frame rectangle or failed images return
// false. The window members are set only after the images exist, so a failed start leaves them
// untouched.
Boolean CImageTrack::BeginShowPreview(LWindow* window)
{
    CEngineHost::GetMainDeviceRect(mScreenRect);
    auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(window);
    if (preview == nullptr || preview->GetSlideShowView() == nullptr)
        Throw_(err_NilPointer, "the preview palette is of the wrong class");
    if (!preview->GetSlideShowView()->CalcPortFrameRect(mShowRect))
        return false;
    try {
        MakeShowImages();
    } catch (const LException&) {
        CEngineHost::ShowMemoryWarning();
        return false;
    }
    mShowWindow = window;
    // From here on HandleController polls the preview palette instead of the slide controller.
    mPreviewWindow = preview;
    mPrevWorld = nullptr;
    mCurWorld = nullptr;
    SetPort(window->GetMacPort());
    mCurTrans = nullptr;
    return true;
}

// Queued events are dropped first, so that leftover keys and clicks do not reach the main window.
// The palette itself is only forgotten, not deleted.
void CImageTrack::EndShowPreview()
{
    FlushEvents(everyEvent, 0);
    ForgetShowImages();
    mPreviewWindow = nullptr;
    mShowWindow = nullptr;
    if (mApp != nullptr)
        if (LWindow* main = mApp->GetMainWindow())
            main->Select();
    InitCursor();
}

// Returns 'stop' or 0. The fetched event stays in mEvent, with mGotEvent telling whether there was
// one, so other input such as keys can still be examined after the call.
SInt32 CImageTrack::HandlePreviewController()
{
    if (mPreviewWindow == nullptr)
        return 0;
    mGotEvent = WaitNextEvent(everyEvent, mEvent, kPollSleep, nullptr);
    SInt32 message = 0;
    if (mGotEvent && mEvent.what == mouseDown && mPreviewWindow->IsStopButtonClicked())
        message = 'stop';
    UseEntireWindow(mPreviewWindow, nullptr);
    mPaletteMessage = message;
    return message;
}
