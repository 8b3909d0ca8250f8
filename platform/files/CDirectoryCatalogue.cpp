/*
 * Gives folders lasting IDs and file systems negative volume numbers, and keeps both in a text log
 * that processes share. The maps in memory are a replay of that log, in which a later line for an
 * ID replaces the earlier one. Lookups try the maps, then Refresh; when something new must be
 * recorded they take LogLock, read the lines added meanwhile and append their own. The maps are
 * guarded by mMutex, which outer calls such as FolderForID take and helpers such as Relocate and
 * Register expect to be held.
 */
#include "files/CDirectoryCatalogue.h"

#include "toolbox/MacErrors.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr SInt32 kFirstFreeID = 2; // 0 is "none", 1 the parent of "/"
constexpr SInt32 kHighestID = INT32_MAX;
constexpr SInt16 kRootVolume = -1;
constexpr SInt16 kLowestVolume = -32767; // -32768 means "the system disk"

// Relative values in the environment are passed over. With neither variable usable the path is
// empty, and the catalogue then lives in memory alone.
std::filesystem::path CatalogueFile()
{
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        base = std::filesystem::path(home) / ".local/share";
    else
        return {};
    return base / "slidaralive" / "directories";
}

// Paths go one to a line: '%' and line ends are escaped.
std::string EscapePath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '\n' || c == '\r') {
            static const char* const kHex = "0123456789ABCDEF";
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Takes only the capital digits that EscapePath writes; -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes EscapePath: "50%25" becomes "50%". A '%' without two hex digits after it is kept as it
// stands.
std::string UnescapePath(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Holds the log's lock while an ID or volume is chosen, so that processes sharing the log
// never give one ID to two folders.
class LogLock {
public:
    explicit LogLock(const std::filesystem::path& file)
    {
        if (file.empty())
            return;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // A flock lock belongs to this one opening of the file, so ReadNewLines and Append may
        // open and close the log meanwhile without dropping it.
        mFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd >= 0)
            ::flock(mFd, LOCK_EX);
    }
    ~LogLock()
    {
        // Closing the descriptor gives up the lock.
        if (mFd >= 0)
            ::close(mFd);
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    int mFd = -1;
};

} // namespace

CDirectoryCatalogue& CDirectoryCatalogue::Instance()
{
    static CDirectoryCatalogue catalogue;
    return catalogue;
}

CDirectoryCatalogue::CDirectoryCatalogue(std::filesystem::path logFile)
    : mFollowsEnvironment(false)
    , mFile(std::move(logFile))
{
}

OSErr CDirectoryCatalogue::FolderForID(SInt32 dirID, std::filesystem::path& folder)
{
    std::lock_guard lock(mMutex);
    // While checks are held, a folder found once is answered again without a look at the disk.
    if (mHolds > 0) {
        if (const auto checked = mCheckedFolders.find(dirID); checked != mCheckedFolders.end()) {
            folder = checked->second;
            return noErr;
        }
    }
    // A known folder that is still the one recorded needs no look at the log: an ID is
    // given to a folder once, and only a folder that moved or was replaced gets it anew.
    auto it = UsesCurrentFile() ? mEntries.find(dirID) : mEntries.end();
    if (it == mEntries.end() || !IsRecordedFolder(it->second)) {
        Refresh();
        // Looked up again, because Refresh may have emptied the maps or replaced the entry.
        it = mEntries.find(dirID);
        // Relocate changes the entry under the same ID in place, so the path read through it below
        // is the new one.
        if (it == mEntries.end() || (!IsRecordedFolder(it->second) && !Relocate(dirID)))
            return dirNFErr;
    }
    folder = it->second.path;
    if (mHolds > 0)
        mCheckedFolders.emplace(dirID, it->second.path);
    return noErr;
}

SInt32 CDirectoryCatalogue::IDForFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (ec)
        return 0;
    // One spelling for each path, since paths are compared as text: "/a/./b/" and "/a/b" both
    // become "/a/b", while "/" keeps its slash. Links are not resolved here.
    const std::string clean = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    const auto identity = ReadFolderIdentity(clean);
    if (!identity)
        return 0;
    std::lock_guard lock(mMutex);
    // Answers only when path, inode and birth time all agree. A moved folder, or a new one that
    // got an old inode, gives 0 and is left to Register.
    const auto knownID = [&]() -> SInt32 {
        const auto it = mByInode.find({identity->dev, identity->ino});
        if (it == mByInode.end())
            return 0;
        const Entry& known = mEntries[it->second];
        return known.path == clean && known.identity.born == identity->born ? it->second : 0;
    };
    if (UsesCurrentFile()) {
        if (const SInt32 id = knownID())
            return id;
    }
    Refresh();
    if (const SInt32 id = knownID())
        return id;
    LogLock logLock(mFile);
    // Another process may have registered the folder before the lock was gained; reading its line
    // first lets Register find that ID instead of choosing a second one.
    ReadNewLines();
    return Register(clean, *identity);
}

