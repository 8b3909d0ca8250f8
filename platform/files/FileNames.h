// Names of the File Manager against Linux names. Stored names are at most 63 bytes; a longer
// Linux name is stored shortened: its start, "#~", a hash of the whole name, '~' and the item's
// inode number, and its extension ("A very long na#~3FA2B19C04DE~1F2E3.jpg"). It is found
// again by looking in its folder: as the long name of that hash (a copy, an unpacked archive or
// an editor's save keeps the name and changes the inode), else as the item of that inode
// (renamed). Names stored in the earlier form ("A very long na#1F2E3.jpg") are still read.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// noErr for a name that may be joined to a folder's path; bdNamErr for one holding '/' or
// NUL; fnfErr for "." and "..". The empty name (the folder itself) is noErr.
OSErr CheckStoredName(std::string_view stored);

// The Linux name that a stored name stands for (stored Mac Roman text is converted).
std::string LinuxNameOf(std::string_view stored);

// The path inside folder that a checked, non-empty stored name names: the existing item
// (a shortened name is looked up as described above), else the long name that a stored form
// was made for before its item existed (StoredNameForNew), else the literal name (which need
// not exist).
std::filesystem::path ResolveStoredName(const std::filesystem::path& folder, std::string_view stored);

// The stored form of an existing item's Linux name.
Str63 StoredNameFor(const std::string& linuxName, UInt64 inode);
// The stored form of the Linux name of an item not made yet (it has no inode). A long one is
// remembered for a while, so that the stored form makes the item under its whole name (a file
// saved under a long name).
Str63 StoredNameForNew(const std::string& linuxName);

// The hash of a whole long name that its stored form carries (48 bits).
std::uint64_t LongNameHash(std::string_view linuxName);

// True for a stored name of a shortened form (of now or of before).
bool IsShortenedName(std::string_view stored);
// What tells stored names of different items apart: for a shortened form of now, its hash and
// extension (its start is cut shorter for a longer inode number), without the inode number, so
// that two stored names of one item compare alike however often it was replaced (and got a new
// inode); any other name as it stands.
std::string StoredNameKey(std::string_view stored);
// True when stored is a stored form of the Linux name: the name itself, or a shortened form of
// it (of now or of before) whatever inode it carries.
bool IsStoredNameOf(std::string_view stored, const std::string& linuxName);
// What a user reads for a stored name whose item is not there: a shortened form's start and
// extension ("A very long na….jpg"), any other name as it is.
std::string ShownNameOf(std::string_view stored);

// True for the "._" sidecar names that are never shown as items.
bool IsSidecarName(std::string_view linuxName);
