#include "resources/ResourceFileFormat.h"

#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <limits>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr std::size_t kHeaderSize = 16;
// Header copy, next-map handle, file reference, attributes, type-list and name-list offsets.
constexpr std::size_t kMapHeaderSize = 28;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kReferenceSize = 12;
constexpr UInt16 kNoName = 0xFFFF;
constexpr std::size_t kMaxDataOffset = 0xFFFFFF; // 24-bit field
constexpr std::size_t kMaxMapOffset = 0xFFFF;
constexpr std::size_t kMaxNameOffset = 0x7FFF; // signed 16-bit field, -1 meaning none

bool Fits(std::size_t offset, std::size_t length, std::size_t size)
{
    return offset <= size && length <= size - offset;
}

UInt16 Read16(std::span<const UInt8> b, std::size_t at)
{
    return LoadU16(b.data() + at);
}

UInt32 Read24(std::span<const UInt8> b, std::size_t at)
{
    return UInt32(b[at]) << 16 | LoadU16(b.data() + at + 1);
}

UInt32 Read32(std::span<const UInt8> b, std::size_t at)
{
    return LoadU32(b.data() + at);
}

// Reads one reference of a type's list; false when it points outside the file.
bool ParseReference(std::span<const UInt8> ref, std::span<const UInt8> data,
                    std::span<const UInt8> map, std::size_t nameList, ResourceRecord& out)
{
    out.id = static_cast<ResIDT>(Read16(ref, 0));
    const UInt16 nameOffset = Read16(ref, 2);
    out.attributes = ref[4];
    const std::size_t dataOffset = Read24(ref, 5);

    if (!Fits(dataOffset, 4, data.size()))
        return false;
    const std::size_t length = Read32(data, dataOffset);
    if (!Fits(dataOffset + 4, length, data.size()))
        return false;
    out.data = data.subspan(dataOffset + 4, length);

    if (nameOffset != kNoName) {
        const std::size_t at = nameList + nameOffset;
        if (!Fits(at, 1, map.size()) || !Fits(at + 1, map[at], map.size()))
            return false;
        out.name.assign(reinterpret_cast<const char*>(map.data() + at + 1), map[at]);
    }
    return true;
}

OSErr ParseMap(std::span<const UInt8> map, std::span<const UInt8> data, ResourceFileContents& out)
{
    if (map.size() < kMapHeaderSize)
        return mapReadErr;
    out.fileAttributes = Read16(map, 22);
    const std::size_t typeListAt = Read16(map, 24);
    const std::size_t nameListAt = Read16(map, 26);
    if (!Fits(typeListAt, 2, map.size()) || nameListAt > map.size())
        return mapReadErr;

    const std::span<const UInt8> typeList = map.subspan(typeListAt);
    const std::size_t typeCount = (Read16(typeList, 0) + 1u) & 0xFFFFu; // stored as count - 1
    // The type entries and all references together must fit the list, so that lists which
    // overlap each other cannot multiply a small file into a huge number of resources.
    std::size_t needed = 2 + typeCount * kTypeEntrySize;
    if (needed > typeList.size())
        return mapReadErr;
    // A damaged map can list one type and ID twice (a type entry repeated, or one list naming an
    // ID twice). Only the first can ever be got by its ID, so only the first is kept: otherwise
    // replacing it would bring the hidden one back the next time the file is read.
    std::set<std::pair<ResType, ResIDT>> seen;
    for (std::size_t t = 0; t < typeCount; ++t) {
        const std::size_t entry = 2 + t * kTypeEntrySize;
        const ResType type = Read32(typeList, entry);
        const std::size_t count = Read16(typeList, entry + 4) + 1u;
        const std::size_t refsAt = Read16(typeList, entry + 6);
        needed += count * kReferenceSize;
        if (needed > typeList.size() || !Fits(refsAt, count * kReferenceSize, typeList.size()))
            return mapReadErr;
        for (std::size_t r = 0; r < count; ++r) {
            ResourceRecord record;
            record.type = type;
            if (!ParseReference(typeList.subspan(refsAt + r * kReferenceSize, kReferenceSize),
                                data, map, nameListAt, record))
                return mapReadErr;
            if (seen.emplace(type, record.id).second)
                out.resources.push_back(std::move(record));
        }
    }
    return noErr;
}

} // namespace