SInt16 CDirectoryCatalogue::VolumeFor(const std::filesystem::path& path)
{
    {
        std::lock_guard lock(mMutex);
        if (const auto checked = mCheckedVolumes.find(path.native()); mHolds > 0 && checked != mCheckedVolumes.end())
            return checked->second;
    }
    // VolumeOnDisk locks mMutex itself, which is why the lock above ends with its block.
    const SInt16 vRefNum = VolumeOnDisk(path);
    std::lock_guard lock(mMutex);
    // A failure (0) is not kept, so the path is tried again next time.
    if (mHolds > 0 && vRefNum != 0)
        mCheckedVolumes.emplace(path.native(), vRefNum);
    return vRefNum;
}

void CDirectoryCatalogue::HoldChecks()
{
    std::lock_guard lock(mMutex);
    ++mHolds;
}

void CDirectoryCatalogue::ReleaseChecks()
{
    std::lock_guard lock(mMutex);
    // Holds nest: only the release that brings the count to 0 forgets the answers. Each release
    // must match an earlier HoldChecks.
    if (--mHolds > 0)
        return;
    mCheckedFolders.clear();
    mCheckedVolumes.clear();
    mMissedSearches.clear();
}

void CDirectoryCatalogue::AddSearchTree(const std::filesystem::path& folder)
{
    std::lock_guard lock(mMutex);
    mSearchTrees.push_back(folder.string());
}

// Drops the tree added last, so additions and removals have to nest.
void CDirectoryCatalogue::RemoveSearchTree()
{
    std::lock_guard lock(mMutex);
    if (!mSearchTrees.empty())
        mSearchTrees.pop_back();
}

// Finds where the folder of this ID is now and records it under the same ID. A search by identity
// comes first; when that finds nothing, or missed a short while ago, whatever folder now stands at
// the old path takes the ID over. False when there is none.
bool CDirectoryCatalogue::Relocate(SInt32 id)
{
    const Entry last = mEntries[id];
    std::optional<std::string> moved;
    if (!RecentlyMissed(id)) {
        // The trees named last are the nearest to the work at hand.
        const std::vector<std::string> trees(mSearchTrees.rbegin(), mSearchTrees.rend());
        moved = MovedFolderSearch(last.identity, trees).Find(last.path);
        if (!moved)
            mMissedSearches[id] = std::chrono::steady_clock::now();
    }
    const std::string path = moved.value_or(last.path);
    const auto identity = ReadFolderIdentity(path);
    if (!identity)
        return false;
    LogLock logLock(mFile);
    ReadNewLines();
    Record(id, {path, *identity});
    return true;
}

// Keeps a costly search from being repeated: a miss counts until the checks are released, or for
// kMissKept when none are held.
bool CDirectoryCatalogue::RecentlyMissed(SInt32 id) const
{
    const auto missed = mMissedSearches.find(id);
    return missed != mMissedSearches.end()
        && (mHolds > 0 || std::chrono::steady_clock::now() - missed->second < kMissKept);
}

