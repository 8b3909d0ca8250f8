// Between File Manager names (directory ID and stored name) and Linux paths.
#pragma once

#include "files/FSSpec.h"
#include "toolbox/MacTypes.h"

#include <filesystem>
#include <string_view>

// The path of the item named storedName in folder dirID (the folder itself for an empty
// name). The item need not exist; its folder must.
OSErr ItemPath(SInt32 dirID, std::string_view storedName, std::filesystem::path& path);
// The specification of a path whose folder exists: noErr when the item exists, fnfErr when
// not (spec filled), dirNFErr when the folder does not exist.
OSErr SpecForPath(const std::filesystem::path& path, FSSpec& spec);
// An absolute, normal path without a trailing '/'.
std::filesystem::path CleanPath(const std::filesystem::path& path);
