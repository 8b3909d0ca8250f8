// Compact pictures kept by the thousand take their pixels from shared huge-page blocks: each
// keeps its own pixels, the blocks go back when their pictures are freed (on any thread), and
// a picture too large for a slot is compacted all the same; the next block is made ready ahead
// of need, and only then.
#include "QDTestSupport.h"

#include "quickdraw/QtBridge.h"
#include "quickdraw/SmallPictureMemory.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QImage Opaque(int width, int height, int shade)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(shade % 256, (shade / 256) % 256, 200));
    return image;
}

} // namespace

TEST(SmallPictureMemory, CompactPicturesKeepTheirOwnPixelsAndGiveBlocksBack)
{
    EnsureGuiApplication();
    SmallPictureMemory& memory = SmallPictureMemory::Get();
    const std::size_t before = memory.BlockCount();
    {
        std::vector<QImage> kept;
        for (int i = 0; i < 300; ++i)
            kept.push_back(CompactImage(Opaque(128, 96, i * 8)));
        // 300 thumbnails fill a few blocks, not one each.
        EXPECT_GE(memory.BlockCount(), before + 3);
        EXPECT_LE(memory.BlockCount(), before + 5);
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(kept[std::size_t(i)].format(), QImage::Format_RGB16);
            EXPECT_EQ(kept[std::size_t(i)], CompactImage(Opaque(128, 96, i * 8)).copy()) << i;
        }
    }
    EXPECT_LE(memory.BlockCount(), before + 1) << "the blocks of freed pictures go back";
}

TEST(SmallPictureMemory, ALargerPictureIsCompactedInMemoryOfItsOwn)
{
    EnsureGuiApplication();
    EXPECT_TRUE(SmallPictureMemory::Get().NewImage(200, 150, QImage::Format_RGB16).isNull());
    const QImage large = CompactImage(Opaque(200, 150, 77));
    ASSERT_EQ(large.size(), QSize(200, 150));
    EXPECT_EQ(large.format(), QImage::Format_RGB16);
    EXPECT_EQ(large.pixel(199, 149), CompactImage(Opaque(1, 1, 77)).pixel(0, 0));
}

TEST(SmallPictureMemory, PicturesMadeOnWorkersAreFreedOnAnotherThread)
{
    EnsureGuiApplication();
    SmallPictureMemory& memory = SmallPictureMemory::Get();
    const std::size_t before = memory.BlockCount();
    std::vector<std::vector<QImage>> made(4);
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < made.size(); ++w) {
        workers.emplace_back([&made, w] {
            for (int i = 0; i < 200; ++i)
                made[w].push_back(CompactImage(Opaque(96, 128, int(w) * 1000 + i)));
        });
    }
    for (std::thread& t : workers)
        t.join();
    for (std::size_t w = 0; w < made.size(); ++w)
        EXPECT_EQ(made[w].back().pixel(0, 0), CompactImage(Opaque(1, 1, int(w) * 1000 + 199)).pixel(0, 0));
    made.clear();
    EXPECT_LE(memory.BlockCount(), before + 1);
}

TEST(SmallPictureMemory, BlocksAreMappedAheadWhileLessThanTwoBlocksRoomIsLeft)
{
    EnsureGuiApplication();
    SmallPictureMemory& memory = SmallPictureMemory::Get();
    constexpr int kSlotsPerBlock = int((std::size_t(2) * 1024 * 1024) / SmallPictureMemory::kSlotBytes);
    std::vector<QImage> kept;
    auto keep = [&kept](int count) {
        for (int i = 0; i < count; ++i)
            kept.push_back(CompactImage(Opaque(128, 96, int(kept.size()))));
    };
    // Fill whatever room there was until a fresh block is taken: it is the only room left.
    const std::size_t before = memory.BlockCount();
    while (memory.BlockCount() <= before)
        keep(1);
    const std::size_t fresh = memory.BlockCount();

    memory.MapAhead();
    EXPECT_EQ(memory.BlockCount(), fresh + 1);
    memory.MapAhead();
    EXPECT_EQ(memory.BlockCount(), fresh + 2);
    memory.MapAhead();
    EXPECT_EQ(memory.BlockCount(), fresh + 2) << "two blocks' room ahead is enough";

    // The rest of the fresh block, then one more picture: it lands in a block mapped ahead.
    keep(kSlotsPerBlock - 1);
    keep(1);
    EXPECT_EQ(memory.BlockCount(), fresh + 2) << "the picture after a full block takes a block mapped ahead";
    EXPECT_EQ(kept.back(), CompactImage(Opaque(128, 96, int(kept.size()) - 1)).copy());
    memory.MapAhead();
    EXPECT_EQ(memory.BlockCount(), fresh + 3);

    kept.clear();
    EXPECT_LE(memory.BlockCount(), before + 2) << "only blocks mapped ahead and not used stay";
}
