// The state behind the event calls: the queue of pending events, the keys that are down,
// the mouse button, the mouse position (global) and the modifier keys. The Qt event filter
// and scripted input feed it; the toolbox event calls read it.
#pragma once

#include "events/Events.h"

#include <optional>

class UEventQueue {
public:
    // Adds an event; its where and modifiers are filled from the current state, its when is
    // the given time (the time the input happened) or else now.
    static void Post(EventKind what, UInt64 message);
    static void Post(EventKind what, UInt64 message, UInt32 when);
    // A key going down or up, as the window system tells it.
    struct KeyInput {
        UInt16 keyCode = 0;
        bool down = false;
        bool repeat = false; // a repeat of the key held down
        UInt64 message = 0;
        UInt32 when = 0;
        UInt64 stamp = 0;    // the window system's own time stamp (ms); 0 for none
        bool queued = true;  // false: the key is another loop's
    };
    // Keeps the key map and the times of the key's presses, and posts keyDown, autoKey or
    // keyUp unless the key is another loop's. A key is pressed again only once it has been
    // seen going up: a key-down of a key already down is a repeat, and so is one stamped with
    // the very time of the key's last release (a window system's repeat of a held key may come
    // as a release and a press of one time, which keep the key down).
    static void PostKey(const KeyInput& key);
    // How long the press of the key whose key-down came at pressWhen was held, from its
    // key-down to its key-up (event times); nothing while its key-up has not come. A press
    // that two newer ones followed counts as let go at once.
    static std::optional<UInt32> PressLength(UInt16 keyCode, UInt32 pressWhen);
    // The tick at which input happened that its source stamped with stampMs (milliseconds
    // on the source's own clock; 0 for none): the stamp on the tick clock, kept within the
    // shortest delay its source has shown, so that input read late keeps its own time.
    static UInt32 TimeOfStamp(UInt64 stampMs);
    // The first event matching mask, removed (Take) or left (Peek).
    static std::optional<EventRecord> Take(EventMask mask);
    static std::optional<EventRecord> Peek(EventMask mask);
    static void Flush(EventMask mask, EventMask stopMask);
    // The first key-down of that key, removed.
    static std::optional<EventRecord> TakeKeyDown(UInt16 keyCode);
    static bool HasMouseEvent();

    // The key map alone (no event, no press).
    static void SetKeyDown(UInt16 keyCode, bool down);
    // Every key up now (the application lost the keyboard; releases would not reach it).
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
