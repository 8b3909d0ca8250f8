/*
 * Hands out slots of one size as QImage pixel memory and takes them back through the image's
 * cleanup function when its last copy goes. A slot's address leads back to its block.
 * mWithFreeSlots names the blocks that have a slot to give, once each, and mFreeSlots is the sum
 * of their free lists. These change together under mMutex, which AddBlock expects its caller to
 * hold.
 */
#include "quickdraw/SmallPictureMemory.h"

#include "quickdraw/HugePageBlocks.h"

#include <algorithm>

using HugePageBlocks::kHugePage;

SmallPictureMemory& SmallPictureMemory::Get()
{
    // Never destroyed: pictures freed while the program ends still give their slots back.
    static auto* memory = new SmallPictureMemory;
    return *memory;
}

QImage SmallPictureMemory::NewImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(width) * bitsPerPixel / 8 + 3) & ~qsizetype(3);
    // The limit is inclusive: 128 x 96 at 16 bits is 256 * 96 = 24576 bytes, exactly one slot.
    if (std::size_t(bytesPerLine) * std::size_t(height) > kSlotBytes)
        return {};
    std::byte* slot = TakeSlot();
    if (slot == nullptr)
        return {};
    return QImage(reinterpret_cast<uchar*>(slot), width, height, bytesPerLine, format, GiveBack, slot);
}

std::size_t SmallPictureMemory::BlockCount()
{
    std::lock_guard lock(mMutex);
    return mBlocks.size();
}

void SmallPictureMemory::MapAhead()
{
    {
        std::lock_guard lock(mMutex);
        if (mMappingAhead || mFreeSlots >= 2 * kSlotsPerBlock)
            return;
        mMappingAhead = true;
    }
    // Mapped and faulted in without the lock, so that other threads can take and give slots
    // meanwhile; mMappingAhead keeps a second thread from mapping ahead at the same time.
    auto* start = static_cast<std::byte*>(HugePageBlocks::Map(kHugePage));
    if (start != nullptr)
        HugePageBlocks::FaultIn(start, kHugePage);
    std::lock_guard lock(mMutex);
    mMappingAhead = false;
    if (start != nullptr)
        AddBlock(start, true);
}

void SmallPictureMemory::AddBlock(std::byte* start, bool usedLast)
{
    Block block;
    // Pushed from the highest address down, so that pop_back hands out the lowest first.
    for (std::size_t i = kSlotsPerBlock; i-- > 0;)
        block.free.push_back(start + i * kSlotBytes);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    mBlocks.emplace(address, std::move(block));
    // TakeSlot draws from the back, so a block put at the front waits behind those already listed.
    mWithFreeSlots.insert(usedLast ? mWithFreeSlots.begin() : mWithFreeSlots.end(), address);
    mFreeSlots += kSlotsPerBlock;
}

std::byte* SmallPictureMemory::TakeSlot()
{
    std::lock_guard lock(mMutex);
    if (mWithFreeSlots.empty()) {
        auto* start = static_cast<std::byte*>(HugePageBlocks::Map(kHugePage));
        if (start == nullptr)
            return nullptr;
        AddBlock(start, false);
    }
    Block& block = mBlocks.at(mWithFreeSlots.back());
    std::byte* slot = block.free.back();
    block.free.pop_back();
    --mFreeSlots;
    if (block.free.empty())
        mWithFreeSlots.pop_back();
    return slot;
}

void SmallPictureMemory::GiveSlot(void* slot)
{
    std::lock_guard lock(mMutex);
    // Rounding down finds the block, which works only while blocks start at multiples of
    // kHugePage.
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(slot) / kHugePage * kHugePage;
    const auto it = mBlocks.find(address);
    if (it == mBlocks.end())
        return;
    Block& block = it->second;
    block.free.push_back(static_cast<std::byte*>(slot));
    ++mFreeSlots;
    // Exactly one free slot means the block was full and unlisted until now, so it is listed
    // again.
    if (block.free.size() == 1)
        mWithFreeSlots.push_back(address);
    if (block.free.size() < kSlotsPerBlock)
        return;
    // An empty block goes back unless it is the only one with room left.
    if (mWithFreeSlots.size() == 1)
        return;
    std::erase(mWithFreeSlots, address);
    mFreeSlots -= kSlotsPerBlock;
    mBlocks.erase(it);
    HugePageBlocks::Unmap(reinterpret_cast<void*>(address), kHugePage);
}

void SmallPictureMemory::GiveBack(void* slot)
{
    Get().GiveSlot(slot);
}
