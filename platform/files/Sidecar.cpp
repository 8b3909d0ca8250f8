#include "files/Sidecar.h"

#include "files/FileBytes.h"
#include "files/FileErrors.h"
#include "files/ReplacingFile.h"
#include "files/TypeMapping.h"
#include "toolbox/ByteOrder.h"
#include "toolbox/Handles.h"
#include "toolbox/MacErrors.h"

#include <cerrno>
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

// The sidecar's entry table, read without the entries (a sidecar may hold a large fork).
std::optional<std::vector<AppleDoubleDescriptor>> ReadSidecarIndex(const std::filesystem::path& sidecar)
{
    constexpr std::size_t kHeaderSize = 26;
    constexpr std::size_t kDescriptorSize = 12;
    std::vector<UInt8> head;
    UInt64 size = 0;
    if (ReadFileRange(sidecar, 0, kHeaderSize, head, size) != noErr || head.size() < kHeaderSize)
        return std::nullopt;
    const std::size_t tableSize = kHeaderSize + kDescriptorSize * std::size_t(LoadU16(head.data() + 24));
    std::vector<AppleDoubleDescriptor> index;
    if (ReadFileRange(sidecar, 0, tableSize, head, size) != noErr || !ParseAppleDoubleIndex(head, size, index))
        return std::nullopt;
    return index;
}

std::optional<AppleDoubleDescriptor> FindEntry(const std::filesystem::path& file, UInt32 id)
{
    const auto index = ReadSidecarIndex(SidecarPath(file));
    if (!index)
        return std::nullopt;
    for (const AppleDoubleDescriptor& d : *index)
        if (d.id == id)
            return d;
    return std::nullopt;
}

// The Finder information stored in the sidecar, if any.
std::optional<FInfo> StoredFInfo(const std::filesystem::path& file)
{
    const auto entry = FindEntry(file, kAppleDoubleFinderInfo);
    std::vector<UInt8> bytes;
    UInt64 size = 0;
    if (!entry || entry->length < kFInfoStoredSize
        || ReadFileRange(SidecarPath(file), entry->offset, kFInfoStoredSize, bytes, size) != noErr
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

FInfo ImpliedFInfo(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    FInfo info;
    if (ICMapFilename(Str255(name), info.fdType, info.fdCreator) != noErr) {
        std::vector<UInt8> head;
        if (ReadFileHead(file, head, kSniffLength) == noErr)
            info.fdType = SniffFileType(head);
        info.fdCreator = info.fdType != 0 ? CreatorForType(info.fdType) : 0;
    }
    if (name.starts_with('.'))
        info.fdFlags = kIsInvisible;
    return info;
}

FInfo ReadFinderInfo(const std::filesystem::path& file)
{
    const auto stored = StoredFInfo(file);
    if (!stored)
        return ImpliedFInfo(file);
    FInfo info = *stored;
    if (info.fdType == 0 && info.fdCreator == 0) {
        const FInfo implied = ImpliedFInfo(file);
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
    const auto sidecar = ReadSidecar(file);
    const auto fork = sidecar ? sidecar->ResourceFork() : std::span<const UInt8>();
    bytes.assign(fork.begin(), fork.end());
    return noErr;
}

SInt64 ResourceForkLength(const std::filesystem::path& file)
{
    const auto entry = FindEntry(file, kAppleDoubleResourceFork);
    return entry ? static_cast<SInt64>(entry->length) : 0;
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
