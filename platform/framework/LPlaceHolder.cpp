/*
 * Fits an occupant to the placeholder's frame, then adopts it; the first subpane counts as the
 * occupant.
 */
#include "framework/LPlaceHolder.h"

void LPlaceHolder::InstallOccupant(LPane* occupant)
{
    const Rect at = occupant->GetFrame();
    occupant->MoveBy(mFrame.left - at.left, mFrame.top - at.top, false);
    occupant->ResizeFrameTo(GetFrameWidth(), GetFrameHeight(), false);
    occupant->PutInside(this);
    occupant->Refresh();
}

LPane* LPlaceHolder::GetOccupant() const
{
    return GetSubPanes().empty() ? nullptr : GetSubPanes().front();
}
