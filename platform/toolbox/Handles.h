// Relocatable blocks of the Memory Manager, kept as owned byte buffers. A Handle is a
// non-owning pointer to one; ownership is explicit (UniqueHandle) wherever a block is kept.
#pragma once

#include "toolbox/MacTypes.h"

#include <memory>
#include <vector>

struct HandleBlock {
    std::vector<UInt8> bytes;
};

using Handle = HandleBlock*;
using UniqueHandle = std::unique_ptr<HandleBlock>;

// Largest block the program will allocate; larger requests fail like a full heap.
constexpr Size kMaxHandleSize = Size(1) << 30;

// nullptr when the size is negative, too large, or memory runs out.
Handle NewHandle(Size size);
Handle NewHandleClear(Size size);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// false when the size is refused; the block is unchanged then.
bool SetHandleSize(Handle h, Size size);
UniqueHandle NewUniqueHandle(Size size);
UniqueHandle CopyHandle(const HandleBlock* h);
// Result of the last allocation, as MemError reports it.
OSErr MemError();
