// The items of a folder in catalogue order (by name), as index-based catalogue calls see
// them: sidecars, items that cannot be read, special files and links to folders (which
// could make a folder its own descendant) are left out.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using FolderItems = std::shared_ptr<const std::vector<std::string>>;

// Never null; empty for a folder that cannot be read.
FolderItems ListFolder(const std::filesystem::path& folder);
