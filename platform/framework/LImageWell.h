// A sunken well showing a picture ('PICT' "picture", scaled to fit). A picture given by code
// (SetPicture) is scaled to fit on black and also drawn into the window's port, so that the
// colours the well shows can be read from the port (GetCPixel) where they show.
#pragma once

#include "framework/LControl.h"
#include "quickdraw/Picture.h"

class QLabel;

class LImageWell : public LControl {
public:
    static constexpr ClassIDT class_ID = 'iwel';

    explicit LImageWell(const LLayoutData& data);

    void SetPictureID(SInt16 pictID);
    // Shows a copy of the picture (nullptr: none).
    void SetPicture(PicHandle pic);
    // Where the well shows its picture: the frame less the well's border.
    Rect GetContentRect() const;

protected:
    void DrawSelf() override;

private:
    QLabel* mWell;
    UniquePicture mPicture; // what SetPicture made: the content rect's pixels
};
