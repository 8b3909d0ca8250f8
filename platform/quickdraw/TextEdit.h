// TextEdit for read-only styled text: text with style runs (font, size, face, colour) laid
// out in a destination rectangle, wrapped at word boundaries and at line breaks (carriage
// return, line feed or both), and drawn clipped to a view rectangle. Text is UTF-8; stored
// text that is not valid UTF-8 is read as Mac Roman. Lines are numbered from 1.
#pragma once

#include "quickdraw/QDTypes.h"
#include "toolbox/Handles.h"

#include <cstddef>
#include <string>
#include <vector>

// One style run of a 'styl' resource: 20 bytes stored (start s32, height s16, ascent s16,
// font s16, face u8, a pad byte, size s16, colour). The stored height and ascent are those of
// the fonts of the machine that wrote them; lines here are measured with the fonts at hand.
struct ScrpSTElement {
    SInt32 scrpStartChar = 0;
    SInt16 scrpHeight = 0;
    SInt16 scrpAscent = 0;
    SInt16 scrpFont = 0;
    Style scrpFace = normal;
    SInt16 scrpSize = 0;
    RGBColor scrpColor{};
};
constexpr std::size_t kScrpSTElementSize = 20;

// Reads 'styl' data (a big-endian count, then the elements): the runs that are whole; a
// count beyond the data is cut to what is there.
std::vector<ScrpSTElement> ReadStyleScrap(const UInt8* data, std::size_t size);

struct TERec {
    struct Line {
        SInt32 start = 0; // first byte
        SInt32 end = 0;   // past the last byte, the line break included
        SInt16 ascent = 0;
        SInt16 height = 0;
    };

    Rect destRect{};
    Rect viewRect{};
    SInt16 nLines = 0;
    std::string text;
    std::vector<ScrpSTElement> runs; // starts ascending, the first at 0
    std::vector<Line> lines;
};
using TEHandle = TERec*;

TEHandle TEStyleNew(const Rect& destRect, const Rect& viewRect);
void TEDispose(TEHandle te);
// Appends the text with the styles of 'styl' data (run starts relative to this text); with no
// styles the text takes the current port's font, size, face and colour. Lays the text out.
void TEStyleInsert(const void* text, SInt32 length, const HandleBlock* styles, TEHandle te);
// Lays the text out again in the destination rectangle's width.
void TECalText(TEHandle te);
// The height of lines startLine to endLine (either order, pinned to the lines there are).
SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te);
// Draws the lines that meet the rectangle, clipped to it and to the view rectangle.
void TEUpdate(const Rect& updateRect, TEHandle te);
