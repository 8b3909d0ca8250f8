#include "files/TypeMapping.h"

#include "files/FinderInfo.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr OSType kSetCreator = 'COSL';

struct Mapping {
    const char* extension;
    OSType type;
    OSType creator;
};

// Extensions are written in lower case and without the dot, because ICMapFilename lowers the
// name's extension and then compares exactly; an entry such as "JPG" would never match. The search
// stops at the first match, so a second entry for the same extension has no effect.
constexpr Mapping kMappings[] = {
    // Pictures
    {"jpg", 'JPEG', kUnknownCreator}, {"jpeg", 'JPEG', kUnknownCreator}, {"jpe", 'JPEG', kUnknownCreator},
    {"jfif", 'JPEG', kUnknownCreator}, {"png", 'PNGf', kUnknownCreator}, {"gif", 'GIFf', kUnknownCreator},
    {"bmp", 'BMPf', kUnknownCreator}, {"tif", 'TIFF', kUnknownCreator}, {"tiff", 'TIFF', kUnknownCreator},
    {"webp", 'WEBP', kUnknownCreator}, {"heic", 'heic', kUnknownCreator}, {"heif", 'heic', kUnknownCreator},
    {"avif", 'avif', kUnknownCreator}, {"psd", '8BPS', kUnknownCreator}, {"tga", 'TPIC', kUnknownCreator},
    {"jp2", 'jp2 ', kUnknownCreator}, {"pict", 'PICT', kUnknownCreator}, {"pct", 'PICT', kUnknownCreator},
    {"pic", 'PICT', kUnknownCreator},
    // Movies: the QuickTime family and the modern containers
    {"mov", 'MooV', kUnknownCreator}, {"qt", 'MooV', kUnknownCreator}, {"mp4", 'MooV', kUnknownCreator},
    {"m4v", 'MooV', kUnknownCreator}, {"mkv", 'MooV', kUnknownCreator}, {"webm", 'MooV', kUnknownCreator},
    {"3gp", 'MooV', kUnknownCreator}, {"mts", 'MooV', kUnknownCreator}, {"m2ts", 'MooV', kUnknownCreator},
    {"mpg", 'MPEG', kUnknownCreator}, {"mpeg", 'MPEG', kUnknownCreator}, {"m1v", 'MPEG', kUnknownCreator},
    {"vob", 'MPEG', kUnknownCreator}, {"avi", 'VfW ', kUnknownCreator}, {"dv", 'dvc!', kUnknownCreator},
    {"ogv", 'MooV', kUnknownCreator}, {"flv", 'MooV', kUnknownCreator}, {"ts", 'MPEG', kUnknownCreator},
    {"m2v", 'MPEG', kUnknownCreator}, {"wmv", 'VfW ', kUnknownCreator}, {"asf", 'VfW ', kUnknownCreator},
    // Sounds
    {"aif", 'AIFF', kUnknownCreator}, {"aiff", 'AIFF', kUnknownCreator}, {"aifc", 'AIFC', kUnknownCreator},
    {"wav", 'WAVE', kUnknownCreator}, {"mp3", 'MPG3', kUnknownCreator}, {"m4a", 'M4A ', kUnknownCreator},
    {"ogg", 'OggS', kUnknownCreator}, {"oga", 'OggS', kUnknownCreator}, {"opus", 'OggS', kUnknownCreator},
    {"flac", 'FLAC', kUnknownCreator}, {"mid", 'Midi', kUnknownCreator}, {"midi", 'Midi', kUnknownCreator},
    // Documents
    {"slidara", 'pSET', kSetCreator}, {"txt", 'TEXT', kUnknownCreator}, {"text", 'TEXT', kUnknownCreator},
    {"html", 'TEXT', kUnknownCreator}, {"htm", 'TEXT', kUnknownCreator}, {"xml", 'TEXT', kUnknownCreator},
    {"pdf", 'PDF ', kUnknownCreator},
};

// ISO media ('ftyp') files by their major brand.
OSType IsoMediaType(std::span<const UInt8> head)
{
    // The caller has matched 'ftyp' at byte 4, so the major brand is the four bytes at 8.
    if (HeadHas(head, 8, "qt  "))
        return 'MooV';
    if (HeadHas(head, 8, "heic") || HeadHas(head, 8, "heix") || HeadHas(head, 8, "mif1"))
        return 'heic';
    if (HeadHas(head, 8, "avif"))
        return 'avif';
    if (HeadHas(head, 8, "M4A "))
        return 'M4A ';
    // Other brands, "isom" for example, count as movies, as mp4 does in the table; so does a head
    // that ends before byte 12.
    return 'MooV';
}

