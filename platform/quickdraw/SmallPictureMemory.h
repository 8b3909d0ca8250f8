// The pixel memory of small pictures that are kept for long, thousands at a time (a slide set's
// thumbnails): slots of one size carved from blocks of one huge page each (HugePageBlocks), so
// that ten thousand of them cost a few hundred page faults instead of tens of thousands. A
// block goes back to the system when its last picture is freed (one empty block is kept for
// the next picture, and blocks mapped ahead and not yet used, two at most, stay too).
#pragma once

#include "toolbox/PlatformInternal.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class SmallPictureMemory {
public:
    // The most pixel bytes a slot holds: a 128 x 96 picture in 16 bits.
    static constexpr std::size_t kSlotBytes = 24 * 1024;

    static SmallPictureMemory& Get();

    // A new image (not filled) whose pixels lie in a slot; a null image when they do not fit
    // in one or no memory is left, so that the caller makes an ordinary image instead.
    QImage NewImage(int width, int height, QImage::Format format);

    // Maps one more block and faults its pages in while less than two blocks' room is left.
    // A thread that makes pictures one after the other calls it between them: the fault then
    // delays no picture that someone waits for, and no two threads fault one fresh page at
    // once. Two blocks ahead, because the workers together fill a block in about the time one
    // block takes to fault in on a virtual machine.
    void MapAhead();

    // How many blocks are mapped (for tests).
    std::size_t BlockCount();

private:
    struct Block {
        std::vector<std::byte*> free;   // its slots not in use
    };
    static constexpr std::size_t kSlotsPerBlock = (std::size_t(2) * 1024 * 1024) / kSlotBytes;

    SmallPictureMemory() = default;
    std::byte* TakeSlot();
    void AddBlock(std::byte* start, bool usedLast);
    void GiveSlot(void* slot);
    static void GiveBack(void* slot);

    std::mutex mMutex;
    std::map<std::uintptr_t, Block> mBlocks;   // by the block's address
    std::vector<std::uintptr_t> mWithFreeSlots;   // the last is used first
    std::size_t mFreeSlots = 0;
    bool mMappingAhead = false;
};
