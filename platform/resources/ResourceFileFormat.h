// The classic resource-file format, big-endian: a 16-byte header (data offset, map offset,
// data length, map length), the resource data (each block prefixed by its length), and the
// map (type list, reference lists, name list, attributes). Read from and written to bytes;
// where the bytes live (a data fork or a resource fork) is the Resource Manager's business.
#pragma once

#include "toolbox/MacTypes.h"

#include <span>
#include <string>
#include <vector>

// Attribute bits of a resource, as stored in its reference.
enum : UInt8 {
    resSysHeap = 64,
    resPurgeable = 32,
    resLocked = 16,
    resProtected = 8,
    resPreload = 4,
    resChanged = 2,
};

// One resource as stored. The data is a view into bytes that the caller keeps alive.
struct ResourceRecord {
    ResType type = 0;
    ResIDT id = 0;
    UInt8 attributes = 0;
    std::string name; // stored bytes; empty means the resource has no name
    std::span<const UInt8> data;
};

struct ResourceFileContents {
    UInt16 fileAttributes = 0;
    // In stored order: the types in type-list order, each type's resources in list order.
    std::vector<ResourceRecord> resources;
};

namespace ResourceFileFormat {

// Where the data area starts in the files we write (the header plus the space reserved
// behind it, as every classic writer does).
constexpr std::size_t kDataStart = 256;

// Reads a whole resource file. Every offset, count and length is checked against the bytes;
// a damaged file gives mapReadErr and leaves out empty. Of a type and ID listed more than once
// only the first is kept. The records view into file.
OSErr Parse(std::span<const UInt8> file, ResourceFileContents& out);

// Writes a resource file holding the given resources, grouped by type in the order in which
// each type first appears. addResFailed when they do not fit the format's fields (data past
// 16 MB, a map or name list past 64 KB, a name longer than 255 bytes).
OSErr Write(const ResourceFileContents& contents, std::vector<UInt8>& out);

} // namespace ResourceFileFormat
