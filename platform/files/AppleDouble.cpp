/*
 * Reads, edits and builds AppleDouble sidecars in memory. ParseAppleDoubleIndex checks the header
 * and entry table against the file's size, and ParseAppleDouble relies on those checks when it
 * copies each entry's bytes out. BuildAppleDouble computes all offsets anew, so entries may be
 * changed freely in between, and those with other IDs pass through as plain bytes.
 */
#include "files/AppleDouble.h"

#include "toolbox/ByteOrder.h"

#include <algorithm>

namespace {

constexpr UInt32 kAppleDoubleMagic = 0x00051607;
constexpr UInt32 kVersion1 = 0x00010000;
constexpr UInt32 kVersion2 = 0x00020000;
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kEntryDescriptorSize = 12;
constexpr std::size_t kFinderInfoSize = 32; // FInfo, then the extended information

} // namespace

const AppleDoubleEntry* AppleDouble::Find(UInt32 id) const
{
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

// The reference holds only until an entry is added or removed, since the entries live in a vector.
AppleDoubleEntry& AppleDouble::FindOrAdd(UInt32 id)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
    return it != entries.end() ? *it : entries.emplace_back(AppleDoubleEntry{id, {}});
}

void AppleDouble::Remove(UInt32 id)
{
    std::erase_if(entries, [id](const auto& e) { return e.id == id; });
}

std::optional<FInfo> AppleDouble::GetFInfo() const
{
    const AppleDoubleEntry* entry = Find(kAppleDoubleFinderInfo);
    if (entry == nullptr || entry->bytes.size() < kFInfoStoredSize)
        return std::nullopt;
    return LoadFInfo(entry->bytes.data());
}

void AppleDouble::SetFInfo(const FInfo& info)
{
    AppleDoubleEntry& entry = FindOrAdd(kAppleDoubleFinderInfo);
    // A new or short entry is filled up with zeros to the full 32 bytes; a longer one keeps its
    // size.
    if (entry.bytes.size() < kFinderInfoSize)
        entry.bytes.resize(kFinderInfoSize, 0);
    StoreFInfo(info, entry.bytes.data());
}

// The span looks into the entry's own bytes and ends with them; without a resource fork it is
// empty.
std::span<const UInt8> AppleDouble::ResourceFork() const
{
    const AppleDoubleEntry* entry = Find(kAppleDoubleResourceFork);
    return entry == nullptr ? std::span<const UInt8>() : std::span<const UInt8>(entry->bytes);
}

bool ParseAppleDoubleIndex(std::span<const UInt8> head, UInt64 fileSize, std::vector<AppleDoubleDescriptor>& out)
{
    out.clear();
    if (head.size() < kHeaderSize || head.size() > fileSize || LoadU32(head.data()) != kAppleDoubleMagic)
        return false;
    const UInt32 version = LoadU32(head.data() + 4);
    if (version != kVersion1 && version != kVersion2)
        return false;
    const std::size_t count = LoadU16(head.data() + 24);
    // Checked before the table is read: a head of 50 bytes has room for (50 - 26) / 12 = 2
    // entries, so a count of 3 fails.
    if (count > (head.size() - kHeaderSize) / kEntryDescriptorSize)
        return false;
    std::vector<AppleDoubleDescriptor> index;
    for (std::size_t i = 0; i < count; ++i) {
        const UInt8* d = head.data() + kHeaderSize + i * kEntryDescriptorSize;
        const AppleDoubleDescriptor entry{LoadU32(d), LoadU32(d + 4), LoadU32(d + 8)};
        // The length is held against what remains after the offset, so no sum can overflow; the
        // offset test before it keeps the subtraction from wrapping. In a file of 100 bytes an
        // offset of 90 leaves 10, and a length of 11 fails.
        if (entry.id == 0 || entry.offset > fileSize || entry.length > fileSize - entry.offset)
            return false;
        if (std::any_of(index.begin(), index.end(), [&](const auto& e) { return e.id == entry.id; }))
            return false;
        index.push_back(entry);
    }
    // Handed over only when every entry has passed; on failure out stays empty.
    out = std::move(index);
    return true;
}

bool ParseAppleDouble(std::span<const UInt8> bytes, AppleDouble& out)
{
    out.entries.clear();
    std::vector<AppleDoubleDescriptor> index;
    if (!ParseAppleDoubleIndex(bytes, bytes.size(), index))
        return false;
    for (const AppleDoubleDescriptor& d : index) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(d.offset);
        out.entries.push_back({d.id, std::vector<UInt8>(first, first + static_cast<std::ptrdiff_t>(d.length))});
    }
    return true;
}

std::vector<UInt8> BuildAppleDouble(const AppleDouble& sidecar)
{
    // Finder information first and the resource fork last, as other systems write them.
    std::vector<const AppleDoubleEntry*> order;
    for (const auto& e : sidecar.entries)
        order.push_back(&e);
    // The sort is stable, so entries between the two keep their order.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        const auto rank = [](UInt32 id) { return id == kAppleDoubleFinderInfo ? 0 : id == kAppleDoubleResourceFork ? 2 : 1; };
        return rank(a->id) < rank(b->id);
    });
    // The first entry's bytes follow the table directly: with two entries they start at 26 + 2 *
    // 12 = 50.
    std::size_t offset = kHeaderSize + order.size() * kEntryDescriptorSize;
    std::size_t total = offset;
    for (const auto* e : order)
        total += e->bytes.size();
    std::vector<UInt8> out(total, 0);
    StoreU32(out.data(), kAppleDoubleMagic);
    StoreU32(out.data() + 4, kVersion2);
    StoreU16(out.data() + 24, static_cast<UInt16>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        UInt8* d = out.data() + kHeaderSize + i * kEntryDescriptorSize;
        StoreU32(d, order[i]->id);
        StoreU32(d + 4, static_cast<UInt32>(offset));
        StoreU32(d + 8, static_cast<UInt32>(order[i]->bytes.size()));
        std::copy(order[i]->bytes.begin(), order[i]->bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += order[i]->bytes.size();
    }
    return out;
}
