#include "app/CLiveResizeAttachment.h"

#include "framework/LWindow.h"

CLiveResizeAttachment::CLiveResizeAttachment(const LLayoutData&) : LAttachment(msg_FinishCreate, true) {}

Boolean CLiveResizeAttachment::Execute(MessageT message, void* param)
{
    if (message == msg_FinishCreate) {
        auto* window = dynamic_cast<LWindow*>(static_cast<LPane*>(param));
        if (window != nullptr && window->HasAttribute(windAttr_Resizable))
            mWindow = window;
    } else if (message == msg_BoundsChanged && param != nullptr) {
        HandleResize(*static_cast<const SBoundsChange*>(param));
    }
    return true;
}

Boolean CLiveResizeAttachment::HandleResize(const SBoundsChange& change)
{
    if (mWindow == nullptr || !change.userResize)
        return false;
    mWindow->DoSetBounds(change.currentBounds);
    mWindow->Refresh();
    mWindow->UpdatePort();
    return true;
}
