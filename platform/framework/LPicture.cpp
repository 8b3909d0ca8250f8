/*
 * Loads a picture by resource ID, sizes the view's image to it and draws it at the image location.
 */
#include "framework/LPicture.h"

#include "framework/LLayoutData.h"

LPicture::LPicture(const LLayoutData& data) : LView(data)
{
    SetPictureID(SInt16(data.GetInt("picture", 0, -32768, 32767)));
}

void LPicture::SetPictureID(SInt16 pictID)
{
    mPictureID = pictID;
    // ID 0 means no picture. The image size then stays as it was.
    mPicture.reset(pictID != 0 ? GetPicture(pictID) : nullptr);
    if (mPicture)
        ResizeImageTo(mPicture->picFrame.Width(), mPicture->picFrame.Height(), false);
    Refresh();
}

void LPicture::DrawSelf()
{
    if (!mPicture)
        return;
    Rect dst = mPicture->picFrame;
    // The picture's frame need not start at 0: with a left of 10 and an image at 50, it moves by
    // 40.
    OffsetRect(dst, SInt16(GetImageLocation().h - dst.left), SInt16(GetImageLocation().v - dst.top));
    DrawPicture(mPicture.get(), dst);
}
