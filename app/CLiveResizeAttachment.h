// Keeps a resizable window laid out while the user resizes it: each size the user gives the
// window goes through the window's own DoSetBounds, and the whole window is drawn at once.
// Windows here resize live by themselves; this attachment makes the window's layout follow.
#pragma once

#include "framework/LAttachment.h"

class LWindow;

class CLiveResizeAttachment : public LAttachment {
public:
    static constexpr ClassIDT class_ID = 'RSiz';

    explicit CLiveResizeAttachment(const LLayoutData& data);

    // Finish-create picks the host window (when it is resizable); the window's size changes
    // reach HandleResize. Every message also goes on to the host.
    Boolean Execute(MessageT message, void* param) override;
    // True when the change was the user's resize and the window was laid out and drawn.
    virtual Boolean HandleResize(const SBoundsChange& change);

    LWindow* GetWindow() const { return mWindow; }

private:
    LWindow* mWindow = nullptr;
};
