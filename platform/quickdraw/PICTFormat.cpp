/*
 * Turns a picture into PICT bytes and back. Write appends fields to a Writer, cutting a wide image
 * into bands and packing each row. Read runs ReadPicture over a Reader, a cursor that does not
 * pass the end of the data; a failed Check throws ReadError, which PICTFormat::Read turns into
 * nullptr and an error code. Bitmap opcodes are first decoded into a list of BitsOp, and the
 * picture's image is made from that list once the end opcode is reached. Both directions must
 * agree on field order, even opcode offsets and the rowBytes limits that choose how a row is
 * packed.
 */
#include "quickdraw/PICTFormat.h"

#include "quickdraw/PackBits.h"
#include "quickdraw/QDInternal.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <QPainter>

namespace {

constexpr UInt16 kOpNOP = 0x0000;
constexpr UInt16 kOpClip = 0x0001;
constexpr UInt16 kOpVersion = 0x0011;
constexpr UInt16 kOpDefHilite = 0x001E;
constexpr UInt16 kOpDirectBitsRect = 0x009A;
constexpr UInt16 kOpDirectBitsRgn = 0x009B;
constexpr UInt16 kOpShortComment = 0x00A0;
constexpr UInt16 kOpLongComment = 0x00A1;
constexpr UInt16 kOpEnd = 0x00FF;
constexpr UInt16 kOpHeader = 0x0C00;
constexpr UInt16 kDirectPixelType = 16;
constexpr Fixed k72dpi = 72 << 16;

// Refused sizes: a side beyond this, or more decoded pixels than this in all.
constexpr int kMaxSide = kMaxCoordinate;
// 67,108,864 pixels, which is 256 MiB at four bytes each; ReadPicture hands this out as one budget
// for all bitmaps of a picture.
constexpr Size kMaxPixels = Size(64) << 20;

class Writer {
public:
    void U8(UInt8 v) { mOut.push_back(v); }
    void U16(UInt16 v) { AppendU16(mOut, v); }
    void U32(UInt32 v) { AppendU32(mOut, v); }
    // The casts keep the bit pattern of negative coordinates: -1 goes out as 0xFFFF, and
    // Reader::S16 turns it back into -1.
    void R(const Rect& r) { U16(UInt16(r.top)), U16(UInt16(r.left)), U16(UInt16(r.bottom)), U16(UInt16(r.right)); }
    void Bytes(const std::vector<UInt8>& b) { mOut.insert(mOut.end(), b.begin(), b.end()); }
    void Align() { if (mOut.size() % 2) U8(0); }
    std::vector<UInt8>& Out() { return mOut; }

private:
    std::vector<UInt8> mOut;
};

// A cursor over bytes it does not own, so the data must outlive it. Reads return false rather than
// pass the end; a failed U8, U16 or S16 leaves the position and the value alone, while R may stop
// after some of its fields.
class Reader {
public:
    Reader(const UInt8* data, std::size_t size) : mData(data), mSize(size) {}
    // mPos never exceeds mSize, so the subtraction cannot wrap; testing mPos + n instead could
    // overflow for a huge n.
    bool Need(std::size_t n) const { return n <= mSize - mPos; }
    bool Skip(std::size_t n) { return Need(n) ? (mPos += n, true) : false; }
    bool U8(UInt8& v) { return Need(1) ? (v = mData[mPos++], true) : false; }
    bool U16(UInt16& v)
    {
        if (!Need(2))
            return false;
        v = LoadU16(mData + mPos);
        mPos += 2;
        return true;
    }
    bool S16(SInt16& v)
    {
        UInt16 u = 0;
        return U16(u) ? (v = SInt16(u), true) : false;
    }
    bool R(Rect& r) { return S16(r.top) && S16(r.left) && S16(r.bottom) && S16(r.right); }
    // The step to an even offset can go one past the end when the size is odd, so it is cut back
    // to mSize to keep Need and Left valid.
    void Align() { mPos += mPos % 2; mPos = std::min(mPos, mSize); }
    const UInt8* Here() const { return mData + mPos; }
    std::size_t Left() const { return mSize - mPos; }

private:
    const UInt8* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

struct ReadError {
    OSErr err;
};

// Nearly every test while reading goes through here. Arguments chained with && are read in file
// order and stop at the first failure, so the chain's order is the layout of the data.
void Check(bool ok, OSErr err = paramErr)
{
    if (!ok)
        throw ReadError{err};
}

// Row bytes have 14 bits: wider pictures are stored as several bands side by side.
constexpr int kMaxBandWidth = 4000;

// One row of 32-bit pixels as the PICT stores it: R, G and B planes, PackBits.
void WriteRow(Writer& w, const QImage& image, int left, int width, int y, int rowBytes)
{
    // Plane order, not pixel order: for a width of 3 the row is RRRGGGBBB, and pixel 1 has its
    // bytes at 1, 4 and 7.
    std::vector<UInt8> planes(std::size_t(width) * 3);
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + left;
    for (int x = 0; x < width; ++x) {
        // Stored pixels are premultiplied, so the colour is restored before blending. Black at
        // alpha 128 then gives (0 + 255 * 127) / 255 = 127, and a fully transparent pixel gives
        // 255.
        const QRgb c = qUnpremultiply(line[x]);
        const int a = qAlpha(c);
        // Over white: PICT keeps no alpha.
        const auto over = [a](int v) { return UInt8((v * a + 255 * (255 - a)) / 255); };
        planes[std::size_t(x)] = over(qRed(c));
        planes[std::size_t(width + x)] = over(qGreen(c));
        planes[std::size_t(2 * width + x)] = over(qBlue(c));
    }
    // Rows under 8 bytes are stored unpacked, here a single pixel as a zero byte, R, G and B.
    // ReadPixels uses the same limit, so the two must change together.
    if (rowBytes < 8) {
        for (int x = 0; x < width; ++x) {
            w.U8(0);
            w.U8(planes[std::size_t(x)]), w.U8(planes[std::size_t(width + x)]), w.U8(planes[std::size_t(2 * width + x)]);
        }
        return;
    }
    // Pack appends to its output, so each row needs an empty vector for its size to be the row's
    // count.
    std::vector<UInt8> packed;
    PackBits::Pack(planes.data(), planes.size(), packed);
    // The width of the count depends on the nominal rowBytes, not on the packed size: 62 pixels
    // (248) take a one-byte count, 63 pixels (252) a two-byte one. The reader decides the same
    // way.
    if (rowBytes > 250)
        w.U16(UInt16(packed.size()));
    else
        w.U8(UInt8(packed.size()));
    w.Bytes(packed);
}

struct PixMapHeader {
    int rowBytes = 0;
    Rect bounds;
    SInt16 packType = 0;
    SInt16 pixelType = 0;
    SInt16 pixelSize = 0;
    SInt16 cmpCount = 0;
};

PixMapHeader ReadPixMap(Reader& in)
{
    PixMapHeader pm;
    UInt16 rowBytes = 0;
    SInt16 version = 0, cmpSize = 0;
    // The skipped stretches are the base address, then packSize and the two resolutions, then
    // planeBytes, pmTable and a reserved field; Write puts them out in this same order.
    Check(in.Skip(4) && in.U16(rowBytes) && in.R(pm.bounds) && in.S16(version) && in.S16(pm.packType) &&
          in.Skip(4 + 8) && in.S16(pm.pixelType) && in.S16(pm.pixelSize) && in.S16(pm.cmpCount) &&
          in.S16(cmpSize) && in.Skip(12));
    // The top two bits are flags and not part of the length. Bit 15 marks a pixel map, and data
    // without it is refused as unsupported.
    pm.rowBytes = rowBytes & 0x3FFF;
    Check((rowBytes & 0x8000) != 0, unimpErr);
    Check(pm.pixelType == kDirectPixelType && pm.pixelSize == 32 && cmpSize == 8 &&
          (pm.cmpCount == 3 || pm.cmpCount == 4), unimpErr);
    return pm;
}

// Decodes the pixel rows of a 32-bit DirectBits op into an opaque image.
QImage ReadPixels(Reader& in, const PixMapHeader& pm, Size& budget)
{
    const int width = pm.bounds.Width();
    const int height = pm.bounds.Height();
    Check(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide);
    // A row must hold all its pixels: for a width of 100 that is 400 bytes, or 300 with packType
    // 2, which stores no pad byte. The unpacked loop below relies on this to stay inside the row.
    Check(pm.rowBytes >= width * 4 || (pm.packType == 2 && pm.rowBytes >= width * 3));
    // The budget is shared by reference between all bitmaps of the picture, so many moderate ones
    // cannot add up to an unbounded allocation.
    budget -= Size(width) * height;
    Check(budget >= 0, memFullErr);
    const bool unpacked = pm.rowBytes < 8 || pm.packType == 1 || pm.packType == 2;
    const int cmp = pm.cmpCount;
    // The rows must be there before their pixels are allocated: a packed row takes at least
    // two bytes for every 128 bytes it gives, besides its count.
    const std::size_t rowInput = unpacked ? std::size_t(pm.rowBytes)
                                          : (pm.rowBytes > 250 ? 2 : 1) + 2 * ((std::size_t(width) * cmp + 127) / 128);
    // Dividing what is left avoids overflow in height times row size. For 100 pixels of three
    // components and rowBytes 400, each row needs at least 2 + 2 * ((300 + 127) / 128) = 8 bytes.
    Check(in.Left() / std::size_t(height) >= rowInput);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    Check(!image.isNull(), memFullErr);
    std::vector<UInt8> row(std::size_t(width) * std::size_t(cmp));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (unpacked) {
            const int bytesPerPixel = pm.packType == 2 ? 3 : 4;
            Check(in.Need(std::size_t(pm.rowBytes)));
            // Four-byte pixels begin with a pad byte, so p starts on the red one; three-byte
            // pixels begin with red.
            const UInt8* p = in.Here() + (bytesPerPixel == 4 ? 1 : 0);
            for (int x = 0; x < width; ++x, p += bytesPerPixel)
                line[x] = qRgb(p[0], p[1], p[2]);
            in.Skip(std::size_t(pm.rowBytes));
            continue;
        }
        Check(pm.packType == 0 || pm.packType == 4, unimpErr);
        UInt16 count = 0;
        UInt8 shortCount = 0;
        if (pm.rowBytes > 250)
            Check(in.U16(count));
        else
            Check(in.U8(shortCount)), count = shortCount;
        Check(in.Need(count));
        // Unpack succeeds only if the row fills exactly width * cmp bytes, so the plane offsets
        // below are always within row.
        Check(PackBits::Unpack(in.Here(), count, row.data(), row.size()));
        in.Skip(count);
        const std::size_t plane = std::size_t(width);
        const std::size_t first = cmp == 4 ? plane : 0; // the alpha plane comes first
        for (int x = 0; x < width; ++x) {
            const std::size_t i = first + std::size_t(x);
            line[x] = qRgb(row[i], row[i + plane], row[i + 2 * plane]);
        }
    }
    return image;
}

void SkipRegion(Reader& in)
{
    UInt16 size = 0;
    // The size word counts itself, so 10, the least allowed, means a further 8 bytes for the
    // bounding rectangle. Without the lower limit, size - 2 could wrap for 0 or 1.
    Check(in.U16(size) && size >= 10 && in.Skip(size - 2u));
}

struct BitsOp {
    QImage pixels;
    Rect src;
    Rect dst;
};

BitsOp ReadDirectBits(Reader& in, bool withRegion, Size& budget)
{
    const PixMapHeader pm = ReadPixMap(in);
    BitsOp op;
    SInt16 mode = 0;
    Check(in.R(op.src) && in.R(op.dst) && in.S16(mode));
    // The region lies between the mode and the pixel rows, so it has to be passed before
    // ReadPixels starts.
    if (withRegion)
        SkipRegion(in);
    op.pixels = ReadPixels(in, pm, budget);
    // Source rectangle in the bitmap's own pixels.
    OffsetRect(op.src, SInt16(-pm.bounds.left), SInt16(-pm.bounds.top));
    return op;
}

// Skips the data of the simple opcodes; false for one this reader does not know.
bool SkipSimpleOp(Reader& in, UInt16 op)
{
    // Opcodes are grouped by how many data bytes follow them. The stream gives no length for an
    // opcode in general, so an unknown one cannot be stepped over and ReadPicture gives up with
    // unimpErr.
    switch (op) {
    case kOpNOP:
    case kOpDefHilite:
        return true;
    case kOpClip:
        SkipRegion(in);
        return true;
    case kOpHeader:
        Check(in.Skip(24));
        return true;
    case 0x0003: case 0x0005: case 0x0008: case 0x000D: case 0x0015: case 0x0016: case kOpShortComment:
        Check(in.Skip(2));
        return true;
    case 0x0004:
        Check(in.Skip(1));
        return true;
    case 0x0006: case 0x0007: case 0x000B: case 0x000C: case 0x000E: case 0x000F:
        Check(in.Skip(4));
        return true;
    case 0x001A: case 0x001B: case 0x001D: case 0x001F:
        Check(in.Skip(6));
        return true;
    case 0x0002: case 0x0009: case 0x000A:
        Check(in.Skip(8));
        return true;
    case kOpLongComment: {
        UInt16 size = 0;
        // The length comes from the data: two bytes are passed, then a size word, then that many
        // bytes.
        Check(in.Skip(2) && in.U16(size) && in.Skip(size));
        return true;
    }
    default:
        return false;
    }
}

PicHandle ReadPicture(const UInt8* data, std::size_t size)
{
    Reader in(data, size);
    Rect frame;
    UInt16 versionOp = 0, version = 0;
    Check(in.Skip(2) && in.R(frame) && in.U16(versionOp) && in.U16(version));
    Check(versionOp == kOpVersion && version == 0x02FF, unimpErr);
    const int width = frame.Width();
    const int height = frame.Height();
    Check(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide);
    std::vector<BitsOp> ops;
    Size budget = kMaxPixels;
    Size drawn = 0;
    for (;;) {
        // Opcodes start at even offsets from the start of the data. A one-byte operand or packed
        // rows of odd length leave a filler byte to pass.
        in.Align();
        UInt16 op = 0;
        Check(in.U16(op));
        if (op == kOpEnd)
            break;
        if (op == kOpDirectBitsRect || op == kOpDirectBitsRgn) {
            ops.push_back(ReadDirectBits(in, op == kOpDirectBitsRgn, budget));
            drawn += Size(ops.back().pixels.width()) * ops.back().pixels.height();
            continue;
        }
        Check(SkipSimpleOp(in, op), unimpErr);
    }
    // A frame far larger than the pixels it holds is refused rather than allocated.
    Check(Size(width) * height <= std::max<Size>(Size(1) << 20, drawn * 16), memFullErr);
    // Owned here so that a Check that throws further down deletes the picture; release hands it to
    // the caller on success.
    UniquePicture pic(new Picture);
    pic->picFrame = frame;
    QImage& image = pic->GetImpl().image;
    // The usual picture (a thumbnail, one this writer made) is one bitmap over the whole
    // frame: its pixels are the picture's.
    if (ops.size() == 1 && ops[0].dst == frame && ops[0].src == Rect{0, 0, SInt16(height), SInt16(width)}
        && ops[0].pixels.size() == QSize(width, height)) {
        image = std::move(ops[0].pixels);
        return pic.release();
    }
    // Otherwise the bitmaps are painted in file order at one pixel per frame unit, later ones
    // covering earlier ones, and whatever none of them covers stays transparent.
    image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    Check(!image.isNull(), memFullErr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const BitsOp& op : ops) {
        // Destinations are in the frame's coordinates: with frame.left 100, a bitmap at left 130
        // lands at x 30 of the image.
        const QRect dst(op.dst.left - frame.left, op.dst.top - frame.top, op.dst.Width(), op.dst.Height());
        painter.drawImage(QRectF(dst), op.pixels, QRectF(ToQRect(op.src)));
    }
    painter.end();
    return pic.release();
}

} // namespace