// The volume number of the file system that path is on, chosen and logged if it is new; 0 when the
// path cannot be examined or the numbers have run out.
SInt16 CDirectoryCatalogue::VolumeOnDisk(const std::filesystem::path& path)
{
    // The file system that holds "/" stays for the program's life.
    static const std::optional<dev_t> rootDevice = []() -> std::optional<dev_t> {
        struct stat root {};
        return ::stat("/", &root) == 0 ? std::optional<dev_t>(root.st_dev) : std::nullopt;
    }();
    struct stat st {};
    if (!rootDevice || ::stat(path.c_str(), &st) != 0)
        return 0;
    if (st.st_dev == *rootDevice)
        return kRootVolume;
    std::lock_guard lock(mMutex);
    if (UsesCurrentFile()) {
        if (const auto it = mVolumes.find(st.st_dev); it != mVolumes.end())
            return it->second;
    }
    Refresh();
    if (const auto it = mVolumes.find(st.st_dev); it != mVolumes.end())
        return it->second;
    LogLock logLock(mFile);
    ReadNewLines();
    if (const auto it = mVolumes.find(st.st_dev); it != mVolumes.end())
        return it->second;
    // Numbers are handed out downwards from the root's -1: the first other file system gets -2,
    // and with -2 and -3 taken the next gets -4.
    SInt16 lowest = kRootVolume;
    for (const auto& [dev, vRefNum] : mVolumes)
        lowest = std::min(lowest, vRefNum);
    if (lowest <= kLowestVolume)
        return 0;
    const SInt16 vRefNum = static_cast<SInt16>(lowest - 1);
    mVolumes[st.st_dev] = vRefNum;
    Append("V " + std::to_string(vRefNum) + " " + std::to_string(st.st_dev));
    return vRefNum;
}

// Tells whether the maps come from the log that the environment names now. False only costs the
// caller a Refresh, as happens when there is no log.
bool CDirectoryCatalogue::UsesCurrentFile() const
{
    return !mFile.empty() && CatalogueFile() == mFile;
}

bool CDirectoryCatalogue::IsRecordedFolder(const Entry& entry)
{
    return ReadFolderIdentity(entry.path) == entry.identity;
}

void CDirectoryCatalogue::Refresh()
{
    const std::filesystem::path file = mFollowsEnvironment ? CatalogueFile() : mFile;
    // IDs and volume numbers mean something only within their own log, so a change of file drops
    // them all and reads from the start.
    if (file != mFile) {
        mFile = file;
        mReadOffset = 0;
        mEntries.clear();
        mByPath.clear();
        mByInode.clear();
        mVolumes.clear();
        mMissedSearches.clear();
    }
    ReadNewLines();
}

void CDirectoryCatalogue::ReadNewLines()
{
    if (mFile.empty())
        return;
    const int fd = ::open(mFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    // Reads on from the last whole line applied, until the end of the file.
    while ((got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(mReadOffset + SInt64(text.size())))) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    // Moves past whole lines only: if 100 bytes came and the last line end is the 80th, the offset
    // grows by 80 and the other 20 are read again next time.
    mReadOffset += static_cast<SInt64>(ApplyLines(text));
}

std::size_t CDirectoryCatalogue::ReadLog(std::string_view text)
{
    std::lock_guard lock(mMutex);
    return ApplyLines(text);
}

std::size_t CDirectoryCatalogue::ApplyLines(std::string_view text)
{
    // Only whole lines: another process may be writing the last one.
    const std::size_t end = text.rfind('\n');
    if (end == std::string_view::npos)
        return 0;
    std::istringstream lines(std::string(text.substr(0, end + 1)));
    for (std::string line; std::getline(lines, line);)
        ApplyLine(line);
    return end + 1;
}

// A folder's line is "D id dev inode born path", a volume's "V number dev". Lines of another kind,
// or with numbers out of range, are passed over.
void CDirectoryCatalogue::ApplyLine(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "D") {
        long long id = 0;
        unsigned long long dev = 0;
        unsigned long long ino = 0;
        long long born = 0;
        in >> id >> dev >> ino >> born;
        // Takes the one space before the path, so that a path's own leading spaces survive.
        in.get();
        std::string path;
        std::getline(in, path);
        if (in.fail() && !in.eof())
            return;
        if (id >= kFirstFreeID && id <= kHighestID && !path.empty() && path[0] == '/')
            Remember(static_cast<SInt32>(id),
                     {UnescapePath(path), {static_cast<dev_t>(dev), static_cast<ino_t>(ino), born}});
    } else if (kind == "V") {
        long long vRefNum = 0;
        unsigned long long dev = 0;
        in >> vRefNum >> dev;
        // The root's -1 is refused as well: VolumeOnDisk answers it without the map and does not
        // log it.
        if (!in.fail() && vRefNum < kRootVolume && vRefNum >= kLowestVolume)
            mVolumes[static_cast<dev_t>(dev)] = static_cast<SInt16>(vRefNum);
    }
}

