// The movie export of a 20-slide 1280 x 720 set with a one-second cross fade into every slide
// (and out of the last), 30 frames per second, H.264, beside ffmpeg making the same slideshow
// from the same pictures in the same run: black opening, each picture faded in with its xfade
// filter and held, a fade to black at the end, libx264 with the same preset, constant rate
// factor and no B-frames. Prints both times and their ratio (the goal: at most 1).
#include "app/CSlidaraApp.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "export/CExportMovie.h"
#include "files/Files.h"
#include "tests/support/FFmpegTool.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSlides = 20;
constexpr SInt16 kWidth = 1280;
constexpr SInt16 kHeight = 720;
constexpr int kFramesPerSecond = 30;
constexpr int kSlideSeconds = 2;
constexpr int kFadeSeconds = 1;
// What the export's quality 512 ("medium") and its H.264 settings give.
constexpr UInt32 kQuality = 512;
constexpr const char* kPreset = "fast";
constexpr const char* kCRF = "23";

fs::path PicturePath(int i)
{
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / ("movie-" + std::to_string(i) + ".jpg");
}

void MakePictures()
{
    BenchPhotos::MakePhotos(kSlides, kWidth, kHeight, 80, [](int i) { return PicturePath(i + 1); });
}

fs::path OutputFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("slidara-bench-movie-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

double sExportSeconds = 0;
double sFFmpegSeconds = 0;

void BM_MovieExport(benchmark::State& state)
{
    auto app = std::make_unique<CSlidaraApp>();
    app->GetPrefs()->savePreview = false;
    CImageTrack& track = *app->GetTrack();
    std::vector<FSSpec> pictures;
    for (int i = 1; i <= kSlides; ++i) {
        FSSpec spec;
        FSpFromPath(PicturePath(i), spec);
        pictures.push_back(spec);
    }
    track.AddFiles(pictures, CImageTrack::kAtEnd);
    for (int i = 1; i <= track.GetMediaCount(); ++i) {
        ImageTransData entry;
        entry.type = 'dslv';
        entry.words[1] = 0x00010000;   // a whole fade
        track.GetMedia(i)->TransApply(entry);
    }
    MovieOptions options;
    InitMovieOptions(options);
    options.sizeMode = 2;
    options.width = kWidth;
    options.height = kHeight;
    options.slideSeconds = kSlideSeconds;
    options.transSeconds = kFadeSeconds;
    options.framesPerSecond = kFramesPerSecond;
    options.spatial = {'avc1', 0, 24, kQuality};
    FSSpec file;
    FSpFromPath(OutputFolder() / "export.mov", file);
    double total = 0;
    for (auto _ : state) {
        CExportMovie job(app.get(), &track, options, nullptr, nullptr);
        job.SetDestinationFile(file);
        const auto start = Clock::now();
        if (!job.CreateAMovie()) {
            state.SkipWithError("the export failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    sExportSeconds = total / double(state.iterations());
}
BENCHMARK(BM_MovieExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// ffmpeg's arguments for the same slideshow: black, the pictures, black, joined by xfade.
std::vector<std::string> FFmpegArguments()
{
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const std::string rate = std::to_string(kFramesPerSecond);
    std::vector<std::string> args;
    const auto black = [&](int seconds) {
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 "color=c=black:s=" + size + ":r=" + rate + ":d=" + std::to_string(seconds)});
    };
    // Each input lasts its fade in, its hold and the next fade out.
    black(kSlideSeconds + kFadeSeconds);
    for (int i = 1; i <= kSlides; ++i)
        args.insert(args.end(), {"-loop", "1", "-framerate", rate, "-t",
                                 std::to_string(kFadeSeconds + kSlideSeconds + kFadeSeconds), "-i",
                                 PicturePath(i).string()});
    black(kFadeSeconds + kSlideSeconds);
    std::string graph;
    const int inputs = kSlides + 2;
    for (int i = 0; i < inputs; ++i)
        graph += "[" + std::to_string(i) + "]format=yuv420p,setsar=1,settb=AVTB,fps=" + rate + "[s" +
                 std::to_string(i) + "];";
    std::string last = "s0";
    int offset = kSlideSeconds;
    for (int i = 1; i < inputs; ++i) {
        const std::string out = i == inputs - 1 ? "out" : "x" + std::to_string(i);
        graph += "[" + last + "][s" + std::to_string(i) + "]xfade=transition=fade:duration=" +
                 std::to_string(kFadeSeconds) + ":offset=" + std::to_string(offset) + "[" + out + "]";
        if (i < inputs - 1)
            graph += ";";
        last = out;
        offset += kFadeSeconds + kSlideSeconds;
    }
    args.insert(args.end(), {"-filter_complex", graph, "-map", "[out]", "-c:v", "libx264", "-preset", kPreset,
                             "-crf", kCRF, "-bf", "0", "-pix_fmt", "yuv420p"});
    return args;
}

void BM_FFmpegXfade(benchmark::State& state)
{
    const std::vector<std::string> args = FFmpegArguments();
    const fs::path output = OutputFolder() / "ffmpeg.mov";
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!RunFFmpeg(args, output)) {
            state.SkipWithError("ffmpeg failed (is it installed? scripts/install-deps)");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    sFFmpegSeconds = total / double(state.iterations());
}
BENCHMARK(BM_FFmpegXfade)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    const int result = BenchPhotos::RunBenchmarks(argc, argv, MakePictures, CSlidaraApp::RegisterClasses);
    if (sExportSeconds > 0 && sFFmpegSeconds > 0)
        std::printf("movie export %.2f s, ffmpeg xfade %.2f s, ratio %.2f (goal: at most 1)\n", sExportSeconds,
                    sFFmpegSeconds, sExportSeconds / sFFmpegSeconds);
    std::error_code ignored;
    fs::remove_all(OutputFolder(), ignored);
    return result;
}
