// AppleDouble version 2 sidecars: the Finder information and resource fork of a file kept
// beside it. Entries this program does not use are kept as they were.
#pragma once

#include "files/FinderInfo.h"
#include "toolbox/MacTypes.h"

#include <optional>
#include <span>
#include <vector>

enum : UInt32 {
    kAppleDoubleResourceFork = 2,
    kAppleDoubleFinderInfo = 9,
};

struct AppleDoubleEntry {
    UInt32 id = 0;
    std::vector<UInt8> bytes;
};

struct AppleDouble {
    std::vector<AppleDoubleEntry> entries;

    const AppleDoubleEntry* Find(UInt32 id) const;
    AppleDoubleEntry& FindOrAdd(UInt32 id);
    void Remove(UInt32 id);

    // The Finder information when the entry holds at least its 16 bytes.
    std::optional<FInfo> GetFInfo() const;
    void SetFInfo(const FInfo& info);
    std::span<const UInt8> ResourceFork() const;
    bool IsEmpty() const { return entries.empty(); }
};

// Where an entry lies in a sidecar file.
struct AppleDoubleDescriptor {
    UInt32 id = 0;
    UInt64 offset = 0;
    UInt64 length = 0;
};

// Reads the entry table from the first bytes of a sidecar of fileSize bytes (head holds at
// least the table); false when it is damaged (entries outside the file, repeated, ID 0).
bool ParseAppleDoubleIndex(std::span<const UInt8> head, UInt64 fileSize, std::vector<AppleDoubleDescriptor>& out);
// Reads a sidecar; false when it is not a well-formed AppleDouble file (every count, offset
// and length is checked against the bytes).
bool ParseAppleDouble(std::span<const UInt8> bytes, AppleDouble& out);
std::vector<UInt8> BuildAppleDouble(const AppleDouble& sidecar);
