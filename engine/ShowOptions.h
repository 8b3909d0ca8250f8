// The show options of a set: set-wide timing, text placement, link highlighting, the set-wide
// transition sound, the master slide, background colour and music. The header of the set file.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <array>
#include <cstddef>

constexpr OSType kSetSignature = 'XCSL';
constexpr UInt32 kSetVersion = 0x00030100;
// Files before this version have shorter slide records.
constexpr UInt32 kSetVersionWithScore = 0x00030100;

struct ShowOptions {
    static constexpr std::size_t kStoredSize = 216;

    OSType signature = 0;
    UInt32 version = 0;
    SInt16 timeType = 0;           // 1 click, 2 after the duration, 3 through link areas
    SInt16 duration = 0;           // seconds
    UInt8 textOnScreen = 0;
    UInt8 screenLayout = 0;
    UInt8 highlightLinks = 0;
    UInt8 reserved15 = 0;
    UInt8 oneTransSound = 0;
    std::array<UInt8, 3> reserved17{};   // bytes 17 to 19
    Str63 transSoundName;
    FSSpec masterSlide;
    RGBColor backColor;
    UInt16 reserved160 = 0;
    UInt8 playMusic = 0;
    UInt8 reserved163 = 0;
    SInt16 musicSource = 0;        // 1 audio CD, 2 the files of the music block
    UInt16 pad166 = 0;
    std::array<UInt8, 48> reserved168{};

    // All zero, then the signature, the version, time type 1, duration 5, black, music source 1.
    static ShowOptions MakeDefault();

    void Store(UInt8* out216) const;
    static ShowOptions Load(const UInt8* in216);
    friend bool operator==(const ShowOptions&, const ShowOptions&) = default;
};
