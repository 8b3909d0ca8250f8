// Keys pressed as Qt gives them to the show's window, on the test clock: each event goes
// through the application's toolbox filter, stamped with the tick at which the key went
// down or up, and is read when the script says (a release may be read late).
#pragma once

#include "engine/CImageTrack.h"
#include "engine/CSlideWindow.h"
#include "events/UScriptedInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

inline void SendQtKey(const CImageTrack& track, QEvent::Type type, Qt::Key key, UInt32 stampTick)
{
    const CSlideWindow* window = track.GetSlideWindow();
    if (window == nullptr)
        return;
    QWindow* target = window->GetFrameWidget()->windowHandle();
    if (target == nullptr)
        return;
    QKeyEvent event(type, key, Qt::NoModifier);
    event.setTimestamp(ulong(stampTick) * 50 / 3); // milliseconds
    QCoreApplication::sendEvent(target, &event);
}

// The key goes down at the tick and up held ticks later; its release is read late ticks
// after that.
inline void QtPressAt(const CImageTrack& track, Qt::Key key, UInt32 tick, UInt32 held, UInt32 late = 0)
{
    UScriptedInput::At(tick, [&track, key, tick] { SendQtKey(track, QEvent::KeyPress, key, tick); });
    UScriptedInput::At(tick + held + late,
                       [&track, key, tick, held] { SendQtKey(track, QEvent::KeyRelease, key, tick + held); });
}
