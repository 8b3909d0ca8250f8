/*
 * Refuses clicks in the grid's corner cells by leaving out their hot spots.
 */
#include "app/CNudgeControl.h"

CNudgeControl::CNudgeControl(const LLayoutData& data) : CTextPosControl(data) {}

bool CNudgeControl::IsLiveHotSpot(SInt16 hotSpot) const
{
    return hotSpot == 2 || hotSpot == 4 || hotSpot == 5 || hotSpot == 6 || hotSpot == 8;
}
