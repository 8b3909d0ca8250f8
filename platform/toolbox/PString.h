// Length-prefixed strings in fixed fields of 32, 64 or 256 bytes (Str31, Str63, Str255).
// The bytes are kept exactly as stored, so a string read from a file is written back
// unchanged; text goes in and out as UTF-8 and is cut on a character boundary.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t FieldSize>
class TPString {
    static_assert(FieldSize >= 2 && FieldSize <= 256);

public:
    static constexpr std::size_t kFieldSize = FieldSize;
    static constexpr std::size_t kMaxLength = FieldSize - 1;

    TPString() = default;
    TPString(std::string_view utf8) { Assign(utf8); } // NOLINT: texts convert freely
    TPString(const char* utf8) { Assign(utf8); }      // NOLINT
    template <std::size_t Other>
    explicit TPString(const TPString<Other>& other) { AssignBytes(other.Bytes()); }

    // Stores UTF-8 text, cut to the field on a character boundary.
    void Assign(std::string_view utf8)
    {
        AssignBytes(utf8.substr(0, TextEncoding::CutLength(utf8, kMaxLength)));
    }

    // Stores raw bytes as they stand (at most the field's length).
    void AssignBytes(std::string_view bytes)
    {
        mBytes.fill(0);
        const std::size_t n = std::min(bytes.size(), kMaxLength);
        mBytes[0] = static_cast<UInt8>(n);
        std::memcpy(mBytes.data() + 1, bytes.data(), n);
    }

    // Reads a stored field of any size: the length byte is clamped to what the field and
    // this string can hold.
    void AssignStored(const UInt8* field, std::size_t fieldSize)
    {
        if (fieldSize == 0) {
            mBytes.fill(0);
            return;
        }
        const std::size_t n = std::min<std::size_t>(field[0], fieldSize - 1);
        AssignBytes(std::string_view(reinterpret_cast<const char*>(field + 1), n));
    }

    // Writes the whole field: length byte, text, zeros up to fieldSize.
    void StoreTo(UInt8* field, std::size_t fieldSize = FieldSize) const
    {
        std::memset(field, 0, fieldSize);
        if (fieldSize == 0)
            return;
        const std::size_t n = std::min<std::size_t>(Length(), fieldSize - 1);
        field[0] = static_cast<UInt8>(n);
        std::memcpy(field + 1, mBytes.data() + 1, n);
    }

    std::size_t Length() const { return mBytes[0]; }
    bool IsEmpty() const { return mBytes[0] == 0; }
    std::string_view Bytes() const
    {
        return {reinterpret_cast<const char*>(mBytes.data() + 1), Length()};
    }
    // The text as UTF-8 (stored Mac Roman text is converted).
    std::string ToString() const { return TextEncoding::StoredToUTF8(Bytes()); }
    // Pascal form: length byte first.
    const UInt8* PascalData() const { return mBytes.data(); }

    template <std::size_t Other>
    int CompareIgnoringCase(const TPString<Other>& other) const
    {
        return TextEncoding::CompareIgnoringCase(Bytes(), other.Bytes());
    }

    template <std::size_t Other>
    bool operator==(const TPString<Other>& other) const { return Bytes() == other.Bytes(); }

private:
    std::array<UInt8, FieldSize> mBytes{};
};

using Str255 = TPString<256>;
using Str63 = TPString<64>;
using Str31 = TPString<32>;
using Str32 = TPString<33>;
using LStr255 = Str255;
