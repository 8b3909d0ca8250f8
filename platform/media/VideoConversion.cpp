/*
 * Turns decoded video frames into 32-bit RGB pixels with libswscale, and copies such pictures in
 * quarter turns. ScalerFor sets up the scaler for a frame, ConvertInto scales into memory the
 * caller provides, and ToImage wraps that in a new, turned image. CopyTurned works apart from the
 * scaler, on pictures already converted.
 */
#include "media/VideoConversion.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

#include <cstring>

namespace {

int ColourMatrix(const AVFrame& frame)
{
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_BT470BG: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    default:
        // Untagged video: high definition is taken as BT.709, smaller sizes as BT.601.
        return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

} // namespace

namespace VideoConversion {

// The context passed in may be reused or freed, so the caller must go on with the returned one
// alone; ConvertInto does this by overwriting its reference.
SwsContext* ScalerFor(SwsContext* cached, const AVFrame& frame, int width, int height)
{
    SwsContext* scaler = sws_getCachedContext(cached, frame.width, frame.height, AVPixelFormat(frame.format),
                                              width, height, AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr,
                                              nullptr);
    if (scaler == nullptr)
        return nullptr;
    // The colour matrix and range come from the frame, whatever the scaler had before.
    int* inv = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    // A negative result means that the scaler has no colour settings for this conversion; it is
    // then used as it is.
    if (sws_getColorspaceDetails(scaler, &inv, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation)
        >= 0) {
        const int full = frame.color_range == AVCOL_RANGE_JPEG ? 1 : srcRange;
        sws_setColorspaceDetails(scaler, sws_getCoefficients(ColourMatrix(frame)), full, table, 1, brightness,
                                 contrast, saturation);
    }
    return scaler;
}

bool ConvertInto(SwsContext*& scaler, const AVFrame& frame, unsigned char* dst, int stride, int width, int height)
{
    scaler = ScalerFor(scaler, frame, width, height);
    if (scaler == nullptr)
        return false;
    uint8_t* planes[4] = {dst, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    // sws_scale returns the number of rows written, so zero or less counts as failure.
    return sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) > 0;
}

QImage ToImage(SwsContext*& scaler, const AVFrame& frame, int width, int height, int quarterTurns)
{
    // Width and height are those before the turn: 640 x 480 with one quarter turn gives an image
    // of 480 x 640.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull() || !ConvertInto(scaler, frame, image.bits(), int(image.bytesPerLine()), width, height))
        return {};
    if (quarterTurns != 0)
        image = image.transformed(QTransform().rotate(90.0 * quarterTurns));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Here dest is in dst's coordinates and origin is where the turned picture's top left corner
// falls. Nothing is clipped, so dest must lie within both dst and the turned picture, and both
// images need 4 bytes a pixel.
void CopyTurned(const QImage& src, int quarterTurns, QImage& dst, QPoint origin, const QRect& dest)
{
    const int w = src.width();
    const int h = src.height();
    for (int y = dest.top(); y <= dest.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(dst.scanLine(y));
        const int ty = y - origin.y();
        if (quarterTurns == 0) {
            std::memcpy(row + dest.left(), src.constScanLine(ty) + (dest.left() - origin.x()) * 4,
                        std::size_t(dest.width()) * 4);
            continue;
        }
        for (int x = dest.left(); x <= dest.right(); ++x) {
            const int tx = x - origin.x();
            int sx = tx, sy = ty;
            switch (quarterTurns) {
            // For each target pixel the source pixel is looked up. With a 4 x 3 source, the
            // target's top left comes from (0, 2), the bottom left, for one clockwise turn, and
            // from (3, 0), the top right, for three.
            case 1: sx = ty, sy = h - 1 - tx; break;
            case 2: sx = w - 1 - tx, sy = h - 1 - ty; break;
            default: sx = w - 1 - ty, sy = tx; break;
            }
            row[x] = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
        }
    }
}

} // namespace VideoConversion
