// Constants and small records of QuickDraw: transfer modes, text faces, patterns, pen state
// and font metrics, with the values that stored records and callers rely on.
#pragma once

#include "toolbox/MacTypes.h"

#include <array>
#include <memory>

// Transfer modes. The source modes apply to CopyBits and text, the pattern modes to the pen.
enum : SInt16 {
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    srcBic = 3,
    notSrcCopy = 4,
    notSrcOr = 5,
    notSrcXor = 6,
    notSrcBic = 7,
    patCopy = 8,
    patOr = 9,
    patXor = 10,
    patBic = 11,
    notPatCopy = 12,
    notPatOr = 13,
    notPatXor = 14,
    notPatBic = 15,
    blend = 32,
    addPin = 33,
    addOver = 34,
    subPin = 35,
    transparent = 36,
    addMax = 37,
    subOver = 38,
    adMin = 39,
    ditherCopy = 64,
};

// Text face bits.
using Style = UInt8;
enum : Style {
    normal = 0,
    bold = 1,
    italic = 2,
    underline = 4,
    outline = 8,
    shadow = 16,
    condense = 32,
    extend = 64,
};

// Font numbers of the classic families; other installed families get numbers from GetFNum.
enum : SInt16 {
    systemFont = 0,
    applFont = 1,
    kFontIDNewYork = 2,
    kFontIDGeneva = 3,
    kFontIDMonaco = 4,
    kFontIDTimes = 20,
    kFontIDHelvetica = 21,
    kFontIDCourier = 22,
};

// Justification of text in a box.
enum : SInt16 {
    teFlushDefault = 0,
    teCenter = 1,
    teFlushRight = -1,
    teFlushLeft = -2,
};

// Where TruncString cuts, and what it answers.
enum : SInt16 {
    truncEnd = 0,
    truncMiddle = 0x4000,
};
enum : SInt16 {
    notTruncated = 0,
    truncated = 1,
    truncErr = -1,
};

// An 8 x 8 one-bit pattern: a set bit draws in the foreground colour.
struct Pattern {
    std::array<UInt8, 8> pat{};
    friend bool operator==(const Pattern&, const Pattern&) = default;
};

class PixPat;
using PixPatHandle = std::shared_ptr<const PixPat>;

struct PenState {
    Point pnLoc{};
    Point pnSize{1, 1};
    SInt16 pnMode = patCopy;
    Pattern pnPat{};
    PixPatHandle pnPixPat; // a colour pattern replaces pnPat while set
};

struct FontInfo {
    SInt16 ascent = 0;
    SInt16 descent = 0;
    SInt16 widMax = 0;
    SInt16 leading = 0;
};

// The patterns of QuickDraw's globals.
const Pattern& GetQDGlobalsBlack();
const Pattern& GetQDGlobalsWhite();
const Pattern& GetQDGlobalsGray();
const Pattern& GetQDGlobalsLightGray();
const Pattern& GetQDGlobalsDarkGray();
