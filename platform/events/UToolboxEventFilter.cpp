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
    return Point{ClampCoordinate(qRound64(p.y())), ClampCoordinate(qRound64(p.x()))};
}

UInt16 KeyCodeOf(const QKeyEvent& key)
{
    const UInt16 byPosition = VirtualKeyFromX11(key.nativeScanCode());
    return byPosition != kKeyUnknown ? byPosition : VirtualKeyFromQtKey(key.key());
}

UInt8 CharCodeOf(const QKeyEvent& key, UInt16 code)
{
    if (const UInt8 special = SpecialCharCode(code))
        return special;
    const QString text = key.text();
    return text.size() == 1 && text[0].unicode() < 0x80 ? UInt8(text[0].unicode()) : 0;
}

UInt64 WindowIdentity(QObject* window)
{
    return UInt64(reinterpret_cast<std::uintptr_t>(window));
}

void HandleMouse(const QMouseEvent& mouse, QEvent::Type type)
{
    UEventQueue::SetMouse(ToPoint(mouse.globalPosition()));
    UEventQueue::SetModifiers(UToolboxEventFilter::ModifiersOf(mouse.modifiers()));
    if (type == QEvent::MouseMove) {
        UCursor::MouseMoved();
        return;
    }
    const bool down = type != QEvent::MouseButtonRelease;
    UEventQueue::SetButton(down);
    UEventQueue::Post(down ? mouseDown : mouseUp, 0);
}

void HandleKey(const QKeyEvent& key, QEvent::Type type)
{
    const UInt16 code = KeyCodeOf(key);
    UEventQueue::SetModifiers(UToolboxEventFilter::ModifiersOf(key.modifiers()));
    if (code == kKeyUnknown)
        return;
    const bool down = type == QEvent::KeyPress;
    if (!down && key.isAutoRepeat())
        return; // a repeat's release is followed by its press at once
    UEventQueue::SetKeyDown(code, down);
    const UInt64 message = UInt64(code) << 8 | CharCodeOf(key, code);
    UEventQueue::Post(!down ? keyUp : key.isAutoRepeat() ? autoKey : keyDown, message);
}

} // namespace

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
        HandleMouse(static_cast<const QMouseEvent&>(*event), type);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(static_cast<const QKeyEvent&>(*event), type);
        break;
    case QEvent::Expose:
        UEventQueue::Post(updateEvt, WindowIdentity(watched));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        UEventQueue::SetModifiers(EventModifiers(type == QEvent::FocusIn ? activeFlag : 0));
        UEventQueue::Post(activateEvt, WindowIdentity(watched));
        break;
    default:
        break;
    }
    return false;
}
