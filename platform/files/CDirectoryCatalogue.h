// The per-user directory catalogue: every folder the program names gets a stable directory
// ID (its inode number where that fits and is free), and every file system a volume
// reference number (-1 for the one holding "/"). Kept in $XDG_DATA_HOME/slidaralive as an
// append-only log that several processes may share; checked against the disk on every use.
// The log is read again only when the disk shows a folder other than the one recorded.
// A folder's ID follows it when it is renamed or moved within its file system: a folder not
// at its recorded path is looked for near it (MovedFolderSearch) and recorded where it is
// found; failing that, a folder that took its place at the path takes its ID.
#pragma once

#include "files/MovedFolderSearch.h"
#include "toolbox/MacTypes.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

class CDirectoryCatalogue {
public:
    // The user's catalogue, which follows $XDG_DATA_HOME.
    static CDirectoryCatalogue& Instance();
    // A catalogue of its own, kept in logFile; with an empty path it is kept in memory alone.
    explicit CDirectoryCatalogue(std::filesystem::path logFile);

    // The folder that dirID names (the volume is not needed: IDs are unique in the catalogue).
    // dirNFErr when the ID is unknown or its folder has gone.
    OSErr FolderForID(SInt32 dirID, std::filesystem::path& folder);
    // The ID of an existing folder, registering it when new (0 when it is not a folder).
    SInt32 IDForFolder(const std::filesystem::path& folder);
    // The volume reference number of the file system holding path (0 when it cannot be read).
    SInt16 VolumeFor(const std::filesystem::path& path);
    // Takes the whole lines of a log's text, as they are read from the log file (a damaged
    // line is skipped); the bytes taken.
    std::size_t ReadLog(std::string_view text);

    // While held (StFolderChecksHeld), a folder found where it was recorded and a path's
    // volume are taken again without a look at the disk.
    void HoldChecks();
    void ReleaseChecks();

    // A folder whose tree a moved folder is also looked for in, after the places near its
    // last one, until it is taken back (the last one added is taken back first).
    void AddSearchTree(const std::filesystem::path& folder);
    void RemoveSearchTree();

private:
    using Identity = FolderIdentity;
    struct Entry {
        std::string path;
        Identity identity;
    };
    // A search that found nothing is not made again for the ID while checks are held, or for
    // this long.
    static constexpr std::chrono::seconds kMissKept{2};

    CDirectoryCatalogue() = default;
    // The log in use is the one the environment names now.
    bool UsesCurrentFile() const;
    // The entry's path leads to the very folder it recorded.
    static bool IsRecordedFolder(const Entry& entry);
    SInt16 VolumeOnDisk(const std::filesystem::path& path);
    void Refresh();
    void ReadNewLines();
    std::size_t ApplyLines(std::string_view text);
    void ApplyLine(const std::string& line);
    void Append(const std::string& line);
    void Remember(SInt32 id, const Entry& entry);
    SInt32 NewID(ino_t ino) const;
    SInt32 Register(const std::string& path, const Identity& identity);
    // Remembers the entry under the ID and adds it to the log.
    void Record(SInt32 id, const Entry& entry);
    // The entry's folder where it is now: the folder itself where it moved to, else the one
    // that took its place; the ID then leads there. False when there is neither.
    bool Relocate(SInt32 id);
    bool RecentlyMissed(SInt32 id) const;

    std::mutex mMutex;
    bool mFollowsEnvironment = true;
    std::filesystem::path mFile;
    SInt64 mReadOffset = 0;
    std::map<SInt32, Entry> mEntries;
    std::unordered_map<std::string, SInt32> mByPath;
    std::map<std::pair<dev_t, ino_t>, SInt32> mByInode;
    std::map<dev_t, SInt16> mVolumes;
    int mHolds = 0;
    std::unordered_map<SInt32, std::string> mCheckedFolders;
    std::unordered_map<std::string, SInt16> mCheckedVolumes;
    std::unordered_map<SInt32, std::chrono::steady_clock::time_point> mMissedSearches;
    std::vector<std::string> mSearchTrees;
};
