// The web-page export, the contact-sheet export, handouts printed into a PDF file and movie
// frames of 200 camera-size photos (40 for the movie), in images per second and processor time
// per image; beside each export of pictures, in the same run, vipsthumbnail making the same
// sizes of the same photos on every core (the web pages' whole picture and 128 x 96
// thumbnail, a contact sheet cell's miniature) and the decode floor (libjpeg-turbo decoding
// each photo at the DCT scale that covers what is drawn, on every core, nothing else), with
// our ratios to them, wall beside processor time ("vips_x", "vips_cpu_x", "floor_x",
// "floor_cpu_x").
#include "app/CSlidaraApp.h"
#include "bench/BenchFloors.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "export/CExportMovie.h"
#include "export/CPrintHandout.h"
#include "files/Files.h"
#include "framework/LPrintSpec.h"
#include "framework/UModalScript.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path OutputFolder(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("slidara-bench-" + std::to_string(getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A set of the 200 photos (adding them is not measured).
std::unique_ptr<CSlidaraApp> PhotoSet()
{
    auto app = std::make_unique<CSlidaraApp>();
    app->GetPrefs()->savePreview = false;
    app->GetTrack()->AddFiles(BenchPhotos::Specs(), CImageTrack::kAtEnd);
    return app;
}

FSSpec Spec(const fs::path& path)
{
    FSSpec spec;
    FSpFromPath(path, spec);
    return spec;
}

using BenchFloors::Cost;

std::vector<fs::path> PhotoPaths(int count = BenchPhotos::kCount)
{
    std::vector<fs::path> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(BenchPhotos::Path(i));
    return paths;
}

// Images per second, and ours per image beside the references, with our ratios to them.
void ReportImages(benchmark::State& state, const Cost& ours, double images,
                  const std::vector<std::pair<std::string, Cost>>& references = {})
{
    const double n = double(state.iterations());
    state.counters["images/s"] = benchmark::Counter(images * n, benchmark::Counter::kIsRate);
    const Cost each = ours.Per(n);
    BenchFloors::Report(state, "ours", each, images);
    for (const auto& [name, reference] : references) {
        BenchFloors::Report(state, name, reference, images);
        BenchFloors::Compare(state, name, each, reference);
        if (!reference.ok)
            state.SkipWithError("a reference failed: is vipsthumbnail installed (scripts/install-deps bench)?");
    }
}

