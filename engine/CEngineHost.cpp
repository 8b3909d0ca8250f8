#include "engine/CEngineHost.h"

#include "framework/StDialogHandler.h"
#include "framework/UModalAlerts.h"
#include "framework/LWindow.h"
#include "media/SoundOutput.h"
#include "resources/StringResources.h"

Boolean CEngineHost::sSetDirty = false;
Rect CEngineHost::sMainDeviceRect{0, 0, 768, 1024};
LCommander* CEngineHost::sAppCommander = nullptr;

namespace {

constexpr SInt16 kErrorListID = 210;
constexpr ResIDT kStopAlertID = 129;
constexpr ResIDT kMemoryWarningID = 203;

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
    MessageT message = msg_Nothing;
    while (message != msg_OK && message != msg_Cancel)
        message = handler.DoDialog();
}

void CEngineHost::CheckSoundOutput()
{
    if (SoundOutput::Instance().TakeOpenError() != noErr)
        GiveError(kErrNoSoundDevice);
}
