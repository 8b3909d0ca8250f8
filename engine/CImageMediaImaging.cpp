// The pictures of a slide (poster, thumbnail, movie frames), the geometry and drawing functions
// that the views, the shows and the exports share, and the JPEG writer.
#include "engine/CImageMedia.h"

#include "engine/CEngineHost.h"
#include "engine/PrefRecords.h"
#include "engine/ShowOptions.h"
#include "media/GraphicsImport.h"
#include "media/ImageCompression.h"
#include "media/MatrixRecord.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StClipRgnState.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

Rect CImageMedia::mLastDstRect;

namespace {

constexpr OSType kJPEGCreator = 'ogle';
constexpr OSType kJPEGFileType = 'JPEG';

Rect AtOrigin(const Rect& r)
{
    return Rect{0, 0, ClampCoordinate(r.Height()), ClampCoordinate(r.Width())};
}

// A length times a zoom scale, truncated toward zero; nonsense scales give 0.
SInt32 Scaled(SInt32 length, double scale)
{
    const double v = std::trunc(length * scale);
    return v > 0 ? SInt32(std::min(v, double(kMaxCoordinate) * 2)) : 0;
}

struct ImporterCloser {
    void operator()(GraphicsImportComponent importer) const { CloseComponent(importer); }
};
using UniqueImporter = std::unique_ptr<GraphicsImporter, ImporterCloser>;

// Identity, then the flips, then the quarter turns about (0, 0) (positive = clockwise).
MatrixRecord SlideMatrix(const TransStatus& t)
{
    MatrixRecord m;
    SetIdentityMatrix(&m);
    if (t.flipHorizontal || t.flipVertical)
        ScaleMatrix(&m, t.flipHorizontal ? -kFixed1 : kFixed1, t.flipVertical ? -kFixed1 : kFixed1, 0, 0);
    if (t.rotation != 0)
        RotateMatrix(&m, IntToFixed(90 * t.rotation), 0, 0);
    return m;
}

Track VideoTrack(Movie movie)
{
    return GetMovieIndTrackType(movie, 1, kCharacteristicCanSendVideo,
                                movieTrackCharacteristic | movieTrackEnabledOnly);
}

PicHandle TrackPictureNow(Movie movie)
{
    const Track track = movie ? VideoTrack(movie) : nullptr;
    return track ? GetTrackPict(track, GetMovieTime(movie)) : nullptr;
}

// Copies the world into dst on the current port, clipped to frame.
void CopyWorldClipped(const LGWorld& world, const Rect& dst, const Rect& frame)
{
    StClipRgnState clip;
    clip.ClipToIntersection(frame);
    world.CopyImage(GetQDPort(), dst, srcCopy, nullptr);
}

} // namespace

void CImageMedia::UseAppResFile()
{
    if (sApp)
        UseResFile(sApp->GetAppResRef());
}

CImageMedia* CImageMedia::ShownMaster() const
{
    if (!mTextOnly || !mUseMasterSlide || !sApp)
        return nullptr;
    CImageMedia* master = sApp->GetMasterSlide();
    return master != this ? master : nullptr;
}

void CImageMedia::GetPosterRect(Rect& r) const
{
    if (!mTextOnly)
        r = mPosterRect;
    else if (const CImageMedia* master = ShownMaster())
        master->GetPosterRect(r);
    else
        CEngineHost::GetMainDeviceRect(r);
}

void CImageMedia::GetThumbnailRect(Rect& r) const
{
    if (const CImageMedia* master = ShownMaster())
        master->GetThumbnailRect(r);
    else
        r = mThumbnailRect;
}

PicHandle CImageMedia::GetPoster()
{
    if (mTextOnly) {
        CImageMedia* master = ShownMaster();
        return master ? master->GetPoster() : nullptr;
    }
    return IsMovie() ? GetPosterFromMovie() : GetPosterFromImage();
}

PicHandle CImageMedia::GetPosterFromImage()
{
    return ImportImage(false);
}

PicHandle CImageMedia::GetPosterWithin(SInt16 maxWidth, SInt16 maxHeight)
{
    if (mTextOnly || IsMovie())
        return GetPoster();
    return ImportImageWithin(maxWidth, maxHeight);
}

// The picture of the image file through the slide's flips and turns. The poster rect is the
// picture's true size even when the picture itself comes back smaller: reduced because only
// a thumbnail is wanted, or because the full size would not fit in memory.
PicHandle CImageMedia::ImportImage(Boolean thumbnailOnly)
{
    return thumbnailOnly ? ImportImageWithin(kThumbnailWidth, kThumbnailHeight) : ImportImageWithin(0, 0);
}

