// Picture files come from cameras, editors, downloads and damaged disks: any bytes as a picture
// file, opened as a slide opens its picture (GraphicsImporter: the format Qt's readers
// recognise, the header through libjpeg-turbo for a JPEG, the EXIF orientation), then drawn at
// a thumbnail's size through the importer's matrix, which decodes at reduced size (a JPEG
// through the decoder's DCT scaling, the other formats through Qt's readers). Whatever the
// bytes, opening gives an importer or an error; an importer's size and description agree, and
// what it draws has the size it was asked for; read as a worker reads it (header and pixels
// through one open) it has the same size. The bytes stay in memory: the importer reads
// them through the path of a memory file.
#include "media/GraphicsImport.h"
#include "media/GraphicsImporter.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Stored pictures larger than this are only opened: decoding them takes longer through the
// same code, and the limits of larger ones are checked when the header is read.
constexpr SInt64 kMostDecodedPixels = SInt64(2048) * 2048;

// The thumbnail's size (as a slide's thumbnail is made) and a size that is not a fraction of it.
constexpr Rect kDrawnRects[] = {{0, 0, 60, 80}, {3, 5, 10, 12}};

// A file that lives in memory, rewritten for each input; its path opens it anew each time.
class MemoryFile {
public:
    MemoryFile() : mFd(memfd_create("picture", 0))
    {
        Require(mFd >= 0);
        mPath = "/proc/self/fd/" + std::to_string(mFd);
    }

    const std::filesystem::path& Hold(const std::uint8_t* data, std::size_t size)
    {
        Require(ftruncate(mFd, 0) == 0 && pwrite(mFd, data, size, 0) == ssize_t(size));
        return mPath;
    }

private:
    int mFd;
    std::filesystem::path mPath;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    OSErr err = noErr;
    const std::filesystem::path& path = file.Hold(data, size);
    const std::unique_ptr<GraphicsImporter> importer = GraphicsImporter::ForFileDirect(path, err);
    if (!importer) {
        Require(err != noErr);
        return 0;
    }
    const Rect natural = importer->NaturalBounds();
    const ImageDescription& description = importer->Description();
    Require(natural.top == 0 && natural.left == 0 && natural.right > 0 && natural.bottom > 0);
    Require(description.width == natural.right && description.height == natural.bottom);
    if (SInt64(natural.right) * natural.bottom > kMostDecodedPixels)
        return 0;
    // A worker reads the header and the pixels through one open: it finds what opening alone
    // found, and decodes at least the size it asks for.
    const QSize asked(std::min<int>(natural.right, kDrawnRects[0].Width()), std::min<int>(natural.bottom, kDrawnRects[0].Height()));
    QImage decoded;
    const std::unique_ptr<GraphicsImporter> worker =
        GraphicsImporter::ForFileDecoded(path, [&asked](const Rect&) { return asked; }, decoded, err);
    Require(worker != nullptr && worker->NaturalBounds() == natural);
    Require(decoded.isNull() || (decoded.width() >= asked.width() && decoded.height() >= asked.height()));
    for (const Rect& r : kDrawnRects) {
        Require(GraphicsImportSetBoundsRect(importer.get(), &r) == noErr);
        GraphicsImporter::Rendered drawn;
        if (importer->Render(drawn) != noErr)
            continue;
        // The matrix holds the scale in 16.16 fixed point: a side may come out a pixel off.
        Require(std::abs(drawn.image.width() - r.Width()) <= 1 && std::abs(drawn.image.height() - r.Height()) <= 1);
        Require(drawn.frame.top == r.top && drawn.frame.left == r.left);
    }
    return 0;
}
