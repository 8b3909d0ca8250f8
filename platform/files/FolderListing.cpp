#include "files/FolderListing.h"

#include "files/FileNames.h"
#include "toolbox/PString.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A listing is reused while its folder's modification time is unchanged. File system clocks
// are coarse: a folder changed just before it was listed could change again without its
// time showing it, so such a listing is not kept.
constexpr std::chrono::milliseconds kSettleTime{50};
constexpr std::size_t kMaxCachedFolders = 64;

// What tells one state of a folder from another.
struct FolderStamp {
    timespec modified{};
    ino_t inode = 0;

    bool operator==(const FolderStamp& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec
            && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct CachedListing {
    FolderStamp stamp;
    FolderItems items;
};

// A pass over a folder by index: its listing and the index that continues it.
struct FolderPass {
    FolderItems items;
    std::size_t next = 0;
};

// The long names of a folder by inode. A map made while the folder had not settled may miss
// an item that came in the same clock tick, and so give a wrong answer either way (a name
// missing, or one taken as the only one that fits): only a settled map is asked again.
struct LongNames {
    FolderStamp stamp;
    bool settled = false;
    std::unordered_map<std::uint64_t, std::string> byInode;
    // The inodes of the long names by the names' hash.
    std::unordered_multimap<std::uint64_t, std::uint64_t> byNameHash;
};

std::mutex gCacheMutex;
std::map<std::string, CachedListing> gCache;
// The listing of each folder that is being stepped through by index.
std::map<std::string, FolderPass> gPasses;
std::map<std::string, LongNames> gLongNames;

// Keeps a map of folders from growing without bound.
template <typename Map>
void MakeRoom(Map& map)
{
    if (map.size() >= kMaxCachedFolders)
        map.clear();
}

std::optional<FolderStamp> StampOf(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderStamp{st.st_mtim, st.st_ino};
}

bool Listable(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path item = folder / name;
    struct stat st {};
    if (::stat(item.c_str(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    struct stat link {};
    return S_ISDIR(st.st_mode) && ::lstat(item.c_str(), &link) == 0 && !S_ISLNK(link.st_mode);
}

// A name of the folder with the type of item that the folder's entry gives (DT_UNKNOWN where
// the file system does not say).
struct FolderName {
    std::string name;
    unsigned char type = DT_UNKNOWN;
};

// Every name of the folder but "." and "..", in the order the folder gives them.
std::vector<FolderName> ReadNames(const std::filesystem::path& folder)
{
    std::vector<FolderName> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(FolderName{std::move(name), entry->d_type});
    }
    ::closedir(dir);
    return names;
}

// In a folder whose items can be looked at, an entry that says it is a regular file or a
// folder (a link says it is a link) is one: only the others are looked at on the disk, so that
// a large folder is listed without a look at each of its files.
FolderContents ReadFolder(const std::filesystem::path& folder)
{
    const bool searchable = ::access(folder.c_str(), X_OK) == 0;
    FolderContents contents;
    for (FolderName& entry : ReadNames(folder)) {
        if (IsSidecarName(entry.name)) {
            contents.withSidecar.push_back(entry.name.substr(2));
            continue;
        }
        const bool known = searchable && (entry.type == DT_REG || entry.type == DT_DIR);
        if (known || Listable(folder, entry.name))
            contents.names.push_back(std::move(entry.name));
    }
    std::sort(contents.names.begin(), contents.names.end());
    std::sort(contents.withSidecar.begin(), contents.withSidecar.end());
    return contents;
}

bool Settled(const timespec& modified)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::seconds(modified.tv_sec) + std::chrono::nanoseconds(modified.tv_nsec) + kSettleTime < now;
}

LongNames ReadLongNames(const std::filesystem::path& folder, const FolderStamp& stamp)
{
    LongNames result{stamp, Settled(stamp.modified), {}, {}};
    for (FolderName& entry : ReadNames(folder)) {
        struct stat st {};
        if (entry.name.size() > Str63::kMaxLength && ::lstat((folder / entry.name).c_str(), &st) == 0) {
            const std::uint64_t hash = LongNameHash(entry.name);
            if (result.byInode.emplace(std::uint64_t(st.st_ino), std::move(entry.name)).second)
                result.byNameHash.emplace(hash, std::uint64_t(st.st_ino));
        }
    }
    return result;
}

// The item of that inode when the map has it and it is still there under that name.
std::optional<std::filesystem::path> Lookup(const LongNames& names, const std::filesystem::path& folder,
                                            std::uint64_t inode)
{
    const auto found = names.byInode.find(inode);
    if (found == names.byInode.end())
        return std::nullopt;
    std::filesystem::path path = folder / found->second;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || std::uint64_t(st.st_ino) != inode)
        return std::nullopt;
    return path;
}

} // namespace

bool FolderContents::HasSidecar(const std::string& name) const
{
    return std::binary_search(withSidecar.begin(), withSidecar.end(), name);
}

FolderItems ListFolder(const std::filesystem::path& folder)
{
    const auto stamp = StampOf(folder);
    if (!stamp)
        return std::make_shared<const FolderContents>();
    const std::string key = folder.string();
    {
        std::lock_guard lock(gCacheMutex);
        const auto it = gCache.find(key);
        if (it != gCache.end() && it->second.stamp == *stamp)
            return it->second.items;
    }
    const bool settled = Settled(stamp->modified);
    FolderItems items = std::make_shared<const FolderContents>(ReadFolder(folder));
    if (!settled)
        return items;
    std::lock_guard lock(gCacheMutex);
    MakeRoom(gCache);
    gCache[key] = CachedListing{*stamp, items};
    return items;
}

FolderItems ListFolderForIndex(const std::filesystem::path& folder, std::size_t index)
{
    const std::string key = folder.string();
    if (index > 1) {
        std::lock_guard lock(gCacheMutex);
        const auto it = gPasses.find(key);
        if (it != gPasses.end() && it->second.next == index) {
            ++it->second.next;
            return it->second.items;
        }
    }
    FolderItems items = ListFolder(folder);
    std::lock_guard lock(gCacheMutex);
    MakeRoom(gPasses);
    gPasses[key] = FolderPass{items, index + 1};
    return items;
}

namespace {

// The answer that the folder's map of long names gives: the kept map while the folder is
// unchanged and was settled when it was read, else the map read again.
template <typename Ask>
std::optional<std::filesystem::path> AskLongNames(const std::filesystem::path& folder, const Ask& ask)
{
    const auto stamp = StampOf(folder);
    if (!stamp)
        return std::nullopt;
    const std::string key = folder.string();
    std::lock_guard lock(gCacheMutex);
    const auto it = gLongNames.find(key);
    if (it != gLongNames.end() && it->second.stamp == *stamp && it->second.settled)
        return ask(it->second);
    MakeRoom(gLongNames);
    return ask(gLongNames.insert_or_assign(key, ReadLongNames(folder, *stamp)).first->second);
}

} // namespace

std::optional<std::filesystem::path> FindLongName(const std::filesystem::path& folder, std::uint64_t inode,
                                                  std::optional<std::uint64_t> nameHash, const LongNameTest& fits,
                                                  const LongNameTest& keepsKind)
{
    return AskLongNames(folder, [&](const LongNames& names) -> std::optional<std::filesystem::path> {
        // Of the names that fit, the item of that inode (looked up at once: a folder may hold
        // thousands of long names, and a set names many of them), else the only one.
        if (const auto own = names.byInode.find(inode);
            own != names.byInode.end() && !IsSidecarName(own->second) && fits(own->second))
            return Lookup(names, folder, inode);
        const std::string* only = nullptr;
        std::size_t fitting = 0;
        const auto consider = [&](const std::string& name) {
            if (IsSidecarName(name) || !fits(name))
                return;
            only = &name;
            ++fitting;
        };
        if (nameHash) {
            const auto [first, last] = names.byNameHash.equal_range(*nameHash);
            for (auto it = first; it != last; ++it)
                consider(names.byInode.at(it->second));
        } else {
            for (const auto& item : names.byInode)
                consider(item.second);
        }
        if (fitting == 1) {
            const std::filesystem::path path = folder / *only;
            struct stat st {};
            return ::lstat(path.c_str(), &st) == 0 ? std::optional(path) : std::nullopt;
        }
        // None fits: the item of that inode renamed, when its name keeps the kind.
        const auto renamed = names.byInode.find(inode);
        if (fitting > 0 || renamed == names.byInode.end() || IsSidecarName(renamed->second)
            || !keepsKind(renamed->second))
            return std::nullopt;
        return Lookup(names, folder, inode);
    });
}
