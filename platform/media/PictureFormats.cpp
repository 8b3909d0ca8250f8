#include "media/PictureFormats.h"

#include "files/TypeMapping.h"

#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

using Head = std::span<const UInt8>;

// The head from its first byte that is not white space.
Head PastSpace(Head head)
{
    const auto first = std::find_if(head.begin(), head.end(), [](UInt8 c) { return !std::isspace(c); });
    return head.subspan(std::size_t(first - head.begin()));
}

UInt16 Little16(Head head, std::size_t offset)
{
    return UInt16(head[offset] | (head[offset + 1] << 8));
}

// An icon directory: reserved 0, type 1 (icon) or 2 (cursor), at least one image.
bool IsIconDirectory(Head head)
{
    if (head.size() < 6 || Little16(head, 0) != 0)
        return false;
    const UInt16 type = Little16(head, 2);
    return (type == 1 || type == 2) && Little16(head, 4) != 0;
}

// A true-colour TGA header (the kind the TGA reader reads): no colour map, uncompressed
// true colour, 16, 24 or 32 bits a pixel.
bool IsTrueColourTga(Head head)
{
    constexpr std::size_t kHeaderLength = 18;
    if (head.size() < kHeaderLength)
        return false;
    const UInt8 depth = head[16];
    return head[1] == 0 && head[2] == 2 && (depth == 16 || depth == 24 || depth == 32);
}

// An XBM picture is C source: it starts with its #define lines.
bool IsXbm(Head head)
{
    return HeadHas(PastSpace(head), 0, "#define");
}

// An SVG picture is XML text that opens (past a byte-order mark and white space) with its
// declaration, a comment, its document type or the svg element, as the SVG reader asks. The
// same words later in the head prove nothing: a TGA's pixels or a web page may hold them.
bool IsSvgText(Head head)
{
    const Head text = PastSpace(HeadHas(head, 0, "\xEF\xBB\xBF") ? head.subspan(3) : head);
    return HeadHas(text, 0, "<?xml") || HeadHas(text, 0, "<svg") || HeadHas(text, 0, "<!DOCTYPE svg")
        || HeadHas(text, 0, "<!--");
}

QByteArray NetpbmFormat(Head head)
{
    if (head.size() < 2 || head[0] != 'P')
        return {};
    switch (head[1]) {
    case '1':
    case '4': return "pbm";
    case '2':
    case '5': return "pgm";
    case '3':
    case '6': return "ppm";
    default: return {};
    }
}

QByteArray FormatBySignature(Head head, std::string_view name)
{
    if (HeadHas(head, 0, "\xFF\xD8"))
        return "jpeg";
    if (HeadHas(head, 0, "\x89PNG\r\n\x1A\n"))
        return "png";
    if (HeadHas(head, 0, "GIF87a") || HeadHas(head, 0, "GIF89a"))
        return "gif";
    if (HeadHas(head, 0, std::string_view("II*\0", 4)) || HeadHas(head, 0, std::string_view("MM\0*", 4))
        || HeadHas(head, 0, std::string_view("II+\0", 4)) || HeadHas(head, 0, std::string_view("MM\0+", 4)))
        return "tiff";
    if (HeadHas(head, 0, "RIFF") && HeadHas(head, 8, "WEBP"))
        return "webp";
    if (HeadHas(head, 0, "BM"))
        return "bmp";
    if (HeadHas(head, 0, "icns"))
        return "icns";
    if (HeadHas(head, 0, "\x8AMNG\r\n\x1A\n") || HeadHas(head, 0, "\x8BJNG\r\n\x1A\n"))
        return "mng";
    if (HeadHas(head, 0, "/* XPM"))
        return "xpm";
    if (const QByteArray netpbm = NetpbmFormat(head); !netpbm.isEmpty())
        return netpbm;
    if (IsIconDirectory(head))
        return "ico";
    if (HeadHas(head, 0, "\x1F\x8B"))
        return LowerCaseExtension(name) == "svgz" ? "svgz" : "";
    if (IsSvgText(head))
        return "svg";
    if (IsXbm(head))
        return "xbm";
    if (IsTrueColourTga(head))
        return "tga";
    return {};
}

// Formats without a signature of their own are known by the name's extension.
QByteArray FormatByName(std::string_view name)
{
    const std::string extension = LowerCaseExtension(name);
    if (extension == "tga")
        return "tga";
    if (extension == "wbmp")
        return "wbmp";
    return {};
}

bool Installed(const QByteArray& format)
{
    static const std::set<QByteArray> installed = [] {
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        return std::set<QByteArray>(formats.begin(), formats.end());
    }();
    return installed.contains(format);
}

} // namespace

namespace PictureFormats {

QByteArray Recognise(std::span<const UInt8> head, std::string_view name)
{
    head = head.first(std::min(head.size(), kHeadLength));
    QByteArray format = FormatBySignature(head, name);
    if (format.isEmpty())
        format = FormatByName(name);
    return !format.isEmpty() && Installed(format) ? format : QByteArray();
}

} // namespace PictureFormats