void BM_ExportWebPages(benchmark::State& state)
{
    const auto app = PhotoSet();
    HTMLOptions options;
    InitHTMLOptions(options);
    Cost ours;
    for (auto _ : state) {
        state.PauseTiming();
        const FSSpec folder = Spec(OutputFolder("site"));
        state.ResumeTiming();
        ours += BenchFloors::Measure([&] {
            CExportHTML job(app.get(), app->GetTrack(), options, nullptr, nullptr);
            job.SetDestinationFolder(folder);
            job.BuildPages();
        });
    }
    // The whole picture and the thumbnail.
    const QSize whole(BenchPhotos::kWidth, BenchPhotos::kHeight);
    const QSize thumbnail(options.thumbWidth, options.thumbHeight);
    ReportImages(state, ours, BenchPhotos::kCount,
                 {{"vips", BenchFloors::VipsThumbnails(PhotoPaths(), {whole, thumbnail}, "jpg[Q=75]")},
                  {"floor", BenchFloors::DecodeFloor(PhotoPaths(), whole)}});
}
BENCHMARK(BM_ExportWebPages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportContactSheets(benchmark::State& state)
{
    const auto app = PhotoSet();
    JPEGOptions options;
    InitJPEGOptions(options);
    Cost ours;
    for (auto _ : state) {
        state.PauseTiming();
        const FSSpec file = Spec(OutputFolder("sheets") / "Contact Sheet.jpg");
        state.ResumeTiming();
        ours += BenchFloors::Measure([&] {
            CExportJPEG job(app.get(), app->GetTrack(), options, nullptr, nullptr);
            job.SetDestinationFile(file);
            job.BuildPages();
        });
    }
    // A cell's miniature: the inside of its frame.
    const QSize miniature(131, 99);
    ReportImages(state, ours, BenchPhotos::kCount,
                 {{"vips", BenchFloors::VipsThumbnails(PhotoPaths(), {miniature}, "jpg[Q=75]")},
                  {"floor", BenchFloors::DecodeFloor(PhotoPaths(), miniature)}});
}
BENCHMARK(BM_ExportContactSheets)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Handouts of the photos printed into a PDF file with the default options, and the size of
// the file.
void BM_PrintHandouts(benchmark::State& state)
{
    const auto app = PhotoSet();
    HandoutOptions options;
    InitHandoutOptions(options);
    LPrintSpec printSpec;
    Cost ours;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path pdf = OutputFolder("handouts") / "Handouts.pdf";
        UModalScript::ChooseFile(Spec(pdf));
        state.ResumeTiming();
        ours += BenchFloors::Measure([&] {
            CPrintHandout job(app.get(), app->GetTrack(), FSSpec(), printSpec, options, nullptr, nullptr);
            job.DoPrint();
        });
        state.PauseTiming();
        bytes = fs::file_size(pdf);
        state.ResumeTiming();
    }
    ReportImages(state, ours, BenchPhotos::kCount);
    state.counters["PDF MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PrintHandouts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 1280 x 720 movie of 40 of the photos, one frame a slide (no transitions), each photo
// fitted into the frame (fit mode 2) or stretched to it (3); beside it the decode floor at
// the size that covers what is drawn.
void BM_ExportMovieFrames(benchmark::State& state)
{
    constexpr int kSlides = 40;
    constexpr SInt16 kWidth = 1280;
    constexpr SInt16 kHeight = 720;
    const SInt8 fitMode = SInt8(state.range(0));
    auto app = std::make_unique<CSlidaraApp>();
    app->GetPrefs()->savePreview = false;
    const std::vector<FSSpec> all = BenchPhotos::Specs();
    app->GetTrack()->AddFiles(std::vector<FSSpec>(all.begin(), all.begin() + kSlides), CImageTrack::kAtEnd);
    MovieOptions options;
    InitMovieOptions(options);
    options.sizeMode = 2;
    options.width = kWidth;
    options.height = kHeight;
    options.fitMode = fitMode;
    options.spatial = {'avc1', 0, 24, 512};
    const FSSpec file = Spec(OutputFolder("movie") / "frames.mov");
    Cost ours;
    for (auto _ : state) {
        ours += BenchFloors::Measure([&] {
            CExportMovie job(app.get(), app->GetTrack(), options, nullptr, nullptr);
            job.SetDestinationFile(file);
            if (!job.CreateAMovie())
                state.SkipWithError("the export failed");
        });
    }
    const double fitted = std::min(double(kWidth) / BenchPhotos::kWidth, double(kHeight) / BenchPhotos::kHeight);
    const double covering = std::max(double(kWidth) / BenchPhotos::kWidth, double(kHeight) / BenchPhotos::kHeight);
    const double scale = fitMode == 3 ? covering : fitted;
    const QSize drawn(int(std::ceil(BenchPhotos::kWidth * scale)), int(std::ceil(BenchPhotos::kHeight * scale)));
    ReportImages(state, ours, kSlides, {{"floor", BenchFloors::DecodeFloor(PhotoPaths(kSlides), drawn)}});
    state.SetLabel(fitMode == 3 ? "stretched" : "fitted");
}
BENCHMARK(BM_ExportMovieFrames)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int result = BenchPhotos::RunBenchmarks(argc, argv, BenchPhotos::Make, CSlidaraApp::RegisterClasses);
    fs::remove_all(fs::temp_directory_path() / ("slidara-bench-" + std::to_string(getpid())));
    return result;
}
