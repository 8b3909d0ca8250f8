#include "export/CSlideRendering.h"

#include "engine/CEngineHost.h"
#include "engine/CTextLayer.h"
#include "media/ImageCompression.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <vector>

namespace {

// A picture much larger than the size it is drawn at (a camera's photo as a thumbnail) is
// first shrunk here by averaging whole blocks of its pixels, down to about twice that size;
// only that is smoothed to the size. Smoothing millions of pixels directly is split by Qt over
// its shared threads, where the exports' workers would queue behind each other.
constexpr int kSmoothedMargin = 2;

// The block size for shrinking the picture towards the size, 1 when not worth it.
int BlockFactor(const QImage& image, const Rect& size)
{
    if (EmptyRect(size))
        return 1;
    const int byWidth = image.width() / (kSmoothedMargin * size.Width());
    const int byHeight = image.height() / (kSmoothedMargin * size.Height());
    return std::max(1, std::min(byWidth, byHeight));
}

// Each pixel the average of a block of factor x factor pixels; the last row and column of
// blocks take the pixels left over. Byte-wise averaging is right for opaque and premultiplied
// pixels alike.
QImage BlockAverage(const QImage& image, int factor)
{
    const int w = image.width() / factor;
    const int h = image.height() / factor;
    QImage out(w, h, image.format());
    if (out.isNull())
        return {};
    std::vector<UInt64> sums(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const int top = y * factor;
        const int bottom = y == h - 1 ? image.height() : top + factor;
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = top; sy < bottom; ++sy) {
            const uchar* line = image.constScanLine(sy);
            for (int x = 0; x < w; ++x) {
                const int right = x == w - 1 ? image.width() : (x + 1) * factor;
                UInt64* sum = &sums[std::size_t(x) * 4];
                for (const uchar* p = line + x * factor * 4; p < line + right * 4; p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
        }
        uchar* outLine = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int right = x == w - 1 ? image.width() : (x + 1) * factor;
            const UInt64 count = UInt64(right - x * factor) * UInt64(bottom - top);
            for (int c = 0; c < 4; ++c)
                outLine[x * 4 + c] = uchar((sums[std::size_t(x) * 4 + std::size_t(c)] + count / 2) / count);
        }
    }
    return out;
}

// The poster shrunk towards the size, or nullptr when it is drawn as it is.
UniquePicture Reduced(const Picture& poster, const Rect& size)
{
    const QImage image = PictureImage(poster);
    const bool byteWise = image.format() == QImage::Format_RGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
    const int factor = BlockFactor(image, size);
    if (!byteWise || factor < 2)
        return nullptr;
    const QImage reduced = BlockAverage(image, factor);
    if (reduced.isNull())
        Throw_(memFullErr, "no memory for the slide's picture");
    return UniquePicture(NewPictureFromImage(reduced, Rect{}));
}

} // namespace

CSlideRendering::CSlideRendering(CImageMedia& slide, const RGBColor& setBackColor) : mSlide(slide)
{
    slide.GetPosterRect(mPosterRect);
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

PicHandle CSlideRendering::PosterFor(const Rect& size)
{
    const bool largeEnough = mPoster && mPosterSize.Width() >= size.Width() && mPosterSize.Height() >= size.Height();
    // A movie frame or a master slide's poster comes whole from the constructor.
    if (largeEnough || mSlide.GetTextOnly() || mSlide.IsMovie())
        return mPoster.get();
    CImageMedia::ImportedImage imported = mSlide.ImportFitted(ClampCoordinate(size.Width()),
                                                              ClampCoordinate(size.Height()));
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
    const UniquePicture reduced = Reduced(*poster, size);
    auto world = std::make_unique<LGWorld>(size);
    world->BeginDrawing();
    DrawPicture(reduced ? reduced.get() : poster, size);
    world->EndDrawing();
    return world;
}
