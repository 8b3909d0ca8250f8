// The slide set's progress window: a title, the path of the file at hand, "i/total", a
// progress bar and a stop button, for adding files, reading a set and the exports.
#include "engine/CImageTrack.h"

#include "engine/CEngineHost.h"
#include "files/Files.h"
#include "framework/LApplication.h"
#include "framework/LBroadcaster.h"
#include "framework/LProgressBar.h"
#include "framework/LPushButton.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "quickdraw/QDText.h"
#include "quickdraw/StGrafPortSaver.h"
#include "quickdraw/StTextState.h"
#include "quickdraw/UTextTraits.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr ResIDT kProgressLayoutID = 200;
constexpr ResIDT kPathTextTraitsID = 139;
constexpr SInt16 kTextSlideNameItem = 19;

// The application's resource file is current for the scope (when there is an application).
class StAppResources {
public:
    explicit StAppResources(const CEngineHost* app)
    {
        if (app != nullptr)
            mSaver.emplace(app->GetAppResRef());
    }

private:
    std::optional<StResFileSaver> mSaver;
};

} // namespace

// A window that is open already (a folder being scanned before its files are added) is
// taken over rather than closed and opened again.
LWindow* CImageTrack::OpenProgressWindow(SInt32 total, SInt32 titleIndex, Boolean canStop)
{
    mProgressTotal = total;
    LApplication* application = LApplication::GetApplication();
    if (application == nullptr) {
        CloseProgressWindow();
        return nullptr;
    }

    StAppResources useAppResources(mApp);
    if (!mProgress) {
        mProgress = std::make_unique<StDialogHandler>(kProgressLayoutID, application);
        try {
            FindProgressPanes(titleIndex);
        } catch (...) {
            CloseProgressWindow();
            throw;
        }
    } else {
        SetProgressTitle(titleIndex);
    }
    // The bar is written muted: its value message would end the dialog pass as a click does.
    StStopBroadcasting mute(*mProgressBar);
    // Without a total the bar only shows that the work goes on.
    mProgressBar->SetIndeterminate(total <= 0);
    mProgressBar->SetMaxValue(total);
    mProgressBar->SetValue(0);
    if (canStop)
        mProgressStop->Enable();
    else
        mProgressStop->Disable();
    return mProgress->GetDialog();
}

void CImageTrack::SetProgressTitle(SInt32 titleIndex)
{
    Str255 title;
    GetIndString(title, CEngineHost::kStringListMisc, SInt16(titleIndex));
    mProgress->GetDialog()->SetDescriptor(title);
}

// Titles and shows the window, lets it take one event, and finds its panes.
void CImageTrack::FindProgressPanes(SInt32 titleIndex)
{
    LWindow* window = mProgress->GetDialog();
    SetProgressTitle(titleIndex);
    window->Show();
    mProgress->DoDialog();
    mProgressPath = window->FetchPaneByID<LStaticText>('path');
    // The path is shown in the font it is cut to fit in.
    mProgressPath->SetTextTraitsID(kPathTextTraitsID);
    mProgressNumber = window->FetchPaneByID<LStaticText>('pnum');
    mProgressBar = window->FetchPaneByID<LProgressBar>('prog');
    mProgressStop = window->FetchPaneByID<LPushButton>('stop');
}

MessageT CImageTrack::DoProgressWindow(const FSSpec& file, SInt32 i)
{
    if (!mProgress)
        return msg_Nothing;
    const Boolean shown = ShowsStep(i);
    if (shown)
        SetProgressPath(file);
    return ProgressStep(i, shown);
}

MessageT CImageTrack::DoProgressWindow(SInt32 i)
{
    if (!mProgress)
        return msg_Nothing;
    return ProgressStep(i, ShowsStep(i));
}

// Every step of an operation with fewer steps than the bar has pixels is shown. A longer one
// shows a step when the last one shown is a tick old, and its last step: steps that come
// faster than the screen could show them are counted, not drawn, and the stop button is
// looked at with the steps shown.
Boolean CImageTrack::ShowsStep(SInt32 i)
{
    const UInt32 now = TickCount();
    if (mProgressTotal > 0 && mProgressTotal > mProgressBar->GetFrameWidth() && i != mProgressTotal
        && now == mProgressShownAt)
        return false;
    mProgressShownAt = now;
    return true;
}

// The window takes its events with every step it shows, many times a second.
MessageT CImageTrack::ProgressStep(SInt32 i, Boolean shown)
{
    if (!shown)
        return msg_Nothing;
    // Without a total (a scan), the count so far.
    mProgressNumber->SetDescriptor(mProgressTotal > 0 ? std::to_string(i) + "/" + std::to_string(mProgressTotal)
                                                      : std::to_string(i));
    // The bar is set only when its filled part changes by a pixel: drawing it again costs
    // more than one step of a long operation.
    const SInt64 width = std::max<SInt64>(1, mProgressBar->GetFrameWidth());
    const auto filled = [&](SInt32 value) { return SInt64(value) * width / std::max<SInt32>(mProgressTotal, 1); };
    if (mProgressTotal > 0 && (filled(i) != filled(mProgressBar->GetValue()) || i == mProgressTotal)) {
        StStopBroadcasting mute(*mProgressBar);
        mProgressBar->SetValue(i);
    }
    return mProgress->DoDialog();
}

void CImageTrack::CloseProgressWindow()
{
    mProgress.reset();
    mProgressPath = nullptr;
    mProgressNumber = nullptr;
    mProgressBar = nullptr;
    mProgressStop = nullptr;
}

// The file's full path (the text-slide name for a slide without a file), shortened in the
// middle to the width of the 'path' pane in the path's text traits. Whoever shows a file has
// just looked at it on the disk: its path is worked out without another look.
void CImageTrack::SetProgressPath(const FSSpec& file)
{
    StAppResources useAppResources(mApp);
    std::string text;
    if (file.name.IsEmpty()) {
        Str255 name;
        GetIndString(name, CEngineHost::kStringListMisc, kTextSlideNameItem);
        text = name.ToString();
    } else if (const auto path = FSpGetPath(file)) {
        text = path->string();
    } else {
        text = file.name.ToString();
    }
    {
        StGrafPortSaver port(mProgress->GetDialog()->GetMacPort());
        StTextState textState;
        UTextTraits::SetPortTextTraits(kPathTextTraitsID);
        TruncateUTF8(mProgressPath->GetFrameWidth(), text, truncMiddle);
    }
    mProgressPath->SetDescriptor(text);
}