// A large picture is decoded at reduced size straight away (the decoder scales), which is
// much faster than decoding it whole and shrinking it afterwards. 0 x 0 asks for the whole.
PicHandle CImageMedia::ImportImageWithin(SInt16 maxWidth, SInt16 maxHeight)
{
    constexpr SInt16 kWhole = SInt16(kMaxCoordinate);
    const bool whole = maxWidth <= 0 || maxHeight <= 0;
    ImportedImage imported = whole ? ImportFitted(kWhole, kWhole) : ImportFitted(maxWidth, maxHeight);
    if (imported.description)
        mImageDesc = *imported.description;
    if (imported.picture)
        mPosterRect = imported.trueRect;
    UseAppResFile();
    return imported.picture.release();
}

CImageMedia::ImportedImage CImageMedia::ImportFitted(SInt16 maxWidth, SInt16 maxHeight) const
{
    ImportedImage out;
    GraphicsImportComponent raw = nullptr;
    const OSErr err = GetGraphicsImporterForFile(mFile, &raw);
    const UniqueImporter importer(raw);
    if (err != noErr || !importer)
        return out;
    ImageDescription desc;
    if (GraphicsImportGetImageDescription(importer.get(), &desc) == noErr)
        out.description = desc;
    MatrixRecord m = SlideMatrix(mTransform);
    GraphicsImportSetMatrix(importer.get(), &m);
    Rect bounds;
    GraphicsImportGetBoundsRect(importer.get(), &bounds);
    out.trueRect = AtOrigin(bounds);
    Rect fitted;
    CalcFitInRect(out.trueRect, fitted, maxWidth, maxHeight);
    if (fitted != out.trueRect && !EmptyRect(fitted)) {
        ScaleMatrix(&m, DoubleToFixed(double(fitted.right) / out.trueRect.right),
                    DoubleToFixed(double(fitted.bottom) / out.trueRect.bottom), 0, 0);
        GraphicsImportSetMatrix(importer.get(), &m);
    }
    PicHandle picture = nullptr;
    if (GraphicsImportGetAsPicture(importer.get(), &picture) == noErr)
        out.picture.reset(picture);
    return out;
}

PicHandle CImageMedia::MoviePicture(Boolean lastFrame)
{
    Movie movie = nullptr;
    if (QT_OpenMovie(mFile, 0, movie) != noErr)
        return nullptr;
    SetMoviePlayHints(movie, hintsHighQuality, hintsHighQuality);
    PicHandle picture = nullptr;
    if (const Track track = VideoTrack(movie))
        picture = GetTrackPict(track, lastFrame ? GetMovieDuration(movie) : GetMoviePosterTime(movie));
    if (picture)
        mPosterRect = AtOrigin(picture->picFrame);
    DisposeMovie(movie);
    return picture;
}

PicHandle CImageMedia::GetPosterFromMovie()
{
    PicHandle picture = MoviePicture(false);
    UseAppResFile();
    return picture;
}

PicHandle CImageMedia::GetLastFrame()
{
    return MoviePicture(true);
}

PicHandle CImageMedia::GetImageFromMovie(Movie movie)
{
    PicHandle picture = TrackPictureNow(movie);
    if (picture)
        mPosterRect = AtOrigin(picture->picFrame);
    return picture;
}

PicHandle CImageMedia::GetCurFrame()
{
    return TrackPictureNow(mMovie);
}

Boolean CImageMedia::BuildPosterAndThumbnail()
{
    return ThumbnailFromCache() || ThumbnailFromFile();
}

Boolean CImageMedia::ThumbnailFromCache()
{
    return BeginThumbnailFromCache() && FinishThumbnailFromCache();
}

// The file's fork lengths come from the catalogue, or from the slide's construction just
// before; a file without a resource fork has no cache to look into.
Boolean CImageMedia::BeginThumbnailFromCache()
{
    mThumbnail.reset();
    mPoster.reset();
    mPendingPreview.reset();
    if (mTextOnly)
        return false;
    std::optional<ForkLengths> lengths = std::exchange(mForkLengths, std::nullopt);
    if (!lengths) {
        CInfoPBRec pb;
        if (FSpGetCatInfo(mFile, pb) == noErr)
            lengths = ForkLengths{pb.ioFlLgLen, pb.ioFlRLgLen};
    }
    mDataLength = lengths ? lengths->data : -1;
    return lengths && lengths->resource != 0 && ReadPreviewCache();
}

