#include "engine/CSlideWindow.h"

#include "engine/CImageTrack.h"

void CSlideWindow::DrawSelf()
{
    LWindow::DrawSelf();
    if (mTrack != nullptr)
        mTrack->DrawCurrentSlide();
}
