/*
 * Converts between the 76 stored bytes of a plug-in header and its fields. Load checks the size,
 * then the version, then the name length before it fills the remaining fields, and keeps the whole
 * block in stored. Store starts from that block and writes the current fields over it, so a field
 * changed after loading wins over the bytes it came from.
 */
#include "system/PlugInHeader.h"

#include "toolbox/ByteOrder.h"

#include <algorithm>

namespace {

constexpr std::size_t kVersionOffset = 0;
constexpr std::size_t kIDOffset = 4;
constexpr std::size_t kNameOffset = 8;
constexpr std::size_t kIconOffset = 40;

std::nullopt_t Refuse(std::string* whyNot, std::string reason)
{
    if (whyNot)
        *whyNot = std::move(reason);
    return std::nullopt;
}

} // namespace

std::optional<PlugInHeader> PlugInHeader::Load(std::span<const UInt8> bytes, std::string* whyNot)
{
    // The fixed offsets read below are within bounds only because of this check.
    if (bytes.size() != kStoredSize)
        return Refuse(whyNot, "its header has " + std::to_string(bytes.size()) + " bytes instead of 76");
    PlugInHeader h;
    std::copy(bytes.begin(), bytes.end(), h.stored.begin());
    h.version = LoadS16(bytes.data() + kVersionOffset);
    if (h.version != kVersion)
        return Refuse(whyNot, "its header has version " + std::to_string(h.version) + " instead of 0");
    // The first byte of the name field is its length, checked before AssignStored takes the field.
    const UInt8 nameLength = bytes[kNameOffset];
    if (nameLength == 0 || nameLength > Str31::kMaxLength)
        return Refuse(whyNot, "its header's name has a length of " + std::to_string(nameLength));
    h.plugInID = LoadU32(bytes.data() + kIDOffset);
    h.name.AssignStored(bytes.data() + kNameOffset, Str31::kFieldSize);
    h.iconID = LoadS16(bytes.data() + kIconOffset);
    return h;
}

std::array<UInt8, PlugInHeader::kStoredSize> PlugInHeader::Store() const
{
    std::array<UInt8, kStoredSize> out = stored;
    StoreS16(out.data() + kVersionOffset, version);
    StoreU32(out.data() + kIDOffset, plugInID);
    name.StoreTo(out.data() + kNameOffset, Str31::kFieldSize);
    StoreS16(out.data() + kIconOffset, iconID);
    return out;
}
