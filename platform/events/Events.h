// The toolbox event queue and the input state: events, the key map (virtual key codes of a
// US keyboard), the mouse button and position. The calls that wait or poll let Qt process its
// events first, so a modal loop sees fresh input; sleeping goes through TestClock::Sleep.
#pragma once

#include "quickdraw/MacRegion.h"
#include "toolbox/MacTypes.h"

#include <optional>

using EventKind = UInt16;
using EventMask = UInt16;
using EventModifiers = UInt16;

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 1 << mouseDown,
    mUpMask = 1 << mouseUp,
    keyDownMask = 1 << keyDown,
    keyUpMask = 1 << keyUp,
    autoKeyMask = 1 << autoKey,
    updateMask = 1 << updateEvt,
    activMask = 1 << activateEvt,
    osMask = 1 << osEvt,
    everyEvent = 0xFFFF,
};

enum : EventModifiers {
    activeFlag = 1,
    btnState = 1 << 7, // set while the button is up
    cmdKey = 1 << 8,   // the Ctrl keys here
    shiftKey = 1 << 9,
    alphaLock = 1 << 10,
    optionKey = 1 << 11, // the Alt keys
    controlKey = 1 << 12, // the Super (Meta) keys
};

// Parts of a key event's message: the character code in the low byte, the virtual key code
// in the next. An update or activate event's message is the platform window's identity; an
// osEvt's high byte is suspendResumeMessage with resumeFlag in bit 0.
constexpr UInt64 charCodeMask = 0xFF;
constexpr UInt64 keyCodeMask = 0xFF00;
constexpr UInt64 suspendResumeMessage = 1;
constexpr UInt64 resumeFlag = 1;

struct EventRecord {
    EventKind what = nullEvent;
    UInt64 message = 0;
    UInt32 when = 0; // the tick at which the input happened (not when it was read)
    Point where{}; // global
    EventModifiers modifiers = 0;
};

// Bit (code mod 8) of byte (code div 8) is set while the key of that virtual code is down.
using KeyMap = UInt8[16];

bool WaitNextEvent(EventMask mask, EventRecord& event, UInt32 sleepTicks, RgnHandle mouseRgn);
bool GetNextEvent(EventMask mask, EventRecord& event);
// The next matching event, left in the queue; false (and a null event) when there is none.
bool EventAvail(EventMask mask, EventRecord& event);
// The first press of the key waiting in the queue (its key-down event), taken from it, so
// that a press is acted on once; false when the key has not been pressed since.
bool GetNextKeyPress(UInt16 keyCode, EventRecord& event);
// Removes the matching events up to the first one that matches stopMask.
void FlushEvents(EventMask mask, EventMask stopMask);

void GetKeys(KeyMap keys);
bool IsKeyDown(UInt16 keyCode);
// How long the press whose key-down event came at pressWhen (its when) held the key down, by
// the times of its own key-down and key-up events; nothing until its key-up has come.
std::optional<UInt32> KeyPressLength(UInt16 keyCode, UInt32 pressWhen);
EventModifiers GetCurrentKeyModifiers();
bool Button();
// True while the button stays down from its press (no mouse event waiting).
bool StillDown();
// As StillDown; when the button is up, its mouse-up event is taken from the queue.
bool WaitMouseUp();
// True when the mouse moves a few pixels away from start (global) before the button goes up.
bool WaitMouseMoved(Point start);
// The mouse in the current port's local coordinates.
void GetMouse(Point* where);
Point GetGlobalMouse();
// Lets ticks pass (TestClock::Sleep); finalTicks gets the tick count afterwards.
void Delay(UInt32 ticks, UInt32* finalTicks);
// Lets Qt process the events waiting for the application.
void PumpQtEvents();
