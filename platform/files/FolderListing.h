// The items of a folder in catalogue order (by name), as index-based catalogue calls see
// them: sidecars, items that cannot be read, special files and links to folders (which
// could make a folder its own descendant) are left out.
#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FolderContents {
    std::vector<std::string> names;
    // The names whose sidecar ("._" + name) the folder held when it was listed, sorted.
    std::vector<std::string> withSidecar;

    bool HasSidecar(const std::string& name) const;
};
using FolderItems = std::shared_ptr<const FolderContents>;

// Never null; empty for a folder that cannot be read.
FolderItems ListFolder(const std::filesystem::path& folder);

// The listing that stepping through the folder by index (1, 2, 3, ...) reads: index 1 lists
// the folder as ListFolder does and each next index keeps to that listing without a look at
// the folder, so that a pass over a large folder looks at it once. An index out of step
// lists the folder again.
FolderItems ListFolderForIndex(const std::filesystem::path& folder, std::size_t index);

using LongNameTest = std::function<bool(const std::string& name)>;

// The item that a shortened stored name stands for, among the folder's items whose names are
// longer than a stored name (sidecars left out): of the names that fit it (when nameHash is
// given, only names of that LongNameHash are looked at), the one of its inode, else the only
// one (a copy or a new save of the file has another inode); when none fits, the item of its
// inode (renamed) if its name keeps the kind. The folder's long names are listed once and kept
// while the folder is unchanged.
std::optional<std::filesystem::path> FindLongName(const std::filesystem::path& folder, std::uint64_t inode,
                                                  std::optional<std::uint64_t> nameHash, const LongNameTest& fits,
                                                  const LongNameTest& keepsKind);
