// Finder information of a file: type, creator, flags and the icon's place, with the 16-byte
// stored form that AppleDouble sidecars and catalogue records use.
#pragma once

#include "toolbox/MacTypes.h"

enum : UInt16 {
    kIsOnDesk = 0x0001,
    kHasBeenInited = 0x0100,
    kHasCustomIcon = 0x0400,
    kIsStationery = 0x0800,
    kNameLocked = 0x1000,
    kHasBundle = 0x2000,
    kIsInvisible = 0x4000,
    kIsAlias = 0x8000,
};

struct FInfo {
    OSType fdType = 0;
    OSType fdCreator = 0;
    UInt16 fdFlags = 0;
    Point fdLocation{};
    SInt16 fdFldr = 0;
    friend bool operator==(const FInfo&, const FInfo&) = default;
};

constexpr std::size_t kFInfoStoredSize = 16;

void StoreFInfo(const FInfo& info, UInt8* out16);
FInfo LoadFInfo(const UInt8* in16);

// Creator given to files whose creator is not known.
constexpr OSType kUnknownCreator = 0x3F3F3F3F; // '????'
