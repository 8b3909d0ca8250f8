// The preview cache of a picture file lives in the file's resource fork, which other programs
// and damaged disks may leave in any state: any bytes as that fork, kept in memory, read as a
// slide builds its thumbnail (CImageMedia::BuildPosterAndThumbnail, which takes the 'pnot' 0
// resource, the 'COSL' 0 record and the thumbnail picture when they are valid). Whatever the
// bytes, the slide must end with a thumbnail that fits the thumbnail's size.
#include "FuzzSupport.h"

#include "engine/CImageMedia.h"
#include "files/Files.h"
#include "resources/Resources.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace {

// The picture's date, which a valid cache records (see the corpus).
constexpr UInt32 kPictureDate = 3'800'000'000u;

// A slide of the sandbox's picture whose resource fork is a block of memory. Where the cache
// is not taken, the slide decodes nothing (as a movie without a poster frame would): the
// decoders are not what this target reads.
class MemoryForkSlide : public CImageMedia {
public:
    explicit MemoryForkSlide(const FSSpec& file) : CImageMedia(file) {}

    std::vector<UInt8> mBlock;

    Boolean IsMovie() const override { return true; }
    PicHandle GetPosterFromMovie() override { return nullptr; }

    Boolean OpenResFork(SInt8 permission, Boolean) override
    {
        mSavedResFile = CurResFile();
        mRefNum = OpenResFileInMemory(mBlock, permission);
        return mRefNum != -1;
    }

    void CloseResFork(Boolean) override
    {
        if (mRefNum != -1)
            CloseResFile(mRefNum);
        mRefNum = -1;
        UseResFile(mSavedResFile);
    }

private:
    SInt16 mRefNum = -1;
    SInt16 mSavedResFile = 0;
};

MemoryForkSlide& Slide()
{
    static MemoryForkSlide* const slide = [] {
        const std::filesystem::path path = fuzz::FilesFolder() / "cached.png";
        QImage picture(5, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        fuzz::Require(picture.save(QString::fromStdString(path.string())));
        // A slide looks for a cache only in a file that has a resource fork: the file gets an
        // empty one, which the slide never opens (its fork is the block of memory).
        FSSpec spec;
        fuzz::Require(FSpFromPath(path, spec) == noErr);
        FSpCreateResFile(spec, 'ogle', 'PNGf', smSystemScript);
        fuzz::Require(ResError() == noErr && FSpSetModDate(spec, kPictureDate) == noErr);
        return new MemoryForkSlide(spec);
    }();
    return *slide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryForkSlide& slide = Slide();
    slide.mBlock.assign(data, data + size);
    (void)slide.BuildPosterAndThumbnail();
    Rect r;
    slide.GetThumbnailRect(r);
    fuzz::Require(r.Width() <= CImageMedia::kThumbnailWidth && r.Height() <= CImageMedia::kThumbnailHeight);
    if (const PicHandle thumb = slide.GetThumbnail())
        fuzz::Require(thumb->picFrame.Width() == r.Width() && thumb->picFrame.Height() == r.Height());
    return 0;
}
