#include "engine/PreviewInfoRec.h"

#include "engine/RecordBytes.h"

using namespace RecordBytes;

namespace {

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

enum : std::size_t { kOffModDate = 0, kOffPnotVersion = 4, kOffResType = 6, kOffResID = 10 };

} // namespace

std::array<UInt8, PreviewInfoRec::kStoredSize> PreviewInfoRec::Store() const
{
    std::array<UInt8, kStoredSize> out{};
    PutS16(out.data() + kOffVersion, version);
    PutRect(out.data() + kOffPosterRect, posterRect);
    PutU32(out.data() + kOffFileDate, fileDate);
    PutS32(out.data() + kOffFileSize, fileSize);
    PutU32(out.data() + kOffFileType, fileType);
    PutS32(out.data() + kOffResolution, resolution);
    PutS32(out.data() + kOffDepth, depth);
    transform.Store(out.data() + kOffTransform);
    return out;
}

std::optional<PreviewInfoRec> PreviewInfoRec::Load(std::span<const UInt8> stored)
{
    if (stored.size() < kStoredSize)
        return std::nullopt;
    const UInt8* in = stored.data();
    PreviewInfoRec rec;
    rec.version = GetS16(in + kOffVersion);
    rec.posterRect = GetRect(in + kOffPosterRect);
    rec.fileDate = GetU32(in + kOffFileDate);
    rec.fileSize = GetS32(in + kOffFileSize);
    rec.fileType = GetU32(in + kOffFileType);
    rec.resolution = GetS32(in + kOffResolution);
    rec.depth = GetS32(in + kOffDepth);
    rec.transform = TransStatus::Load(in + kOffTransform);
    return rec;
}

bool PreviewInfoRec::PlausiblePosterRect() const
{
    return posterRect.top == 0 && posterRect.left == 0 && posterRect.bottom > 0 && posterRect.right > 0;
}

std::array<UInt8, PreviewResource::kStoredSize> PreviewResource::Store() const
{
    std::array<UInt8, kStoredSize> out{};
    PutU32(out.data() + kOffModDate, modDate);
    PutS16(out.data() + kOffPnotVersion, version);
    PutU32(out.data() + kOffResType, resType);
    PutS16(out.data() + kOffResID, resID);
    return out;
}

std::optional<PreviewResource> PreviewResource::Load(std::span<const UInt8> stored)
{
    if (stored.size() < kStoredSize)
        return std::nullopt;
    const UInt8* in = stored.data();
    PreviewResource rec;
    rec.modDate = GetU32(in + kOffModDate);
    rec.version = GetS16(in + kOffPnotVersion);
    rec.resType = GetU32(in + kOffResType);
    rec.resID = GetS16(in + kOffResID);
    return rec;
}
