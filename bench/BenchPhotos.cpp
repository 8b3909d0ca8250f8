/*
 * Generates the JPEG files that benchmarks read and runs the benchmark program around them. Make
 * calls MakePhotos, which paints one reused offscreen world per missing file, adds grain if asked
 * and writes it out; Specs then turns the same paths into FSSpecs and aborts if one fails, so Make
 * must have run first. RunBenchmarks sets up the environment, resources, classes and application
 * in that order before it calls prepare.
 */
#include "bench/BenchPhotos.h"

#include "files/Files.h"
#include "framework/LApplication.h"
#include "framework/URegistrar.h"
#include "media/ImageCompression.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QtBridge.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Folder()
{
    // Existing files are kept whatever their size, so this name must change together with kWidth
    // and kHeight.
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / "photos-4000x3000";
}


} // namespace

namespace BenchPhotos {

fs::path Path(int i)
{
    // Adding 1000 and dropping the first digit pads to three digits: 7 gives 1007, then 007. Names
    // stay unique for i from 0 to 999.
    return Folder() / ("photo-" + std::to_string(1000 + i).substr(1) + ".jpg");
}

// Tiles of random colours with a smooth band through each, so that the JPEG carries
// both edges and gradients as a photo does.
void PaintPhoto(LGWorld& world, std::mt19937& random, SInt16 width, SInt16 height, SInt16 tile)
{
    const SInt16 band = SInt16(tile / 5);
    // With a tile of 125, band is 25 and this is 300, so the shades run 0, 7500, 15000, 22500,
    // 30000; added to half a channel (at most 32767) they fit 16 bits. A tile under 5 would make
    // band 0 and the row loop endless.
    const int shadePerRow = 37500 / tile;
    std::uniform_int_distribution<int> channel(0, 65535);
    world.BeginDrawing();
    for (SInt16 top = 0; top < height; top += tile) {
        for (SInt16 left = 0; left < width; left += tile) {
            const RGBColor base{UInt16(channel(random)), UInt16(channel(random)), UInt16(channel(random))};
            for (SInt16 row = 0; row < tile; row += band) {
                const UInt16 shade = UInt16(row * shadePerRow);
                const RGBColor c{UInt16(base.red / 2 + shade), UInt16(base.green / 2 + shade), base.blue};
                RGBForeColor(&c);
                PaintRect(Rect{SInt16(top + row), left, SInt16(top + row + band), SInt16(left + tile)});
            }
        }
    }
    world.EndDrawing();
}

// Noise of a few levels on every channel, as a camera's sensor leaves.
void AddGrain(LGWorld& world, std::mt19937& random)
{
    QImage& image = GrafPortImage(*world.GetMacGWorld());
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < image.height(); ++y) {
        // Writes the port's pixels directly as 32-bit values; the clamps stop noise from wrapping
        // a channel, as 252 + 6 stays at 255.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + noise(random), 0, 255), std::clamp(qGreen(c) + noise(random), 0, 255),
                           std::clamp(qBlue(c) + noise(random), 0, 255));
        }
    }
}

void MakePhotos(int count, SInt16 width, SInt16 height, SInt16 tile, const std::function<fs::path(int)>& pathOf,
                CodecQ quality, bool grain)
{
    std::mt19937 random(1904);
    LGWorld world(Rect{0, 0, height, width});
    for (int i = 0; i < count; ++i) {
        const fs::path path = pathOf(i);
        if (fs::exists(path))
            continue;
        fs::create_directories(path.parent_path());
        // The tiles cover the whole world, so nothing of the previous photo or its grain remains.
        PaintPhoto(world, random, width, height, tile);
        if (grain)
            AddGrain(world, random);
        FSSpec spec;
        FSpFromPath(path, spec);
        // The backslashes keep the question marks and closing quote from forming a trigraph.
        if (WriteJPEGFile(world.GetMacGWorld(), quality, spec, '?\?\?\?', 'JPEG') != noErr)
            std::abort();
    }
}

void Make()
{
    // Tiles of 125 fit exactly, 32 across and 24 down.
    MakePhotos(kCount, SInt16(kWidth), SInt16(kHeight), 125, Path);
}

std::vector<FSSpec> Specs()
{
    std::vector<FSSpec> files;
    for (int i = 0; i < kCount; ++i) {
        FSSpec spec;
        if (FSpFromPath(Path(i), spec) != noErr)
            std::abort();
        files.push_back(spec);
    }
    return files;
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare, void (*registerClasses)())
{
    // The final 0 keeps a value the user has already set. Both variables are set before the
    // application starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SInt16 resRef = 0;
    if (OpenApplicationResFile(resRef) != noErr)
        return 1;
    if (registerClasses != nullptr)
        registerClasses();
    else
        URegistrar::RegisterFrameworkClasses();
    LApplication application;
    // Runs once the application exists, which making the photos requires, and before any benchmark
    // is timed.
    prepare();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseResFile(resRef);
    return 0;
}

} // namespace BenchPhotos