Boolean CImageMedia::ThumbnailFromFile()
{
    if (mTextOnly)
        return false;
    const Boolean made = MakeThumbnailFromFile();
    if (SavePreviewPreference())
        SavePreviewInfo();
    if (made)
        mUnsupported = false;
    return made;
}

// A picture file is decoded only at the thumbnail's size; a movie gives its poster frame.
Boolean CImageMedia::MakeThumbnailFromFile()
{
    const UniquePicture poster(IsMovie() ? GetPosterFromMovie() : ImportImage(true));
    if (!poster)
        return false;
    CalcFitInRect(mPosterRect, mThumbnailRect, kThumbnailWidth, kThumbnailHeight);
    KeepThumbnail(CreateThumbnailPicture(poster.get(), mThumbnailRect));
    return mThumbnail != nullptr;
}

// A slide keeps its thumbnail for its whole life, and a set may have thousands of them: the
// thumbnail keeps its pixels compact.
void CImageMedia::KeepThumbnail(PicHandle thumbnail)
{
    mThumbnail.reset(thumbnail);
    CompactPicture(thumbnail);
}

void CImageMedia::UpdateThumbnail(PicHandle pic)
{
    mThumbnail.reset();
    const PicHandle source = pic ? pic : mPoster.get();
    if (source) {
        CalcFitInRect(mPosterRect, mThumbnailRect, kThumbnailWidth, kThumbnailHeight);
        KeepThumbnail(CreateThumbnailPicture(source, mThumbnailRect));
    }
    if (SavePreviewPreference())
        SavePreviewInfo();
}

Boolean CImageMedia::SavePreviewPreference() const
{
    return sApp && sApp->GetPrefs()->savePreview;
}

PicHandle CImageMedia::CreateThumbnailPicture(PicHandle pic, const Rect& r)
{
    if (!pic || EmptyRect(r))
        return nullptr;
    // A picture decoded at the thumbnail's size (as a file's usually is) and opaque is its own
    // thumbnail: drawing it into an image and recording that would only copy its pixels.
    if (const PicHandle same = NewCompactPicture(pic, r))
        return same;
    try {
        LGWorld world(r);
        world.BeginDrawing();
        DrawPicture(pic, r);
        GrafPtr port = world.GetMacGWorld();
        OpenPicture(r);
        CopyBits(port, port, r, r, srcCopy, nullptr);
        return ClosePicture();
    } catch (const LException&) {
        return nullptr;
    }
}

Rect CImageMedia::BaseRect(Boolean useScreen) const
{
    Rect base;
    if (useScreen && sApp && sApp->GetShowOptions()->screenLayout == 1)
        CEngineHost::GetMainDeviceRect(base);
    else
        GetPosterRect(base);
    return base;
}

void CImageMedia::CalcPosterPictureCenter(const Rect& frame, Rect& out, double scale, Boolean useScreen) const
{
    CalcCenterRect(BaseRect(useScreen), frame, out, scale);
}

// The canvas is not focused here: the caller's current port is the one drawn into.
void CImageMedia::DrawGWorldCenter(LGWorld* world, const Rect& frame, double scale, Boolean useScreen)
{
    if (!world)
        return;
    Rect dst;
    CalcPosterPictureCenter(frame, dst, scale, useScreen);
    CopyWorldClipped(*world, dst, frame);
    mLastDstRect = dst;
}

void CImageMedia::DrawPoster(const Rect& frame, double scale, LGWorld* world, PicHandle pic, Boolean useScreen,
                             Rect* out)
{
    const Rect base = BaseRect(useScreen);
    const SInt32 w = Scaled(base.Width(), scale);
    const SInt32 h = Scaled(base.Height(), scale);
    const bool fits = w <= frame.Width() && h <= frame.Height();
    const Rect anchored{base.top, base.left, ClampCoordinate(SInt64(base.top) + h),
                        ClampCoordinate(SInt64(base.left) + w)};
    const PicHandle picture = mPoster ? mPoster.get() : pic;
    Rect used{};
    if (picture) {
        // A poster decoded smaller than its true size is still placed at its true size.
        const bool ownSize = base == mPosterRect && !mTextOnly;
        if (fits)
            CalcCenterRect(ownSize ? base : picture->picFrame, frame, used, scale);
        else
            used = anchored;
        DrawPicture(picture, used);
    } else if (world) {
        if (fits) {
            DrawGWorldCenter(world, frame, scale, useScreen);
            used = mLastDstRect;
        } else {
            used = anchored;
            CopyWorldClipped(*world, used, frame);
        }
    }
    mLastDstRect = used;
    if (out)
        *out = mLastDstRect;
}

