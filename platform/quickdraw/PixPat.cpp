/*
 * Turns pattern data into a 32-bit premultiplied tile, kept in the pattern's Impl, and an 8x8
 * one-bit pattern, kept in pat1Data. GetPixPat hands resource bytes to NewPixPatFromData, which
 * decodes either a PNG image or the classic record; a solid pattern needs no data. Record fields
 * are read through a bounds-checking reader, and failures along the way show up as a null tile,
 * which becomes a null handle.
 */
#include "quickdraw/PixPat.h"

#include "quickdraw/QDInternal.h"
#include "resources/Resources.h"
#include "toolbox/ByteOrder.h"

struct PixPat::Impl {
    QImage tile;
};

PixPat::PixPat() : mImpl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
PixPat::~PixPat() = default;

// The reference points into the pattern, so a caller that keeps its address must keep the pattern
// alive too.
const QImage& PixPatImage(const PixPat& pat)
{
    return pat.GetImpl().tile;
}

namespace {

// Largest tile a pattern may have; real patterns are 8 to 64 pixels wide.
constexpr int kMaxTile = 256;

class Reader {
public:
    Reader(const UInt8* data, std::size_t size) : mData(data), mSize(size) {}
    // Written as a subtraction so that offset + count cannot wrap round. With size 100, offset 98
    // and count 4, the test is 4 <= 2 and fails.
    bool Has(std::size_t offset, std::size_t count) const { return offset <= mSize && count <= mSize - offset; }
    // A number that runs past the end reads as 0; At checks nothing, so its callers ask Has first.
    UInt16 U16(std::size_t o) const { return Has(o, 2) ? LoadU16(mData + o) : 0; }
    UInt32 U32(std::size_t o) const { return UInt32(U16(o)) << 16 | U16(o + 2); }
    const UInt8* At(std::size_t o) const { return mData + o; }

private:
    const UInt8* mData;
    std::size_t mSize;
};

Pattern OneBit(const Reader& in, std::size_t offset)
{
    Pattern p;
    for (std::size_t i = 0; i < 8; ++i)
        p.pat[i] = in.Has(offset + i, 1) ? *in.At(offset + i) : 0;
    return p;
}

QImage TileFromOneBit(const Pattern& p)
{
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    // The highest bit is the leftmost pixel: a row of 0x80 is black at x = 0 and white elsewhere.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (p.pat[std::size_t(y)] >> (7 - x)) & 1 ? 0xFF000000 : 0xFFFFFFFF);
    return tile;
}

// The indexed pixel map of a full-colour pattern: PixMap at patMap, pixels at patData.
QImage TileFromPixMap(const Reader& in, std::size_t map, std::size_t pixels)
{
    if (!in.Has(map, 50))
        return {};
    // Only the low 14 bits are the row length; 0x8008 gives 8 bytes.
    const int rowBytes = in.U16(map + 4) & 0x3FFF;
    // The bounds are signed: without the cast, a top of -4 would read as 65532.
    const int top = SInt16(in.U16(map + 6));
    const int left = SInt16(in.U16(map + 8));
    const int height = SInt16(in.U16(map + 10)) - top;
    const int width = SInt16(in.U16(map + 12)) - left;
    const int depth = in.U16(map + 32);
    const std::size_t table = in.U32(map + 42);
    // Rejects everything the loops below could not index. A row must hold all its bits: 10 pixels
    // of depth 4 need 40 bits, so 5 bytes.
    if (width <= 0 || height <= 0 || width > kMaxTile || height > kMaxTile ||
        (depth != 1 && depth != 2 && depth != 4 && depth != 8) || rowBytes * 8 < width * depth ||
        !in.Has(pixels, std::size_t(rowBytes) * height) || !in.Has(table, 8))
        return {};
    // The table stores its entry count less one.
    const int entries = in.U16(table + 6) + 1;
    if (!in.Has(table + 8, std::size_t(entries) * 8))
        return {};
    QRgb colors[256];
    // Pixel values that the table does not list come out black.
    std::fill(std::begin(colors), std::end(colors), 0xFF000000);
    for (int i = 0; i < entries; ++i) {
        const std::size_t e = table + 8 + std::size_t(i) * 8;
        // The low byte keeps the index inside the array; a repeated index takes the last entry's
        // colour.
        const int index = in.U16(e) & 0xFF;
        colors[index] = qRgb(in.U16(e + 2) >> 8, in.U16(e + 4) >> 8, in.U16(e + 6) >> 8);
    }
    QImage tile(width, height, QImage::Format_ARGB32_Premultiplied);
    const int perByte = 8 / depth;
    for (int y = 0; y < height; ++y) {
        const UInt8* row = in.At(pixels + std::size_t(y) * rowBytes);
        for (int x = 0; x < width; ++x) {
            // Pixels are packed from the high bits down. At depth 2, x = 5 lies in byte 1 with
            // shift 8 - 2 * 2 = 4, so bits 5 and 4 are its value.
            const int shift = 8 - depth * (x % perByte + 1);
            const int value = (row[x / perByte] >> shift) & ((1 << depth) - 1);
            tile.setPixel(x, y, colors[value]);
        }
    }
    return tile;
}

} // namespace

PixPatHandle NewPixPatFromData(const UInt8* data, std::size_t size)
{
    auto pat = std::make_shared<PixPat>();
    QImage& tile = pat->GetImpl().tile;
    if (QD::IsPNG(data, size)) {
        tile = QD::ReadImageData(data, size, kMaxTile).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        const Reader in(data, size);
        // The one-bit pattern takes bytes 20 to 27, so 28 is the shortest record.
        if (!in.Has(0, 28))
            return nullptr;
        pat->pat1Data = OneBit(in, 20);
        const UInt16 type = in.U16(0);
        // Both offsets in the record count from the start of the data.
        tile = type == 0 ? TileFromOneBit(pat->pat1Data) : TileFromPixMap(in, in.U32(2), in.U32(6));
    }
    if (tile.isNull())
        return nullptr;
    return pat;
}

PixPatHandle NewSolidPixPat(const RGBColor& color)
{
    auto pat = std::make_shared<PixPat>();
    // All bits set, so one-bit drawing also gets a solid pattern.
    pat->pat1Data = GetQDGlobalsBlack();
    pat->GetImpl().tile = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    pat->GetImpl().tile.fill(QD::ToQColor(color));
    return pat;
}

PixPatHandle GetPixPat(SInt16 id)
{
    Handle h = GetResource('ppat', id);
    if (!h)
        return nullptr;
    return NewPixPatFromData(h->bytes.data(), h->bytes.size());
}
