// The memory the system can give the program now, for the Memory Manager's CompactMem: the
// kernel's estimate of what can be had without swapping (MemAvailable), and, where the program
// runs under a limit of its own, the room that limit leaves: the address space and data
// limits (RLIMIT_AS, RLIMIT_DATA) less what the process uses of each, and each enclosing
// control group's memory.max less its memory.current. The smallest of these is the room.
#pragma once

#include "toolbox/MacTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct MemoryFigures {
    std::optional<std::uint64_t> available;          // MemAvailable
    std::optional<std::uint64_t> addressSpaceRoom;   // RLIMIT_AS less VmSize
    std::optional<std::uint64_t> dataRoom;           // RLIMIT_DATA less VmData
    std::optional<std::uint64_t> controlGroupRoom;   // the tightest control group's room
};

class MemoryRoom {
public:
    // The figures as the system gives them now; those it does not give stay empty.
    static MemoryFigures Read();
    // The smallest of the figures given; the largest number when none is.
    static std::uint64_t Of(const MemoryFigures& figures);
    // The room now (Of(Read())), no more than the tests' limit when one is set.
    static std::uint64_t Now();

    // A "Key:   123 kB" field of /proc/meminfo or /proc/self/status, in bytes.
    static std::optional<std::uint64_t> KilobyteField(std::string_view text, std::string_view key);
    // A control group's room from its memory.max and memory.current files ("max": no limit).
    static std::optional<std::uint64_t> ControlGroupRoom(std::string_view max, std::string_view current);

    // Tests make memory short: Now() gives at most this much (nullopt: no such limit).
    static void SetTestLimit(std::optional<std::uint64_t> limit);
};

// Compacts the heap asking for needed bytes and returns the largest block that can be had:
// here, the room the system gives the program now (no more than the largest block the
// program allocates).
Size CompactMem(Size needed);
