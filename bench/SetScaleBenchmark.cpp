// A set of 10,000 slides: adding 10,000 small JPEGs (640 x 480), saving the set, opening it
// without and with valid preview caches; and adding a folder of 18,000 files that are not
// pictures. Each phase reports its time, slides per second and the peak memory of the process
// during the phase. The pictures and files are generated once and kept between runs.
#include "app/CSlidaraApp.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotoCount = 10000;
constexpr SInt16 kPhotoWidth = 640;
constexpr SInt16 kPhotoHeight = 480;
constexpr int kOtherFileCount = 18000;
// As in a folder of manual pages, about one name in thirteen is longer than a stored name.
constexpr int kLongNameEvery = 13;

fs::path CacheDir()
{
    return fs::path(SLIDARA_BENCH_CACHE_DIR);
}

fs::path PhotoFolder()
{
    return CacheDir() / "photos-640x480";
}

fs::path OtherFolder()
{
    return CacheDir() / "not-pictures";
}

fs::path SetPath()
{
    return CacheDir() / "ten-thousand.pset";
}

fs::path PhotoPath(int i)
{
    return PhotoFolder() / ("photo-" + std::to_string(100000 + i).substr(1) + ".jpg");
}

// ---- Peak memory of one phase: the kernel's high-water mark of the resident set, reset at
// the start of the phase (after the heap has given back what the phase before freed).

long ResidentKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return 0;
}

void ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMB()
{
    return double(ResidentKB("VmHWM")) / 1024.0;
}

// ---- Fixtures.

void MakePhotos()
{
    BenchPhotos::MakePhotos(kPhotoCount, kPhotoWidth, kPhotoHeight, 40, PhotoPath);
}

// Text files named as manual pages are, some with names longer than a stored name holds.
void MakeOtherFiles()
{
    fs::create_directories(OtherFolder());
    for (int i = 0; i < kOtherFileCount; ++i) {
        std::string name = "page-" + std::to_string(i);
        if (i % kLongNameEvery == 0)
            name += "-with-a-name-longer-than-sixty-three-bytes-as-some-manual-pages-have";
        name += ".1.gz";
        const fs::path path = OtherFolder() / name;
        if (!fs::exists(path))
            std::ofstream(path) << "not a picture " << i << "\n";
    }
}

// Preview caches live in "._" sidecars beside the pictures.
void RemoveSidecars()
{
    std::vector<fs::path> sidecars;
    for (const auto& entry : fs::directory_iterator(PhotoFolder())) {
        if (entry.path().filename().string().rfind("._", 0) == 0)
            sidecars.push_back(entry.path());
    }
    for (const fs::path& path : sidecars)
        fs::remove(path);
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

FSSpec SetSpec()
{
    FSSpec spec;
    FSpFromPath(SetPath(), spec);
    return spec;
}

std::unique_ptr<CSlidaraApp> MakeApp(bool savePreview)
{
    auto app = std::make_unique<CSlidaraApp>();
    app->GetPrefs()->savePreview = savePreview;
    return app;
}

// The set of every photo, saved; made when missing.
void EnsureSavedSet()
{
    if (fs::exists(SetPath()))
        return;
    auto app = MakeApp(false);
    app->GetTrack()->AddFiles(PhotoSpecs(), CImageTrack::kAtEnd);
    app->WriteSetFile(SetSpec());
}

void Report(benchmark::State& state, double slides, double peakMB)
{
    state.counters["slides/s"] = benchmark::Counter(slides * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMB;
}

// ---- Phases.

void BM_Add10000Photos(benchmark::State& state)
{
    const std::vector<FSSpec> files = PhotoSpecs();
    RemoveSidecars();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        app->GetTrack()->AddFiles(files, CImageTrack::kAtEnd);
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != kPhotoCount)
            state.SkipWithError("not every photo became a slide");
        app->WriteSetFile(SetSpec());
        app.reset();
        state.ResumeTiming();
    }
    Report(state, kPhotoCount, peak);
}

void BM_Save10000Slides(benchmark::State& state)
{
    auto app = MakeApp(false);
    app->GetTrack()->AddFiles(PhotoSpecs(), CImageTrack::kAtEnd);
    ResetPeakMemory();
    for (auto _ : state)
        app->WriteSetFile(SetSpec());
    Report(state, kPhotoCount, PeakMB());
}

void OpenSet(benchmark::State& state)
{
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        app->_OpenSet(SetSpec());
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != kPhotoCount)
            state.SkipWithError("not every slide was read");
        app.reset();
        state.ResumeTiming();
    }
    Report(state, kPhotoCount, peak);
}

void BM_Open10000WithoutCaches(benchmark::State& state)
{
    EnsureSavedSet();
    RemoveSidecars();
    OpenSet(state);
}

void BM_Open10000WithCaches(benchmark::State& state)
{
    EnsureSavedSet();
    {
        // Opening with the preference on writes every slide's cache.
        auto app = MakeApp(true);
        app->_OpenSet(SetSpec());
    }
    OpenSet(state);
    RemoveSidecars();
}

void BM_Add18000OtherFiles(benchmark::State& state)
{
    FSSpec folder;
    FSpFromPath(OtherFolder(), folder);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        app->GetTrack()->AddFromFolder(folder, CImageTrack::kAtEnd);
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != 0)
            state.SkipWithError("a file that is not a picture became a slide");
        app.reset();
        state.ResumeTiming();
    }
    Report(state, kOtherFileCount, peak);
}

BENCHMARK(BM_Add10000Photos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Save10000Slides)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Open10000WithoutCaches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Open10000WithCaches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Add18000OtherFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchPhotos::RunBenchmarks(argc, argv, [] {
        MakePhotos();
        MakeOtherFiles();
    });
}
