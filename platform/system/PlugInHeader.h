// The header resource of a transition plug-in file ('trPG' 30000 in its resource fork, 76
// bytes, big-endian): version, plug-in ID, name (also the fragment's name), icon picture ID.
// Read from bytes that come from outside: every length is checked.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <array>
#include <optional>
#include <span>
#include <string>

struct PlugInHeader {
    static constexpr std::size_t kStoredSize = 76;
    static constexpr ResType kResourceType = 'trPG';
    static constexpr ResIDT kResourceID = 30000;
    static constexpr SInt16 kVersion = 0;

    SInt16 version = kVersion;
    UInt32 plugInID = 0;
    Str31 name;
    SInt16 iconID = 0;
    // The 76 bytes as they were read (the host keeps a copy of the header as stored).
    std::array<UInt8, kStoredSize> stored{};

    // The header of a resource's bytes; nullopt, with the reason in whyNot, when they are not
    // exactly 76 bytes, the version is not 0, or the name is empty or longer than its field.
    static std::optional<PlugInHeader> Load(std::span<const UInt8> bytes, std::string* whyNot = nullptr);
    // The stored form of the fields (reserved bytes as they were read, else zero).
    std::array<UInt8, kStoredSize> Store() const;
};
