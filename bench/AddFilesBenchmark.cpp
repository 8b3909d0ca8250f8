// Adding camera photos to a slide set: each file becomes a slide with its thumbnail, behind
// the progress window (Qt's offscreen platform when no display is named). The photos weigh
// what a camera's do: 12 and 24 megapixels at JPEG quality 90, with a sensor's grain. Beside
// ours, in the same run: the decode floor (libjpeg-turbo decoding each photo at the
// thumbnail's DCT scale, on every core, nothing else) and vipsthumbnail making the same
// thumbnails on every core. Counters: wall and processor time per photo for each, and our
// ratios to both, wall beside processor time ("floor_x", "floor_cpu_x", "vips_x",
// "vips_cpu_x").
#include "app/CSlidaraApp.h"
#include "bench/BenchFloors.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using BenchFloors::Cost;

struct PhotoSet {
    const char* name;
    int count;
    SInt16 width;
    SInt16 height;
};

constexpr PhotoSet kSets[] = {{"12MP", 40, 4000, 3000}, {"24MP", 24, 6000, 4000}};
// JPEG quality 90 as the codec quality that gives it.
constexpr CodecQ kQuality90 = CodecQ(codecMaxQuality * 90 / 100 + 1);

fs::path PhotoPath(const PhotoSet& set, int i)
{
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / ("camera-" + std::string(set.name)) / ("photo-" + std::to_string(i) + ".jpg");
}

std::vector<fs::path> Paths(const PhotoSet& set)
{
    std::vector<fs::path> paths;
    for (int i = 0; i < set.count; ++i)
        paths.push_back(PhotoPath(set, i));
    return paths;
}

std::vector<FSSpec> Specs(const std::vector<fs::path>& paths)
{
    std::vector<FSSpec> files;
    for (const fs::path& path : paths) {
        FSSpec spec;
        if (FSpFromPath(path, spec) != noErr)
            std::abort();
        files.push_back(spec);
    }
    return files;
}

void MakePhotos()
{
    for (const PhotoSet& set : kSets)
        BenchPhotos::MakePhotos(set.count, set.width, set.height, 250, [&set](int i) { return PhotoPath(set, i); },
                                kQuality90, true);
}

void BM_AddFiles(benchmark::State& state)
{
    const PhotoSet& set = kSets[state.range(0)];
    const std::vector<fs::path> paths = Paths(set);
    const std::vector<FSSpec> files = Specs(paths);
    Cost ours;
    for (auto _ : state) {
        state.PauseTiming();
        // A new set each time; the preview cache is not written, so every pass decodes.
        auto app = std::make_unique<CSlidaraApp>();
        app->GetPrefs()->savePreview = false;
        state.ResumeTiming();
        ours += BenchFloors::Measure([&] { app->GetTrack()->AddFiles(files, CImageTrack::kAtEnd); });
        if (app->GetTrack()->GetMediaCount() != set.count)
            state.SkipWithError("not every photo became a slide");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    const QSize thumbnail(CImageMedia::kThumbnailWidth, CImageMedia::kThumbnailHeight);
    const Cost floor = BenchFloors::DecodeFloor(paths, thumbnail);
    const Cost vips = BenchFloors::VipsThumbnails(paths, {thumbnail});
    const double photos = set.count;
    const Cost each = ours.Per(double(state.iterations()));
    BenchFloors::Report(state, "ours", each, photos);
    BenchFloors::Report(state, "floor", floor, photos);
    BenchFloors::Report(state, "vips", vips, photos);
    BenchFloors::Compare(state, "floor", each, floor);
    BenchFloors::Compare(state, "vips", each, vips);
    state.counters["images/s"] = benchmark::Counter(photos * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(set.name);
    if (!floor.ok || !vips.ok)
        state.SkipWithError("a reference failed: is vipsthumbnail installed (scripts/install-deps bench)?");
}
BENCHMARK(BM_AddFiles)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchPhotos::RunBenchmarks(argc, argv, MakePhotos);
}
