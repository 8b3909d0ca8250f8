/*
 * Packs Finder information into 16 bytes and back, field by field at fixed offsets, so the stored
 * form does not depend on how the struct is laid out in memory.
 */
#include "files/FinderInfo.h"

#include "toolbox/ByteOrder.h"

void StoreFInfo(const FInfo& info, UInt8* out16)
{
    StoreU32(out16, info.fdType);
    StoreU32(out16 + 4, info.fdCreator);
    StoreU16(out16 + 8, info.fdFlags);
    StoreU16(out16 + 10, static_cast<UInt16>(info.fdLocation.v));
    StoreU16(out16 + 12, static_cast<UInt16>(info.fdLocation.h));
    StoreU16(out16 + 14, static_cast<UInt16>(info.fdFldr));
}

FInfo LoadFInfo(const UInt8* in16)
{
    FInfo info;
    info.fdType = LoadU32(in16);
    info.fdCreator = LoadU32(in16 + 4);
    info.fdFlags = LoadU16(in16 + 8);
    // The signed cast restores negative coordinates: -1 is stored as 0xFFFF and loads as -1.
    info.fdLocation.v = static_cast<SInt16>(LoadU16(in16 + 10));
    info.fdLocation.h = static_cast<SInt16>(LoadU16(in16 + 12));
    info.fdFldr = static_cast<SInt16>(LoadU16(in16 + 14));
    return info;
}
