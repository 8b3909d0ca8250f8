#include "events/UEventQueue.h"

#include "toolbox/Ticks.h"

#include <algorithm>
#include <array>
#include <deque>

namespace {

// Enough for any burst of input between two polls; the oldest events go first beyond it.
constexpr std::size_t kMaxQueued = 256;
constexpr UInt16 kKeyCount = 128;
// A source's stamp this far behind the tick clock (1/60000 s) is of another epoch: its
// clock was replaced or wrapped, and the next stamps are measured afresh.
constexpr SInt64 kStampEpoch = SInt64(60) * 60000;

// One press of a key: the event times of its key-down and key-up.
struct Press {
    UInt32 down = 0;
    UInt32 up = 0;
    bool released = true;
};

struct KeyState {
    bool down = false;
    bool queued = true; // none of the press's events went to another loop's window
    Press last;
    Press before;
    UInt64 upStamp = 0; // the window system's stamp of the last release
};

struct InputState {
    std::deque<EventRecord> queue;
    std::array<KeyState, kKeyCount> keys{};
    bool stamped = false;
    SInt64 stampOffset = 0; // tick clock minus the source's stamps, in 1/60000 s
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
    Post(what, message, TickCount());
}

void UEventQueue::Post(EventKind what, UInt64 message, UInt32 when)
{
    InputState& s = State();
    if (s.queue.size() >= kMaxQueued)
        s.queue.pop_front();
    s.queue.push_back(EventRecord{what, message, when, s.mouse, GetModifiers()});
}

void UEventQueue::PostKey(const KeyInput& key)
{
    if (key.keyCode >= kKeyCount) {
        if (key.queued)
            Post(!key.down ? keyUp : key.repeat ? autoKey : keyDown, key.message, key.when);
        return;
    }
    KeyState& k = State().keys[key.keyCode];
    const bool repeat = key.down
                        && (key.repeat || k.down || (key.stamp != 0 && key.stamp == k.upStamp && k.last.released));
    if (key.down && !repeat) {
        k.before = k.last;
        k.last = Press{key.when, key.when, false};
        k.queued = true;
    } else if (key.down && !k.down) {
        k.last.released = false; // the release was the repeat's: the key is still held
    } else if (!key.down && k.down) {
        k.last.up = std::max(key.when, k.last.down);
        k.last.released = true;
        k.upStamp = key.stamp;
    }
    k.down = key.down;
    // Once one of a press's events went to another loop, the rest of the press is its too.
    k.queued = k.queued && key.queued;
    if (k.queued)
        Post(!key.down ? keyUp : repeat ? autoKey : keyDown, key.message, key.when);
    if (!key.down)
        k.queued = true;
}

std::optional<UInt32> UEventQueue::PressLength(UInt16 keyCode, UInt32 pressWhen)
{
    if (keyCode >= kKeyCount)
        return 0;
    const KeyState& k = State().keys[keyCode];
    for (const Press* p : {&k.last, &k.before}) {
        if (p->down != pressWhen)
            continue;
        if (!p->released)
            return std::nullopt;
        return p->up - p->down;
    }
    return 0;
}

UInt32 UEventQueue::TimeOfStamp(UInt64 stampMs)
{
    const UInt32 now = TickCount();
    if (stampMs == 0)
        return now;
    InputState& s = State();
    const SInt64 arrival = SInt64(now) * 1000;
    const SInt64 stamp = SInt64(stampMs % (UInt64(1) << 40)) * 60;
    const SInt64 late = arrival - (stamp + s.stampOffset);
    // The offset follows the quickest arrival: a stamp never lies after its arrival.
    if (!s.stamped || late < 0 || late > kStampEpoch) {
        s.stampOffset = arrival - stamp;
        s.stamped = true;
    }
    return UInt32(std::max<SInt64>(stamp + s.stampOffset + 500, 0) / 1000);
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

std::optional<EventRecord> UEventQueue::TakeKeyDown(UInt16 keyCode)
{
    auto& q = State().queue;
    const auto it = std::find_if(q.begin(), q.end(), [keyCode](const EventRecord& e) {
        return e.what == keyDown && UInt16((e.message & keyCodeMask) >> 8) == keyCode;
    });
    if (it == q.end())
        return std::nullopt;
    const EventRecord e = *it;
    q.erase(it);
    return e;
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
    if (keyCode < kKeyCount)
        State().keys[keyCode].down = down;
}

void UEventQueue::ReleaseAllKeys()
{
    const UInt32 now = TickCount();
    for (KeyState& k : State().keys) {
        if (k.down && !k.last.released) {
            k.last.up = std::max(now, k.last.down);
            k.last.released = true;
        }
        k.down = false;
        k.queued = true;
    }
}

bool UEventQueue::IsKeyDown(UInt16 keyCode)
{
    return keyCode < kKeyCount && State().keys[keyCode].down;
}

void UEventQueue::GetKeys(KeyMap keys)
{
    std::fill(keys, keys + sizeof(KeyMap), UInt8(0));
    for (UInt16 code = 0; code < kKeyCount; ++code)
        if (State().keys[code].down)
            keys[code / 8] = UInt8(keys[code / 8] | 1u << (code % 8));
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
    s.keys.fill(KeyState{});
    s.stamped = false;
    s.stampOffset = 0;
    s.button = false;
    s.modifiers = 0;
}
