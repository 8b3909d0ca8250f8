/*
 * Looks for a folder by identity, breadth first, in a widening set of places around its last path.
 * Find chooses the roots and depths, FindBelow walks one root level by level, and ReadFolder reads
 * a single folder and compares its entries with the identity. The passes share the record of
 * folders read and the count against the bound, so a later pass continues through known folders
 * cheaply. Both last as long as the object, so one object serves one search.
 */
#include "files/MovedFolderSearch.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <sys/sysmacros.h>

std::optional<FolderIdentity> ReadFolderIdentity(const std::string& path)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0 || !S_ISDIR(sx.stx_mode))
        return std::nullopt;
    FolderIdentity identity{::makedev(sx.stx_dev_major, sx.stx_dev_minor), static_cast<ino_t>(sx.stx_ino), 0};
    // Birth time in nanoseconds: 2 s and 5 ns give 2000000005. Without it born stays 0, and
    // identities compare by device and inode alone.
    if ((sx.stx_mask & STATX_BTIME) != 0)
        identity.born = sx.stx_btime.tv_sec * 1'000'000'000LL + sx.stx_btime.tv_nsec;
    return identity;
}

MovedFolderSearch::MovedFolderSearch(const FolderIdentity& identity, std::vector<std::string> alsoIn)
    : mIdentity(identity)
    , mAlsoIn(std::move(alsoIn))
{
}

std::optional<std::string> MovedFolderSearch::Find(const std::string& lastPath)
{
    // The nearest former parent that is still there, and those above it.
    std::filesystem::path parent = std::filesystem::path(lastPath).parent_path();
    // Stops at the root at the latest, since "/" has no relative path.
    while (parent.has_relative_path() && !ReadFolderIdentity(parent.string()))
        parent = parent.parent_path();
    std::vector<std::string> parents;
    // For /a/b/c/pics with c still there, the parents are /a/b/c, /a/b and /a, nearest first.
    for (int level = 0; level < kParentLevels; ++level) {
        parents.push_back(parent.string());
        if (!parent.has_relative_path())
            break;
        parent = parent.parent_path();
    }
    for (const std::string& former : parents) {
        if (auto found = FindBelow(former, kDepthBelowParent))
            return found;
    }
    for (const std::string& tree : mAlsoIn) {
        if (auto found = FindBelow(tree, kDepthBelowTree))
            return found;
    }
    // A move into a neighbouring tree (a/b/c/pics to a/d/e/pics): one level deeper below each
    // former parent, through the folders read already.
    for (const std::string& former : parents) {
        // In that example /a reaches d and e at depth 2, but pics inside e only at depth 3.
        if (auto found = FindBelow(former, kDepthBelowParent + 1))
            return found;
    }
    return std::nullopt;
}

std::optional<std::string> MovedFolderSearch::FindBelow(const std::string& root, int depth)
{
    std::vector<std::string> level{root};
    // Each round compares the entries of one level, so depth 2 covers root's children and
    // grandchildren. The root itself is not compared.
    for (int d = 0; d < depth && !level.empty(); ++d) {
        std::vector<std::string> next;
        for (const std::string& folder : level) {
            std::optional<std::string> found;
            std::vector<std::string> below = ReadFolder(folder, found);
            if (found)
                return found;
            next.insert(next.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
        }
        level = std::move(next);
    }
    return std::nullopt;
}

std::vector<std::string> MovedFolderSearch::ReadFolder(const std::string& folder, std::optional<std::string>& found)
{
    std::vector<std::string> folders;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != mIdentity.dev)
        return folders;
    // A folder reached again (from another former parent, or by a deeper pass) is read once:
    // its sub-folders are those it had then, and it did not hold the one looked for.
    const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
    if (const auto read = mRead.find(key); read != mRead.end())
        return read->second;
    // Past the bound, folders already read still answer from the record above, so the search ends
    // by running out of new ones.
    if (mFoldersRead >= kMaxFoldersRead)
        return folders;
    ++mFoldersRead;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return folders;
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // DT_UNKNOWN passes because some file systems do not give the type; the lstat below
        // decides.
        if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
            continue;
        const std::string path = prefix + name;
        struct stat item {};
        if (::lstat(path.c_str(), &item) != 0 || !S_ISDIR(item.st_mode) || item.st_dev != mIdentity.dev)
            continue;
        // The inode test is cheap and rules out nearly every entry; the full identity then rules
        // out a later folder that reuses the number.
        if (item.st_ino == mIdentity.ino && ReadFolderIdentity(path) == mIdentity) {
            found = path;
            break;
        }
        folders.push_back(path);
    }
    ::closedir(dir);
    // readdir gives no fixed order; sorting makes the walk, and what it reads before the bound,
    // repeatable.
    std::sort(folders.begin(), folders.end());
    mRead.emplace(key, folders);
    return folders;
}
