// A picture file opened once for everything read of it: its kind, its header and its pixels all
// come from the one open file, so that a file replaced meanwhile is never read as a mix of two.
// The first read takes a small file whole; the rest of a larger one is read on where needed.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

class PictureFile {
public:
    // Bytes the first read takes (and each further read of a decoder).
    static constexpr std::size_t kReadLength = 64 * 1024;

    explicit PictureFile(const std::filesystem::path& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Whether the path names a regular file, open or not (one that cannot be opened is still a
    // file that no reader can read).
    bool Regular() const { return mRegular; }
    bool IsOpen() const { return mFd >= 0; }
    // The length the file had when it was opened.
    std::uintmax_t Size() const { return mSize; }
    // The file's first bytes (empty when it is not open).
    std::span<const UInt8> Head() const { return mHead; }
    // Reads from the offset on into the buffer; the count read (less than asked only at the
    // end), 0 at the end or on an error.
    std::size_t ReadAt(std::uintmax_t offset, std::span<UInt8> into) const;
    // The open file's descriptor (-1 when not open), positioned at its start, for a reader that
    // reads through a device of its own.
    int Rewound() const;

private:
    int mFd = -1;
    bool mRegular = false;
    std::uintmax_t mSize = 0;
    std::vector<UInt8> mHead;
};
