// Offscreen worlds drawn on worker threads (each thread has its own current port), worlds
// that hold a picture's pixels without copying them, and pixel memory kept between pictures
// while a StPictureMemory lives.
#include "QDTestSupport.h"

#include "quickdraw/LGWorld.h"
#include "quickdraw/Picture.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/StPictureMemory.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(OffscreenThreads, EachThreadDrawsIntoItsOwnWorld)
{
    EnsureGuiApplication();
    LGWorld mine(Rect{0, 0, 10, 10});
    // Stays open on the main thread while the workers begin and end their own worlds; the
    // GetQDPort check after the joins depends on it.
    mine.BeginDrawing();
    // Filled completely before a thread starts. The workers then only read the vector, each at its
    // own index, so it needs no lock.
    std::vector<std::unique_ptr<LGWorld>> worlds;
    for (int i = 0; i < 8; ++i)
        worlds.push_back(std::make_unique<LGWorld>(Rect{0, 0, 64, 64}));
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&worlds, i] {
            // The largest product is 7 * 8000 = 56000, so both channels stay within 16 bits and
            // each world has its own colour.
            const RGBColor color = Rgb(UInt16(i * 8000), 0, UInt16(65535 - i * 8000));
            for (int pass = 0; pass < 50; ++pass) {
                // Makes the world this thread's port. The colour is set after it, since
                // RGBForeColor and PaintRect act on the current port.
                worlds[std::size_t(i)]->BeginDrawing();
                RGBForeColor(&color);
                PaintRect(Rect{0, 0, 64, 64});
                worlds[std::size_t(i)]->EndDrawing();
            }
        });
    }
    // The joins come before the pixels are read, and before the vector the threads refer to can go
    // away.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(GetQDPort(), mine.GetMacGWorld()) << "the main thread's port stays";
    for (int i = 0; i < 8; ++i) {
        const QRgb pixel = PixelAt(*worlds[std::size_t(i)]->GetMacGWorld(), 32, 32);
        // A pixel keeps the high byte of each 16-bit channel: for i = 3, 24000 gives 93 and 41535
        // gives 162.
        EXPECT_EQ(qRed(pixel), (i * 8000) >> 8) << i;
        EXPECT_EQ(qBlue(pixel), (65535 - i * 8000) >> 8) << i;
    }
    mine.EndDrawing();
}

TEST(OffscreenThreads, AWorldOfAPictureSharesItsPixelsUntilDrawnInto)
{
    EnsureGuiApplication();
    LGWorld source(Rect{0, 0, 30, 40});
    source.BeginDrawing();
    const RGBColor red = Rgb(0xFFFF, 0, 0);
    RGBForeColor(&red);
    PaintRect(Rect{0, 0, 30, 40});
    const UniquePicture picture(OpenPicture(Rect{0, 0, 30, 40}));
    // Copying the world onto itself while the picture is open records its pixels.
    CopyBits(source.GetMacGWorld(), source.GetMacGWorld(), Rect{0, 0, 30, 40}, Rect{0, 0, 30, 40}, srcCopy, nullptr);
    ClosePicture();
    source.EndDrawing();

    LGWorld world(*picture);
    Rect bounds;
    world.GetBounds(bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 30, 40}));
    // Compares addresses, not colours: equal pointers mean that no copy was made. constBits
    // matters here, since bits would detach a shared image.
    EXPECT_EQ(GrafPortImage(*world.GetMacGWorld()).constBits(), PictureImage(*picture).constBits());
    world.BeginDrawing();
    const RGBColor blue = Rgb(0, 0, 0xFFFF);
    RGBForeColor(&blue);
    // The first drawing has to give the world pixels of its own, or the picture would turn blue at
    // (5, 5) as well.
    PaintRect(Rect{0, 0, 10, 10});
    world.EndDrawing();
    EXPECT_EQ(qBlue(PixelAt(*world.GetMacGWorld(), 5, 5)), 255);
    EXPECT_EQ(qRed(PictureImage(*picture).pixel(5, 5)), 255) << "the picture keeps its pixels";
}

TEST(OffscreenThreads, PixelMemoryIsKeptBetweenPicturesDuringAJob)
{
    const uchar* first = nullptr;
    {
        const StPictureMemory job;
        {
            // The inner scope frees this image before the next is asked for; while it lived, its
            // block could not be handed out again.
            const QImage a = NewPictureImage(1000, 800, QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(a.isNull());
            first = a.constBits();
        }
        const QImage b = NewPictureImage(1000, 800, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(b.constBits(), first) << "the freed block is used again";
        // Asked for while b is alive, and it must have its own 20 x 10 size, not that of a kept
        // block.
        const QImage small = NewPictureImage(20, 10, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(small.size(), QSize(20, 10));
        QImage copy = b;
        copy.fill(Qt::green);   // a copy that is drawn into gets pixels of its own
        EXPECT_NE(copy.constBits(), b.constBits());
    }
    EXPECT_TRUE(NewPictureImage(0, 10, QImage::Format_ARGB32_Premultiplied).isNull());
}
