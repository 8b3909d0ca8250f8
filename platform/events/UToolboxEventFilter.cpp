/*
 * Turns Qt events into toolbox events and lets each one pass on. eventFilter sorts them by type;
 * HandleMouse and HandleKey bring the position, button and modifiers in UEventQueue up to date
 * before they post, because Post fills an event from that state. Mouse and key input of a window
 * that owns its input still updates the state but is kept out of the queue.
 */
#include "events/UToolboxEventFilter.h"

#include "events/KeyCodes.h"
#include "events/UEventQueue.h"
#include "quickdraw/Cursors.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

Point ToPoint(const QPointF& p)
{
    // A Point takes its vertical coordinate first: x 10.4, y 20.6 becomes {21, 10}.
    return Point{ClampCoordinate(qRound64(p.y())), ClampCoordinate(qRound64(p.x()))};
}

UInt16 KeyCodeOf(const QKeyEvent& key)
{
    // The key's position decides first, so the code does not change with the keyboard layout; Qt's
    // key serves where the scan code is not known.
    const UInt16 byPosition = VirtualKeyFromX11(key.nativeScanCode());
    return byPosition != kKeyUnknown ? byPosition : VirtualKeyFromQtKey(key.key());
}

UInt8 CharCodeOf(const QKeyEvent& key, UInt16 code)
{
    if (const UInt8 special = SpecialCharCode(code))
        return special;
    const QString text = key.text();
    // Text that is not a single ASCII character gives 0; the key is still posted with its code.
    return text.size() == 1 && text[0].unicode() < 0x80 ? UInt8(text[0].unicode()) : 0;
}

UInt64 WindowIdentity(QObject* window)
{
    return UInt64(reinterpret_cast<std::uintptr_t>(window));
}

// queued: false when the window runs its own loop (the event is its alone).
void HandleMouse(const QMouseEvent& mouse, QEvent::Type type, bool queued)
{
    UEventQueue::SetMouse(ToPoint(mouse.globalPosition()));
    UEventQueue::SetModifiers(UToolboxEventFilter::ModifiersOf(mouse.modifiers()));
    if (type == QEvent::MouseMove) {
        UCursor::MouseMoved();
        return;
    }
    // The press of a double click counts as an ordinary mouseDown.
    const bool down = type != QEvent::MouseButtonRelease;
    UEventQueue::SetButton(down);
    if (queued)
        UEventQueue::Post(down ? mouseDown : mouseUp, 0, UEventQueue::TimeOfStamp(mouse.timestamp()));
}

void HandleKey(const QKeyEvent& key, QEvent::Type type, bool queued)
{
    const UInt16 code = KeyCodeOf(key);
    UEventQueue::SetModifiers(UToolboxEventFilter::ModifiersOf(key.modifiers()));
    if (code == kKeyUnknown)
        return;
    const bool down = type == QEvent::KeyPress;
    if (!down && key.isAutoRepeat())
        return; // a repeat's release is followed by its press at once
    // The key code sits above the character's byte: code 0x31 with character 0x20 gives 0x3120.
    const UInt64 message = UInt64(code) << 8 | CharCodeOf(key, code);
    UEventQueue::PostKey({code, down, key.isAutoRepeat(), message, UEventQueue::TimeOfStamp(key.timestamp()),
                          key.timestamp(), queued});
}

} // namespace

UToolboxEventFilter::UToolboxEventFilter(std::function<bool(const QWindow&)> ownsInput)
    : mOwnsInput(std::move(ownsInput))
{
}

bool UToolboxEventFilter::OwnsInput(QObject* window) const
{
    const auto* w = qobject_cast<QWindow*>(window);
    return w != nullptr && mOwnsInput && mOwnsInput(*w);
}

// Qt's Control stands for the command key and its Meta for control, so Control with Shift gives
// cmdKey | shiftKey.
EventModifiers UToolboxEventFilter::ModifiersOf(Qt::KeyboardModifiers m)
{
    EventModifiers out = 0;
    if (m & Qt::ControlModifier)
        out |= cmdKey;
    if (m & Qt::ShiftModifier)
        out |= shiftKey;
    if (m & Qt::AltModifier)
        out |= optionKey;
    if (m & Qt::MetaModifier)
        out |= controlKey;
    return out;
}

bool UToolboxEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange) {
        const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        if (!active)
            UEventQueue::ReleaseAllKeys();
        UEventQueue::Post(osEvt, suspendResumeMessage << 24 | (active ? resumeFlag : 0));
        return false;
    }
    // Input reaches each window once, before its widgets see it.
    if (!watched->isWindowType())
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // HandleMouse returns before it posts a move, so the owner test is not run for moves.
        HandleMouse(static_cast<const QMouseEvent&>(*event), type, type == QEvent::MouseMove || !OwnsInput(watched));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(static_cast<const QKeyEvent&>(*event), type, !OwnsInput(watched));
        break;
    case QEvent::Expose:
        UEventQueue::Post(updateEvt, WindowIdentity(watched));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Post takes the modifiers from the queue's state, so the flag that tells activation from
        // deactivation has to be set there first.
        UEventQueue::SetModifiers(EventModifiers(type == QEvent::FocusIn ? activeFlag : 0));
        UEventQueue::Post(activateEvt, WindowIdentity(watched));
        break;
    default:
        break;
    }
    return false;
}
