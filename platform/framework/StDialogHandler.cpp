/*
 * Builds a dialog window, listens to the broadcasters among its panes and runs one pass of an
 * event loop per call. A pass takes a scripted answer if one is waiting, else waits for a toolbox
 * event, then dispatches it and gives time to periodicals. Controls answer through
 * ListenToMessage, which leaves their message in mMessage; the end of the pass hands it over and
 * clears it. A caller therefore repeats DoDialog until it gets a message it wants to act on.
 */
#include "framework/StDialogHandler.h"

#include "events/KeyCodes.h"

#include "framework/LBroadcaster.h"
#include "framework/LControl.h"
#include "framework/LDialogBox.h"
#include "framework/LPaneWidget.h"
#include "framework/LPeriodical.h"
#include "framework/LWindow.h"
#include "framework/UModalScript.h"
#include "toolbox/Ticks.h"

#include <QApplication>

#include <cctype>

namespace {

int sRunning = 0;

UInt16 ScriptedKeyCode(char ch)
{
    if (ch == '\r')
        return kKeyReturn;
    if (ch == 0x1B)
        return kKeyEscape;
    // Qt's key values for letters are their capitals, so 'a' is looked up as 'A' (0x41).
    return VirtualKeyFromQtKey(std::toupper(static_cast<unsigned char>(ch)));
}

} // namespace

StDialogHandler::StDialogHandler(ResIDT layoutID, LCommander* super) : LCommander(super)
{
    mDialog = LWindow::CreateWindow(layoutID, this);
    Start();
}

StDialogHandler::StDialogHandler(const LLayoutData& layout, LCommander* super)
    : LCommander(super)
{
    mDialog = LWindow::CreateWindow(layout, this);
    Start();
}

void StDialogHandler::Start()
{
    ListenToControls(mDialog);
    LCommander::SwitchTarget(mDialog);
    ++sRunning;
}

StDialogHandler::~StDialogHandler()
{
    --sRunning;
    delete mDialog;
}

bool StDialogHandler::IsRunning() { return sRunning > 0; }

void StDialogHandler::ListenToControls(LView* view)
{
    for (LPane* pane : view->GetSubPanes()) {
        if (auto* b = dynamic_cast<LBroadcaster*>(pane))
            b->AddListener(this);
        if (auto* sub = dynamic_cast<LView*>(pane))
            ListenToControls(sub);
    }
}

// If several messages come within one pass, the last one wins. The notice of a dying broadcaster
// is no answer and must not replace one.
void StDialogHandler::ListenToMessage(MessageT message, void*)
{
    if (message != msg_BroadcasterDied)
        mMessage = message;
}

Boolean StDialogHandler::AllowSubRemoval(LCommander* sub)
{
    // Refusing keeps the window alive for the destructor, which deletes it.
    if (sub == mDialog) {
        mMessage = msg_Cancel;
        return false;
    }
    return LCommander::AllowSubRemoval(sub);
}

MessageT StDialogHandler::DoDialog()
{
    bool gotEvent = false;
    EventRecord event;
    return DoDialogPass(gotEvent, event);
}

MessageT StDialogHandler::DoDialogPass(bool& gotEvent, EventRecord& event)
{
    event = EventRecord{};
    gotEvent = false;
    if (!TakeScriptedAction(gotEvent, event)) {
        gotEvent = WaitNextEvent(everyEvent, event, mSleepTime, nullptr);
        if (gotEvent)
            Dispatch(event);
    }
    // Idlers run when the pass had no event, repeaters in both cases. A scripted click leaves
    // gotEvent false, so idlers run after it too.
    if (!gotEvent)
        LPeriodical::DevoteTimeToIdlers(event);
    LPeriodical::DevoteTimeToRepeaters(event);
    // A message that came between two passes (Qt delivered the click meanwhile) counts for
    // this pass.
    const MessageT message = mMessage;
    mMessage = msg_Nothing;
    return message;
}

bool StDialogHandler::TakeScriptedAction(bool& gotEvent, EventRecord& event)
{
    UModalScript::Answer action;
    if (!UModalScript::TakeDialogAction(action))
        return false;
    if (action.kind == UModalScript::EKind::ClickPane) {
        if (auto* control = dynamic_cast<LControl*>(mDialog->FindPaneByID(action.pane)))
            SimulateButtonPress(control);
    } else {
        event.what = keyDown;
        // The key code goes above the character's eight bits: code 0x24 with character 0x0D gives
        // 0x240D.
        event.message = UInt64(ScriptedKeyCode(action.key)) << 8 | UInt8(action.key);
        event.when = TickCount();
        event.modifiers = action.commandKey ? cmdKey : 0;
        gotEvent = true;
        Dispatch(event);
    }
    return true;
}

void StDialogHandler::Dispatch(const EventRecord& event)
{
    switch (event.what) {
    case keyDown:
    case autoKey:
        // With no target on duty the key would miss the dialog, so the dialog becomes the target
        // first.
        if (LCommander::GetTarget() == nullptr || !LCommander::GetTarget()->IsOnDuty())
            LCommander::SwitchTarget(mDialog);
        LCommander::ProcessKeyPress(event);
        break;
    case mouseDown: {
        // Qt has given clicks to its own controls; panes that draw themselves get them here.
        auto* widget = dynamic_cast<LPaneWidget*>(
            QApplication::widgetAt(QPoint(event.where.h, event.where.v)));
        if (widget != nullptr)
            LPaneWidget::DispatchClick(widget->GetPane(), event);
        break;
    }
    default: break;
    }
}
