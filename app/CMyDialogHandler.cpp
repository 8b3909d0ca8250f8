/*
 * Runs the dialog one pass at a time and keeps that pass's event for the owner to read afterwards.
 * The button flash is a separate helper that uses none of this state.
 */
#include "app/CMyDialogHandler.h"

#include "framework/LBroadcaster.h"

namespace {

constexpr UInt32 kFlashTicks = 8;

} // namespace

CMyDialogHandler::CMyDialogHandler(ResIDT layoutID, LCommander* super)
    : StDialogHandler(layoutID, super)
{
}

MessageT CMyDialogHandler::DoDialog()
{
    // The flag passes through a local bool because the member is a Boolean.
    bool gotEvent = false;
    const MessageT message = DoDialogPass(gotEvent, mEvent);
    mGotEvent = gotEvent;
    return message;
}

void CMyDialogHandler::SimulateButtonClick(LControlPane* button)
{
    if (button == nullptr)
        return;
    if (button->HasSystemControl()) {
        button->HiliteControl(kControlButtonPart);
        // Blocks for 8 ticks, about an eighth of a second, so that the pressed state can be seen.
        Delay(kFlashTicks, nullptr);
        button->HiliteControl(0);
        return;
    }
    // Only a flash: the value change must not reach the dialog's listeners as a click.
    StStopBroadcasting quiet(*button);
    button->SetValue(1);
    button->Draw();
    Delay(kFlashTicks, nullptr);
    button->SetValue(0);
    button->Draw();
}
