// A file written beside its target under a temporary name, that takes the target's place
// only when committed; dropped otherwise. The committed file keeps the old file's permissions.
// The temporary file is locked while its writer lives, so that what a killed writer left can
// be told from a file being written.
#pragma once

#include "toolbox/MacTypes.h"

#include <filesystem>
#include <span>

class ReplacingFile {
public:
    // Opens the temporary file in the target's folder; Error() tells whether that worked.
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    OSErr Error() const { return mError; }
    int Descriptor() const { return mFd; }
    // The temporary file, for a writer that opens it by its name.
    const std::filesystem::path& GetTempPath() const { return mTemp; }
    OSErr WriteAll(std::span<const UInt8> bytes);
    // Renames over the target (with noReplace, dupFNErr when the target exists); durable
    // flushes the bytes to the disk first.
    OSErr Commit(bool noReplace = false, bool durable = true);

private:
    void Discard();

    std::filesystem::path mTarget;
    std::filesystem::path mTemp;
    int mFd = -1;
    int mLockFd = -1;
    OSErr mError = 0;
};

// Replaces a whole file with bytes.
OSErr WriteFileReplacing(const std::filesystem::path& target, std::span<const UInt8> bytes, bool durable = true);

// Removes from the folder the temporary files of writes that were killed part-way: files of
// the temporary names of this user that no writer holds and that were not written to for a
// minute. How many were removed.
std::size_t RemoveLeftoverReplacements(const std::filesystem::path& folder);

// The process's file-creation mask.
unsigned int CurrentUmask();

// rename() that fails with EEXIST instead of replacing the target; 0 or -1 with errno.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
