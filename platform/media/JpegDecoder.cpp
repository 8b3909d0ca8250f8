#include "media/JpegDecoder.h"

#include "quickdraw/QtBridge.h"

#include "media/ExifOrientation.h"
#include "media/ImageLimits.h"

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace {

// libjpeg reports fatal errors through a callback that must not return: jump back out.
struct ErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
    bool truncated = false;
};

void OnFatalError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are tolerated, except that the data ended early: a truncated file is an error.
void OnMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// A density that no Fixed holds (32768 dpi and beyond) says nothing: the default resolution stands.
Fixed DensityToDpi(UINT8 unit, UINT16 density)
{
    const double dpi = unit == 1 ? density : unit == 2 ? density * 2.54 : 0;
    return dpi < 32768 ? DoubleToFixed(dpi) : 0;
}

// Picks the smallest scale_num (over 8) whose output still covers minSize.
void ChooseScale(jpeg_decompress_struct& cinfo, QSize minSize)
{
    cinfo.scale_denom = 8;
    for (unsigned num = 1; num <= 8; ++num) {
        cinfo.scale_num = num;
        jpeg_calc_output_dimensions(&cinfo);
        if (int(cinfo.output_width) >= minSize.width() && int(cinfo.output_height) >= minSize.height())
            return;
    }
    cinfo.scale_num = 8;
}

// One decompression run over an open file; the struct is destroyed on every path.
class Session {
public:
    Session(std::FILE* file, ErrorManager& err)
    {
        mInfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = OnFatalError;
        err.pub.emit_message = OnMessage;
        jpeg_create_decompress(&mInfo);
        jpeg_stdio_src(&mInfo, file);
    }
    ~Session() { jpeg_destroy_decompress(&mInfo); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    jpeg_decompress_struct& Info() { return mInfo; }

private:
    jpeg_decompress_struct mInfo{};
};

} // namespace

JpegDecoder::JpegDecoder(std::filesystem::path path) : mPath(std::move(path)) {}

std::optional<JpegDecoder::Header> JpegDecoder::ReadHeader()
{
    UniqueFile file(std::fopen(mPath.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    ErrorManager err;
    Session session(file.get(), err);
    jpeg_decompress_struct& cinfo = session.Info();
    if (setjmp(err.jump))
        return std::nullopt;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    Header h;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr && h.exifOrientation == 0; m = m->next)
        h.exifOrientation = ExifOrientation(std::span<const UInt8>(m->data, m->data_length));
    h.size = QSize(int(cinfo.image_width), int(cinfo.image_height));
    h.components = cinfo.num_components;
    if (cinfo.saw_JFIF_marker) {
        h.hRes = DensityToDpi(cinfo.density_unit, cinfo.X_density);
        h.vRes = DensityToDpi(cinfo.density_unit, cinfo.Y_density);
    }
    return h;
}

QImage JpegDecoder::Decode(QSize minSize)
{
    UniqueFile file(std::fopen(mPath.c_str(), "rb"));
    if (!file)
        return {};
    ErrorManager err;
    Session session(file.get(), err);
    // The image lives on the heap: its handle is fixed before setjmp, so a jump back
    // leaves nothing indeterminate.
    const auto image = std::make_unique<QImage>();
    if (setjmp(err.jump))
        return {};
    if (!DecodeInto(session.Info(), minSize, *image))
        return {};
    if (err.truncated)
        return {};
    mLastDecodedSize = image->size();
    return *image;
}

bool JpegDecoder::DecodeInto(jpeg_decompress_struct& cinfo, QSize minSize, QImage& image)
{
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        mNeedsOtherReader = true;
        return false;
    }
    const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Colour pixels come out as the drawing code keeps them (0xFFRRGGBB words), so that no
    // conversion copies the picture again; marked opaque, they are scaled on three channels
    // instead of four, several times faster and to the same pixels.
    cinfo.out_color_space = gray ? JCS_GRAYSCALE : Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    ChooseScale(cinfo, minSize);
    if (!ImageLimits::CanAllocate(SInt64(cinfo.output_width), SInt64(cinfo.output_height)))
        return false;
    image = NewPictureImage(int(cinfo.output_width), int(cinfo.output_height),
                            gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}
