// The state behind the event calls: the queue of pending events, the keys that are down,
// the mouse button, the mouse position (global) and the modifier keys. The Qt event filter
// and scripted input feed it; the toolbox event calls read it.
#pragma once

#include "events/Events.h"

#include <optional>

class UEventQueue {
public:
    // Adds an event; its when, where and modifiers are filled from the current state.
    static void Post(EventKind what, UInt64 message);
    // The first event matching mask, removed (Take) or left (Peek).
    static std::optional<EventRecord> Take(EventMask mask);
    static std::optional<EventRecord> Peek(EventMask mask);
    static void Flush(EventMask mask, EventMask stopMask);
    static bool HasMouseEvent();

    static void SetKeyDown(UInt16 keyCode, bool down);
    // Every key up (the application lost the keyboard; releases would not reach it).
    static void ReleaseAllKeys();
    static bool IsKeyDown(UInt16 keyCode);
    static void GetKeys(KeyMap keys);
    static void SetButton(bool down);
    static bool IsButtonDown();
    static void SetMouse(Point global);
    static Point GetMouse();
    // Modifier bits (cmdKey, shiftKey, ...) without btnState.
    static void SetModifiers(EventModifiers modifiers);
    static EventModifiers GetModifiers();
    // Empties the queue and releases every key and the button.
    static void Reset();
};