namespace ResourceFileFormat {

OSErr Parse(std::span<const UInt8> file, ResourceFileContents& out)
{
    out = {};
    if (file.size() < kHeaderSize)
        return mapReadErr;
    const std::size_t dataAt = Read32(file, 0);
    const std::size_t mapAt = Read32(file, 4);
    const std::size_t dataLength = Read32(file, 8);
    const std::size_t mapLength = Read32(file, 12);
    if (!Fits(dataAt, dataLength, file.size()) || !Fits(mapAt, mapLength, file.size()))
        return mapReadErr;
    const OSErr err = ParseMap(file.subspan(mapAt, mapLength), file.subspan(dataAt, dataLength), out);
    if (err != noErr)
        out = {};
    return err;
}

OSErr Write(const ResourceFileContents& contents, std::vector<UInt8>& out)
{
    // Group by type, keeping the order in which each type first appears.
    std::vector<ResType> typeOrder;
    std::map<ResType, std::vector<const ResourceRecord*>> byType;
    for (const ResourceRecord& r : contents.resources) {
        auto& list = byType[r.type];
        if (list.empty())
            typeOrder.push_back(r.type);
        list.push_back(&r);
    }

    std::vector<UInt8> data;
    std::vector<UInt8> references;
    std::vector<UInt8> names;
    for (ResType type : typeOrder) {
        for (const ResourceRecord* r : byType[type]) {
            if (data.size() > kMaxDataOffset || r->data.size() > std::numeric_limits<UInt32>::max())
                return addResFailed;
            AppendU16(references, static_cast<UInt16>(r->id));
            if (r->name.empty()) {
                AppendU16(references, kNoName);
            } else {
                if (names.size() > kMaxNameOffset || r->name.size() > 255)
                    return addResFailed;
                AppendU16(references, static_cast<UInt16>(names.size()));
                names.push_back(static_cast<UInt8>(r->name.size()));
                names.insert(names.end(), r->name.begin(), r->name.end());
            }
            references.push_back(r->attributes);
            AppendBigEndian(references, data.size(), 3);
            AppendU32(references, 0); // handle slot, meaningless on disk
            AppendU32(data, static_cast<UInt32>(r->data.size()));
            data.insert(data.end(), r->data.begin(), r->data.end());
        }
    }

    const std::size_t typeListSize = 2 + typeOrder.size() * kTypeEntrySize + references.size();
    const std::size_t nameListAt = kMapHeaderSize + typeListSize;
    if (nameListAt > kMaxMapOffset)
        return addResFailed;

    std::vector<UInt8> map(kHeaderSize + 6, 0); // header copy, next map, file reference
    AppendU16(map, contents.fileAttributes);
    AppendU16(map, static_cast<UInt16>(kMapHeaderSize));
    AppendU16(map, static_cast<UInt16>(nameListAt));
    AppendU16(map, static_cast<UInt16>(typeOrder.size() - 1)); // 0xFFFF for no types
    std::size_t refsAt = 2 + typeOrder.size() * kTypeEntrySize;
    for (ResType type : typeOrder) {
        const std::size_t count = byType[type].size();
        AppendU32(map, type);
        AppendU16(map, static_cast<UInt16>(count - 1));
        AppendU16(map, static_cast<UInt16>(refsAt));
        refsAt += count * kReferenceSize;
    }
    map.insert(map.end(), references.begin(), references.end());
    map.insert(map.end(), names.begin(), names.end());

    out.assign(kDataStart, 0);
    out.insert(out.end(), data.begin(), data.end());
    const std::size_t mapAt = out.size();
    out.insert(out.end(), map.begin(), map.end());
    if (out.size() > std::numeric_limits<UInt32>::max())
        return addResFailed;
    for (std::size_t copy : {std::size_t(0), mapAt}) {
        StoreU32(out.data() + copy + 0, static_cast<UInt32>(kDataStart));
        StoreU32(out.data() + copy + 4, static_cast<UInt32>(mapAt));
        StoreU32(out.data() + copy + 8, static_cast<UInt32>(data.size()));
        StoreU32(out.data() + copy + 12, static_cast<UInt32>(map.size()));
    }
    return noErr;
}

} // namespace ResourceFileFormat
