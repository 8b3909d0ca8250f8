/*
 * Estimates how many more bytes the process can take, as the smallest of several independent
 * bounds: the memory the system reports as available, two resource limits and the control groups.
 * The figures are parsed from /proc and /sys text, and a missing figure means no bound from that
 * source, not zero room. Each call of Now reads everything afresh and then applies the test limit.
 */
#include "toolbox/MemoryRoom.h"

#include "toolbox/Handles.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
// The largest value stands for no test limit, since a minimum with it changes nothing.
std::atomic<std::uint64_t> gTestLimit{kNoLimit};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives empty text, which the parsers below turn into a missing
    // figure.
    text << in.rdbuf();
    return text.str();
}

std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<std::uint64_t> Number(std::string_view s)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text has to be digits: "max", "12x" and empty text are refused, and ec reports a
    // value too large for 64 bits.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::uint64_t RoomLeft(std::uint64_t limit, std::uint64_t used)
{
    // Use can exceed the limit, and the unsigned difference would then wrap to a huge room: limit
    // 100 with 120 used gives 0.
    return limit > used ? limit - used : 0;
}

// The room a resource limit leaves beside what the process uses of it; none when unlimited.
std::optional<std::uint64_t> LimitRoom(int resource, std::optional<std::uint64_t> used)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || !used)
        return std::nullopt;
    return RoomLeft(std::uint64_t(limit.rlim_cur), *used);
}

// The process's own control group (the unified hierarchy's "0::" line) and every group above
// it: each one's limit holds.
std::optional<std::uint64_t> ControlGroupsRoom()
{
    const std::string groups = ReadText("/proc/self/cgroup");
    const std::size_t at = groups.find("0::");
    // The match has to start a line, or the tail of "10::" would pass for it.
    if (at != 0 && (at == std::string::npos || groups[at - 1] != '\n'))
        return std::nullopt;
    const std::size_t end = groups.find('\n', at);
    const std::filesystem::path root = "/sys/fs/cgroup";
    // The leading slash has to go, because joining an absolute path to root would discard root.
    std::filesystem::path group = std::filesystem::path(groups.substr(at + 3, end - at - 3)).relative_path();
    std::optional<std::uint64_t> room;
    for (;;) {
        const std::filesystem::path folder = root / group;
        if (const auto r = MemoryRoom::ControlGroupRoom(ReadText(folder / "memory.max"),
                                                        ReadText(folder / "memory.current")))
            room = std::min(room.value_or(kNoLimit), *r);
        // The empty path is root itself, read last: "a/b" visits a/b, a and root, and the tightest
        // room wins. Its parent is empty again, so the loop has to end here.
        if (group.empty())
            return room;
        group = group.parent_path();
    }
}

} // namespace

std::optional<std::uint64_t> MemoryRoom::KilobyteField(std::string_view text, std::string_view key)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Requiring the colon right after the key keeps "Mem" from matching "MemTotal:".
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        line = Trimmed(line.substr(key.size() + 1));
        if (!line.ends_with("kB"))
            return std::nullopt;
        const auto kilobytes = Number(Trimmed(line.substr(0, line.size() - 2)));
        // Checked before multiplying, so the product cannot overflow; "2048 kB" gives 2097152.
        if (!kilobytes || *kilobytes > kNoLimit / 1024)
            return std::nullopt;
        return *kilobytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> MemoryRoom::ControlGroupRoom(std::string_view max, std::string_view current)
{
    const auto limit = Number(Trimmed(max));
    const auto used = Number(Trimmed(current));
    if (!limit || !used)
        return std::nullopt;   // "max" (no limit), or no such group
    return RoomLeft(*limit, *used);
}

MemoryFigures MemoryRoom::Read()
{
    MemoryFigures figures;
    figures.available = KilobyteField(ReadText("/proc/meminfo"), "MemAvailable");
    // Read once, so both sizes come from the same snapshot.
    const std::string status = ReadText("/proc/self/status");
    figures.addressSpaceRoom = LimitRoom(RLIMIT_AS, KilobyteField(status, "VmSize"));
    figures.dataRoom = LimitRoom(RLIMIT_DATA, KilobyteField(status, "VmData"));
    figures.controlGroupRoom = ControlGroupsRoom();
    return figures;
}

std::uint64_t MemoryRoom::Of(const MemoryFigures& f)
{
    std::uint64_t room = kNoLimit;
    // With no figure known at all, the result stays at kNoLimit.
    for (const auto& figure : {f.available, f.addressSpaceRoom, f.dataRoom, f.controlGroupRoom})
        room = std::min(room, figure.value_or(kNoLimit));
    return room;
}

std::uint64_t MemoryRoom::Now()
{
    return std::min(Of(Read()), gTestLimit.load());
}

void MemoryRoom::SetTestLimit(std::optional<std::uint64_t> limit)
{
    gTestLimit = limit.value_or(kNoLimit);
}

Size CompactMem(Size)
{
    // The requested size is not used. The cap also keeps the conversion to the signed Size in
    // range, where an unlimited room would otherwise turn negative.
    return Size(std::min<std::uint64_t>(MemoryRoom::Now(), std::uint64_t(kMaxHandleSize)));
}
