// Reading files whole or in part, only when they are regular files (a pipe or device would
// block or never end) and not larger than the caller allows.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>
#include <vector>

// fnfErr when missing, notAFileErr when not a regular file, memFullErr when above maxSize.
OSErr ReadWholeFile(const std::filesystem::path& path, std::vector<UInt8>& bytes, SInt64 maxSize);
// Up to count bytes from the start (fewer when the file is shorter).
OSErr ReadFileHead(const std::filesystem::path& path, std::vector<UInt8>& bytes, std::size_t count);
// Up to count bytes from offset; fileSize returns the file's length.
OSErr ReadFileRange(const std::filesystem::path& path, UInt64 offset, std::size_t count, std::vector<UInt8>& bytes,
                    UInt64& fileSize);
