// Names of the File Manager against Linux names. Stored names are at most 63 bytes; a longer
// Linux name is stored shortened with the item's inode number ("A very long na#1F2E3.jpg")
// and found again by looking in its folder: by the inode, else as the one long name there
// with that stem and extension (a copy of the file has another inode).
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/PString.h"

#include <filesystem>
#include <string>
#include <string_view>

// noErr for a name that may be joined to a folder's path; bdNamErr for one holding '/' or
// NUL; fnfErr for "." and "..". The empty name (the folder itself) is noErr.
OSErr CheckStoredName(std::string_view stored);

// The Linux name that a stored name stands for (stored Mac Roman text is converted).
std::string LinuxNameOf(std::string_view stored);

// The path inside folder that a checked, non-empty stored name names: the existing item
// (a shortened name is looked up by its inode, else by its stem and extension when exactly
// one item fits), else the literal name (which need not exist).
std::filesystem::path ResolveStoredName(const std::filesystem::path& folder, std::string_view stored);

// The stored form of an existing item's Linux name.
Str63 StoredNameFor(const std::string& linuxName, UInt64 inode);

// True for the "._" sidecar names that are never shown as items.
bool IsSidecarName(std::string_view linuxName);
