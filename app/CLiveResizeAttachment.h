// Lays a resizable window out while the user resizes it: each size the user gives the window
// goes through the window's own DoSetBounds, and the whole window is drawn at once. It listens
// to the window's Carbon events, on a desktop that resizes windows live.
#pragma once

#include "events/CarbonEvents.h"
#include "framework/LAttachment.h"
#include "quickdraw/GrafPort.h"

class LWindow;

class CLiveResizeAttachment : public LAttachment {
public:
    static constexpr ClassIDT class_ID = 'RSiz';

    explicit CLiveResizeAttachment(const LLayoutData& data);
    ~CLiveResizeAttachment() override;

    // Finish-create keeps the host window and, for a resizable one, installs the two handlers
    // and switches live resizing on. Every message goes on to the host.
    Boolean Execute(MessageT message, void* param) override;

    // The window's bounds changed: handled (noErr) only for the user's resize, which lays the
    // window out in its new bounds and draws it; otherwise eventNotHandledErr.
    static OSStatus HandleResize(EventHandlerCallRef callRef, EventRef event, void* userData);
    // The window closes: the handlers go, and the event goes on to the next handler.
    static OSStatus HandleClose(EventHandlerCallRef callRef, EventRef event, void* userData);

    LWindow* GetWindow() const { return mWindow; }

private:
    void InstallHandlers();
    void RemoveHandlers();

    LWindow* mWindow = nullptr;
    WindowPtr mMacWindow = nullptr;
    EventHandlerRef mResizeHandler = nullptr;
    EventHandlerRef mCloseHandler = nullptr;
};
