/*
 * Checks which format name PictureFormats::Recognise gives for the opening bytes of a file
 * together with its file name. Small helpers and constants build the byte strings, a table pairs
 * each with a name and the expected answer, and one loop runs every row through the call. The rows
 * fix the precedence: a known picture signature wins over a wrong extension, the extension decides
 * where the bytes cannot, and an empty answer means that no reader fits. No file is opened, and
 * the rows do not depend on each other or on their order.
 */
#include "media/PictureFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::string;

// A true-colour TGA header (18 bytes) for a picture of width x 1 at 24 bits, then its pixels.
Bytes Tga(const Bytes& pixels, char imageType = 2)
{
    // Three bytes make a pixel, so six bytes give a width of 2. Only the low byte of the width is
    // filled in below, so the pixel strings have to stay short.
    const char width = char(pixels.size() / 3);
    // The braces pick the list constructor, so each number becomes one byte, zeros included. The
    // image type lands at offset 2, the width at offset 12 and the height at offset 14, the last
    // two with their low byte first.
    return Bytes{0, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0, width, 0, 1, 0, 24, 0x20} + pixels;
}

// A WBMP: type 0, fixed header 0, width and height (one byte each when below 128), then the rows.
Bytes Wbmp() { return Bytes{0, 0, 8, 2, char(0xF0), 0x0F}; }

