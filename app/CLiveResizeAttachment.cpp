/*
 * Hooks a resizable window's Carbon events so that its contents are laid out while the user drags.
 * Execute waits for finish-create, keeps the window and installs the handlers, which get this
 * object as their user data. They must therefore be gone before the object is: both HandleClose
 * and the destructor call RemoveHandlers, whichever comes first.
 */
#include "app/CLiveResizeAttachment.h"

#include "framework/LWindow.h"
#include "framework/MacWindows.h"
#include "toolbox/Gestalt.h"
#include "toolbox/MacErrors.h"

namespace {

// Menus laid out as on the modern system, where windows resize live.
bool HasAquaMenuLayout()
{
    SInt32 attributes = 0;
    // A failed Gestalt call counts as no, and then neither handlers nor live resizing are
    // installed.
    return Gestalt(gestaltMenuMgrAttr, &attributes) == noErr && (attributes & gestaltMenuMgrAquaLayoutMask) != 0;
}

} // namespace

CLiveResizeAttachment::CLiveResizeAttachment(const LLayoutData&) : LAttachment(msg_FinishCreate, true) {}

CLiveResizeAttachment::~CLiveResizeAttachment()
{
    RemoveHandlers();
    // Through the Window Manager: when the attachment goes with its window, the window is gone
    // already and the call changes nothing.
    if (mMacWindow != nullptr)
        ChangeWindowAttributes(mMacWindow, kWindowNoAttributes, kWindowLiveResizeAttribute);
}

Boolean CLiveResizeAttachment::Execute(MessageT message, void* param)
{
    if (message != msg_FinishCreate)
        return true;
    // The message parameter has to be an LPane, since the cast from void* cannot check it. A pane
    // that is not a window leaves the attachment idle.
    mWindow = dynamic_cast<LWindow*>(static_cast<LPane*>(param));
    if (mWindow == nullptr)
        return true;
    mMacWindow = mWindow->GetMacWindow();
    if (mWindow->HasAttribute(windAttr_Resizable) && HasAquaMenuLayout()) {
        // The handlers go in before live resizing is switched on, so that the first live size
        // already reaches HandleResize.
        InstallHandlers();
        ChangeWindowAttributes(mMacWindow, kWindowLiveResizeAttribute, kWindowNoAttributes);
    }
    return true;
}

void CLiveResizeAttachment::InstallHandlers()
{
    const EventTargetRef target = GetWindowEventTarget(mMacWindow);
    const EventTypeSpec resized{kEventClassWindow, kEventWindowBoundsChanged};
    const EventTypeSpec closed{kEventClassWindow, kEventWindowClosed};
    InstallEventHandler(target, NewEventHandlerUPP(HandleResize), 1, &resized, this, &mResizeHandler);
    InstallEventHandler(target, NewEventHandlerUPP(HandleClose), 1, &closed, this, &mCloseHandler);
}

void CLiveResizeAttachment::RemoveHandlers()
{
    if (mResizeHandler != nullptr)
        RemoveEventHandler(mResizeHandler);
    if (mCloseHandler != nullptr)
        RemoveEventHandler(mCloseHandler);
    // Cleared so that a second call, such as the destructor's after a close, removes nothing
    // twice.
    mResizeHandler = nullptr;
    mCloseHandler = nullptr;
}

OSStatus CLiveResizeAttachment::HandleResize(EventHandlerCallRef, EventRef event, void* userData)
{
    constexpr UInt32 kUserSizeChange = kWindowBoundsChangeUserResize | kWindowBoundsChangeSizeChanged;
    UInt32 attributes = 0;
    // Both bits have to be set: a window the user only moves, or one the program resizes, fails
    // the test and is left to other handlers.
    if (GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attributes, nullptr, &attributes)
            != noErr
        || (attributes & kUserSizeChange) != kUserSizeChange)
        return eventNotHandledErr;
    Rect bounds;
    if (GetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof bounds, nullptr, &bounds)
        != noErr)
        return eventNotHandledErr;
    LWindow* window = static_cast<CLiveResizeAttachment*>(userData)->mWindow;
    window->DoSetBounds(bounds);
    window->Refresh();
    window->UpdatePort();
    return noErr;
}

OSStatus CLiveResizeAttachment::HandleClose(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    static_cast<CLiveResizeAttachment*>(userData)->RemoveHandlers();
    return CallNextEventHandler(callRef, event);
}
