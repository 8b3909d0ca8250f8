// Aliases: a stored record that finds a file again after it moved. Ours keeps the absolute
// path and the file's device and inode, so a file moved within its file system is found.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/Handles.h"
#include "toolbox/MacTypes.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

using AliasHandle = Handle;

// What an alias keeps (an alias handle holds its stored form): the target's absolute path,
// and its identity on the disk, whose birth time (0 where the file system keeps none) tells
// the file from a later one that got its inode.
struct AliasRecord {
    struct Identity {
        UInt64 device = 0;
        UInt64 inode = 0;
        SInt64 bornSeconds = 0;
        UInt32 bornNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity identity;
    std::string path;
};

// The record of an alias's stored bytes; nothing when they are not a well-formed record.
std::optional<AliasRecord> LoadAliasRecord(std::span<const UInt8> stored);
std::vector<UInt8> StoreAliasRecord(const AliasRecord& record);

// A new alias of target (fromFile, a file that the alias is kept with, is not used for lookups
// here and may be null). The caller owns the handle (DisposeHandle).
OSErr NewAlias(const FSSpec* fromFile, const FSSpec& target, AliasHandle& alias);
// Finds the target again: by its path, else by its inode in the file system it was on (its
// old folder first). wasChanged is set when the record was updated to the new place.
// fnfErr when the target is gone; paramErr for a damaged record.
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec& target, Boolean& wasChanged);
