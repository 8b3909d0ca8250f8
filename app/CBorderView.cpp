/*
 * Frames the view's own rectangle, when CalcLocalFrameRect can supply one.
 */
#include "app/CBorderView.h"

#include "quickdraw/QDDrawing.h"

CBorderView::CBorderView(const LLayoutData& data) : LView(data) {}

void CBorderView::DrawSelf()
{
    Rect frame;
    if (CalcLocalFrameRect(frame))
        FrameRect(frame);
}