// The length is passed because the literal contains zero bytes: without it the string would end
// after the first 4 of its 11 bytes. The count has to be kept in step with the literal when either
// changes.
const Bytes kJpeg{"\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11};
const Bytes kPng{"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16};
// Just the opening of a gzip stream, which says nothing of what is packed inside: the rows expect
// svgz for A.SVGZ but an empty answer for notes.gz.
const Bytes kGzip{"\x1F\x8B\x08\0\0\0\0\0", 8};

struct Case {
    const char* what;
    Bytes head;
    const char* name;
    const char* format; // "": no reader
};

} // namespace

TEST(PictureFormats, KindFollowsTheSignatureOrForFormatsWithoutOneTheName)
{
    // The two TGA kinds part ways here: image type 2 is told from its bytes even as photo.dat,
    // while type 1 needs the .tga extension and gives an empty answer as photo.dat. The extension
    // needs its dot, so a file called just "tga" has none.
    const Case cases[] = {
        // Each signature, under its own extension.
        {"JPEG", kJpeg, "photo.jpg", "jpeg"},
        {"PNG", kPng, "photo.png", "png"},
        {"GIF 87a", Bytes{"GIF87a\1\0\1\0", 10}, "photo.gif", "gif"},
        {"GIF 89a", Bytes{"GIF89a\1\0\1\0", 10}, "photo.gif", "gif"},
        {"BMP", Bytes{"BM\x3E\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18}, "photo.bmp", "bmp"},
        {"TIFF, Intel order", Bytes{"II*\0\x08\0\0\0", 8}, "photo.tif", "tiff"},
        {"TIFF, Motorola order", Bytes{"MM\0*\0\0\0\x08", 8}, "photo.tiff", "tiff"},
        {"BigTIFF, Intel order", Bytes{"II+\0\x08\0\0\0", 8}, "photo.tif", "tiff"},
        {"BigTIFF, Motorola order", Bytes{"MM\0+\0\x08\0\0", 8}, "photo.tif", "tiff"},
        {"WebP", Bytes{"RIFF\x24\0\0\0WEBPVP8 ", 16}, "photo.webp", "webp"},
        {"icon", Bytes{"\0\0\1\0\1\0\x10\x10", 8}, "app.ico", "ico"},
        {"cursor", Bytes{"\0\0\2\0\1\0\x10\x10", 8}, "arrow.cur", "ico"},
        {"Apple icon", Bytes{"icns\0\0\1\0", 8}, "app.icns", "icns"},
        {"MNG", Bytes{"\x8AMNG\r\n\x1A\n", 8}, "anim.mng", "mng"},
        {"XPM", "/* XPM */\nstatic char* x[] = {", "icon.xpm", "xpm"},
        {"XBM after white space", "\n#define x_width 8\n", "icon.xbm", "xbm"},
        {"PBM", "P1\n1 1\n0\n", "a.pbm", "pbm"},
        {"PBM, binary", "P4\n1 1\n", "a.pbm", "pbm"},
        {"PGM", "P2\n1 1\n255\n", "a.pgm", "pgm"},
        {"PGM, binary", "P5\n1 1\n255\n", "a.pgm", "pgm"},
        {"PPM", "P3\n1 1\n255\n", "a.ppm", "ppm"},
        {"PPM, binary", "P6\n1 1\n255\n", "a.ppm", "ppm"},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "a.svg", "svg"},
        {"SVG with a declaration", "<?xml version=\"1.0\"?>\n<svg/>", "a.svg", "svg"},
        {"SVG with a document type", "<!DOCTYPE svg PUBLIC", "a.svg", "svg"},
        {"SVG opening with a comment", "<!-- drawn by hand -->\n<svg/>", "a.svg", "svg"},
        {"SVG after a byte-order mark and white space", "\xEF\xBB\xBF \r\n\t<svg/>", "a.svg", "svg"},
        {"compressed SVG", kGzip, "a.svgz", "svgz"},
        {"true-colour TGA", Tga("\1\2\3\4\5\6"), "photo.tga", "tga"},

        // A signature under a wrong extension, or none: the bytes tell.
        {"JPEG named .png", kJpeg, "photo.png", "jpeg"},
        {"PNG named .gif", kPng, "photo.gif", "png"},
        {"PNG without an extension", kPng, "photo", "png"},
        {"true-colour TGA named .png", Tga("\1\2\3\4\5\6"), "photo.png", "tga"},
        {"true-colour TGA named .dat", Tga("\1\2\3\4\5\6"), "photo.dat", "tga"},
        // Pixels that happen to spell what opens an SVG are no SVG.
        {"TGA whose pixels spell a comment", Tga(Bytes{"<!--\0\0", 6}), "photo.tga", "tga"},
        {"TGA whose pixels spell an element", Tga(Bytes{"<svg\0\0", 6}), "photo.tga", "tga"},

        // Formats without a signature: the name's extension, in any case.
        {"WBMP", Wbmp(), "logo.wbmp", "wbmp"},
        {"WBMP, upper case", Wbmp(), "LOGO.WBMP", "wbmp"},
        {"WBMP named .png", Wbmp(), "logo.png", ""},
        {"WBMP without an extension", Wbmp(), "logo", ""},
        {"colour-mapped TGA", Tga("\1\2\3", 1), "photo.tga", "tga"},
        {"colour-mapped TGA, upper case", Tga("\1\2\3", 1), "PHOTO.TGA", "tga"},
        {"colour-mapped TGA named .dat", Tga("\1\2\3", 1), "photo.dat", ""},
        {"TGA extension on a name without one", Tga("\1\2\3", 1), "tga", ""},
        {"compressed SVG, upper case", kGzip, "A.SVGZ", "svgz"},
        {"gzip archive", kGzip, "notes.gz", ""},
        {"signature, upper case", kJpeg, "PHOTO.JPG", "jpeg"},

        // Empty and cut short: too short for any signature; a name-only format's reader is
        // left to report the damage.
        {"empty", "", "photo.jpg", ""},
        {"empty, named .tga", "", "photo.tga", "tga"},
        {"one byte of JPEG", "\xFF", "photo.jpg", ""},
        {"PNG cut short", "\x89PN", "photo.png", ""},
        {"GIF cut short", "GIF8", "photo.gif", ""},
        {"TIFF cut short", "II*", "photo.tif", ""},
        {"WebP cut short", Bytes{"RIFF\x24\0\0\0WEB", 11}, "photo.webp", ""},

        // Not pictures, or not ones a reader here knows.
        {"text named .jpg", "Packing list: towels, sun cream, a good book.", "list.jpg", ""},
        {"text mentioning a comment, named .jpg", "Remember: <!-- marks an HTML comment", "note.jpg", ""},
        {"web page with a comment", "<html><head><!-- exported --></head>", "index.html", ""},
        {"web page named .svg", "<!DOCTYPE html>\n<html>", "page.svg", ""},
        {"SVG element past the first bytes", Bytes(64, ' ') + "<svg/>", "a.svg", ""},
        {"sound", Bytes{"RIFF\x24\0\0\0WAVEfmt ", 16}, "photo.webp", ""},
        {"Netpbm without a known kind", "P7\nWIDTH 1\n", "a.pam", ""},
        {"Photoshop", Bytes{"8BPS\0\1\0\0", 8}, "layers.psd", ""},
        {"PICT file, its 512-byte header empty", Bytes(64, '\0'), "drawing.pict", ""},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const UInt8*>(c.head.data());
        // The size goes along with the pointer so that zero bytes inside the head count as data.
        // EXPECT lets the remaining rows run after a mismatch, and the message carries the
        // description as well as the name because several rows share a name such as photo.png.
        EXPECT_EQ(PictureFormats::Recognise({bytes, c.head.size()}, c.name).toStdString(), c.format)
            << c.what << " (" << c.name << ")";
    }
}
