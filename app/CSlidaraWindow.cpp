#include "app/CSlidaraWindow.h"

#include "quickdraw/QDDrawing.h"
#include "toolbox/LException.h"

CSlidaraWindow::CSlidaraWindow(const LLayoutData& data) : LWindow(data)
{
    GetGlobalBounds(mUserBounds);
}

void CSlidaraWindow::ApplyForeAndBackColors() const
{
    ForeColor(blackColor);
    BackColor(whiteColor);
}

void CSlidaraWindow::DoSetBounds(const Rect& globalBounds)
{
    FocusDraw();
    ApplyForeAndBackColors();
    LWindow::DoSetBounds(globalBounds);
}

void CSlidaraWindow::PrepareForNewSize()
{
    FocusDraw();
    ApplyForeAndBackColors();
    // The next update erases the port to the window's background and draws every pane.
    Refresh();
}

void CSlidaraWindow::DoSetZoom(Boolean zoomToStandard)
{
    if (!HasAttribute(windAttr_Zoomable))
        Throw_(err_AttributeNotModifiable);
    Rect current;
    GetGlobalBounds(current);
    Rect target;
    if (zoomToStandard) {
        if (!CalcStandardBounds(target))
            return;
        mUserBounds = current;
    } else {
        target = mUserBounds;
        if (mMovedOnlyZoom) {
            target.right = SInt16(target.left + current.Width());
            target.bottom = SInt16(target.top + current.Height());
        }
    }

    if (target.Width() == current.Width() && target.Height() == current.Height()) {
        MoveWindowTo(target.left, target.top);
        mMovedOnlyZoom = true;
        return;
    }
    // A new size: resized in one step here, whether or not the corner stays.
    mMovedOnlyZoom = false;
    PrepareForNewSize();
    DoSetBounds(target);
}
