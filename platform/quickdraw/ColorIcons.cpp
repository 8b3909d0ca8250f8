/*
 * Turns colour icon data into shared pictures and draws them. GetCIcon hands the resource's bytes
 * to NewCIconFromData, and PlotCIcon draws the result like any other picture, or nothing for an
 * empty handle.
 */
#include "quickdraw/ColorIcons.h"

#include "quickdraw/PICTFormat.h"
#include "quickdraw/QDInternal.h"
#include "resources/Resources.h"


namespace {

// Icons are small; anything larger is refused rather than decoded.
constexpr int kMaxIconSide = 1024;

// The last copy of the handle frees the picture through PictureDeleter, so DisposeCIcon has
// nothing to do.
CIconHandle Own(PicHandle pic)
{
    return CIconHandle(pic, PictureDeleter());
}

} // namespace

CIconHandle NewCIconFromData(const UInt8* data, std::size_t size)
{
    if (!data || size == 0)
        return nullptr;
    // PICT is tried first; only data it rejects goes to the image reader.
    if (PicHandle pic = PICTFormat::Read(data, size))
        return Own(pic);
    const QImage image = QD::ReadImageData(data, size, kMaxIconSide);
    return image.isNull() ? nullptr : Own(NewPictureFromImage(image, Rect{}));
}

CIconHandle GetCIcon(ResIDT id)
{
    Handle h = GetResource('cicn', id);
    return h ? NewCIconFromData(h->bytes.data(), h->bytes.size()) : nullptr;
}

void PlotCIcon(const Rect& r, const CIconHandle& icon)
{
    if (icon)
        DrawPicture(icon.get(), r);
}