OSType ContainerType(std::span<const UInt8> head)
{
    // In both RIFF and FORM files bytes 4 to 7 hold a length and the kind follows at 8. A kind not
    // listed here falls through to the tests below.
    if (HeadHas(head, 0, "RIFF")) {
        if (HeadHas(head, 8, "WEBP"))
            return 'WEBP';
        if (HeadHas(head, 8, "WAVE"))
            return 'WAVE';
        if (HeadHas(head, 8, "AVI "))
            return 'VfW ';
    }
    if (HeadHas(head, 0, "FORM")) {
        if (HeadHas(head, 8, "AIFF"))
            return 'AIFF';
        if (HeadHas(head, 8, "AIFC"))
            return 'AIFC';
    }
    if (HeadHas(head, 4, "ftyp"))
        return IsoMediaType(head);
    // Older QuickTime files have no 'ftyp' and begin directly with an atom: a four-byte size, then
    // one of these types.
    for (const char* atom : {"moov", "mdat", "wide", "free", "skip", "pnot"})
        if (HeadHas(head, 4, atom))
            return 'MooV';
    return 0;
}

} // namespace

std::string LowerCaseExtension(std::string_view name)
{
    // Only the part after the last dot counts: "a.tar.gz" gives "gz", and "name." gives an empty
    // string just as "name" does.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string extension(name.substr(dot + 1));
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool HeadHas(std::span<const UInt8> head, std::size_t offset, std::string_view magic)
{
    return head.size() >= offset + magic.size() && std::memcmp(head.data() + offset, magic.data(), magic.size()) == 0;
}

OSErr ICMapFilename(const Str255& name, OSType& fileType, OSType& creator)
{
    // On either error return fileType and creator keep the values the caller had in them.
    const std::string extension = LowerCaseExtension(name.Bytes());
    if (extension.empty())
        return icPrefNotFoundErr;
    for (const Mapping& m : kMappings) {
        if (extension == m.extension) {
            fileType = m.type;
            creator = m.creator;
            return noErr;
        }
    }
    return icPrefNotFoundErr;
}

OSType SniffFileType(std::span<const UInt8> head)
{
    // span::first is undefined for more elements than the span has, hence the minimum. Bytes
    // beyond kSniffLength never affect the answer, however much the caller passes.
    head = head.first(std::min(head.size(), kSniffLength));
    if (HeadHas(head, 0, "XCSL"))
        return 'pSET';
    if (HeadHas(head, 0, "\xFF\xD8\xFF"))
        return 'JPEG';
    if (HeadHas(head, 0, "\x89PNG\r\n\x1A\n"))
        return 'PNGf';
    if (HeadHas(head, 0, "GIF87a") || HeadHas(head, 0, "GIF89a"))
        return 'GIFf';
    // The length is given because a string_view made from a plain literal ends at its first zero
    // byte: "MM\0*" would shrink to "MM" and match far too much.
    if (HeadHas(head, 0, std::string_view("II*\0", 4)) || HeadHas(head, 0, std::string_view("MM\0*", 4)))
        return 'TIFF';
    // Two letters are a weak sign, so the head must also have at least 26 bytes.
    if (HeadHas(head, 0, "BM") && head.size() >= 26)
        return 'BMPf';
    if (HeadHas(head, 0, "8BPS"))
        return '8BPS';
    if (const OSType container = ContainerType(head))
        return container;
    if (HeadHas(head, 0, "\x1A\x45\xDF\xA3"))
        return 'MooV';
    if (HeadHas(head, 0, std::string_view("\0\0\1\xBA", 4)) || HeadHas(head, 0, std::string_view("\0\0\1\xB3", 4)))
        return 'MPEG';
    if (HeadHas(head, 0, "OggS"))
        return 'OggS';
    if (HeadHas(head, 0, "fLaC"))
        return 'FLAC';
    // Without an ID3 tag, an MPEG audio frame must start at once. The mask keeps the last three
    // sync bits and the two layer bits: 0xFB & 0xE6 is 0xE2 and matches, while 0xF1 gives 0xE0 and
    // does not.
    if (HeadHas(head, 0, "ID3") || (head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE6) == 0xE2))
        return 'MPG3';
    if (HeadHas(head, 0, "MThd"))
        return 'Midi';
    if (HeadHas(head, 0, "%PDF"))
        return 'PDF ';
    return 0;
}

OSType CreatorForType(OSType fileType)
{
    return fileType == 'pSET' ? kSetCreator : kUnknownCreator;
}
