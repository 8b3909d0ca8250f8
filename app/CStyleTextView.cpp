/*
 * Shows a 'TEXT' resource with its 'styl' styles as scrollable, read-only text. The constructor
 * loads it and sizes the image to the text's height; DrawSelf then places the text wherever the
 * image has scrolled.
 */
#include "app/CStyleTextView.h"

#include "framework/LLayoutData.h"
#include "resources/Resources.h"

CStyleTextView::CStyleTextView(const LLayoutData& data)
    : LView(data), mTextResID(SInt16(data.GetInt("resID", 0, -32768, 32767)))
{
    // An ID of 0 leaves mTextEdit empty, and DrawSelf then draws nothing.
    if (mTextResID != 0)
        InitStyleText();
}

void CStyleTextView::InitStyleText()
{
    mTextEdit.reset(TEStyleNew(mFrame, mFrame));
    Handle text = Get1Resource('TEXT', mTextResID);
    Handle styles = Get1Resource('styl', mTextResID);
    if (text != nullptr)
        TEStyleInsert(text->bytes.data(), SInt32(text->bytes.size()), styles, mTextEdit.get());
    // Released only after the insertion, which copies the bytes into the edit record.
    if (text != nullptr)
        ReleaseResource(text);
    if (styles != nullptr)
        ReleaseResource(styles);

    const SInt32 height = GetTextHeight();
    ResizeImageTo(mFrame.Width(), height, false);
    mTextEdit->destRect.bottom = ClampCoordinate(SInt64(mTextEdit->destRect.top) + height);
    mTextEdit->viewRect = mTextEdit->destRect;
}

SInt32 CStyleTextView::GetTextHeight() const
{
    return mTextEdit ? TEGetHeight(mTextEdit->nLines, 1, mTextEdit.get()) : 0;
}

void CStyleTextView::DrawSelf()
{
    Rect frame;
    if (!mTextEdit || !CalcLocalFrameRect(frame))
        return;
    // The text lies on the image, which scrolling moves under the frame.
    const SPoint32 image = GetImageLocation();
    // Taken before SetRect overwrites destRect, so the text's full height survives each move.
    const SInt32 height = mTextEdit->destRect.Height();
    SetRect(mTextEdit->destRect, ClampCoordinate(image.h), ClampCoordinate(image.v),
            ClampCoordinate(SInt64(image.h) + mFrame.Width()), ClampCoordinate(SInt64(image.v) + height));
    mTextEdit->viewRect = mTextEdit->destRect;
    TEUpdate(frame, mTextEdit.get());
}
