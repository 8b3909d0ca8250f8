/*
 * Checks the APP1 data for its EXIF header, then walks the first TIFF directory until it meets the
 * orientation tag. The reader settles the byte order first, since every later number depends on
 * it, and any read past the end gives 0.
 */
#include "media/ExifOrientation.h"

#include <cstring>

namespace {

constexpr char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr UInt16 kOrientationTag = 0x0112;
constexpr UInt16 kShortType = 3;
constexpr std::size_t kEntryLength = 12;

// Reads the TIFF block's numbers in its own byte order, checked against its end.
class TiffReader {
public:
    explicit TiffReader(std::span<const UInt8> tiff) : mTiff(tiff) {}

    bool ReadOrder()
    {
        if (mTiff.size() < 8)
            return false;
        if (mTiff[0] == 'I' && mTiff[1] == 'I')
            mLittle = true;
        else if (mTiff[0] != 'M' || mTiff[1] != 'M')
            return false;
        UInt32 magic = 0;
        return Read(2, 2, magic) && magic == 42;
    }
    bool Read(std::size_t offset, std::size_t length, UInt32& value) const
    {
        // Compares by subtraction, so that a huge offset from the file cannot wrap the sum around.
        if (offset > mTiff.size() || length > mTiff.size() - offset)
            return false;
        value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // Takes the most significant byte first: little-endian 2A 00 is read at index 1, then
            // 0, giving 42.
            const UInt8 byte = mTiff[offset + (mLittle ? length - 1 - i : i)];
            value = (value << 8) | byte;
        }
        return true;
    }

private:
    std::span<const UInt8> mTiff;
    bool mLittle = false;
};

} // namespace

int ExifOrientation(std::span<const UInt8> app1)
{
    if (app1.size() < sizeof kExifHeader || std::memcmp(app1.data(), kExifHeader, sizeof kExifHeader) != 0)
        return 0;
    TiffReader tiff(app1.subspan(sizeof kExifHeader));
    UInt32 directory = 0;
    UInt32 count = 0;
    if (!tiff.ReadOrder() || !tiff.Read(4, 4, directory) || !tiff.Read(directory, 2, count))
        return 0;
    for (UInt32 i = 0; i < count; ++i) {
        // Entries follow the 2-byte count: with the directory at 8, entry 1 starts at 8 + 2 + 12 =
        // 22.
        const std::size_t entry = std::size_t(directory) + 2 + std::size_t(i) * kEntryLength;
        UInt32 tag = 0;
        UInt32 type = 0;
        UInt32 value = 0;
        if (!tiff.Read(entry, 2, tag) || !tiff.Read(entry + 2, 2, type) || !tiff.Read(entry + 8, 2, value))
            return 0;
        // The first orientation entry decides, even when its type or value makes the answer 0.
        if (tag == kOrientationTag)
            return type == kShortType && value >= 1 && value <= 8 ? int(value) : 0;
    }
    return 0;
}
