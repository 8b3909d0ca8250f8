#include "media/JpegDecoder.h"

#include "quickdraw/QtBridge.h"

#include "media/ExifOrientation.h"
#include "media/ImageLimits.h"
#include "media/PictureFile.h"

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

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

// libjpeg's source over the open file: its first bytes as they were read, then on in chunks from
// where they end. Past the end come a warning and an end-of-image marker, as from libjpeg's own
// file source, so that a truncated file is told apart.
struct FileSource {
    jpeg_source_mgr pub{};
    const PictureFile* file = nullptr;
    std::uintmax_t offset = 0;   // of the next read
    std::vector<UInt8> chunk;
};

FileSource& SourceOf(j_decompress_ptr cinfo)
{
    return *reinterpret_cast<FileSource*>(cinfo->src);
}

void StartSource(j_decompress_ptr) {}

void EndSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr cinfo)
{
    static constexpr JOCTET kEnd[] = {0xFF, JPEG_EOI};
    FileSource& src = SourceOf(cinfo);
    src.chunk.resize(PictureFile::kReadLength);
    const std::size_t got = src.file->ReadAt(src.offset, src.chunk);
    if (got == 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src.pub.next_input_byte = kEnd;
        src.pub.bytes_in_buffer = sizeof kEnd;
        return TRUE;
    }
    src.offset += got;
    src.pub.next_input_byte = src.chunk.data();
    src.pub.bytes_in_buffer = got;
    return TRUE;
}

// A skip past what was read is not read at all: the next read begins after it.
void SkipSource(j_decompress_ptr cinfo, long count)
{
    FileSource& src = SourceOf(cinfo);
    if (count <= 0)
        return;
    const auto skip = std::size_t(count);
    if (skip <= src.pub.bytes_in_buffer) {
        src.pub.next_input_byte += skip;
        src.pub.bytes_in_buffer -= skip;
        return;
    }
    src.offset += skip - src.pub.bytes_in_buffer;
    src.pub.bytes_in_buffer = 0;
}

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

} // namespace

// One decompression run over the open file, from its header to its pixels; the struct is
// destroyed on every path.
struct JpegDecoder::Session {
    explicit Session(const PictureFile& file)
    {
        info.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = OnFatalError;
        err.pub.emit_message = OnMessage;
        jpeg_create_decompress(&info);
        const std::span<const UInt8> head = file.Head();
        source.file = &file;
        source.offset = head.size();
        source.pub.next_input_byte = head.data();
        source.pub.bytes_in_buffer = head.size();
        source.pub.init_source = StartSource;
        source.pub.fill_input_buffer = FillSource;
        source.pub.skip_input_data = SkipSource;
        source.pub.resync_to_restart = jpeg_resync_to_restart;
        source.pub.term_source = EndSource;
        info.src = &source.pub;
    }
    ~Session() { jpeg_destroy_decompress(&info); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ErrorManager err;
    FileSource source;
    jpeg_decompress_struct info{};
};

JpegDecoder::JpegDecoder(const PictureFile& file) : mFile(file) {}

JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::Start(bool withExif)
{
    mSession.reset();
    if (!mFile.IsOpen())
        return false;
    auto session = std::make_unique<Session>(mFile);
    if (setjmp(session->err.jump))
        return false;
    if (withExif)
        jpeg_save_markers(&session->info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&session->info, TRUE);
    mSession = std::move(session);
    return true;
}

std::optional<JpegDecoder::Header> JpegDecoder::ReadHeader()
{
    if (!Start(true))
        return std::nullopt;
    const jpeg_decompress_struct& cinfo = mSession->info;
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
    if (!mSession && !Start(false))
        return {};
    // The run ends with this decode. The session and the image live on the heap: their handles
    // are fixed before setjmp, so a jump back leaves nothing indeterminate.
    const std::unique_ptr<Session> session = std::move(mSession);
    const auto image = std::make_unique<QImage>();
    if (setjmp(session->err.jump))
        return {};
    if (!DecodeInto(session->info, minSize, *image))
        return {};
    if (session->err.truncated)
        return {};
    mLastDecodedSize = image->size();
    return *image;
}

bool JpegDecoder::DecodeInto(jpeg_decompress_struct& cinfo, QSize minSize, QImage& image)
{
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
