// Blocks of pixel memory mapped on their own, in huge pages where the system allows: the first
// touch of a fresh page costs a fault, and on a virtual machine a fault costs far more than
// writing the page (a screen-sized picture's 2,000 faults took longer than decoding the photo
// into it); huge pages make those faults 512 times fewer.
#pragma once

#include <cstddef>

namespace HugePageBlocks {

inline constexpr std::size_t kHugePage = std::size_t(2) * 1024 * 1024;

// The length a block of that size is mapped with: whole huge pages.
std::size_t MappedLength(std::size_t size);
// A block of MappedLength(size) bytes starting on a huge page's boundary; nullptr when the
// system has no memory for it.
void* Map(std::size_t size);
void Unmap(void* block, std::size_t size);
// Faults the block's pages in now, so that its first writes cost no fault.
void FaultIn(void* block, std::size_t size);

} // namespace HugePageBlocks
