/*
 * Hashes a file specification and converts it to and from its stored record: volume at byte 0,
 * parent ID at 2, name at 6.
 */
#include "files/FSSpec.h"

#include "toolbox/ByteOrder.h"

#include <functional>
#include <string_view>

std::size_t FSSpecHash::operator()(const FSSpec& spec) const
{
    // The unsigned casts stop a negative number from spreading its sign bits: volume -1 with
    // parent 2 gives 0xFFFF00000002.
    const std::size_t place = (std::size_t(UInt16(spec.vRefNum)) << 32) ^ std::size_t(UInt32(spec.parID));
    return std::hash<std::string_view>()(spec.name.Bytes()) ^ (std::hash<std::size_t>()(place) * 31);
}

void StoreFSSpec(const FSSpec& spec, UInt8* out70)
{
    StoreU16(out70, static_cast<UInt16>(spec.vRefNum));
    StoreU32(out70 + 2, static_cast<UInt32>(spec.parID));
    spec.name.StoreTo(out70 + 6, Str63::kFieldSize);
}

FSSpec LoadFSSpec(const UInt8* in70)
{
    FSSpec spec;
    spec.vRefNum = static_cast<SInt16>(LoadU16(in70));
    spec.parID = static_cast<SInt32>(LoadU32(in70 + 2));
    spec.name.AssignStored(in70 + 6, Str63::kFieldSize);
    return spec;
}
