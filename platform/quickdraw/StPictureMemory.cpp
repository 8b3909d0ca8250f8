#include "quickdraw/StPictureMemory.h"

#include "quickdraw/HugePageBlocks.h"
#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Pixel blocks smaller than this are left to the allocator.
constexpr std::size_t kLargeBlock = 1024 * 1024;
using HugePageBlocks::kHugePage;

// Blocks of at least a huge page are mapped on their own (HugePageBlocks).
void* NewBlock(std::size_t size)
{
    return size < kHugePage ? std::malloc(size) : HugePageBlocks::Map(size);
}

void DeleteBlock(void* block, std::size_t size)
{
    if (size < kHugePage)
        std::free(block);
    else
        HugePageBlocks::Unmap(block, size);
}

// The free blocks kept while a job runs, by size.
class KeptBlocks {
public:
    static KeptBlocks& Get()
    {
        static KeptBlocks blocks;
        return blocks;
    }

    void Begin()
    {
        std::lock_guard lock(mMutex);
        ++mJobs;
    }

    void End()
    {
        std::multimap<std::size_t, void*> blocks;
        {
            std::lock_guard lock(mMutex);
            if (--mJobs > 0)
                return;
            blocks.swap(mFree);
        }
        for (const auto& [size, block] : blocks)
            DeleteBlock(block, size);
    }

    // A block of exactly that size: a kept one, or a new one.
    void* Take(std::size_t size)
    {
        {
            std::lock_guard lock(mMutex);
            if (const auto it = mFree.find(size); it != mFree.end()) {
                void* block = it->second;
                mFree.erase(it);
                return block;
            }
        }
        return NewBlock(size);
    }

    void Give(void* block, std::size_t size)
    {
        {
            std::lock_guard lock(mMutex);
            // Enough for the pictures in flight on every core; the rest goes back at once.
            if (mJobs > 0 && mFree.size() < MaxKept()) {
                mFree.emplace(size, block);
                return;
            }
        }
        DeleteBlock(block, size);
    }

private:
    static std::size_t MaxKept() { return 2 * std::size_t(std::max(1u, std::thread::hardware_concurrency())); }

    std::mutex mMutex;
    int mJobs = 0;
    std::multimap<std::size_t, void*> mFree;
};

struct BlockOwner {
    void* block;
    std::size_t size;
};

void GiveBack(void* info)
{
    auto* owner = static_cast<BlockOwner*>(info);
    KeptBlocks::Get().Give(owner->block, owner->size);
    delete owner;
}

} // namespace

StPictureMemory::StPictureMemory()
{
    KeptBlocks::Get().Begin();
}

StPictureMemory::~StPictureMemory()
{
    KeptBlocks::Get().End();
}

QImage NewPictureImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(width) * bitsPerPixel / 8 + 3) & ~qsizetype(3);
    const std::size_t size = std::size_t(bytesPerLine) * std::size_t(height);
    if (size < kLargeBlock)
        return QImage(width, height, format);
    void* block = KeptBlocks::Get().Take(size);
    if (block == nullptr)
        return {};
    return QImage(static_cast<uchar*>(block), width, height, bytesPerLine, format, GiveBack,
                  new BlockOwner{block, size});
}
