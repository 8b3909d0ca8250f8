// The position pad of a slide text part: a 3 x 3 grid whose cells are the nine places of the
// text in reading order (value 0 top left ... 8 bottom right). A click in a cell makes it the
// value and broadcasts; the current cell shows inverted.
#pragma once

#include "framework/LControl.h"

class CTextPosControl : public LControl {
public:
    static constexpr ClassIDT class_ID = 'tpCN';
    static constexpr SInt16 kPictureID = 201;
    static constexpr SInt16 kCellCount = 9;

    explicit CTextPosControl(const LLayoutData& data);

    SInt16 FindHotSpot(Point portPt) const override;
    Boolean PointInHotSpot(Point portPt, SInt16 hotSpot) const override;
    void HotSpotAction(SInt16 hotSpot, Boolean currInside, Boolean prevInside) override;
    void DoneTracking(SInt16 hotSpot, Boolean goodTrack) override;
    void HotSpotResult(SInt16 hotSpot) override;
    void DrawSelf() override;

    // The cell of hot spot 1..9 (the frame inset by 1, cut into thirds, remainders dropped).
    virtual void GetHotSpotRect(SInt16 hotSpot, Rect& out) const;

protected:
    void EnableSelf() override;
    void DisableSelf() override;
    void ActivateSelf() override;
    void DeactivateSelf() override;

    // What the nudge pad changes: which cells take clicks, its picture, whether the current
    // value shows.
    virtual bool IsLiveHotSpot(SInt16) const { return true; }
    virtual SInt16 GetPictureID() const { return kPictureID; }
    virtual bool ShowsCurrentCell() const { return true; }

private:
    void InvertHotSpot(SInt16 hotSpot) const;
};