PicHandle CImageMedia::ShownThumbnail() const
{
    if (!mTextOnly)
        return GetThumbnail();
    const CImageMedia* master = ShownMaster();
    return master ? master->GetThumbnail() : nullptr;
}

void CImageMedia::DrawThumbnailCenter(const Rect& r) const
{
    if (const PicHandle thumb = ShownThumbnail())
        DrawPictureCenter(thumb, r, 1.0);
}

void CImageMedia::DrawSmallThumbnailCenter(const Rect& r) const
{
    if (const PicHandle thumb = ShownThumbnail())
        DrawPictureMode(thumb, r, 2, nullptr);
}

void CImageMedia::CalcFitInRect(const Rect& src, Rect& dst, SInt16 maxW, SInt16 maxH)
{
    const SInt64 w = std::max<SInt32>(src.Width(), 0);
    const SInt64 h = std::max<SInt32>(src.Height(), 0);
    dst = Rect{};
    if (w <= maxW && h <= maxH) {
        dst.bottom = SInt16(h);
        dst.right = SInt16(w);
    } else if (maxW > 0 && maxH > 0) {
        if (double(w) / maxW > double(h) / maxH) {
            dst.right = maxW;
            dst.bottom = SInt16(h * maxW / w);
        } else {
            dst.bottom = maxH;
            dst.right = SInt16(w * maxH / h);
        }
    }
}

void CImageMedia::DrawTextAsShown(const Rect& drawn, const Rect& screen) const
{
    if (!mTextLayer)
        return;
    Rect poster;
    GetPosterRect(poster);
    Rect shown = screen;
    if (!EmptyRect(poster))
        CalcFitInRect(poster, shown, ClampCoordinate(screen.Width()), ClampCoordinate(screen.Height()));
    const double sx = shown.Width() > 0 ? double(drawn.Width()) / shown.Width() : 1.0;
    const double sy = shown.Height() > 0 ? double(drawn.Height()) / shown.Height() : 1.0;
    mTextLayer->DrawText(drawn, sx, sy);
}

void CImageMedia::CalcCenterRect(const Rect& src, const Rect& frame, Rect& out, double scale)
{
    const SInt32 width = Scaled(src.Width(), scale);
    const SInt32 height = Scaled(src.Height(), scale);
    const SInt64 left = SInt64(frame.left) + frame.Width() / 2 - width / 2;
    const SInt64 top = SInt64(frame.top) + frame.Height() / 2 - height / 2;
    out = Rect{ClampCoordinate(top), ClampCoordinate(left), ClampCoordinate(top + height),
               ClampCoordinate(left + width)};
}

void CImageMedia::CalcPictureCenter(PicHandle pic, const Rect& frame, Rect& out, double scale)
{
    CalcCenterRect(pic ? pic->picFrame : Rect{}, frame, out, scale);
}

void CImageMedia::DrawPictureCenter(PicHandle pic, const Rect& frame, double scale)
{
    Rect dst;
    CalcPictureCenter(pic, frame, dst, scale);
    if (pic)
        DrawPicture(pic, dst);
    mLastDstRect = dst;
}

void CImageMedia::DrawPictureMode(PicHandle pic, const Rect& r, SInt8 mode, Rect* out)
{
    Rect dst{};
    switch (mode) {
    case 1:
        CalcPictureCenter(pic, r, dst, 1.0);
        break;
    case 2: {
        Rect fitted;
        CalcFitInRect(pic ? AtOrigin(pic->picFrame) : Rect{}, fitted, ClampCoordinate(r.Width()),
                      ClampCoordinate(r.Height()));
        CalcCenterRect(fitted, r, dst, 1.0);
        break;
    }
    case 3:
        dst = r;
        break;
    default:
        break;
    }
    if (pic && !EmptyRect(dst))
        DrawPicture(pic, dst);
    mLastDstRect = dst;
    if (out)
        *out = dst;
}

OSErr CImageMedia::QT_SaveJPEG(LGWorld* world, UInt32 quality, const FSSpec& file, Boolean replacing)
{
    if (!world || !world->GetMacGWorld())
        return paramErr;
    // The writer removes a file it created when anything after the creation fails.
    return WriteJPEGFile(world->GetMacGWorld(), quality, file, kJPEGCreator, kJPEGFileType, replacing);
}
