// The application-wide Qt event filter that feeds the toolbox event queue: mouse presses and
// releases, key presses and releases (virtual key codes by key position), mouse moves (the
// mouse position, un-obscuring the cursor), window exposure (update), window activation
// (activate) and application activation (osEvt suspend/resume). It never consumes an event.
// The framework installs one on the QApplication at start-up.
// Input given to a window that runs its own event loop (a dialog of Qt's: an alert, a file
// dialog) is that window's alone: its clicks and keys never enter the queue, nor any later
// event of a key pressed there (its repeats, its release, wherever they arrive), so that a
// key that closes an alert does not act again in the dialog beneath it.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "events/Events.h"

#include <QObject>

#include <functional>

class QWindow;

class UToolboxEventFilter : public QObject {
public:
    // ownsInput tells the windows whose input is their own (none when it is empty).
    explicit UToolboxEventFilter(std::function<bool(const QWindow&)> ownsInput = {});
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The toolbox modifier bits (cmdKey, shiftKey, ...) of Qt's, without btnState.
    static EventModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);

private:
    bool OwnsInput(QObject* window) const;

    std::function<bool(const QWindow&)> mOwnsInput;
};
