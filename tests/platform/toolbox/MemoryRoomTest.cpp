// The memory the system can give the program: the fields read from the kernel's files, the
// smallest figure taken, a limit of the process's own seen at once, and the tests' own limit.
#include "toolbox/MemoryRoom.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
using Room = std::optional<std::uint64_t>;

// The figures of the system, those not given empty.
MemoryFigures Figures(Room available, Room addressSpaceRoom = {}, Room dataRoom = {}, Room controlGroupRoom = {})
{
    MemoryFigures figures;
    figures.available = available;
    figures.addressSpaceRoom = addressSpaceRoom;
    figures.dataRoom = dataRoom;
    figures.controlGroupRoom = controlGroupRoom;
    return figures;
}

} // namespace

TEST(MemoryRoom, KilobyteFieldsAreReadInBytes)
{
    const std::string meminfo = "MemTotal:       16000000 kB\nMemFree:   900 kB\nMemAvailable:    2048 kB\n";
    const struct {
        std::string text;
        std::string key;
        std::optional<std::uint64_t> bytes;
    } kCases[] = {
        {meminfo, "MemAvailable", 2048 * 1024},
        {meminfo, "MemTotal", 16000000ull * 1024},
        {meminfo, "MemFre", std::nullopt},   // a field's name is whole
        {meminfo, "Cached", std::nullopt},
        {"VmSize:\t  123 kB", "VmSize", 123 * 1024},   // the last line, without its line end
        {"MemAvailable: 12\n", "MemAvailable", std::nullopt},   // no unit
        {"MemAvailable: -5 kB\n", "MemAvailable", std::nullopt},
        {"MemAvailable: 5x kB\n", "MemAvailable", std::nullopt},
        {"MemAvailable: 99999999999999999999 kB\n", "MemAvailable", std::nullopt},
        {"", "MemAvailable", std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(MemoryRoom::KilobyteField(c.text, c.key), c.bytes) << c.text << " / " << c.key;
}

TEST(MemoryRoom, AControlGroupLeavesItsLimitLessWhatItUses)
{
    const struct {
        std::string max, current;
        std::optional<std::uint64_t> room;
    } kCases[] = {
        {"1000000\n", "400000\n", 600000},
        {"1000000\n", "1200000\n", 0},   // over its limit: no room
        {"max\n", "400000\n", std::nullopt},   // no limit
        {"", "", std::nullopt},   // no such group
        {"1000000\n", "", std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(MemoryRoom::ControlGroupRoom(c.max, c.current), c.room) << c.max << " / " << c.current;
}

TEST(MemoryRoom, TheSmallestFigureGiven)
{
    EXPECT_EQ(MemoryRoom::Of(MemoryFigures()), UINT64_MAX);
    EXPECT_EQ(MemoryRoom::Of(Figures(8 * kMiB)), 8 * kMiB);
    EXPECT_EQ(MemoryRoom::Of(Figures(8 * kMiB, {}, 3 * kMiB, 5 * kMiB)), 3 * kMiB);
    EXPECT_EQ(MemoryRoom::Of(Figures(8 * kMiB, 0)), 0u);
    EXPECT_EQ(MemoryRoom::Of(Figures(8 * kMiB, {}, {}, 1 * kMiB)), 1 * kMiB);
}

// A data limit set on the process counts at once, less what the process already uses.
TEST(MemoryRoom, TheProcesssOwnDataLimitCounts)
{
    const std::optional<std::uint64_t> before = MemoryRoom::Read().available;
    ASSERT_TRUE(before.has_value()) << "the kernel tells the available memory";
    EXPECT_GT(*before, 0u);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &saved), 0);
    std::ostringstream status;
    status << std::ifstream("/proc/self/status").rdbuf();
    const std::uint64_t data = MemoryRoom::KilobyteField(status.str(), "VmData").value_or(0);
    ASSERT_GT(data, 0u);
    rlimit limit = saved;
    limit.rlim_cur = rlim_t(data + 64 * kMiB);
    if (saved.rlim_max != RLIM_INFINITY && limit.rlim_cur > saved.rlim_max)
        GTEST_SKIP() << "the hard data limit is lower";
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &limit), 0);
    const MemoryFigures figures = MemoryRoom::Read();
    const std::uint64_t now = MemoryRoom::Now();
    setrlimit(RLIMIT_DATA, &saved);

    ASSERT_TRUE(figures.dataRoom.has_value());
    EXPECT_GT(*figures.dataRoom, 0u);
    EXPECT_LE(*figures.dataRoom, 64 * kMiB);
    EXPECT_LE(now, 64 * kMiB);
}

TEST(MemoryRoom, TestsCanMakeMemoryShort)
{
    MemoryRoom::SetTestLimit(511999);
    EXPECT_EQ(MemoryRoom::Now(), 511999u);
    EXPECT_EQ(CompactMem(512000), 511999);
    MemoryRoom::SetTestLimit(std::nullopt);
    EXPECT_GT(MemoryRoom::Now(), 511999u);
}
