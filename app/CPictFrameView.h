// The bevelled frame around the slide canvas: a patterned band, lit on its outer top and
// left and its inner right and bottom edges, shaded on the others, so the band stands
// raised around a sunken picture.
#pragma once

#include "framework/LView.h"

class CPictFrameView : public LView {
public:
    static constexpr ClassIDT class_ID = 'pfVW';
    // The band's pixel pattern.
    static constexpr SInt16 kFramePatternID = 128;
    static constexpr SInt16 kBandWidth = 7;
    static constexpr SInt16 kEdgeWidth = 2;

    explicit CPictFrameView(const LLayoutData& data);

    void DrawSelf() override;
    // Blends the band's edges of width edgeWidth towards white and black; frame is the
    // view's frame, bandWidth the band's width inside its one-pixel outline.
    virtual void BlendFrame(const Rect& frame, SInt16 bandWidth, SInt16 edgeWidth);
};
