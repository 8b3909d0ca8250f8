// A click as the panes receive it: the toolbox event and where it happened.
#pragma once

#include "events/Events.h"

struct SMouseDownEvent {
    EventRecord macEvent{};
    Point wherePort{};
    Point whereLocal{};
    bool delaySelect = false;
};
