#include "quickdraw/HugePageBlocks.h"

#include <cstdint>
#include <sys/mman.h>

namespace HugePageBlocks {

std::size_t MappedLength(std::size_t size)
{
    return (size + kHugePage - 1) / kHugePage * kHugePage;
}

void* Map(std::size_t size)
{
    const std::size_t length = MappedLength(size);
    // Mapped a huge page longer, so that the block can start on a huge page's boundary.
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + length + kHugePage; end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void Unmap(void* block, std::size_t size)
{
    munmap(block, MappedLength(size));
}

void FaultIn(void* block, std::size_t size)
{
    // Written to, not populated by advice: a write faults under the lock of this mapping alone,
    // while populating holds the whole address space's lock for the length of the zeroing, and
    // every thread that grows its heap meanwhile would wait for it.
    auto* bytes = static_cast<volatile unsigned char*>(block);
    const std::size_t length = MappedLength(size);
    for (std::size_t offset = 0; offset < length; offset += 4096)
        bytes[offset] = 0;
}

} // namespace HugePageBlocks
