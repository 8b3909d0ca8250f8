/*
 * Keeps elapsed time and calendar dates on separate clocks. Ticks and microseconds come from the
 * installed tick source, or else from the steady clock since kStart, while dates read the system
 * clock whatever the tests install. The tick source and the sleeper are set separately: with a
 * source but no sleeper, a wait still sleeps in real time.
 */
#include "toolbox/Ticks.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Seconds between 1 January 1904 and 1 January 1970.
constexpr SInt64 kMacEpochOffset = 2082844800;

std::function<UInt32()>& TickSource()
{
    static std::function<UInt32()> source;
    return source;
}

std::function<void(UInt32)>& Sleeper()
{
    static std::function<void(UInt32)> sleeper;
    return sleeper;
}

const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

} // namespace

UInt32 TickCount()
{
    if (TickSource())
        return TickSource()();
    const auto elapsed = std::chrono::steady_clock::now() - kStart;
    // Multiplying before dividing keeps the fraction until the end: 50000 microseconds give 3
    // ticks.
    return static_cast<UInt32>(
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 60 / 1000000);
}

UInt64 Microseconds()
{
    if (TickSource())
        return UInt64(TickSource()()) * 1000000 / 60;
    const auto elapsed = std::chrono::steady_clock::now() - kStart;
    return static_cast<UInt64>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

UInt32 UnixTimeToMacDate(SInt64 unixSeconds)
{
    const SInt64 mac = unixSeconds + kMacEpochOffset;
    // Dates outside the 32-bit range stick at its ends instead of wrapping.
    if (mac < 0)
        return 0;
    if (mac > 0xFFFFFFFFLL)
        return 0xFFFFFFFFu;
    return static_cast<UInt32>(mac);
}

SInt64 MacDateToUnixTime(UInt32 macSeconds)
{
    return static_cast<SInt64>(macSeconds) - kMacEpochOffset;
}

UInt32 GetDateTime()
{
    // The classic clock ran in local time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return UnixTimeToMacDate(static_cast<SInt64>(now) + local.tm_gmtoff);
}

void GetDateTime(UInt32* secs)
{
    *secs = GetDateTime();
}

namespace TestClock {

void Install(std::function<UInt32()> tickSource)
{
    TickSource() = std::move(tickSource);
}

void Uninstall()
{
    TickSource() = nullptr;
    Sleeper() = nullptr;
}

void SetSleeper(std::function<void(UInt32 ticks)> sleeper)
{
    Sleeper() = std::move(sleeper);
}

void Sleep(UInt32 ticks)
{
    if (Sleeper()) {
        Sleeper()(ticks);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(SInt64(ticks) * 1000000 / 60));
}

bool IsInstalled()
{
    return bool(Sleeper()) || bool(TickSource());
}

void SleepUntil(UInt32 tick)
{
    const UInt32 now = TickCount();
    // The signed difference makes a tick already passed return at once: tick 100 at 103 gives -3.
    if (SInt32(tick - now) <= 0)
        return;
    if (Sleeper() || TickSource()) {
        Sleep(tick - now);
        return;
    }
    // Rounded up, since TickCount rounds down: tick 1 waits until 16667 microseconds, as at 16666
    // the count is still 0.
    std::this_thread::sleep_until(kStart + std::chrono::microseconds((SInt64(tick) * 1000000 + 59) / 60));
}

} // namespace TestClock
