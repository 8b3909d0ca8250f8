// Builds expected stored images byte by byte from the record tables: big-endian numbers and
// length-prefixed strings at given offsets, everything else zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GoldenBytes {
public:
    explicit GoldenBytes(std::size_t size = 0) : mBytes(size, 0) {}

    GoldenBytes& U8(std::size_t at, unsigned v) { Grow(at + 1); mBytes[at] = std::uint8_t(v); return *this; }
    GoldenBytes& U16(std::size_t at, unsigned v) { return U8(at, (v >> 8) & 0xFF).U8(at + 1, v & 0xFF); }
    GoldenBytes& U32(std::size_t at, std::uint32_t v) { return U16(at, v >> 16).U16(at + 2, v & 0xFFFF); }
    GoldenBytes& Str(std::size_t at, const std::string& text)
    {
        U8(at, unsigned(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i)
            U8(at + 1 + i, std::uint8_t(text[i]));
        return *this;
    }
    // Appends another image at the end.
    GoldenBytes& Append(const GoldenBytes& other)
    {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
        return *this;
    }
    GoldenBytes& AppendZeros(std::size_t n) { mBytes.resize(mBytes.size() + n, 0); return *this; }

    std::size_t size() const { return mBytes.size(); }
    const std::uint8_t* data() const { return mBytes.data(); }
    std::uint8_t* data() { return mBytes.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }

private:
    void Grow(std::size_t n)
    {
        if (mBytes.size() < n)
            mBytes.resize(n, 0);
    }
    std::vector<std::uint8_t> mBytes;
};

// A 1 x 1 PNG picture, so that slides made from the test files have a poster.
inline const std::vector<unsigned char> kTinyPNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
    0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
    0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
    0x44, 0xAE, 0x42, 0x60, 0x82};

// Golden images of the set file built from its tables.
namespace GoldenSet {

// The default header: 'XCSL', version, time type 1, duration 5, black, music source 1.
inline GoldenBytes Header(std::uint32_t version = 0x00030100)
{
    GoldenBytes h(216);
    h.U32(0, 'XCSL').U32(4, version).U16(8, 1).U16(10, 5).U16(164, 1);
    return h;
}

// A slide record of a text-only slide with the defaults of a new text-only slide.
inline GoldenBytes TextOnlySlideRecord(std::size_t size = 348)
{
    GoldenBytes r(size);
    r.U8(223, 1).U8(224, 1).U16(240, 1).U16(242, 5);
    return r;
}

} // namespace GoldenSet
