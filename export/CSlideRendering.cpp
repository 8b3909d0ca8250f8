/*
 * Turns one slide into offscreen worlds, putting off the import of a plain picture file until a
 * drawing call needs it. The constructor settles the rectangle and background colour and draws a
 * slide with text at once. Whole, Scaled and PosterScaled get their poster from PosterFor, which
 * keeps it in mPoster for later calls. Once mWhole exists, Scaled copies from it instead of
 * composing again. These calls change the kept pictures without a lock, so they must not overlap.
 */
#include "export/CSlideRendering.h"

#include "engine/CEngineHost.h"
#include "engine/CTextLayer.h"
#include "media/ImageCompression.h"
#include "media/PictureShrink.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "toolbox/LException.h"

CSlideRendering::CSlideRendering(CImageMedia& slide, const RGBColor& setBackColor) : mSlide(slide)
{
    slide.GetPosterRect(mPosterRect);
    // Moves the rectangle to the origin and keeps its size: top 10, left 20, bottom 490, right 660
    // becomes 0, 0, 480, 640.
    mPosterRect = Rect{0, 0, ClampCoordinate(mPosterRect.Height()), ClampCoordinate(mPosterRect.Width())};
    if (slide.GetUseBackColor())
        slide.GetBackColor(mBackColor);
    else
        mBackColor = setBackColor;
    const CTextLayer* text = slide.GetTextLayer();
    mImportsItself = !slide.GetTextOnly() && !slide.IsMovie() && text == nullptr;
    if (mImportsItself)
        return;
    try {
        if (slide.GetTextOnly() || slide.IsMovie()) {
            mPoster.reset(slide.GetPoster());
            mPosterSize = mPosterRect;
        } else {
            PosterFor(mPosterRect);
        }
        if (text != nullptr && !EmptyRect(mPosterRect)) {
            auto whole = std::make_unique<LGWorld>(mPosterRect);
            Compose(*whole, mPosterRect, mPoster.get(), text);
            // Kept only once Compose has finished, so a drawing that throws leaves no half-drawn
            // world behind.
            mWhole = std::move(whole);
        }
    } catch (const LException& e) {
        if (e.GetErrorCode() != memFullErr)
            throw;
        mMemoryShort = true;
    }
}

UInt32 CSlideRendering::CodecQuality(SInt8 quality)
{
    switch (quality) {
    case 1: return codecLowQuality;
    case 3: return codecHighQuality;
    case 5: return codecLosslessQuality;
    default: return codecNormalQuality;
    }
}

// The handle stays owned by mPoster; a later call that imports again replaces it, so use it before
// asking for another size.
PicHandle CSlideRendering::PosterFor(const Rect& size)
{
    // Both sides must suffice: a poster of 800 by 600 serves 400 by 300, but 700 by 700 is
    // imported anew.
    const bool largeEnough = mPoster && mPosterSize.Width() >= size.Width() && mPosterSize.Height() >= size.Height();
    // A movie frame or a master slide's poster comes whole from the constructor.
    if (largeEnough || mSlide.GetTextOnly() || mSlide.IsMovie())
        return mPoster.get();
    CImageMedia::ImportedImage imported = mSlide.ImportFitted(ClampCoordinate(size.Width()),
                                                              ClampCoordinate(size.Height()));
    // When the import yields no picture the earlier poster stays, so the result can be smaller
    // than asked for, or null.
    if (imported.picture) {
        mPoster = std::move(imported.picture);
        mPosterSize = mPoster->picFrame;
        // Only 32-bit pictures can let the background through.
        mPosterOpaque = imported.description && imported.description->depth != 32;
    }
    return mPoster.get();
}

void CSlideRendering::Compose(LGWorld& world, const Rect& r, PicHandle poster, const CTextLayer* text) const
{
    world.BeginDrawing();
    RGBForeColor(&mBackColor);
    PaintRect(r);
    if (poster != nullptr)
        DrawPicture(poster, r);
    if (text != nullptr)
        mSlide.DrawTextAsShown(r, CEngineHost::sMainDeviceRect);
    world.EndDrawing();
}

LGWorld& CSlideRendering::Whole()
{
    if (mMemoryShort)
        Throw_(memFullErr, "no memory for the slide's picture");
    if (!mWhole) {
        // A slide with a text layer was drawn whole by the constructor.
        const PicHandle poster = PosterFor(mPosterRect);
        // A poster of 320 by 240 for a slide of 640 by 480 goes through Compose, which stretches
        // it to the full rectangle.
        const bool coversAll = poster != nullptr && mPosterOpaque && poster->picFrame.Width() == mPosterRect.Width()
            && poster->picFrame.Height() == mPosterRect.Height();
        if (coversAll) {
            // An opaque picture that fills the slide is the slide: its pixels are not copied.
            mWhole = std::make_unique<LGWorld>(*poster);
        } else {
            auto whole = std::make_unique<LGWorld>(mPosterRect);
            Compose(*whole, mPosterRect, poster, nullptr);
            mWhole = std::move(whole);
        }
    }
    return *mWhole;
}

std::unique_ptr<LGWorld> CSlideRendering::Scaled(const Rect& size)
{
    if (mMemoryShort)
        Throw_(memFullErr, "no memory for the slide's picture");
    auto world = std::make_unique<LGWorld>(size);
    // Slides with text and a non-empty rectangle already have mWhole, so composing here passes no
    // text.
    if (mWhole)
        CopyBits(mWhole->GetMacGWorld(), world->GetMacGWorld(), mPosterRect, size, srcCopy, nullptr);
    else
        Compose(*world, size, PosterFor(size), nullptr);
    return world;
}

std::unique_ptr<LGWorld> CSlideRendering::PosterScaled(const Rect& size)
{
    if (mMemoryShort)
        Throw_(memFullErr, "no memory for the slide's picture");
    const PicHandle poster = PosterFor(size);
    if (poster == nullptr)
        return nullptr;
    // When no reduced picture comes back, DrawPicture scales the poster itself.
    const UniquePicture reduced = NewShrunkPicture(*poster, size);
    auto world = std::make_unique<LGWorld>(size);
    world->BeginDrawing();
    DrawPicture(reduced ? reduced.get() : poster, size);
    world->EndDrawing();
    return world;
}
