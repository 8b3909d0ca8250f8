// One slide drawn as the exports draw it: the slide's own background colour (or the set's),
// its poster over it and its text layer over both. The master slide is not drawn behind a
// picture; a text-only slide that uses it shows it as its poster.
//
// The constructor runs on the main thread and does there what needs the slide set, the
// resources or the fonts: it takes the poster of a movie or a text-only slide, and draws a
// slide with a text layer whole. The drawing calls may then run on one worker thread: a
// picture file's poster is imported there, at the size it is drawn at.
#pragma once

#include "engine/CImageMedia.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/Picture.h"

#include <memory>

class CSlideRendering {
public:
    // Main thread. A lack of memory for the drawing leaves MemoryShort() set.
    CSlideRendering(CImageMedia& slide, const RGBColor& setBackColor);

    // The compression quality of an export's JPEG quality option: 1 low, 2 normal, 3 high,
    // 5 lossless; any other value gives normal.
    static UInt32 CodecQuality(SInt8 quality);

    // The poster rectangle the slide is drawn in (origin 0, 0).
    const Rect& GetPosterRect() const { return mPosterRect; }
    Boolean MemoryShort() const { return mMemoryShort; }

    // The slide at its poster rectangle's size; kept until the rendering goes. Throws
    // LException(memFullErr) when memory is short.
    LGWorld& Whole();
    // The slide scaled into a world of the rectangle's size. Throws as Whole does.
    std::unique_ptr<LGWorld> Scaled(const Rect& size);
    // The poster alone scaled into a world of the rectangle's size; nullptr when the slide
    // has no poster. Throws as Whole does.
    std::unique_ptr<LGWorld> PosterScaled(const Rect& size);

private:
    // A picture file slide without a text layer is imported and drawn off the main thread.
    Boolean ImportsItself() const { return mImportsItself; }
    // The poster at least as large as the rectangle (imported when the slide imports itself).
    PicHandle PosterFor(const Rect& size);
    void Compose(LGWorld& world, const Rect& r, PicHandle poster, const CTextLayer* text) const;

    CImageMedia& mSlide;
    Rect mPosterRect;
    RGBColor mBackColor;
    Boolean mImportsItself = false;
    Boolean mMemoryShort = false;
    UniquePicture mPoster;
    Boolean mPosterOpaque = false;     // an imported picture that hides the background
    Rect mPosterSize;                 // the size mPoster was imported at
    std::unique_ptr<LGWorld> mWhole;
};
