#include "quickdraw/HugePageBlocks.h"

#include <cerrno>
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
    const std::size_t length = MappedLength(size);
    // Older kernels have no populating advice: a write to each page faults it in all the same.
    // Short of memory, the pages are left to fault when written, as they would have.
    if (madvise(block, length, MADV_POPULATE_WRITE) == 0 || errno != EINVAL)
        return;
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (std::size_t offset = 0; offset < length; offset += 4096)
        bytes[offset] = 0;
}

} // namespace HugePageBlocks
