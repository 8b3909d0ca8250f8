#include "engine/CSlideControllerWindow.h"

#include "engine/CImageTrack.h"

CSlideControllerWindow::~CSlideControllerWindow()
{
    if (mTrack != nullptr)
        mTrack->ControlPaletteClosed();
}

void CSlideControllerWindow::ClickInContent(const EventRecord&)
{
    mMessage = msg_ClickInContent;
}