// Leaves mReadOffset alone, so the next ReadNewLines reads this line back and sets the same values
// again. Without a log nothing is written.
void CDirectoryCatalogue::Append(const std::string& line)
{
    if (mFile.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(mFile.parent_path(), ec);
    const int fd = ::open(mFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    // One write per line keeps lines whole when processes share the file.
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// Keeps mByPath and mByInode in step with mEntries. The ID's old path and inode are dropped only
// if they still lead to it: when ID 7 has taken over the path of ID 5, moving 5 must not erase 7's
// path.
void CDirectoryCatalogue::Remember(SInt32 id, const Entry& entry)
{
    if (const auto old = mEntries.find(id); old != mEntries.end()) {
        if (const auto p = mByPath.find(old->second.path); p != mByPath.end() && p->second == id)
            mByPath.erase(p);
        const Identity& was = old->second.identity;
        if (const auto i = mByInode.find({was.dev, was.ino}); i != mByInode.end() && i->second == id)
            mByInode.erase(i);
    }
    mEntries[id] = entry;
    mMissedSearches.erase(id);
    mByPath[entry.path] = id;
    mByInode[{entry.identity.dev, entry.identity.ino}] = id;
}

// Prefers the inode number itself when it fits the range and is free.
SInt32 CDirectoryCatalogue::NewID(ino_t ino) const
{
    if (ino >= static_cast<ino_t>(kFirstFreeID) && ino <= static_cast<ino_t>(kHighestID)
        && mEntries.find(static_cast<SInt32>(ino)) == mEntries.end())
        return static_cast<SInt32>(ino);
    // Otherwise counts down from the top to the first gap, which works because mEntries is sorted
    // by ID: with 2147483647 and 2147483646 taken it gives 2147483645.
    SInt32 id = kHighestID;
    for (auto it = mEntries.rbegin(); it != mEntries.rend() && it->first == id; ++it)
        --id;
    return id;
}

// Needs the log's lock held and its new lines read; otherwise two processes could choose the same
// ID for different folders.
SInt32 CDirectoryCatalogue::Register(const std::string& path, const Identity& identity)
{
    SInt32 id = 0;
    const auto byInode = mByInode.find({identity.dev, identity.ino});
    // The birth time has to agree too, since a file system may give a deleted folder's inode to a
    // new one.
    const bool sameFolder = byInode != mByInode.end() && mEntries[byInode->second].identity.born == identity.born;
    if (sameFolder) {
        id = byInode->second;
        const Entry& known = mEntries[id];
        const auto there = ReadFolderIdentity(known.path);
        // Another path to the same folder (a link) keeps the first; a moved folder is followed.
        if (known.path == path || (there && there->dev == identity.dev && there->ino == identity.ino))
            return id;
    } else if (const auto byPath = mByPath.find(path); byPath != mByPath.end()) {
        id = byPath->second; // the folder at this path was replaced
    } else {
        id = NewID(identity.ino);
    }
    Record(id, {path, identity});
    return id;
}

void CDirectoryCatalogue::Record(SInt32 id, const Entry& entry)
{
    Remember(id, entry);
    const Identity& identity = entry.identity;
    // The path comes last because it may hold spaces; escaping its line ends keeps the record on
    // one line.
    Append("D " + std::to_string(id) + " " + std::to_string(identity.dev) + " " + std::to_string(identity.ino) + " "
           + std::to_string(identity.born) + " " + EscapePath(entry.path));
}
