// A modal dialog handler that remembers what its last pass received, so that the dialog's
// owner can answer keys the dialog itself does not know (Command-D for Don't Save).
#pragma once

#include "events/Events.h"
#include "framework/LControl.h"
#include "framework/StDialogHandler.h"

class CMyDialogHandler : public StDialogHandler {
public:
    CMyDialogHandler(ResIDT layoutID, LCommander* super);

    // One pass of the dialog loop; the message of that pass.
    MessageT DoDialog() override;
    // Whether the last pass received an event, and that event.
    Boolean GetGotEvent() const { return mGotEvent; }
    void GetEventRecord(EventRecord& event) const { event = mEvent; }

    // Flashes the button as a click would, without acting on it.
    static void SimulateButtonClick(LControlPane* button);

private:
    Boolean mGotEvent = false;
    EventRecord mEvent{};
};
