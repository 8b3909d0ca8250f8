/*
 * Tells UTF-8 from Mac Roman in stored bytes and works on the resulting text. Bytes that pass the
 * strict check are kept as they are and the rest go through the table, so Mac Roman bytes that
 * happen to form valid UTF-8 are read as UTF-8. Comparison takes the same step first, so a lone
 * 0x8E and the pair C3 A9 both compare as é.
 */
#include "toolbox/TextEncoding.h"

#include <QString>

#include <array>

namespace TextEncoding {

namespace {

// Mac Roman 0x80..0xFF as Unicode code points.
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4,
    0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF,
    0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020,
    0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4,
    0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202,
    0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1,
    0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3,
    0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A,
    0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC,
    0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Length of the UTF-8 sequence starting at i, or 0 when it is malformed.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t cp;
    if (b0 < 0x80)
        return 1;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte (0x80..0xBF) or one from 0xF8 up cannot start a character.
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this test also keeps the loop below
    // inside the view.
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // A value must need all the bytes it was given: C0 80 decodes to 0 and is refused.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                          (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

bool IsValidUTF8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = SequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string MacRomanToUTF8(std::string_view bytes)
{
    QString text;
    // Each byte becomes exactly one UTF-16 unit, so the byte count is also the final length.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b < 0x80 ? QChar(b) : QChar(kMacRomanHigh[b - 0x80]));
    }
    return text.toStdString();
}

std::string StoredToUTF8(std::string_view bytes)
{
    if (IsValidUTF8(bytes))
        return std::string(bytes);
    return MacRomanToUTF8(bytes);
}

std::size_t CutLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // The text is longer than maxBytes here, so text[cut] exists. With "aé" (61 C3 A9) and 2
    // bytes, the cut moves from A9 to C3 and only "a" is kept.
    std::size_t cut = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    // Both sides are already folded, so the case-sensitive comparison below orders them by code
    // unit, without the user's locale.
    const QString fa = ToQString(StoredToUTF8(a)).toCaseFolded();
    const QString fb = ToQString(StoredToUTF8(b)).toCaseFolded();
    const int c = QString::compare(fa, fb, Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return CompareIgnoringCase(a, b) == 0;
}

} // namespace TextEncoding
