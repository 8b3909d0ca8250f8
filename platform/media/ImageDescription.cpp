/*
 * Converts an image description between its struct and a packed big-endian record, field by field
 * at fixed offsets. Going through offsets keeps the stored form independent of the compiler's
 * padding and the machine's byte order. Storing and loading mirror each other, so a field changed
 * in one must change in the other. Neither checks the buffer, which must hold all 86 bytes.
 */
#include "media/ImageDescription.h"

#include "toolbox/ByteOrder.h"

namespace {

// Each offset is the previous one plus that field's stored width: the name at 50 takes 32 bytes,
// so depth sits at 82, and clutID at 84 ends the record at 86.
enum : std::size_t {
    kOffSize = 0,
    kOffType = 4,
    kOffResvd1 = 8,
    kOffResvd2 = 12,
    kOffDataRefIndex = 14,
    kOffVersion = 16,
    kOffRevision = 18,
    kOffVendor = 20,
    kOffTemporalQuality = 24,
    kOffSpatialQuality = 28,
    kOffWidth = 32,
    kOffHeight = 34,
    kOffHRes = 36,
    kOffVRes = 40,
    kOffDataSize = 44,
    kOffFrameCount = 48,
    kOffName = 50,
    kOffDepth = 82,
    kOffClutID = 84,
};

// One length byte and up to 31 characters.
constexpr std::size_t kNameFieldSize = 32;

} // namespace

void StoreImageDescription(const ImageDescription& d, UInt8* out)
{
    // The size is written as the struct holds it, not computed here, so a description left at its
    // default stores 0.
    StoreU32(out + kOffSize, UInt32(d.idSize));
    StoreU32(out + kOffType, d.cType);
    StoreU32(out + kOffResvd1, UInt32(d.resvd1));
    StoreU16(out + kOffResvd2, UInt16(d.resvd2));
    StoreU16(out + kOffDataRefIndex, UInt16(d.dataRefIndex));
    StoreU16(out + kOffVersion, UInt16(d.version));
    StoreU16(out + kOffRevision, UInt16(d.revisionLevel));
    StoreU32(out + kOffVendor, d.vendor);
    StoreU32(out + kOffTemporalQuality, d.temporalQuality);
    StoreU32(out + kOffSpatialQuality, d.spatialQuality);
    // A width of 640 is 0x0280 and is stored as the bytes 02 80.
    StoreU16(out + kOffWidth, UInt16(d.width));
    StoreU16(out + kOffHeight, UInt16(d.height));
    StoreU32(out + kOffHRes, UInt32(d.hRes));
    StoreU32(out + kOffVRes, UInt32(d.vRes));
    StoreU32(out + kOffDataSize, UInt32(d.dataSize));
    StoreU16(out + kOffFrameCount, UInt16(d.frameCount));
    d.name.StoreTo(out + kOffName, kNameFieldSize);
    StoreU16(out + kOffDepth, UInt16(d.depth));
    StoreU16(out + kOffClutID, UInt16(d.clutID));
}

ImageDescription LoadImageDescription(const UInt8* in)
{
    ImageDescription d;
    // Casting back to the signed type of the same width restores negative values: a stored 0xFFFF
    // in a 16-bit field loads as -1.
    d.idSize = SInt32(LoadU32(in + kOffSize));
    d.cType = LoadU32(in + kOffType);
    d.resvd1 = SInt32(LoadU32(in + kOffResvd1));
    d.resvd2 = SInt16(LoadU16(in + kOffResvd2));
    d.dataRefIndex = SInt16(LoadU16(in + kOffDataRefIndex));
    d.version = SInt16(LoadU16(in + kOffVersion));
    d.revisionLevel = SInt16(LoadU16(in + kOffRevision));
    d.vendor = LoadU32(in + kOffVendor);
    d.temporalQuality = LoadU32(in + kOffTemporalQuality);
    d.spatialQuality = LoadU32(in + kOffSpatialQuality);
    d.width = SInt16(LoadU16(in + kOffWidth));
    d.height = SInt16(LoadU16(in + kOffHeight));
    d.hRes = Fixed(LoadU32(in + kOffHRes));
    d.vRes = Fixed(LoadU32(in + kOffVRes));
    d.dataSize = SInt32(LoadU32(in + kOffDataSize));
    d.frameCount = SInt16(LoadU16(in + kOffFrameCount));
    d.name.AssignStored(in + kOffName, kNameFieldSize);
    d.depth = SInt16(LoadU16(in + kOffDepth));
    d.clutID = SInt16(LoadU16(in + kOffClutID));
    return d;
}
