// Waits for the next whole second, so that files made before and after get other dates.
#pragma once

#include <chrono>
#include <thread>

inline void NextSecond()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto next = std::chrono::duration_cast<std::chrono::seconds>(now) + std::chrono::seconds(1);
    std::this_thread::sleep_for(next - now + std::chrono::milliseconds(20));
}
