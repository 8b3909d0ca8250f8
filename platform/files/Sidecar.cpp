#include "files/Sidecar.h"

#include "files/FileBytes.h"
#include "files/FileErrors.h"
#include "files/ReplacingFile.h"
#include "files/TypeMapping.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/Handles.h"
#include "toolbox/MacErrors.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sidecar holds at most a resource fork of the largest block plus its headers.
constexpr SInt64 kMaxSidecarSize = kMaxHandleSize + 65536;
// Flags that the Finder sets on its own and that say nothing about the file.
constexpr UInt16 kIgnoredFlags = kHasBeenInited;

bool IsRegularFile(const std::filesystem::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// How much of a sidecar's start is read at once: its entry table and, as sidecars are
// written, the Finder information behind it; and the whole of a sidecar holding a preview cache.
constexpr std::size_t kSidecarHeadSize = 65536;

// The last sidecar that a look at its start read whole, on this thread: a file opened for its
// resources (a slide's preview cache) has just had its Finder information read.
struct RecentSidecar {
    std::string path;
    FileStamp stamp;
    std::vector<UInt8> bytes;
};
thread_local RecentSidecar tRecentSidecar;

// A file's times move in the kernel's coarse ticks: a write in place within the tick of the
// last change would leave its stamp as it was. A sidecar changed as long ago as a few ticks
// gets a later stamp from any write.
bool ChangedLongAgo(const FileStamp& stamp)
{
    constexpr SInt64 kFewTicks = 50'000'000; // nanoseconds
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return SInt64(now.tv_sec) * 1'000'000'000 + now.tv_nsec - stamp.changed > kFewTicks;
}

// The recent sidecar's bytes when it is still that sidecar, unchanged; they are taken once.
bool TakeRecentSidecar(const std::filesystem::path& sidecar, std::vector<UInt8>& bytes)
{
    RecentSidecar& recent = tRecentSidecar;
    if (recent.path.empty() || recent.path != sidecar.native())
        return false;
    recent.path.clear();
    if (StampOf(sidecar) != recent.stamp)
        return false;
    bytes = std::move(recent.bytes);
    return true;
}

struct SidecarHead {
    std::vector<UInt8> bytes;
    std::vector<AppleDoubleDescriptor> index;
    bool whole = false;   // bytes hold the whole sidecar, changed long enough ago
    FileStamp stamp;
};

// Keeps a whole sidecar's bytes for the next look at its resource fork on this thread; moved,
// not copied, once the head has been looked at.
void KeepRecentSidecar(const std::filesystem::path& sidecar, SidecarHead& head)
{
    if (head.whole)
        tRecentSidecar = RecentSidecar{sidecar.native(), head.stamp, std::move(head.bytes)};
}

// The sidecar's start and its entry table, read without the entries (a sidecar may hold a
// large fork); one read for the usual sidecar.
std::optional<SidecarHead> ReadSidecarHead(const std::filesystem::path& sidecar)
{
    constexpr std::size_t kHeaderSize = 26;
    constexpr std::size_t kDescriptorSize = 12;
    SidecarHead head;
    UInt64 size = 0;
    tRecentSidecar.path.clear();
    if (ReadFileRange(sidecar, 0, kSidecarHeadSize, head.bytes, size, &head.stamp) != noErr
        || head.bytes.size() < kHeaderSize)
        return std::nullopt;
    head.whole = head.bytes.size() == size && ChangedLongAgo(head.stamp);
    const std::size_t tableSize = kHeaderSize + kDescriptorSize * std::size_t(LoadU16(head.bytes.data() + 24));
    if (tableSize > head.bytes.size() && ReadFileRange(sidecar, 0, tableSize, head.bytes, size) != noErr)
        return std::nullopt;
    const std::span<const UInt8> table(head.bytes.data(), std::min(tableSize, head.bytes.size()));
    if (!ParseAppleDoubleIndex(table, size, head.index))
        return std::nullopt;
    return head;
}

const AppleDoubleDescriptor* FindEntry(const SidecarHead& head, UInt32 id)
{
    for (const AppleDoubleDescriptor& d : head.index)
        if (d.id == id)
            return &d;
    return nullptr;
}

// The Finder information stored in the sidecar, if any.
std::optional<FInfo> StoredFInfo(const std::filesystem::path& file, const SidecarHead& head)
{
    const AppleDoubleDescriptor* entry = FindEntry(head, kAppleDoubleFinderInfo);
    if (!entry || entry->length < kFInfoStoredSize)
        return std::nullopt;
    if (entry->offset + kFInfoStoredSize <= head.bytes.size())
        return LoadFInfo(head.bytes.data() + entry->offset);
    std::vector<UInt8> bytes;
    UInt64 size = 0;
    if (ReadFileRange(SidecarPath(file), entry->offset, kFInfoStoredSize, bytes, size) != noErr
        || bytes.size() < kFInfoStoredSize)
        return std::nullopt;
    return LoadFInfo(bytes.data());
}

// The sidecar that a write updates: empty when there is none or it is damaged. A sidecar that
// is there but cannot be read gives its error, so that the write does not drop what it holds.
OSErr SidecarToUpdate(const std::filesystem::path& file, AppleDouble& sidecar)
{
    std::vector<UInt8> bytes;
    const OSErr err = ReadWholeFile(SidecarPath(file), bytes, kMaxSidecarSize);
    if (err != noErr && err != fnfErr)
        return err;
    if (err == fnfErr || !ParseAppleDouble(bytes, sidecar))
        sidecar = AppleDouble{};
    return noErr;
}

// A creator code alone never makes a sidecar: files meant for other programs (exported
// pictures, pages, XML, movies) keep the type their name implies and get no "._" file.
bool IsImplied(const FInfo& info, const FInfo& implied)
{
    return info.fdType == implied.fdType && (info.fdFlags & ~kIgnoredFlags) == implied.fdFlags
        && info.fdLocation == Point{} && info.fdFldr == 0;
}

} // namespace