std::vector<UInt8> PICTFormat::Write(const Picture& pic)
{
    // A compact picture comes back expanded to 32 bits, which WriteRow needs since it reads lines
    // as QRgb.
    const QImage& image = PictureImage(pic);
    const Rect frame = pic.picFrame;
    Writer w;
    w.U16(0); // size, set below
    w.R(frame);
    w.U16(kOpVersion), w.U16(0x02FF);
    w.U16(kOpHeader);
    // The header's data is 2 + 2 + 4 + 4 + 8 + 4 = 24 bytes, the amount SkipSimpleOp passes for
    // kOpHeader.
    w.U16(0xFFFE), w.U16(0), w.U32(UInt32(k72dpi)), w.U32(UInt32(k72dpi));
    w.R(frame);
    w.U32(0);
    w.U16(kOpDefHilite);
    w.U16(kOpClip), w.U16(10), w.R(frame);
    // An image 9000 wide gives bands of 4000, 4000 and 1000. A full band has rowBytes 16000, which
    // fits the 14 bits (16383). A null image writes no bitmap at all.
    for (int left = 0; !image.isNull() && left < image.width(); left += kMaxBandWidth) {
        const int width = std::min(kMaxBandWidth, image.width() - left);
        const int rowBytes = width * 4;
        const Rect bounds{0, 0, SInt16(image.height()), SInt16(width)};
        const Rect dst{frame.top, SInt16(frame.left + left), frame.bottom, SInt16(frame.left + left + width)};
        // The rows of the band before may have ended at an odd offset.
        w.Align();
        w.U16(kOpDirectBitsRect);
        w.U32(0xFF);
        w.U16(UInt16(0x8000 | rowBytes));
        w.R(bounds);
        w.U16(0), w.U16(4), w.U32(0);                 // version, packType, packSize
        w.U32(UInt32(k72dpi)), w.U32(UInt32(k72dpi)); // resolution
        w.U16(kDirectPixelType), w.U16(32), w.U16(3), w.U16(8);
        w.U32(0), w.U32(0), w.U32(0);                 // planeBytes, pmTable, reserved
        w.R(bounds);
        w.R(dst);
        w.U16(srcCopy);
        for (int y = 0; y < image.height(); ++y)
            WriteRow(w, image, left, width, y, rowBytes);
    }
    w.Align();
    w.U16(kOpEnd);
    std::vector<UInt8>& out = w.Out();
    // Only the low 16 bits of the size fit: 70000 bytes are stored as 4464. ReadPicture skips this
    // field and goes by the size it is given.
    StoreU16(out.data(), UInt16(out.size()));
    // out is a reference into the Writer, so a plain return would copy the whole buffer.
    return std::move(out);
}

PicHandle PICTFormat::Read(const UInt8* data, std::size_t size, OSErr* err)
{
    if (err)
        *err = noErr;
    try {
        return ReadPicture(data, size);
    } catch (const ReadError& e) {
        if (err)
            *err = e.err;
        return nullptr;
    }
}
