// A modal dialog window. Return and Enter click its default button ("defaultButton", or the
// push button marked default), Escape and Command-period its cancel button ("cancelButton").
#pragma once

#include "framework/LWindow.h"

class LControl;

class LDialogBox : public LWindow {
public:
    static constexpr ClassIDT class_ID = 'dlog';

    explicit LDialogBox(const LLayoutData& data);

    LControl* GetDefaultButton();
    LControl* GetCancelButton();
    void SetDefaultButton(PaneIDT id) { mDefaultID = id; }
    void SetCancelButton(PaneIDT id) { mCancelID = id; }

    Boolean HandleKeyPress(const EventRecord& keyEvent) override;
    // The close box answers as the cancel button does; the dialog's handler closes it.
    void AttemptClose() override;

private:
    PaneIDT mDefaultID;
    PaneIDT mCancelID;
};

// Flashes a button as a click would (about 8 ticks) and lets it act.
void SimulateButtonPress(LControl* button);