std::filesystem::path SidecarPath(const std::filesystem::path& file)
{
    return file.parent_path() / ("._" + file.filename().string());
}

std::optional<AppleDouble> ReadSidecar(const std::filesystem::path& file)
{
    std::vector<UInt8> bytes;
    AppleDouble sidecar;
    if (ReadWholeFile(SidecarPath(file), bytes, kMaxSidecarSize) != noErr || !ParseAppleDouble(bytes, sidecar))
        return std::nullopt;
    return sidecar;
}

OSErr WriteSidecar(const std::filesystem::path& file, const AppleDouble& sidecar)
{
    const std::filesystem::path path = SidecarPath(file);
    // Sidecars are written often (preview caches) and are not worth a flush to the disk each.
    if (!sidecar.IsEmpty())
        return WriteFileReplacing(path, BuildAppleDouble(sidecar), false);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return LastOSErr();
    return noErr;
}

FInfo ImpliedFInfo(const std::filesystem::path& file, std::vector<UInt8>* head, std::optional<UInt64> regularSize)
{
    const std::string name = file.filename().string();
    FInfo info;
    if (ICMapFilename(Str255(name), info.fdType, info.fdCreator) != noErr) {
        std::vector<UInt8> read;
        const OSErr err = regularSize ? ReadRegularFileHead(file, read, kSniffLength, *regularSize)
                                      : ReadFileHead(file, read, kSniffLength);
        if (err == noErr)
            info.fdType = SniffFileType(read);
        info.fdCreator = info.fdType != 0 ? CreatorForType(info.fdType) : 0;
        if (head != nullptr)
            *head = std::move(read);
    }
    if (name.starts_with('.'))
        info.fdFlags = kIsInvisible;
    return info;
}

SidecarSummary ReadSidecarSummary(const std::filesystem::path& file)
{
    SidecarSummary summary;
    const std::filesystem::path sidecar = SidecarPath(file);
    auto head = ReadSidecarHead(sidecar);
    if (!head)
        return summary;
    summary.finderInfo = StoredFInfo(file, *head);
    if (const AppleDoubleDescriptor* fork = FindEntry(*head, kAppleDoubleResourceFork))
        summary.forkLength = static_cast<SInt64>(fork->length);
    KeepRecentSidecar(sidecar, *head);
    return summary;
}

FInfo ReadFinderInfo(const std::filesystem::path& file)
{
    return FinderInfoOver(file, ReadSidecarSummary(file).finderInfo);
}

FInfo FinderInfoOver(const std::filesystem::path& file, const std::optional<FInfo>& stored,
                     std::vector<UInt8>* head, std::optional<UInt64> regularSize)
{
    if (!stored)
        return ImpliedFInfo(file, head, regularSize);
    FInfo info = *stored;
    if (info.fdType == 0 && info.fdCreator == 0) {
        const FInfo implied = ImpliedFInfo(file, head, regularSize);
        info.fdType = implied.fdType;
        info.fdCreator = implied.fdCreator;
        info.fdFlags |= implied.fdFlags;
    }
    return info;
}

OSErr WriteFinderInfo(const std::filesystem::path& file, const FInfo& info)
{
    if (!IsRegularFile(file))
        return fnfErr;
    AppleDouble sidecar;
    if (const OSErr err = SidecarToUpdate(file, sidecar); err != noErr)
        return err;
    if (sidecar.Find(kAppleDoubleFinderInfo) == nullptr && IsImplied(info, ImpliedFInfo(file)))
        return noErr;
    sidecar.SetFInfo(info);
    return WriteSidecar(file, sidecar);
}

OSErr ReadResourceFork(const std::filesystem::path& file, std::vector<UInt8>& bytes)
{
    if (!IsRegularFile(file))
        return fnfErr;
    // The fork is cut out of the sidecar's bytes where they lie, without copying the others.
    std::vector<AppleDoubleDescriptor> index;
    const std::filesystem::path sidecar = SidecarPath(file);
    const bool read = TakeRecentSidecar(sidecar, bytes) || ReadWholeFile(sidecar, bytes, kMaxSidecarSize) == noErr;
    if (!read || !ParseAppleDoubleIndex(bytes, bytes.size(), index)) {
        bytes.clear();
        return noErr;
    }
    const auto fork = std::find_if(index.begin(), index.end(),
                                   [](const AppleDoubleDescriptor& d) { return d.id == kAppleDoubleResourceFork; });
    if (fork == index.end()) {
        bytes.clear();
        return noErr;
    }
    bytes.erase(bytes.begin() + std::ptrdiff_t(fork->offset + fork->length), bytes.end());
    bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(fork->offset));
    return noErr;
}

SInt64 ResourceForkLength(const std::filesystem::path& file)
{
    return ReadSidecarSummary(file).forkLength;
}

OSErr WriteResourceFork(const std::filesystem::path& file, std::span<const UInt8> bytes)
{
    if (!IsRegularFile(file))
        return fnfErr;
    if (static_cast<SInt64>(bytes.size()) > kMaxHandleSize)
        return memFullErr;
    AppleDouble sidecar;
    if (const OSErr err = SidecarToUpdate(file, sidecar); err != noErr)
        return err;
    if (bytes.empty())
        sidecar.Remove(kAppleDoubleResourceFork);
    else
        sidecar.FindOrAdd(kAppleDoubleResourceFork).bytes.assign(bytes.begin(), bytes.end());
    return WriteSidecar(file, sidecar);
}
