// The rubber band of the link tools: a band 2 pixels wide around a rectangle or the oval
// inscribed in it, moved in XOR only where the old and the new band differ.
#pragma once

#include "framework/LMarqueeTask.h"
#include "toolbox/MacTypes.h"

class CMyMarqueeTask : public LMarqueeTask {
public:
    // shape 1 tracks a rectangle; any other value an oval.
    CMyMarqueeTask(SInt16 shape, LMarqueeReceiver& receiver, const SMouseDownEvent& event);

protected:
    void MoveBand(const Rect& next) override;
    void DrawMarqueeRect() override;
    void MakeFrameRegion(RgnHandle outRegion, const Rect& r, RgnHandle scratch) override;

private:
    // Paints the region in XOR with the gray pattern: a second paint erases it.
    void PaintBand(RgnHandle band);

    SInt16 mShape;
};
