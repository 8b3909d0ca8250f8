// Where a folder that was renamed or moved within its file system went. It keeps its identity
// (device, inode and birth time), so it is looked for by that: near its last place first (its
// former siblings, then the trees of its former parents), then in the trees the caller names,
// then one level deeper below its former parents (a move into a neighbouring tree). The search
// reads a bounded number of folders, each once, and never follows a link or leaves the file
// system.
#pragma once

#include "toolbox/MacTypes.h"

#include <optional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// What tells one folder from another: a later folder that gets the same inode number is born
// later (born is 0 where the file system keeps no birth time).
struct FolderIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    SInt64 born = 0;

    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at path; nothing when it is not a folder.
std::optional<FolderIdentity> ReadFolderIdentity(const std::string& path);

class MovedFolderSearch {
public:
    // Levels of former parents whose trees are looked through, how deep below each (one more
    // in the last pass), how deep below a tree the caller names, and how many folders one
    // search reads at most.
    static constexpr int kParentLevels = 3;
    static constexpr int kDepthBelowParent = 2;
    static constexpr int kDepthBelowTree = 4;
    static constexpr int kMaxFoldersRead = 2000;

    MovedFolderSearch(const FolderIdentity& identity, std::vector<std::string> alsoIn);

    // The folder's path now; nothing when it was not found within the bounds.
    std::optional<std::string> Find(const std::string& lastPath);

private:
    // Breadth first below root, to depth levels, in name order.
    std::optional<std::string> FindBelow(const std::string& root, int depth);
    // The sub-folders of a folder on the same file system (links left out), in name order; the
    // matching one, if any, in found. A folder read before gives what it gave then; none is
    // read once the bound is reached.
    std::vector<std::string> ReadFolder(const std::string& folder, std::optional<std::string>& found);

    FolderIdentity mIdentity;
    std::vector<std::string> mAlsoIn;
    std::map<std::pair<dev_t, ino_t>, std::vector<std::string>> mRead;
    int mFoldersRead = 0;
};
