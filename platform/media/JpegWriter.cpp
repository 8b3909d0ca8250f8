/*
 * Compresses a picture to JPEG with libjpeg and writes it to a stdio file that the caller opened
 * and still owns. Write picks a pixel layout the compressor takes as it is, or converts the image
 * to one, and Compress feeds it the rows from the top down. The compressed bytes leave through the
 * destination callbacks, which store a disk error before jumping out of libjpeg, so that Compress
 * can return it.
 */
#include "media/JpegWriter.h"

#include <jpeglib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

// A destination manager that hands libjpeg one 32 KB buffer and writes it out each time it
// fills, so the compressed picture is never held whole in memory.
struct JpegFileDestination {
    // Has to stay the first member: libjpeg holds a pointer to it, which Dest casts back to the
    // whole struct.
    jpeg_destination_mgr pub{};
    std::FILE* file = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(JpegWriter::kBufferSize);
    SInt64 written = 0;
    OSErr error = noErr;
};

namespace {

struct ErrorManager {
    jpeg_error_mgr pub{};
    std::jmp_buf jump{};
};

void OnFatalError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// 32-bit pixels as Qt keeps them: 0xAARRGGBB words in the machine's byte order.
constexpr J_COLOR_SPACE kColorSpace32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

bool RowIsOpaque(const uchar* line, int width)
{
    const auto* pixel = reinterpret_cast<const QRgb*>(line);
    return std::all_of(pixel, pixel + width, [](QRgb p) { return qAlpha(p) == 0xFF; });
}

OSErr WriteErrorFromErrno()
{
    return errno == ENOSPC ? dskFulErr : ioErr;
}

JpegFileDestination& Dest(j_compress_ptr cinfo)
{
    return *reinterpret_cast<JpegFileDestination*>(cinfo->dest);
}

void InitDestination(j_compress_ptr cinfo)
{
    JpegFileDestination& d = Dest(cinfo);
    d.pub.next_output_byte = d.buffer.data();
    d.pub.free_in_buffer = d.buffer.size();
}

// Counts a chunk once all of it is written; a short write stores the error and leaves the jump to
// the calling callback.
bool Flush(JpegFileDestination& d, std::size_t count)
{
    if (count > 0 && std::fwrite(d.buffer.data(), 1, count, d.file) != count) {
        d.error = WriteErrorFromErrno();
        return false;
    }
    d.written += SInt64(count);
    return true;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    JpegFileDestination& d = Dest(cinfo);
    // libjpeg calls this when the buffer is full and expects all of it to go out, whatever
    // free_in_buffer says.
    if (!Flush(d, d.buffer.size()))
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    JpegFileDestination& d = Dest(cinfo);
    // What is left is the used part of the buffer: with 30000 of 32768 bytes free, 2768 are
    // written. The fflush brings out a full disk that stdio's own buffering could hide until the
    // file is closed.
    if (!Flush(d, d.buffer.size() - d.pub.free_in_buffer) || std::fflush(d.file) != 0) {
        if (d.error == noErr)
            d.error = WriteErrorFromErrno();
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

// Releases libjpeg's memory after a jump back too, since the jump lands in the Compress frame that
// holds it.
class Session {
public:
    explicit Session(ErrorManager& err)
    {
        mInfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = OnFatalError;
        jpeg_create_compress(&mInfo);
    }
    ~Session() { jpeg_destroy_compress(&mInfo); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    jpeg_compress_struct& Info() { return mInfo; }

private:
    jpeg_compress_struct mInfo{};
};

} // namespace

JpegWriter::JpegWriter(int quality) : mQuality(std::clamp(quality, 0, 100)) {}

OSErr JpegWriter::Write(const QImage& image, std::FILE* file)
{
    mBytesWritten = 0;
    if (image.isNull() || file == nullptr)
        return paramErr;
    // 32-bit and 24-bit pixels go to the compressor as they lie in memory; other formats are
    // converted whole first.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        return Compress(file, image);
    default:
        break;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return memFullErr;
    return Compress(file, rgb);
}

OSErr JpegWriter::Compress(std::FILE* file, const QImage& pixels)
{
    ErrorManager err;
    Session session(err);
    jpeg_compress_struct& cinfo = session.Info();
    // Heap-held so that its state stays defined across a jump back from libjpeg.
    const auto dest = std::make_unique<JpegFileDestination>();
    dest->file = file;
    // A failure that is not the disk's, such as a side over 65500 pixels, leaves the stored error
    // at noErr and is reported as ioErr.
    if (setjmp(err.jump))
        return dest->error != noErr ? dest->error : OSErr(ioErr);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    cinfo.dest = &dest->pub;
    cinfo.image_width = JDIMENSION(pixels.width());
    cinfo.image_height = JDIMENSION(pixels.height());
    const bool packed = pixels.format() == QImage::Format_RGB888;
    cinfo.input_components = packed ? 3 : 4;
    cinfo.in_color_space = packed ? JCS_RGB : kColorSpace32;
    // The defaults depend on in_color_space, so that is set first; they include a quality, so
    // jpeg_set_quality follows.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, mQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // In these formats a fully opaque row holds plain colours, premultiplied or not, and goes in
    // uncopied; the compressor ignores its fourth byte.
    const bool alpha = pixels.format() != QImage::Format_RGB32 && !packed;
    QImage opaqueRow;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        const uchar* line = pixels.constScanLine(y);
        if (alpha && !RowIsOpaque(line, pixels.width())) {
            // A row that lets something through is made opaque as Qt would make it.
            opaqueRow = pixels.copy(0, y, pixels.width(), 1).convertToFormat(QImage::Format_RGB32);
            line = opaqueRow.constScanLine(0);
        }
        JSAMPROW row = const_cast<JSAMPROW>(line);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Read after jpeg_finish_compress, whose final flush adds the last chunk; a failed run leaves
    // the count at 0.
    mBytesWritten = dest->written;
    return noErr;
}
