// Type and creator of files without Finder information: by the name's extension (the
// stand-in for Internet Config's mapping) and, for unknown extensions, by content.
#pragma once

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <span>
#include <string>
#include <string_view>

// The name's extension (after its last dot) in lower case; empty when it has none.
std::string LowerCaseExtension(std::string_view name);
// Whether the head holds magic at offset.
bool HeadHas(std::span<const UInt8> head, std::size_t offset, std::string_view magic);

// Error when no mapping is known for a name.
constexpr OSErr icPrefNotFoundErr = -666;

// Maps a file name by its extension (case ignored); creator '????' (set files: the
// program's creator). icPrefNotFoundErr when the extension is unknown.
OSErr ICMapFilename(const Str255& name, OSType& fileType, OSType& creator);
// Recognises a file by its first bytes (up to kSniffLength); 0 when unknown.
constexpr std::size_t kSniffLength = 64;
OSType SniffFileType(std::span<const UInt8> head);
// The creator implied for a type found by content: '????' (set files: the program's).
OSType CreatorForType(OSType fileType);
