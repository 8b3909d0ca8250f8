/*
 * Creates, records, draws, compacts and stores pictures. A picture's pixels are kept either as
 * premultiplied 32-bit or as RGB16; PictureImage hides the difference by expanding the compact
 * form, so drawing and PICT writing go through it. OpenPicture parks a picture and its canvas in
 * the current port, and ClosePicture joins the two and gives the picture to the caller. The
 * compacting calls give up on transparent pixels, and resource and handle loading end in
 * PICTFormat::Read.
 */
#include "quickdraw/Picture.h"

#include "quickdraw/PICTFormat.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/SmallPictureMemory.h"
#include "resources/Resources.h"
#include "toolbox/MacErrors.h"

// The constructor and destructor are defined here because unique_ptr needs the complete Impl to
// create and delete it.
Picture::Picture() : mImpl(std::make_unique<Impl>()) {}
Picture::~Picture() = default;

void PictureDeleter::operator()(Picture* pic) const
{
    delete pic;
}

namespace {

// Compact pixels: 5 bits of red, 6 of green, 5 of blue. A channel comes back with its high bits
// repeated below, so that white stays white and compacting again changes nothing.
QImage Expanded(const QImage& compact)
{
    QImage image(compact.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const int width = compact.width();
    for (int y = 0; y < compact.height(); ++y) {
        const auto* in = reinterpret_cast<const quint16*>(compact.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned p = in[x];
            const unsigned r = (p >> 11) & 0x1F;
            const unsigned g = (p >> 5) & 0x3F;
            const unsigned b = p & 0x1F;
            // Full values map to full values: 31 gives 248 | 7 = 255 and 63 gives 252 | 3 = 255.
            // In between, red 16 gives 128 | 4 = 132, whose top five bits are 16 again.
            out[x] = qRgb(int((r << 3) | (r >> 2)), int((g << 2) | (g >> 4)), int((b << 3) | (b >> 2)));
        }
    }
    return image;
}

} // namespace

QImage PictureImage(const Picture& pic)
{
    const QImage& image = pic.GetImpl().image;
    // A compact picture is expanded anew on each call, while a 32-bit one is returned as a QImage
    // sharing the same pixels.
    return image.format() == QImage::Format_RGB16 ? Expanded(image) : image;
}

PicHandle NewPictureFromImage(const QImage& image, const Rect& frame)
{
    auto* pic = new Picture;
    // An empty frame means the image's own size at (0, 0); any other frame sets the size the
    // pixels are scaled to.
    pic->picFrame = EmptyRect(frame) ? Rect{0, 0, SInt16(image.height()), SInt16(image.width())} : frame;
    QImage& own = pic->GetImpl().image;
    const QSize frameSize(pic->picFrame.Width(), pic->picFrame.Height());
    // Compact pixels are kept only when no scaling is needed. Everything else becomes
    // premultiplied 32-bit, the one format CanCompact accepts later.
    const bool keepsCompact = image.format() == QImage::Format_RGB16 && image.size() == frameSize;
    own = keepsCompact ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (own.size() != frameSize)
        own = own.scaled(frameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pic;
}

PicHandle OpenPicture(const Rect& frame)
{
    GrafPort& port = CurrentPort();
    // The limit is on the pixel bytes, four per pixel, and is tested before anything is allocated.
    if (EmptyRect(frame) || Size(frame.Width()) * frame.Height() * 4 > kMaxHandleSize)
        return nullptr;
    QImage image(frame.Width(), frame.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    auto pic = std::make_unique<Picture>();
    pic->picFrame = frame;
    // Taken before pic is moved into the recording. The port's recording owns the picture until
    // ClosePicture, so the caller must not delete this pointer meanwhile, and the drawn pixels
    // reach it only on closing.
    PicHandle handle = pic.get();
    port.GetImpl().recording = GrafPort::Impl::Recording{frame, std::move(image), std::move(pic)};
    return handle;
}

PicHandle ClosePicture()
{
    // The port that was current at OpenPicture must be current again here, as the recording is
    // looked up there.
    GrafPort& port = CurrentPort();
    auto& recording = port.GetImpl().recording;
    if (!recording)
        return nullptr;
    // Released before the reset below, which would otherwise destroy the picture along with the
    // recording.
    PicHandle pic = recording->picture.release();
    pic->GetImpl().image = std::move(recording->image);
    recording.reset();
    return pic;
}

void DrawPicture(const Picture* pic, const Rect& dst)
{
    if (!pic || EmptyRect(dst))
        return;
    GrafPort& port = CurrentPort();
    const QImage image = PictureImage(*pic);
    QD::CompositeImage(port, image, image.rect(), QD::LocalToPixel(port, dst), srcCopy, nullptr);
}

void KillPicture(PicHandle pic)
{
    delete pic;
}

Rect* QDGetPictureBounds(PicHandle pic, Rect* frame)
{
    *frame = pic ? pic->picFrame : Rect{};
    return frame;
}

PicHandle CopyPicture(PicHandle pic)
{
    if (!pic)
        return nullptr;
    auto* copy = new Picture;
    copy->picFrame = pic->picFrame;
    copy->GetImpl().image = pic->GetImpl().image;   // shared until either is changed
    return copy;
}

QImage NewCompactImage(QSize size)
{
    QImage compact = SmallPictureMemory::Get().NewImage(size.width(), size.height(), QImage::Format_RGB16);
    // When the shared small-picture memory gives no image, an ordinary one is made. That can fail
    // too, so callers still test for null.
    return compact.isNull() ? QImage(size, QImage::Format_RGB16) : compact;
}

QImage CompactImage(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        return CompactImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QImage compact = NewCompactImage(image.size());
    if (compact.isNull())
        return compact;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<quint16*>(compact.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = in[x];
            // One pixel that is not fully opaque ends the whole attempt. A null result therefore
            // means either transparency or no memory, and callers treat both as not compactable.
            if (qAlpha(c) != 255)
                return {}; // transparent pixels need the alpha channel
            out[x] = CompactPixel(unsigned(qRed(c)), unsigned(qGreen(c)), unsigned(qBlue(c)));
        }
    }
    return compact;
}

namespace {

bool CanCompact(const QImage& image)
{
    // Also false for a picture that is already RGB16, so compacting twice does nothing the second
    // time.
    return !image.isNull() && image.format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void CompactPicture(PicHandle pic)
{
    if (!pic || !CanCompact(pic->GetImpl().image))
        return;
    QImage compact = CompactImage(pic->GetImpl().image);
    // On failure the 32-bit pixels stay in place, so the picture remains usable either way.
    if (!compact.isNull())
        pic->GetImpl().image = std::move(compact);
}

PicHandle NewCompactPicture(PicHandle pic, const Rect& frame)
{
    // Only the sizes must agree, not the positions: a picture framed (0, 0, 64, 64) can be given
    // the frame (10, 10, 74, 74).
    if (!pic || pic->picFrame.Width() != frame.Width() || pic->picFrame.Height() != frame.Height())
        return nullptr;
    const QImage& image = pic->GetImpl().image;
    if (image.size() != QSize(frame.Width(), frame.Height()))
        return nullptr;
    // Pixels that are already compact are shared with the source picture rather than converted
    // again.
    QImage compact = image.format() == QImage::Format_RGB16 ? image : CanCompact(image) ? CompactImage(image) : QImage();
    if (compact.isNull())
        return nullptr;
    auto* copy = new Picture;
    copy->picFrame = frame;
    copy->GetImpl().image = std::move(compact);
    return copy;
}

UniqueHandle PictureToHandle(PicHandle pic)
{
    if (!pic)
        return nullptr;
    const std::vector<UInt8> bytes = PICTFormat::Write(*pic);
    UniqueHandle h(NewHandle(Size(bytes.size())));
    if (h)
        h->bytes = bytes;
    return h;
}

PicHandle PictureFromHandle(const HandleBlock* h)
{
    // Read's error code is not asked for, so a null handle and unreadable bytes look the same to
    // the caller.
    return h ? PICTFormat::Read(h->bytes.data(), h->bytes.size()) : nullptr;
}

PicHandle GetPicture(SInt16 id)
{
    // A null resource handle passes straight through as nullptr. The picture is decoded from the
    // resource's bytes, and the caller must free it with KillPicture or hold it in a
    // UniquePicture.
    return PictureFromHandle(GetResource('PICT', id));
}
