/*
 * Shows the application's alerts, turns byte counts into text and places palettes, all through
 * static members that need no host instance. A numbered error is looked up in a string list and
 * handed to the text form of GiveError, so both forms end in the same stop alert. The dialogs and
 * window placement work on the toolbox's current screen state each time they are called.
 */
#include "engine/CEngineHost.h"

#include "framework/StDialogHandler.h"
#include "framework/UModalAlerts.h"
#include "framework/LWindow.h"
#include "media/SoundOutput.h"
#include "quickdraw/Regions.h"
#include "quickdraw/Screens.h"
#include "resources/StringResources.h"

#include <algorithm>
#include <cstdio>

Boolean CEngineHost::sSetDirty = false;
Rect CEngineHost::sMainDeviceRect{0, 0, 768, 1024};
LCommander* CEngineHost::sAppCommander = nullptr;

namespace {

constexpr SInt16 kErrorListID = 210;
constexpr ResIDT kStopAlertID = 129;
constexpr ResIDT kMemoryWarningID = 203;
// Palette placement: how much of a palette stays on the desktop, its gap to the screen's
// edge and below the menu bar.
constexpr SInt16 kMinVisible = 50;
constexpr SInt16 kEdgeGap = 5;
constexpr SInt16 kBelowMenuBar = 21;

} // namespace

void CEngineHost::GiveError(SInt16 n)
{
    Str255 text;
    GetIndString(text, kErrorListID, n);
    GiveError(text);
}

void CEngineHost::GiveError(const Str255& text)
{
    ParamText(text, Str255(), Str255(), Str255());
    UModalAlerts::StopAlert(kStopAlertID);
}

void CEngineHost::ShowMemoryWarning()
{
    StDialogHandler handler(kMemoryWarningID, sAppCommander);
    handler.GetDialog()->Show();
    // Messages other than OK and Cancel keep the loop running, so the call blocks until one of
    // those two arrives.
    MessageT message = msg_Nothing;
    while (message != msg_OK && message != msg_Cancel)
        message = handler.DoDialog();
}

void CEngineHost::GetSizeString(LStr255& out, UInt64 bytes)
{
    char text[64];
    int count = 0;
    // 1,536 gives "1.5 K"; 1,023,999 still gives "1000.0 K", and one byte more gives "1.0 M".
    if (bytes < 1024)
        count = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(bytes));
    else if (bytes < 1024000)
        count = std::snprintf(text, sizeof text, "%.1f K", double(bytes) / 1024);
    else
        count = std::snprintf(text, sizeof text, "%.1f M", double(bytes) / 1024000.0);
    out.AssignBytes(std::string_view(text, std::size_t(std::max(count, 0))));
}

void CEngineHost::CheckSoundOutput()
{
    if (SoundOutput::Instance().TakeOpenError() != noErr)
        GiveError(kErrNoSoundDevice);
}

void CEngineHost::SetWinLoc(LWindow* window, const Rect& saved)
{
    const SInt16 menuBarHeight = GetMBarHeight();
    SInt16 left = 0;
    SInt16 top = 0;
    if (EmptyRect(saved)) {
        Rect bounds;
        window->GetGlobalBounds(bounds);
        left = SInt16(GetMainDevice().gdRect.right - bounds.Width() - kEdgeGap);
        top = SInt16(menuBarHeight + kBelowMenuBar);
    } else {
        Rect desktop;
        GetRegionBounds(GetGrayRgn(), &desktop);
        // With the desktop's right edge at 1024, a saved left of 974 is kept and 975 counts as
        // off.
        const bool offRight = saved.left > desktop.right - kMinVisible;
        const bool offLeft = saved.right < desktop.left + kMinVisible;
        // A palette lost on either side returns to the right edge: 100 wide on a desktop ending at
        // 1024, it lands at 919.
        left = offRight || offLeft ? SInt16(desktop.right - saved.Width() - kEdgeGap) : saved.left;
        const bool offVertically = saved.top > desktop.bottom - kMinVisible || saved.top < desktop.top;
        top = offVertically ? SInt16(menuBarHeight + kBelowMenuBar) : saved.top;
    }
    window->MoveWindowTo(left, top);
}
