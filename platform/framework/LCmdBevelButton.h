// A bevel button that sends its "command" through the command chain when clicked.
#pragma once

#include "framework/LBevelButton.h"

class LCmdBevelButton : public LBevelButton {
public:
    static constexpr ClassIDT class_ID = 'cbbt';

    explicit LCmdBevelButton(const LLayoutData& data);

    CommandT GetCommand() const { return mCommand; }
    void HotSpotResult(SInt16 hotSpot) override;

private:
    CommandT mCommand;
};
