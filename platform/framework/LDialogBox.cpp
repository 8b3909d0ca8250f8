/*
 * Turns keys and the close box into clicks on the dialog's buttons. HandleKeyPress chooses the
 * default or the cancel button from the key, and AttemptClose takes the cancel button; both pass
 * it to SimulateButtonPress, which flashes it and runs its hot-spot result.
 */
#include "framework/LDialogBox.h"

#include "events/Events.h"
#include "events/KeyCodes.h"
#include "framework/LLayoutData.h"
#include "framework/LPushButton.h"

#include <QWidget>

namespace {

// Searches depth first in sub-pane order, so the first marked button wins, even one nested in an
// earlier view.
LPushButton* FindMarkedDefault(LView* view)
{
    for (LPane* pane : view->GetSubPanes()) {
        if (auto* push = dynamic_cast<LPushButton*>(pane); push != nullptr && push->IsDefaultButton())
            return push;
        if (auto* sub = dynamic_cast<LView*>(pane))
            if (LPushButton* found = FindMarkedDefault(sub))
                return found;
    }
    return nullptr;
}

} // namespace

void SimulateButtonPress(LControl* button)
{
    if (button == nullptr || !button->IsEnabled() || !button->IsVisible())
        return;
    button->HiliteControl(kControlButtonPart);
    Delay(8, nullptr);
    button->HiliteControl(0);
    button->SimulateHotSpotClick(1);
}

LDialogBox::LDialogBox(const LLayoutData& data)
    : LWindow(data),
      mDefaultID(static_cast<PaneIDT>(data.GetCode("defaultButton"))),
      mCancelID(static_cast<PaneIDT>(data.GetCode("cancelButton")))
{
    GetWidget()->setWindowModality(Qt::ApplicationModal);
}

LControl* LDialogBox::GetDefaultButton()
{
    // A set ID takes precedence over the marks: when it names no control the result is null, and
    // no marked button is looked for.
    if (mDefaultID != 0)
        return dynamic_cast<LControl*>(FindPaneByID(mDefaultID));
    return FindMarkedDefault(this);
}

LControl* LDialogBox::GetCancelButton()
{
    return mCancelID != 0 ? dynamic_cast<LControl*>(FindPaneByID(mCancelID)) : nullptr;
}

Boolean LDialogBox::HandleKeyPress(const EventRecord& keyEvent)
{
    const auto code = UInt16((keyEvent.message & keyCodeMask) >> 8);
    const auto ch = char(keyEvent.message & charCodeMask);
    LControl* button = nullptr;
    if (code == kKeyReturn || code == kKeyEnter)
        button = GetDefaultButton();
    else if (code == kKeyEscape || (ch == '.' && (keyEvent.modifiers & cmdKey) != 0))
        button = GetCancelButton();
    // Only a missing button sends the key on to the window. A disabled or hidden one still uses
    // the key up, though SimulateButtonPress then does nothing.
    if (button == nullptr)
        return LWindow::HandleKeyPress(keyEvent);
    SimulateButtonPress(button);
    return true;
}

void LDialogBox::AttemptClose()
{
    // Without a cancel button this does nothing, and the dialog stays open.
    SimulateButtonPress(GetCancelButton());
}
