#include "files/FolderListing.h"

#include "files/FileNames.h"

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

// A listing is reused while its folder's modification time is unchanged. File system clocks
// are coarse: a folder changed just before it was listed could change again without its
// time showing it, so such a listing is not kept.
constexpr std::chrono::milliseconds kSettleTime{50};
constexpr std::size_t kMaxCachedFolders = 64;

struct CachedListing {
    timespec modified{};
    ino_t inode = 0;
    FolderItems names;
};

std::mutex gCacheMutex;
std::map<std::string, CachedListing> gCache;

bool Listable(const std::filesystem::path& folder, const std::string& name)
{
    if (IsSidecarName(name))
        return false;
    const std::filesystem::path item = folder / name;
    struct stat st {};
    if (::stat(item.c_str(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    struct stat link {};
    return S_ISDIR(st.st_mode) && ::lstat(item.c_str(), &link) == 0 && !S_ISLNK(link.st_mode);
}

std::vector<std::string> ReadFolder(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && Listable(folder, name))
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool Settled(const timespec& modified)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::seconds(modified.tv_sec) + std::chrono::nanoseconds(modified.tv_nsec) + kSettleTime < now;
}

} // namespace

FolderItems ListFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::make_shared<const std::vector<std::string>>();
    const std::string key = folder.string();
    {
        std::lock_guard lock(gCacheMutex);
        const auto it = gCache.find(key);
        if (it != gCache.end() && it->second.inode == st.st_ino && it->second.modified.tv_sec == st.st_mtim.tv_sec
            && it->second.modified.tv_nsec == st.st_mtim.tv_nsec)
            return it->second.names;
    }
    const bool settled = Settled(st.st_mtim);
    FolderItems names = std::make_shared<const std::vector<std::string>>(ReadFolder(folder));
    if (!settled)
        return names;
    std::lock_guard lock(gCacheMutex);
    if (gCache.size() >= kMaxCachedFolders)
        gCache.clear();
    gCache[key] = CachedListing{st.st_mtim, st.st_ino, names};
    return names;
}
