// Scripted input for tests: a test clock that advances instead of sleeping, actions run when
// the clock reaches their tick, and mouse and key input as if a user gave it. With it a modal
// loop (a show, a tracking loop) plays deterministically without a screen.
#pragma once

#include "events/Events.h"

#include <functional>

class UScriptedInput {
public:
    // Installs the test clock at startTick (sleeping advances it) and empties the input.
    static void Start(UInt32 startTick = 0);
    // Restores the real clock, drops pending actions and empties the input.
    static void Stop();
    static UInt32 Now();
    // Moves the clock on, running the actions whose tick comes up, in order.
    static void AdvanceClock(UInt32 ticks);
    static void At(UInt32 tick, std::function<void()> action);

    static void MoveMouse(Point global);
    static void MouseDown(Point global, EventModifiers modifiers = 0);
    static void MouseUp(Point global);
    // A press and a release at the point: both events queued, the button up afterwards.
    static void Click(Point global, EventModifiers modifiers = 0);
    static void PressKey(UInt16 keyCode, UInt8 charCode = 0, EventModifiers modifiers = 0);
    static void ReleaseKey(UInt16 keyCode);
    // A press and a release: both events queued, the key up afterwards.
    static void TypeKey(UInt16 keyCode, UInt8 charCode = 0);
};
