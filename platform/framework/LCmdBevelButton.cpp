/*
 * Lets the inherited click handling change the value or broadcast first, then sends the command to
 * the current target, unless it is cmd_Nothing.
 */
#include "framework/LCmdBevelButton.h"

#include "framework/LCommander.h"
#include "framework/LLayoutData.h"

LCmdBevelButton::LCmdBevelButton(const LLayoutData& data)
    : LBevelButton(data), mCommand(static_cast<CommandT>(data.GetCode("command")))
{
}

void LCmdBevelButton::HotSpotResult(SInt16 hotSpot)
{
    LBevelButton::HotSpotResult(hotSpot);
    if (mCommand != cmd_Nothing)
        LCommander::ProcessCommand(mCommand);
}
