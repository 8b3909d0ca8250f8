// The items of a folder in catalogue order (by name), as index-based catalogue calls see
// them: sidecars, items that cannot be read, special files and links to folders (which
// could make a folder its own descendant) are left out.
#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using FolderItems = std::shared_ptr<const std::vector<std::string>>;

// Never null; empty for a folder that cannot be read.
FolderItems ListFolder(const std::filesystem::path& folder);

// The listing that stepping through the folder by index (1, 2, 3, ...) reads: index 1 lists
// the folder as ListFolder does and the later indexes keep to that listing while the folder
// is unchanged, so that a pass over a large folder lists it once.
FolderItems ListFolderForIndex(const std::filesystem::path& folder, std::size_t index);

// The item of the folder whose name is longer than a stored name and whose inode this is.
// The folder's long names are listed once and kept while the folder is unchanged.
std::optional<std::filesystem::path> FindLongNameByInode(const std::filesystem::path& folder,
                                                         std::uint64_t inode);
