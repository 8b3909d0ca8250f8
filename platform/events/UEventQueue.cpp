#include "events/UEventQueue.h"

#include "toolbox/Ticks.h"

#include <array>
#include <deque>

namespace {

// Enough for any burst of input between two polls; the oldest events go first beyond it.
constexpr std::size_t kMaxQueued = 256;

struct InputState {
    std::deque<EventRecord> queue;
    std::array<UInt8, 16> keys{};
    bool button = false;
    Point mouse{};
    EventModifiers modifiers = 0;
};

InputState& State()
{
    static InputState state;
    return state;
}

bool Matches(const EventRecord& e, EventMask mask)
{
    return e.what < 16 && (mask >> e.what) & 1;
}

} // namespace

void UEventQueue::Post(EventKind what, UInt64 message)
{
    InputState& s = State();
    if (s.queue.size() >= kMaxQueued)
        s.queue.pop_front();
    s.queue.push_back(EventRecord{what, message, TickCount(), s.mouse, GetModifiers()});
}

std::optional<EventRecord> UEventQueue::Take(EventMask mask)
{
    auto& q = State().queue;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (Matches(*it, mask)) {
            const EventRecord e = *it;
            q.erase(it);
            return e;
        }
    }
    return std::nullopt;
}

std::optional<EventRecord> UEventQueue::Peek(EventMask mask)
{
    for (const EventRecord& e : State().queue) {
        if (Matches(e, mask))
            return e;
    }
    return std::nullopt;
}

void UEventQueue::Flush(EventMask mask, EventMask stopMask)
{
    auto& q = State().queue;
    for (auto it = q.begin(); it != q.end();) {
        if (Matches(*it, stopMask))
            break;
        it = Matches(*it, mask) ? q.erase(it) : it + 1;
    }
}

bool UEventQueue::HasMouseEvent()
{
    return Peek(mDownMask | mUpMask).has_value();
}

void UEventQueue::SetKeyDown(UInt16 keyCode, bool down)
{
    if (keyCode >= 128)
        return;
    UInt8& byte = State().keys[keyCode / 8];
    const UInt8 bit = UInt8(1u << (keyCode % 8));
    byte = down ? UInt8(byte | bit) : UInt8(byte & ~bit);
}

void UEventQueue::ReleaseAllKeys()
{
    State().keys.fill(0);
}

bool UEventQueue::IsKeyDown(UInt16 keyCode)
{
    return keyCode < 128 && (State().keys[keyCode / 8] >> (keyCode % 8)) & 1;
}

void UEventQueue::GetKeys(KeyMap keys)
{
    std::copy(State().keys.begin(), State().keys.end(), keys);
}

void UEventQueue::SetButton(bool down) { State().button = down; }
bool UEventQueue::IsButtonDown() { return State().button; }
void UEventQueue::SetMouse(Point global) { State().mouse = global; }
Point UEventQueue::GetMouse() { return State().mouse; }
void UEventQueue::SetModifiers(EventModifiers modifiers) { State().modifiers = EventModifiers(modifiers & ~btnState); }

EventModifiers UEventQueue::GetModifiers()
{
    return EventModifiers(State().modifiers | (State().button ? 0 : btnState));
}

void UEventQueue::Reset()
{
    InputState& s = State();
    s.queue.clear();
    s.keys.fill(0);
    s.button = false;
    s.modifiers = 0;
}
