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
    if (!Flush(d, d.buffer.size()))
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    JpegFileDestination& d = Dest(cinfo);
    if (!Flush(d, d.buffer.size() - d.pub.free_in_buffer) || std::fflush(d.file) != 0) {
        if (d.error == noErr)
            d.error = WriteErrorFromErrno();
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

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
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return memFullErr;
    return Compress(file, rgb);
}

OSErr JpegWriter::Compress(std::FILE* file, const QImage& rgb)
{
    ErrorManager err;
    Session session(err);
    jpeg_compress_struct& cinfo = session.Info();
    // Heap-held so that its state stays defined across a jump back from libjpeg.
    const auto dest = std::make_unique<JpegFileDestination>();
    dest->file = file;
    if (setjmp(err.jump))
        return dest->error != noErr ? dest->error : OSErr(ioErr);
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    cinfo.dest = &dest->pub;
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, mQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    mBytesWritten = dest->written;
    return noErr;
}
