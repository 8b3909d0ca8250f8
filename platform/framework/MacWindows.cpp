/*
 * Each call first looks its WindowPtr up with LWindow::FetchWindowObject, so a window that is gone
 * yields nullptr or errInvalidWindowRef, and then works on the LWindow found.
 */
#include "framework/MacWindows.h"

#include "framework/LWindow.h"
#include "toolbox/MacErrors.h"

EventTargetRef GetWindowEventTarget(WindowPtr window)
{
    const LWindow* object = LWindow::FetchWindowObject(window);
    return object != nullptr ? object->GetEventTarget() : nullptr;
}

OSStatus ChangeWindowAttributes(WindowPtr window, WindowAttributes setTheseAttributes,
                                WindowAttributes clearTheseAttributes)
{
    LWindow* object = LWindow::FetchWindowObject(window);
    if (object == nullptr)
        return errInvalidWindowRef;
    object->ChangeWindowAttributes(setTheseAttributes, clearTheseAttributes);
    return noErr;
}

OSStatus GetWindowAttributes(WindowPtr window, WindowAttributes* outAttributes)
{
    const LWindow* object = LWindow::FetchWindowObject(window);
    // An unknown window is reported ahead of a null result pointer: with both, the caller gets
    // errInvalidWindowRef, not paramErr.
    if (object == nullptr || outAttributes == nullptr)
        return object == nullptr ? errInvalidWindowRef : paramErr;
    *outAttributes = object->GetWindowAttributes();
    return noErr;
}
