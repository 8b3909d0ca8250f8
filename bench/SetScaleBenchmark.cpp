// A large set: adding N small JPEGs (640 x 480; N is 10,000 unless --slides=N says otherwise,
// so that the growth from 1,000 to 10,000 slides can be measured), saving the set, opening it
// without and with valid preview caches; and adding a folder of 1.8 N files that are not
// pictures. Each phase reports its time, slides per second and the peak memory of the process
// during the phase, and beside it in the same run its floor: for the pictures, libjpeg-turbo
// decoding every photo at the thumbnail's scale on every core; for the other files, a stat, an
// open, a 32-byte read and a close of each; for the caches, each sidecar read whole, the bytes
// that opening parses, and beside it the goal (10,000 slides in 0.5 s, 40 us of the main
// thread's processor time a slide). The counters give wall and processor time (of the whole
// process, and of the main thread per slide) and our ratios to the floor (and to the goal). The pictures and files are generated once and kept, and read
// once before each phase, so that ours and its floor both find them in the system's cache.
#include "app/CSlidaraApp.h"
#include "bench/BenchFloors.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "files/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using BenchFloors::Cost;

int gPhotoCount = 10000;
constexpr SInt16 kPhotoWidth = 640;
constexpr SInt16 kPhotoHeight = 480;
// As many files that are not pictures as 18,000 beside 10,000 photos.
int OtherFileCount()
{
    return gPhotoCount / 10 * 18;
}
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
    return CacheDir() / ("not-pictures-" + std::to_string(OtherFileCount()));
}

fs::path SetPath()
{
    return CacheDir() / ("set-of-" + std::to_string(gPhotoCount) + ".pset");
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
    BenchPhotos::MakePhotos(gPhotoCount, kPhotoWidth, kPhotoHeight, 40, PhotoPath);
}

// Text files named as manual pages are, some with names longer than a stored name holds.
void MakeOtherFiles()
{
    fs::create_directories(OtherFolder());
    for (int i = 0; i < OtherFileCount(); ++i) {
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

std::vector<fs::path> PhotoPaths()
{
    std::vector<fs::path> paths;
    for (int i = 0; i < gPhotoCount; ++i)
        paths.push_back(PhotoPath(i));
    return paths;
}

std::vector<fs::path> FilesIn(const fs::path& folder, bool sidecars)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if ((entry.path().filename().string().rfind("._", 0) == 0) == sidecars)
            paths.push_back(entry.path());
    }
    return paths;
}

std::vector<FSSpec> PhotoSpecs()
{
    std::vector<FSSpec> files;
    for (int i = 0; i < gPhotoCount; ++i) {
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

// A phase's own cost, its main thread's processor time per slide, and the floor beside it.
struct Phase {
    Cost ours;
    double mainThread = 0;

    void Run(const std::function<void()>& work)
    {
        const double before = BenchFloors::ThreadSeconds();
        ours += BenchFloors::Measure(work);
        mainThread += BenchFloors::ThreadSeconds() - before;
    }
    void Report(benchmark::State& state, double slides, const Cost& floor) const
    {
        const double n = double(state.iterations());
        const Cost each = ours.Per(n);
        BenchFloors::Report(state, "ours", each);
        BenchFloors::Report(state, "floor", floor);
        BenchFloors::Compare(state, "floor", each, floor);
        state.counters["main_cpu_us/slide"] = mainThread / n / slides * 1e6;
        if (!floor.ok)
            state.SkipWithError("the floor could not be measured");
    }
};

// ---- Phases.

Cost ThumbnailDecodeFloor()
{
    return BenchFloors::DecodeFloor(PhotoPaths(), QSize(CImageMedia::kThumbnailWidth, CImageMedia::kThumbnailHeight));
}

void BM_AddPhotos(benchmark::State& state)
{
    const std::vector<FSSpec> files = PhotoSpecs();
    RemoveSidecars();
    BenchFloors::WarmUp(PhotoPaths());
    double peak = 0;
    Phase phase;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        phase.Run([&] { app->GetTrack()->AddFiles(files, CImageTrack::kAtEnd); });
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != gPhotoCount)
            state.SkipWithError("not every photo became a slide");
        app->WriteSetFile(SetSpec());
        app.reset();
        state.ResumeTiming();
    }
    Report(state, gPhotoCount, peak);
    phase.Report(state, gPhotoCount, ThumbnailDecodeFloor());
}

