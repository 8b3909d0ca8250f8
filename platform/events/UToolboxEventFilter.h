// The application-wide Qt event filter that feeds the toolbox event queue: mouse presses and
// releases, key presses and releases (virtual key codes by key position), mouse moves (the
// mouse position, un-obscuring the cursor), window exposure (update), window activation
// (activate) and application activation (osEvt suspend/resume). It never consumes an event.
// The framework installs one on the QApplication at start-up.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "events/Events.h"

#include <QObject>

class UToolboxEventFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The toolbox modifier bits (cmdKey, shiftKey, ...) of Qt's, without btnState.
    static EventModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);
};
