#include "events/Events.h"

#include "events/UEventQueue.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/Ticks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {

// How far the mouse must move before a press counts as a drag.
constexpr int kDragSlop = 3;

EventRecord NullEvent()
{
    return EventRecord{nullEvent, 0, TickCount(), UEventQueue::GetMouse(), UEventQueue::GetModifiers()};
}

bool TakeInto(EventMask mask, EventRecord& event)
{
    if (const auto e = UEventQueue::Take(mask)) {
        event = *e;
        return true;
    }
    event = NullEvent();
    return false;
}

// Lets the ticks pass while Qt goes on processing its events (windows update, timers of
// players fire), until an event of the mask arrives. A test clock advances instead.
void SleepPumping(EventMask mask, UInt32 ticks)
{
    if (TestClock::IsInstalled() || QCoreApplication::instance() == nullptr) {
        TestClock::Sleep(ticks);
        return;
    }
    const UInt32 deadline = TickCount() + ticks;
    QTimer wake; // ends the wait for Qt's events at the deadline
    wake.setSingleShot(true);
    for (;;) {
        const SInt32 left = SInt32(deadline - TickCount());
        if (left <= 0 || UEventQueue::Peek(mask))
            break;
        wake.start(int((SInt64(left) * 1000 + 59) / 60));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

void PumpQtEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool WaitNextEvent(EventMask mask, EventRecord& event, UInt32 sleepTicks, RgnHandle)
{
    PumpQtEvents();
    if (TakeInto(mask, event) || sleepTicks == 0)
        return event.what != nullEvent;
    SleepPumping(mask, sleepTicks);
    PumpQtEvents();
    return TakeInto(mask, event);
}

bool GetNextEvent(EventMask mask, EventRecord& event)
{
    PumpQtEvents();
    return TakeInto(mask, event);
}

bool EventAvail(EventMask mask, EventRecord& event)
{
    PumpQtEvents();
    if (const auto e = UEventQueue::Peek(mask)) {
        event = *e;
        return true;
    }
    event = NullEvent();
    return false;
}

bool GetNextKeyPress(UInt16 keyCode, EventRecord& event)
{
    PumpQtEvents();
    if (const auto e = UEventQueue::TakeKeyDown(keyCode)) {
        event = *e;
        return true;
    }
    event = NullEvent();
    return false;
}

void FlushEvents(EventMask mask, EventMask stopMask)
{
    PumpQtEvents();
    UEventQueue::Flush(mask, stopMask);
}

void GetKeys(KeyMap keys)
{
    PumpQtEvents();
    UEventQueue::GetKeys(keys);
}

bool IsKeyDown(UInt16 keyCode)
{
    PumpQtEvents();
    return UEventQueue::IsKeyDown(keyCode);
}

std::optional<UInt32> KeyPressLength(UInt16 keyCode, UInt32 pressWhen)
{
    PumpQtEvents();
    return UEventQueue::PressLength(keyCode, pressWhen);
}

EventModifiers GetCurrentKeyModifiers()
{
    PumpQtEvents();
    return UEventQueue::GetModifiers();
}

bool Button()
{
    PumpQtEvents();
    return UEventQueue::IsButtonDown();
}

bool StillDown()
{
    PumpQtEvents();
    return UEventQueue::IsButtonDown() && !UEventQueue::HasMouseEvent();
}

bool WaitMouseUp()
{
    if (StillDown())
        return true;
    UEventQueue::Take(mUpMask);
    return false;
}

bool WaitMouseMoved(Point start)
{
    while (WaitMouseUp()) {
        const Point now = UEventQueue::GetMouse();
        if (std::abs(now.h - start.h) > kDragSlop || std::abs(now.v - start.v) > kDragSlop)
            return true;
        TestClock::Sleep(1);
    }
    return false;
}

Point GetGlobalMouse()
{
    PumpQtEvents();
    return UEventQueue::GetMouse();
}

void GetMouse(Point* where)
{
    *where = GetGlobalMouse();
    GlobalToLocal(where);
}

void Delay(UInt32 ticks, UInt32* finalTicks)
{
    PumpQtEvents();
    TestClock::Sleep(ticks);
    if (finalTicks)
        *finalTicks = TickCount();
}
