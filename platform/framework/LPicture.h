// A view that draws a picture ('PICT' "picture") at its frame's top-left, at natural size.
#pragma once

#include "framework/LView.h"
#include "quickdraw/Picture.h"

class LPicture : public LView {
public:
    static constexpr ClassIDT class_ID = 'pict';

    explicit LPicture(const LLayoutData& data);

    SInt16 GetPictureID() const { return mPictureID; }
    void SetPictureID(SInt16 pictID);
    void DrawSelf() override;

private:
    SInt16 mPictureID = 0;
    UniquePicture mPicture;
};
