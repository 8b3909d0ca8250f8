// The pictures of a player copy, appended to the end of the copy's data fork: for each entry a
// 32-bit big-endian byte length followed by that many bytes of PICT data, or a 32-bit 0 for an
// entry without a picture. Nothing else: no count, no offsets, no trailer. A length must fit
// the player's signed 32-bit field, so a larger picture is refused rather than written with a
// length that wraps.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <cstdio>
#include <span>

class CEmbeddedPictureList {
public:
    // The longest picture an entry holds.
    static constexpr UInt64 kMaxPictureLength = 0x7FFFFFFF;

    // Opens the file's data fork to append to its end; throws CExportWriteError.
    explicit CEmbeddedPictureList(const FSSpec& file);
    // Closes without waiting for the disk (Close reports errors).
    ~CEmbeddedPictureList();
    CEmbeddedPictureList(const CEmbeddedPictureList&) = delete;
    CEmbeddedPictureList& operator=(const CEmbeddedPictureList&) = delete;

    static Boolean FitsEntry(UInt64 length) { return length <= kMaxPictureLength; }
    // Appends the picture's entry; false, with nothing appended, when it is longer than an
    // entry holds. Throws CExportWriteError on a write error.
    Boolean AppendPicture(std::span<const UInt8> pict);
    // The entry of a slide without a picture.
    void AppendNone();
    // Writes everything out to the disk; throws CExportWriteError.
    void Close();

private:
    void Write(const UInt8* bytes, std::size_t count);
    void Fail(OSErr err);

    FSSpec mFile;
    std::FILE* mStream = nullptr;
};
