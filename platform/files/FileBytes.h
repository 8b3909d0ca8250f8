// Reading files whole or in part, only when they are regular files (a pipe or device would
// block or never end) and not larger than the caller allows.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <vector>

// What tells one state of a file from another: the file replaced, or written, has another.
struct FileStamp {
    UInt64 device = 0;
    UInt64 inode = 0;
    SInt64 size = 0;
    SInt64 modified = 0; // nanoseconds
    SInt64 changed = 0;  // nanoseconds, of the inode
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// fnfErr when missing, notAFileErr when not a regular file, memFullErr when above maxSize.
OSErr ReadWholeFile(const std::filesystem::path& path, std::vector<UInt8>& bytes, SInt64 maxSize);
// Up to count bytes from the start (fewer when the file is shorter).
OSErr ReadFileHead(const std::filesystem::path& path, std::vector<UInt8>& bytes, std::size_t count);
// The same for a regular file of size bytes that the caller has just looked at: it is not
// looked at again, and an empty one is not opened.
OSErr ReadRegularFileHead(const std::filesystem::path& path, std::vector<UInt8>& bytes, std::size_t count,
                          UInt64 size);
// Up to count bytes from offset; fileSize returns the file's length, stamp (when given) the
// state of the file read.
OSErr ReadFileRange(const std::filesystem::path& path, UInt64 offset, std::size_t count, std::vector<UInt8>& bytes,
                    UInt64& fileSize, FileStamp* stamp = nullptr);
