/*
 * Builds the picture files and movie handles that the media tests feed to the code under test.
 * Images go out through Qt, and where Qt offers no control the bytes are made here: an EXIF
 * segment is spliced into a finished JPEG, and a PNG is put together from samples to packed rows
 * to chunks with their checksums. The helpers that return a value report trouble with EXPECT,
 * since gtest's ASSERT needs a void function, so they carry on and still return after a failure.
 */
#include "MediaTestFiles.h"

#include "files/Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>


namespace MediaTestFiles {

std::filesystem::path SaveImage(const QImage& image, const std::filesystem::path& path, int quality)
{
    // The null format makes Qt choose the writer by the extension, so the path must end in one
    // that Qt can write.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), nullptr, quality)) << path;
    return path;
}

std::filesystem::path SaveJpegWithOrientation(const QImage& image, const std::filesystem::path& path,
                                              int orientation)
{
    // The path needs a JPEG extension, because the splice below relies on the two-byte start
    // marker that opens a JPEG.
    SaveImage(image, path);
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    file.close();
    // APP1 "Exif": a big-endian TIFF header and one IFD holding the orientation (SHORT).
    const char tiff[] = {'M', 'M', 0, 42, 0, 0, 0, 8,           // header, IFD at 8
                         0, 1,                                   // one entry
                         0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0,
                         0, 0, 0, 0};                            // no next IFD
    // The explicit length keeps the two zero bytes after "Exif"; without it the array would end at
    // the first of them.
    QByteArray app1("Exif\0\0", 6);
    app1.append(tiff, sizeof tiff);
    QByteArray segment("\xFF\xE1", 2);
    // A segment length counts its own two bytes but not the marker: 6 bytes of "Exif" and 26 of
    // TIFF make 32, so 34 is stored, as 0x00 0x22.
    const int length = int(app1.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    // Offset 2 is right behind the start marker, ahead of the segments Qt wrote.
    jpeg.insert(2, segment);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(jpeg);
    return path;
}

namespace {

// The CRC that PNG prescribes, worked out bit by bit from the low end. The subtraction turns the
// low bit into a mask, all ones for 1 and zero for 0, so the polynomial is mixed in only when a 1
// is shifted out.
UInt32 Crc32(const QByteArray& bytes)
{
    UInt32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast stops a char above 0x7F from being sign-extended into the upper 24 bits.
        crc ^= UInt8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG numbers are big-endian: 640 goes out as 00 00 02 80.
void AppendU32(QByteArray& out, UInt32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    // The checksum covers the type and the data, while the length written before them counts the
    // data alone.
    const QByteArray typed = QByteArray(type) + data;
    AppendU32(png, UInt32(data.size()));
    png.append(typed);
    AppendU32(png, Crc32(typed));
}

// The samples of one pixel of the colour in the kind's own terms (a palette index for a palette).
std::vector<UInt32> Samples(const PngKind& kind, QRgb colour, UInt32 index)
{
    // Levels 0 to 255 are stretched to the depth's full range: 255 becomes 1 at one bit, 3 at two
    // and 65535 at sixteen. Multiplying first keeps the precision, and 255 * 65535 still fits in
    // 32 bits.
    const UInt32 max = (1u << kind.bitDepth) - 1;
    const auto level = [max](int v) { return UInt32(v) * max / 255; };
    switch (kind.colorType) {
    case 0: return {level(qGray(colour))};
    case 2: return {level(qRed(colour)), level(qGreen(colour)), level(qBlue(colour))};
    case 3: return {index};
    case 4: return {level(qGray(colour)), level(kind.alpha)};
    default: return {level(qRed(colour)), level(qGreen(colour)), level(qBlue(colour)), level(kind.alpha)};
    }
}

// One row of samples packed at the kind's bit depth, after its filter byte (none).
QByteArray PackRow(const std::vector<UInt32>& samples, int bitDepth)
{
    // Each row starts with its own filter byte and on a fresh byte, so rows can simply be joined.
    QByteArray row(1, '\0');
    UInt32 bits = 0;
    int count = 0;
    for (const UInt32 sample : samples) {
        if (bitDepth == 16) {
            row.append(char(sample >> 8)).append(char(sample));
            continue;
        }
        // The first sample lands in the highest bits: 0, 0, 3, 3 at two bits give 0x0F. Depths 1,
        // 2, 4 and 8 divide 8, so the count meets 8 exactly and no sample straddles two bytes.
        bits = (bits << bitDepth) | sample;
        count += bitDepth;
        if (count == 8) {
            row.append(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // A partly filled last byte is padded at its low end: 0, 1, 1 at one bit become 0x60.
    if (count > 0)
        row.append(char(bits << (8 - count)));
    return row;
}

} // namespace

std::vector<PngKind> AllPngKinds()
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    std::vector<PngKind> kinds;
    // Names the kind after its settings, such as "palette-4-trns"; alpha is not passed and keeps
    // its default of 255.
    const auto add = [&kinds](const std::string& name, int type, int depth, bool trns, QRgb left, QRgb right) {
        kinds.push_back({name + "-" + std::to_string(depth) + (trns ? "-trns" : ""), type, depth, trns, left, right});
    };
    for (const int depth : {1, 2, 4, 8, 16}) {
        for (const bool trns : {false, true}) {
            // A 1-bit grey picture uses both its values: no key colour is left for tRNS.
            if (!trns || depth > 1)
                add("grey", 0, depth, trns, black, white);
            // PNG allows a palette up to 8 bits deep, and RGB only at 8 and 16.
            if (depth <= 8)
                add("palette", 3, depth, trns, red, blue);
            // Qt's reader gets a 16-bit RGB picture with a key colour wrong (at any size it is
            // read at); that kind is left out.
            if (depth == 8 || (depth == 16 && !trns))
                add("rgb", 2, depth, trns, red, blue);
        }
        if (depth >= 8) {
            add("grey-alpha", 4, depth, false, black, white);
            add("rgb-alpha", 6, depth, false, red, blue);
        }
    }
    add("solid-green", 3, 1, false, qRgb(0, 255, 0), qRgb(0, 255, 0));
    return kinds;
}

std::filesystem::path SavePng(const PngKind& kind, int width, int height, const std::filesystem::path& path)
{
    // The chunks follow in the order PNG demands: header first, palette and transparency before
    // the image data, end marker last.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendU32(header, UInt32(width));
    AppendU32(header, UInt32(height));
    // The three zeros select the standard compression and filter methods and no interlacing.
    header.append(char(kind.bitDepth)).append(char(kind.colorType)).append(3, '\0');
    AppendChunk(png, "IHDR", header);
    // Entry 0 is the left colour and entry 1 the right, matching the indices given to Samples
    // below.
    if (kind.colorType == 3) {
        QByteArray palette;
        for (const QRgb c : {kind.left, kind.right})
            palette.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        AppendChunk(png, "PLTE", palette);
    }
    // The grey key is level 1, which is neither black nor white from two bits up but would be
    // white at one bit.
    if (kind.transparency) {
        // Opaque palette entries; for grey and RGB a key colour that no pixel has.
        const QByteArray key = kind.colorType == 3 ? QByteArray(2, char(0xFF))
            : kind.colorType == 0                  ? QByteArray("\0\1", 2)
                                                   : QByteArray("\0\1\0\1\0\1", 6);
        AppendChunk(png, "tRNS", key);
    }
    std::vector<UInt32> samples;
    for (int x = 0; x < width; ++x) {
        // An odd width gives the spare column to the right half: 5 splits into 2 and 3.
        const bool left = x < width / 2;
        for (const UInt32 s : Samples(kind, left ? kind.left : kind.right, left ? 0 : 1))
            samples.push_back(s);
    }
    const QByteArray row = PackRow(samples, kind.bitDepth);
    QByteArray raw;
    for (int y = 0; y < height; ++y)
        raw.append(row);
    // qCompress puts the length before the zlib stream.
    AppendChunk(png, "IDAT", qCompress(raw).mid(4));
    AppendChunk(png, "IEND", QByteArray());
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(png);
    return path;
}

FSSpec SpecFor(const std::filesystem::path& path)
{
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr) << path;
    return spec;
}

// The count is capped by the file's size, so a short file comes back whole and is never padded
// with zeros.
std::vector<unsigned char> Head(const std::filesystem::path& path, std::size_t count)
{
    std::vector<unsigned char> bytes = ReadAllBytes(path);
    bytes.resize(std::min(bytes.size(), count));
    return bytes;
}

// The file is closed whether or not a movie came out of it, and err keeps the first failure, not
// the result of the close. If the file cannot be opened, movie stays null.
OwnedMovie::OwnedMovie(const std::filesystem::path& path, SInt16 flags)
{
    SInt16 ref = 0;
    err = OpenMovieFile(SpecFor(path), &ref, fsRdPerm);
    if (err != noErr)
        return;
    err = NewMovieFromFile(&movie, ref, flags);
    CloseMovieFile(ref);
}

OwnedMovie::~OwnedMovie()
{
    DisposeMovie(movie);
}

} // namespace MediaTestFiles
