#include "files/Aliases.h"

#include "files/Files.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/MacErrors.h"

#include <climits>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Stored record: 'SLAL', version (u16), 0 (u16), device (u64), inode (u64), birth time
// (s64 seconds, u32 nanoseconds; 0 when the file system keeps none), path length (u32), the
// absolute path's bytes. The birth time tells the file from a later one that got its inode.
constexpr UInt32 kAliasMagic = 'SLAL';
constexpr UInt16 kAliasVersion = 1;
constexpr std::size_t kAliasHeaderSize = 40;
// A moved file is looked for among this many items below its old folder and a few above.
constexpr int kSearchBudget = 50000;
constexpr int kSearchDepth = 8;
constexpr int kSearchLevelsUp = 3;

using FileIdentity = AliasRecord::Identity;

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path, bool followLinks = true)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), followLinks ? 0 : AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    FileIdentity id{::makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino, 0, 0};
    if ((sx.stx_mask & STATX_BTIME) != 0) {
        id.bornSeconds = sx.stx_btime.tv_sec;
        id.bornNanoseconds = sx.stx_btime.tv_nsec;
    }
    return id;
}

// Depth-first search of folder for the item (device, inode), within the budget, staying on
// its file system and off symbolic links; skip names a subtree already searched.
std::optional<std::filesystem::path> SearchFolder(const std::filesystem::path& folder, const AliasRecord& record,
                                                  const std::filesystem::path& skip, int depth, int& budget)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> subfolders;
    while (const dirent* entry = ::readdir(dir)) {
        if (--budget < 0)
            break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::filesystem::path item = folder / name;
        struct stat st {};
        if (::lstat(item.c_str(), &st) != 0 || st.st_dev != record.identity.device)
            continue;
        if (st.st_ino == record.identity.inode && !S_ISLNK(st.st_mode) && IdentityOf(item, false) == record.identity) {
            found = item;
            break;
        }
        if (S_ISDIR(st.st_mode) && item != skip)
            subfolders.push_back(item);
    }
    ::closedir(dir);
    for (std::size_t i = 0; !found && depth > 0 && budget > 0 && i < subfolders.size(); ++i)
        found = SearchFolder(subfolders[i], record, skip, depth - 1, budget);
    return found;
}

// Looks below the old folder first, then below each folder further up.
std::optional<std::filesystem::path> FindMoved(const AliasRecord& record)
{
    int budget = kSearchBudget;
    std::filesystem::path skip;
    std::filesystem::path folder = std::filesystem::path(record.path).parent_path();
    for (int level = 0; level <= kSearchLevelsUp && budget > 0; ++level, folder = folder.parent_path()) {
        if (auto found = SearchFolder(folder, record, skip, kSearchDepth, budget))
            return found;
        if (folder == folder.root_path())
            break;
        skip = folder;
    }
    return std::nullopt;
}

} // namespace

std::vector<UInt8> StoreAliasRecord(const AliasRecord& record)
{
    std::vector<UInt8> out(kAliasHeaderSize + record.path.size(), 0);
    StoreU32(out.data(), kAliasMagic);
    StoreU16(out.data() + 4, kAliasVersion);
    StoreU64(out.data() + 8, record.identity.device);
    StoreU64(out.data() + 16, record.identity.inode);
    StoreU64(out.data() + 24, static_cast<UInt64>(record.identity.bornSeconds));
    StoreU32(out.data() + 32, record.identity.bornNanoseconds);
    StoreU32(out.data() + 36, static_cast<UInt32>(record.path.size()));
    std::memcpy(out.data() + kAliasHeaderSize, record.path.data(), record.path.size());
    return out;
}

std::optional<AliasRecord> LoadAliasRecord(std::span<const UInt8> in)
{
    if (in.size() < kAliasHeaderSize || LoadU32(in.data()) != kAliasMagic || LoadU16(in.data() + 4) != kAliasVersion)
        return std::nullopt;
    const UInt32 length = LoadU32(in.data() + 36);
    if (length == 0 || length > PATH_MAX || length != in.size() - kAliasHeaderSize)
        return std::nullopt;
    const FileIdentity identity{LoadU64(in.data() + 8), LoadU64(in.data() + 16),
                                static_cast<SInt64>(LoadU64(in.data() + 24)), LoadU32(in.data() + 32)};
    AliasRecord record{identity, std::string(reinterpret_cast<const char*>(in.data() + kAliasHeaderSize), length)};
    if (record.path[0] != '/' || record.path.find('\0') != std::string::npos)
        return std::nullopt;
    return record;
}

OSErr NewAlias(const FSSpec* fromFile, const FSSpec& target, AliasHandle& alias)
{
    (void)fromFile;
    alias = nullptr;
    const auto path = FSpGetPath(target);
    const auto identity = path ? IdentityOf(*path) : std::nullopt;
    if (!identity)
        return fnfErr;
    const AliasRecord record{*identity, path->string()};
    alias = NewHandle(0);
    if (alias == nullptr)
        return memFullErr;
    alias->bytes = StoreAliasRecord(record);
    return noErr;
}

OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec& target, Boolean& wasChanged)
{
    (void)fromFile;
    wasChanged = false;
    if (alias == nullptr)
        return nilHandleErr;
    auto record = LoadAliasRecord(alias->bytes);
    if (!record)
        return paramErr;
    // The file at the recorded path wins: a file saved by replacement has a new inode.
    std::optional<std::filesystem::path> found;
    auto identity = IdentityOf(record->path);
    if (identity)
        found = record->path;
    else if ((found = FindMoved(*record)))
        identity = IdentityOf(*found);
    if (!found || !identity)
        return fnfErr;
    if (found->string() != record->path || *identity != record->identity) {
        alias->bytes = StoreAliasRecord(AliasRecord{*identity, found->string()});
        wasChanged = true;
    }
    return FSpFromPath(*found, target);
}
