// Runs a modal dialog built from a layout: each DoDialog is one pass of the loop (at most one
// event, dispatched) and returns the message that pass produced: the message of the control
// the user worked (900 for an OK button, 901 for Cancel, else the control's message), or
// msg_Nothing. The dialog closes when the handler is destroyed. Tests answer with
// UModalScript: a scripted click or key is taken by the next pass.
#pragma once

#include "events/Events.h"
#include "framework/LBroadcaster.h"
#include "framework/LCommander.h"
#include "framework/LListener.h"

class LLayoutData;
class LView;
class LWindow;

constexpr MessageT msg_OK = 900;
constexpr MessageT msg_Cancel = 901;

class StDialogHandler : public LCommander, public LListener {
public:
    StDialogHandler(ResIDT layoutID, LCommander* super);
    // From layout data already read (tests, dialogs made by code).
    StDialogHandler(const LLayoutData& layout, LCommander* super);
    ~StDialogHandler() override;

    LWindow* GetDialog() const { return mDialog; }
    virtual MessageT DoDialog();
    void SetSleepTime(UInt32 ticks) { mSleepTime = ticks; }

    void ListenToMessage(MessageT message, void* param) override;
    // The handler owns its dialog: closing the window answers Cancel instead of deleting it
    // under the handler (a dialog box does this itself; a plain window relies on this).
    Boolean AllowSubRemoval(LCommander* sub) override;

    // True while a dialog handler runs its loop somewhere.
    static bool IsRunning();

protected:
    // One pass; gotEvent and event tell whether an event came and which.
    MessageT DoDialogPass(bool& gotEvent, EventRecord& event);

private:
    void Start();
    void ListenToControls(LView* view);
    void Dispatch(const EventRecord& event);
    // A scripted key is the pass's event (gotEvent set), as a real key would be.
    bool TakeScriptedAction(bool& gotEvent, EventRecord& event);

    LWindow* mDialog = nullptr;
    MessageT mMessage = msg_Nothing;
    UInt32 mSleepTime = 0;
};