void BM_SaveSlides(benchmark::State& state)
{
    auto app = MakeApp(false);
    app->GetTrack()->AddFiles(PhotoSpecs(), CImageTrack::kAtEnd);
    ResetPeakMemory();
    for (auto _ : state)
        app->WriteSetFile(SetSpec());
    Report(state, gPhotoCount, PeakMB());
}

// Opening with valid caches: 50 us of wall time a slide, 40 us of the main thread's.
constexpr double kGoalSecondsPerSlide = 50e-6;
constexpr double kGoalMainThreadPerSlide = 40e-6;

Phase OpenSet(benchmark::State& state, const Cost& floor)
{
    double peak = 0;
    Phase phase;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        phase.Run([&] { app->_OpenSet(SetSpec()); });
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != gPhotoCount)
            state.SkipWithError("not every slide was read");
        app.reset();
        state.ResumeTiming();
    }
    Report(state, gPhotoCount, peak);
    phase.Report(state, gPhotoCount, floor);
    return phase;
}

void BM_OpenWithoutCaches(benchmark::State& state)
{
    EnsureSavedSet();
    RemoveSidecars();
    BenchFloors::WarmUp(PhotoPaths());
    OpenSet(state, ThumbnailDecodeFloor());
}

void BM_OpenWithCaches(benchmark::State& state)
{
    EnsureSavedSet();
    {
        // Opening with the preference on writes every slide's cache.
        auto app = MakeApp(true);
        app->_OpenSet(SetSpec());
    }
    BenchFloors::WarmUp(FilesIn(PhotoFolder(), true));
    const Phase phase = OpenSet(state, BenchFloors::ReadFloor(FilesIn(PhotoFolder(), true)));
    const double n = double(state.iterations());
    state.counters["goal_ms"] = kGoalSecondsPerSlide * gPhotoCount * 1000;
    state.counters["goal_x"] = phase.ours.wall / n / (kGoalSecondsPerSlide * gPhotoCount);
    state.counters["main_goal_x"] = phase.mainThread / n / (kGoalMainThreadPerSlide * gPhotoCount);
    RemoveSidecars();
}

void BM_AddOtherFiles(benchmark::State& state)
{
    FSSpec folder;
    FSpFromPath(OtherFolder(), folder);
    BenchFloors::WarmUp(FilesIn(OtherFolder(), false));
    double peak = 0;
    Phase phase;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = MakeApp(false);
        ResetPeakMemory();
        state.ResumeTiming();
        phase.Run([&] { app->GetTrack()->AddFromFolder(folder, CImageTrack::kAtEnd); });
        state.PauseTiming();
        peak = PeakMB();
        if (app->GetTrack()->GetMediaCount() != 0)
            state.SkipWithError("a file that is not a picture became a slide");
        app.reset();
        state.ResumeTiming();
    }
    Report(state, OtherFileCount(), peak);
    phase.Report(state, OtherFileCount(), BenchFloors::ProbeFloor(FilesIn(OtherFolder(), false)));
}

BENCHMARK(BM_AddPhotos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SaveSlides)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_OpenWithoutCaches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_OpenWithCaches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AddOtherFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --slides=N (at least 1) is ours; the others are Google Benchmark's.
void TakeSlideCount(int& argc, char** argv)
{
    constexpr const char* kOption = "--slides=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) == 0)
            gPhotoCount = std::max(1, std::atoi(argv[i] + std::strlen(kOption)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv)
{
    TakeSlideCount(argc, argv);
    return BenchPhotos::RunBenchmarks(argc, argv, [] {
        MakePhotos();
        MakeOtherFiles();
    });
}
