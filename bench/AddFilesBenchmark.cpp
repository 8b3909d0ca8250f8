// Adding camera-size photos to a slide set: each file becomes a slide with its thumbnail,
// behind the progress window (Qt's offscreen platform when no display is named). Reports
// images per second.
#include "app/CSlidaraApp.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"
#include "framework/LApplication.h"
#include "framework/URegistrar.h"
#include "media/ImageCompression.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPhotoCount = 200;
constexpr SInt16 kPhotoWidth = 4000;
constexpr SInt16 kPhotoHeight = 3000;

namespace fs = std::filesystem;

fs::path PhotoFolder()
{
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / "photos-4000x3000";
}

fs::path PhotoPath(int i)
{
    return PhotoFolder() / ("photo-" + std::to_string(1000 + i).substr(1) + ".jpg");
}

// Tiles of random colours with a smooth band through each, so that the JPEG carries
// both edges and gradients as a photo does.
void PaintPhoto(LGWorld& world, std::mt19937& random)
{
    constexpr SInt16 kTile = 125;
    std::uniform_int_distribution<int> channel(0, 65535);
    world.BeginDrawing();
    for (SInt16 top = 0; top < kPhotoHeight; top += kTile) {
        for (SInt16 left = 0; left < kPhotoWidth; left += kTile) {
            const RGBColor base{UInt16(channel(random)), UInt16(channel(random)), UInt16(channel(random))};
            for (SInt16 row = 0; row < kTile; row += 25) {
                const UInt16 shade = UInt16(row * 300);
                const RGBColor c{UInt16(base.red / 2 + shade), UInt16(base.green / 2 + shade), base.blue};
                RGBForeColor(&c);
                PaintRect(Rect{SInt16(top + row), left, SInt16(top + row + 25), SInt16(left + kTile)});
            }
        }
    }
    world.EndDrawing();
}

// Writes the photos that the cache folder lacks.
void MakePhotos()
{
    fs::create_directories(PhotoFolder());
    std::mt19937 random(1904);
    LGWorld world(Rect{0, 0, kPhotoHeight, kPhotoWidth});
    for (int i = 0; i < kPhotoCount; ++i) {
        const fs::path path = PhotoPath(i);
        if (fs::exists(path))
            continue;
        PaintPhoto(world, random);
        FSSpec spec;
        FSpFromPath(path, spec);
        if (WriteJPEGFile(world.GetMacGWorld(), codecNormalQuality, spec, '?\?\?\?', 'JPEG') != noErr)
            std::abort();
    }
}

std::vector<FSSpec> PhotoSpecs()
{
    std::vector<FSSpec> files;
    for (int i = 0; i < kPhotoCount; ++i) {
        FSSpec spec;
        if (FSpFromPath(PhotoPath(i), spec) != noErr)
            std::abort();
        files.push_back(spec);
    }
    return files;
}

void BM_AddFiles(benchmark::State& state)
{
    const std::vector<FSSpec> files = PhotoSpecs();
    for (auto _ : state) {
        state.PauseTiming();
        // A new set each time; the preview cache is not written, so every pass decodes.
        auto app = std::make_unique<CSlidaraApp>();
        app->GetPrefs()->savePreview = false;
        state.ResumeTiming();
        app->GetTrack()->AddFiles(files, CImageTrack::kAtEnd);
        if (app->GetTrack()->GetMediaCount() != kPhotoCount)
            state.SkipWithError("not every photo became a slide");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["images/s"] = benchmark::Counter(double(kPhotoCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SInt16 resRef = 0;
    if (OpenApplicationResFile(resRef) != noErr)
        return 1;
    URegistrar::RegisterFrameworkClasses();
    LApplication application;
    MakePhotos();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseResFile(resRef);
    return 0;
}
