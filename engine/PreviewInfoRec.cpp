/*
 * Converts the two preview records between memory and their stored bytes, through one table of
 * offsets for each record that its Store and Load share. Both Loads return nothing for an image
 * that is too short and otherwise take the values unchecked; the poster rectangle has a separate
 * test that callers must make themselves.
 */
#include "engine/PreviewInfoRec.h"

#include "toolbox/ByteOrder.h"

namespace {

// The version fills only two of its four bytes; 2 and 3 stay zero from Store's cleared array.
enum : std::size_t {
    kOffVersion = 0,
    kOffPosterRect = 4,
    kOffFileDate = 12,
    kOffFileSize = 16,
    kOffFileType = 20,
    kOffResolution = 24,
    kOffDepth = 28,
    kOffTransform = 32,
};

// These fields are packed without gaps, the last ending at byte 12.
enum : std::size_t { kOffModDate = 0, kOffPnotVersion = 4, kOffResType = 6, kOffResID = 10 };

} // namespace

std::array<UInt8, PreviewInfoRec::kStoredSize> PreviewInfoRec::Store() const
{
    std::array<UInt8, kStoredSize> out{};
    StoreS16(out.data() + kOffVersion, version);
    StoreRect(out.data() + kOffPosterRect, posterRect);
    StoreU32(out.data() + kOffFileDate, fileDate);
    StoreS32(out.data() + kOffFileSize, fileSize);
    StoreU32(out.data() + kOffFileType, fileType);
    StoreS32(out.data() + kOffResolution, resolution);
    StoreS32(out.data() + kOffDepth, depth);
    transform.Store(out.data() + kOffTransform);
    return out;
}

std::optional<PreviewInfoRec> PreviewInfoRec::Load(std::span<const UInt8> stored)
{
    // A longer image is accepted and its tail ignored; only a short one would make the reads below
    // run past the end.
    if (stored.size() < kStoredSize)
        return std::nullopt;
    const UInt8* in = stored.data();
    PreviewInfoRec rec;
    rec.version = LoadS16(in + kOffVersion);
    rec.posterRect = LoadRect(in + kOffPosterRect);
    rec.fileDate = LoadU32(in + kOffFileDate);
    rec.fileSize = LoadS32(in + kOffFileSize);
    rec.fileType = LoadU32(in + kOffFileType);
    rec.resolution = LoadS32(in + kOffResolution);
    rec.depth = LoadS32(in + kOffDepth);
    rec.transform = TransStatus::Load(in + kOffTransform);
    return rec;
}

// The rectangle must start at the origin and have an area: bottom 96 and right 128 pass, bottom 0
// fails.
bool PreviewInfoRec::PlausiblePosterRect() const
{
    return posterRect.top == 0 && posterRect.left == 0 && posterRect.bottom > 0 && posterRect.right > 0;
}

std::array<UInt8, PreviewResource::kStoredSize> PreviewResource::Store() const
{
    std::array<UInt8, kStoredSize> out{};
    StoreU32(out.data() + kOffModDate, modDate);
    StoreS16(out.data() + kOffPnotVersion, version);
    StoreU32(out.data() + kOffResType, resType);
    StoreS16(out.data() + kOffResID, resID);
    return out;
}

std::optional<PreviewResource> PreviewResource::Load(std::span<const UInt8> stored)
{
    if (stored.size() < kStoredSize)
        return std::nullopt;
    const UInt8* in = stored.data();
    // Neither the version nor the resource type is judged here.
    PreviewResource rec;
    rec.modDate = LoadU32(in + kOffModDate);
    rec.version = LoadS16(in + kOffPnotVersion);
    rec.resType = LoadU32(in + kOffResType);
    rec.resID = LoadS16(in + kOffResID);
    return rec;
}
