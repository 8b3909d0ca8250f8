// The nudge pad of a slide text part: the position pad's grid with only the middles of the
// edges and the centre live. A click leaves 1 (up), 3 (left), 4 (centre), 5 (right) or
// 7 (down) as the value and broadcasts; no cell shows as current.
#pragma once

#include "app/CTextPosControl.h"

class CNudgeControl : public CTextPosControl {
public:
    static constexpr ClassIDT class_ID = 'ngCN';
    static constexpr SInt16 kPictureID = 202;

    explicit CNudgeControl(const LLayoutData& data);

protected:
    bool IsLiveHotSpot(SInt16 hotSpot) const override;
    SInt16 GetPictureID() const override { return kPictureID; }
    bool ShowsCurrentCell() const override { return false; }
};
