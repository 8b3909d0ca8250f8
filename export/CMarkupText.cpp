/*
 * Prepares text for markup documents and writes it to a stream. Escape, CommentText and
 * EncodePathSegment first turn stored text into UTF-8 and then make it fit one place each: content
 * and attribute values, comments, or one step of a link's path. The Write functions put out their
 * bytes unchanged, so text must have gone through the matching function before. IsElementName and
 * IsCommentText only test a text and alter nothing.
 */
#include "export/CMarkupText.h"

#include "toolbox/TextEncoding.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character of valid UTF-8 at text[at], moving at past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte gives the length, and the minimum keeps a sequence cut off at the end from
    // being read past the text. For E2 82 AC the length is 3, the mask 0x0F leaves 2, and two
    // steps of six bits give 0x20AC. The position moves by at least one byte, so the callers'
    // loops end.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - at);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (byte(at + i) & 0x3F);
    at += length;
    return c;
}

// Does not check the range itself; callers pass characters that IsDocumentChar accepted, or the
// replacement. 0xE9 becomes the bytes C3 A9.
void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The characters of XML 1.0 (HTML forbids the same controls).
bool IsDocumentChar(char32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    // Stricter than XML 1.0, which does permit 0x7F to 0x9F.
    if (c == 0x7F || (c >= 0x80 && c < 0xA0))
        return false;
    return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

using Range = std::pair<char32_t, char32_t>;

// NameStartChar of XML 1.0 (fifth edition) without the colon.
constexpr std::array<Range, 15> kNameStart{{
    {'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x2FF}, {0x370, 0x37D},
    {0x37F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
    {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
}};
// What NameChar adds.
constexpr std::array<Range, 6> kNameMore{{
    {'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
}};

template <std::size_t N>
bool InRanges(char32_t c, const std::array<Range, N>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

} // namespace

void CMarkupText::Write(LStream& stream, std::string_view bytes)
{
    if (!bytes.empty())
        stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
}

// The marks come in a fixed order: quote, piece, quote, space, line end. Quotes inside the piece
// are not escaped here. Everything goes to the stream as one block.
void CMarkupText::Write(LStream& stream, std::string_view piece, SInt32 flags)
{
    std::string out;
    out.reserve(piece.size() + 4);
    if (flags & kQuote)
        out += '"';
    out += piece;
    if (flags & kQuote)
        out += '"';
    if (flags & kSpace)
        out += ' ';
    if (flags & kLineEnd)
        out += kLineFeed;
    Write(stream, out);
}

// To be applied once only: "a&b" gives "a&amp;b", and a second pass would turn that into
// "a&amp;amp;b".
std::string CMarkupText::Escape(std::string_view text)
{
    const std::string utf8 = TextEncoding::StoredToUTF8(text);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // With both kinds of quote escaped, the result fits an attribute in either. The numeric
        // form is used because HTML 4 does not define "&apos;".
        case '\'': out += "&#39;"; break;
        default: AppendUTF8(out, IsDocumentChar(c) ? c : kReplacement); break;
        }
    }
    return out;
}

std::string CMarkupText::CommentText(std::string_view text)
{
    const std::string utf8 = TextEncoding::StoredToUTF8(text);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        // The test looks at the output, not the input, so a run of any length is broken up: "a--b"
        // becomes "a- -b", and "---" becomes "- - - " with the space added at the end.
        if (c == '-' && !out.empty() && out.back() == '-')
            out += ' ';
        AppendUTF8(out, IsDocumentChar(c) ? c : kReplacement);
    }
    // A final hyphen would run into the hyphens that close the comment.
    if (!out.empty() && out.back() == '-')
        out += ' ';
    return out;
}

std::string CMarkupText::EncodePathSegment(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = TextEncoding::StoredToUTF8(name);
    std::string out;
    // Each byte takes at most three characters.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~';
        // Everything else is encoded byte by byte, the slash included, so a name cannot split into
        // two steps of the path.
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string CMarkupText::EncodePath(std::initializer_list<std::string_view> segments)
{
    std::string out;
    for (const std::string_view segment : segments) {
        // The slash depends on what is already there, so an empty first segment gives no leading
        // slash, while an empty one in the middle gives two in a row. "my pics" and "a.jpg" give
        // "my%20pics/a.jpg".
        if (!out.empty())
            out += '/';
        out += EncodePathSegment(segment);
    }
    return out;
}

std::string CMarkupText::FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; at < text.size() && n < count; ++n) {
        ++at;
        // Continuation bytes are taken along with their lead byte, so the cut falls between
        // characters. The text is not converted first, so it has to be UTF-8 already.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return std::string(text.substr(0, at));
}

bool CMarkupText::IsElementName(std::string_view name)
{
    // NextCodePoint relies on valid UTF-8, so this test must come before the decoding.
    if (name.empty() || !TextEncoding::IsValidUTF8(name))
        return false;
    std::size_t at = 0;
    if (!InRanges(NextCodePoint(name, at), kNameStart))
        return false;
    while (at < name.size()) {
        const char32_t c = NextCodePoint(name, at);
        // Digits, hyphen and dot are allowed only after the first character: "h1" passes and "1h"
        // does not. A colon is refused anywhere.
        if (!InRanges(c, kNameStart) && !InRanges(c, kNameMore))
            return false;
    }
    return true;
}

// Accepts an empty text and whatever CommentText returns.
bool CMarkupText::IsCommentText(std::string_view text)
{
    return text.find("--") == std::string_view::npos && (text.empty() || text.back() != '-');
}
