/*
 * Plays scripted user input against a clock that moves only when told to. The clock and the
 * pending actions sit in one static script. Start installs that clock as the test clock with
 * AdvanceClock as its sleeper, so a loop that sleeps runs the actions falling due, and these feed
 * UEventQueue through the mouse and key calls. Start must come before At, since it replaces the
 * script and with it the actions.
 */
#include "events/UScriptedInput.h"

#include "events/KeyCodes.h"
#include "events/UEventQueue.h"
#include "toolbox/Ticks.h"

#include <map>

namespace {

struct Script {
    UInt32 now = 0;
    std::multimap<UInt32, std::function<void()>> actions;
};

Script& TheScript()
{
    static Script script;
    return script;
}

UInt8 CharFor(UInt16 keyCode, UInt8 charCode)
{
    return charCode ? charCode : SpecialCharCode(keyCode);
}

} // namespace

void UScriptedInput::Start(UInt32 startTick)
{
    TheScript() = Script{startTick, {}};
    UEventQueue::Reset();
    TestClock::Install([] { return TheScript().now; });
    TestClock::SetSleeper([](UInt32 ticks) { AdvanceClock(ticks); });
}

void UScriptedInput::Stop()
{
    TestClock::Uninstall();
    TheScript().actions.clear();
    UEventQueue::Reset();
}

UInt32 UScriptedInput::Now()
{
    return TheScript().now;
}

void UScriptedInput::AdvanceClock(UInt32 ticks)
{
    Script& s = TheScript();
    const UInt32 target = s.now + ticks;
    // Actions may schedule more actions; take them one at a time.
    while (!s.actions.empty() && s.actions.begin()->first <= target) {
        // Taken out before it runs, so that an action which itself advances the clock cannot run a
        // second time.
        auto node = s.actions.extract(s.actions.begin());
        s.now = std::max(s.now, node.key());
        node.mapped()();
    }
    // An action may have moved the clock past target: from 10, advancing 5 with an action at 12
    // that advances 10 ends at 22, not 15.
    s.now = std::max(s.now, target);
}

void UScriptedInput::At(UInt32 tick, std::function<void()> action)
{
    // An action already due runs inside this call, so the map holds later ticks alone.
    if (tick <= TheScript().now) {
        action();
        return;
    }
    TheScript().actions.emplace(tick, std::move(action));
}

void UScriptedInput::MoveMouse(Point global)
{
    UEventQueue::SetMouse(global);
}

void UScriptedInput::MouseDown(Point global, EventModifiers modifiers)
{
    UEventQueue::SetMouse(global);
    UEventQueue::SetModifiers(modifiers);
    UEventQueue::SetButton(true);
    UEventQueue::Post(mouseDown, 0);
}

void UScriptedInput::MouseUp(Point global)
{
    UEventQueue::SetMouse(global);
    UEventQueue::SetButton(false);
    UEventQueue::Post(mouseUp, 0);
}

void UScriptedInput::Click(Point global, EventModifiers modifiers)
{
    MouseDown(global, modifiers);
    MouseUp(global);
}

void UScriptedInput::PressKey(UInt16 keyCode, UInt8 charCode, EventModifiers modifiers)
{
    UEventQueue::SetModifiers(modifiers);
    UEventQueue::PostKey({keyCode, true, false, UInt64(keyCode) << 8 | CharFor(keyCode, charCode), TickCount()});
}

void UScriptedInput::ReleaseKey(UInt16 keyCode)
{
    UEventQueue::PostKey({keyCode, false, false, UInt64(keyCode) << 8 | CharFor(keyCode, 0), TickCount()});
}

void UScriptedInput::TypeKey(UInt16 keyCode, UInt8 charCode)
{
    PressKey(keyCode, charCode);
    ReleaseKey(keyCode);
}
