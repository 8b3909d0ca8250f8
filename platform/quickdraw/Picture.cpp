#include "quickdraw/Picture.h"

#include "quickdraw/PICTFormat.h"
#include "quickdraw/QDInternal.h"
#include "quickdraw/QDPorts.h"
#include "resources/Resources.h"
#include "toolbox/MacErrors.h"

Picture::Picture() : mImpl(std::make_unique<Impl>()) {}
Picture::~Picture() = default;

void PictureDeleter::operator()(Picture* pic) const
{
    delete pic;
}

const QImage& PictureImage(const Picture& pic)
{
    return pic.GetImpl().image;
}

PicHandle NewPictureFromImage(const QImage& image, const Rect& frame)
{
    auto* pic = new Picture;
    pic->picFrame = EmptyRect(frame) ? Rect{0, 0, SInt16(image.height()), SInt16(image.width())} : frame;
    QImage& own = pic->GetImpl().image;
    own = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize frameSize(pic->picFrame.Width(), pic->picFrame.Height());
    if (own.size() != frameSize)
        own = own.scaled(frameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pic;
}

PicHandle OpenPicture(const Rect& frame)
{
    GrafPort& port = CurrentPort();
    if (EmptyRect(frame) || Size(frame.Width()) * frame.Height() * 4 > kMaxHandleSize)
        return nullptr;
    QImage image(frame.Width(), frame.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    auto pic = std::make_unique<Picture>();
    pic->picFrame = frame;
    PicHandle handle = pic.get();
    port.GetImpl().recording = GrafPort::Impl::Recording{frame, std::move(image), std::move(pic)};
    return handle;
}

PicHandle ClosePicture()
{
    GrafPort& port = CurrentPort();
    auto& recording = port.GetImpl().recording;
    if (!recording)
        return nullptr;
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
    const QImage& image = pic->GetImpl().image;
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
    return pic ? NewPictureFromImage(pic->GetImpl().image, pic->picFrame) : nullptr;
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
    return h ? PICTFormat::Read(h->bytes.data(), h->bytes.size()) : nullptr;
}

PicHandle GetPicture(SInt16 id)
{
    return PictureFromHandle(GetResource('PICT', id));
}
