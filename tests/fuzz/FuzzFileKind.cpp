// The kind of a file that has no Finder information: by the extension of its name (any name a
// folder may list) and, for an unknown extension, by its first bytes (any content); and the
// picture reader that can read a file, told from its first bytes and name before any reader
// is tried. The input is a name (its length in the first byte) and the file's first bytes.
// Whatever they are, a known extension gives a type whatever its letters' case, and sniffing
// gives the same kind from the file's first kSniffLength bytes as from all of it; the picture
// format is one of Qt's readers, the same from the first PictureFormats::kHeadLength bytes as
// from all of them, and the same whatever the case of the name's letters.
#include "files/TypeMapping.h"
#include "media/PictureFormats.h"

#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
    const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
    const std::span<const UInt8> content(data + 1 + nameLength, size - 1 - nameLength);

    OSType type = 0;
    OSType creator = 0;
    if (ICMapFilename(Str255(name), type, creator) == noErr) {
        Require(type != 0 && creator != 0);
        OSType upperType = 0;
        OSType upperCreator = 0;
        Require(ICMapFilename(Str255(Upper(name)), upperType, upperCreator) == noErr);
        Require(upperType == type && upperCreator == creator);
    }
    const OSType sniffed = SniffFileType(content);
    Require(SniffFileType(content.first(std::min(content.size(), kSniffLength))) == sniffed);
    Require(sniffed == 0 || CreatorForType(sniffed) != 0);

    const QByteArray format = PictureFormats::Recognise(content, name);
    Require(PictureFormats::Recognise(content.first(std::min(content.size(), PictureFormats::kHeadLength)), name) == format);
    Require(PictureFormats::Recognise(content, Upper(name)) == format);
    Require(format.isEmpty() || QImageReader::supportedImageFormats().contains(format));
    return 0;
}
