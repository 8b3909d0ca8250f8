/*
 * Checks the two ways of finding a file type: from the extension of the name, and from the first
 * bytes of the content. Both tests run tables of cases, so a new format is covered by adding a
 * row. A name that cannot be mapped gives an error, while content that is not recognised gives
 * type 0.
 */
#include "files/FinderInfo.h"
#include "files/TypeMapping.h"

#include <gtest/gtest.h>

TEST(TypeMapping, MapsNamesByExtensionIgnoringCase)
{
    struct Case {
        const char* name;
        OSType type;
    };
    const Case cases[] = {
        {"a.jpg", 'JPEG'}, {"A.JPEG", 'JPEG'}, {"b.png", 'PNGf'},  {"c.gif", 'GIFf'},  {"d.bmp", 'BMPf'},
        {"e.tif", 'TIFF'}, {"f.webp", 'WEBP'}, {"g.pict", 'PICT'}, {"h.mov", 'MooV'},  {"i.mp4", 'MooV'},
        {"j.mkv", 'MooV'}, {"k.mpg", 'MPEG'},  {"l.avi", 'VfW '},  {"m.dv", 'dvc!'},   {"n.aiff", 'AIFF'},
        {"o.wav", 'WAVE'}, {"p.mp3", 'MPG3'},  {"q.m4a", 'M4A '},  {"r.ogg", 'OggS'},  {"s.flac", 'FLAC'},
        {"t.txt", 'TEXT'}, {"u.html", 'TEXT'}, {"v.HEIC", 'heic'}, {"x.y.slidara", 'pSET'},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a result from the previous row cannot pass for this one's.
        OSType type = 0;
        OSType creator = 0;
        ASSERT_EQ(ICMapFilename(Str255(c.name), type, creator), noErr) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    OSType type = 0;
    OSType creator = 0;
    ASSERT_EQ(ICMapFilename(Str255("show.slidara"), type, creator), noErr);
    EXPECT_EQ(creator, UInt32('COSL'));
    ASSERT_EQ(ICMapFilename(Str255("photo.jpg"), type, creator), noErr);
    EXPECT_EQ(creator, kUnknownCreator);
    // No dot, nothing after the dot, an extension not in the map and an empty name all end in the
    // same error.
    for (const char* unknown : {"noextension", "trailing.", "x.unknownext", ""})
        EXPECT_EQ(ICMapFilename(Str255(unknown), type, creator), icPrefNotFoundErr) << unknown;
}

TEST(TypeMapping, SniffsContent)
{
    using namespace std::string_literals;
    struct Case {
        std::string head;
        OSType type;
    };
    // The s suffix or an explicit length keeps the zero bytes; a plain literal would end at the
    // first one, and "RIFF" would lose the form name at offset 8 that tells WEBP, WAVE and AVI
    // apart. The split before "ftyp" is needed too, since the f would otherwise be read as another
    // hex digit of \x18.
    const Case cases[] = {
        {"XCSL\0\3"s, 'pSET'},
        {"\xFF\xD8\xFF\xE0", 'JPEG'},
        {"\x89PNG\r\n\x1A\n", 'PNGf'},
        {"GIF89a", 'GIFf'},
        {std::string("MM\0*", 4), 'TIFF'},
        {"RIFF\0\0\0\0WEBPVP8 "s, 'WEBP'},
        {"RIFF\0\0\0\0WAVEfmt "s, 'WAVE'},
        {"RIFF\0\0\0\0AVI LIST"s, 'VfW '},
        {"FORM\0\0\0\0AIFFCOMM"s, 'AIFF'},
        {std::string("\0\0\0\x18" "ftypqt  ", 12), 'MooV'},
        {std::string("\0\0\0\x18" "ftypisom", 12), 'MooV'},
        {std::string("\0\0\0\x18" "ftypheic", 12), 'heic'},
        {std::string("\0\0\0\x08" "mdat", 8), 'MooV'},
        {"\x1A\x45\xDF\xA3", 'MooV'},
        {std::string("\0\0\1\xBA", 4), 'MPEG'},
        {"ID3\3", 'MPG3'},
        {"\xFF\xFB\x90", 'MPG3'},
        {"OggS", 'OggS'},
        {"fLaC", 'FLAC'},
        {"plain text", 0},
        {"", 0},
        {"B", 0},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const UInt8*>(c.head.data());
        EXPECT_EQ(SniffFileType({bytes, c.head.size()}), c.type) << c.head;
    }
}
