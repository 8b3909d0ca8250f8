// The movie export of a 20-slide 1280 x 720 set with a one-second cross fade into every slide
// (and out of the last), 30 frames per second, H.264. Our movie has a variable frame rate (a
// held slide is one long frame); ffmpeg's slideshow of the same pictures (black opening, each
// picture faded in with xfade and held, a fade to black, libx264 with the same preset,
// constant rate factor and no B-frames) writes every held frame at the constant rate: other
// work, given for what it is, never as a ratio. Ours is measured against the floor, x264 alone
// encoding the very frames of our movie (ffmpeg re-encoding our movie, less the time it takes
// to decode it), per frame written. The table at the end gives every repetition.
#include "app/CSlidaraApp.h"
#include "bench/BenchFloors.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "export/CExportMovie.h"
#include "files/Files.h"
#include "tests/support/FFmpegTool.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

struct Made {
    double seconds = 0;        // to make the movie
    double frames = 0;         // frames in it
    double movieSeconds = 0;   // its length
};

// One of each for every repetition.
std::vector<Made> sOurs;
std::vector<Made> sFFmpeg;
std::vector<double> sX264Seconds;

// The frames and length of a movie's video track.
void Probe(const fs::path& movie, Made& made)
{
    const std::string frames = RunFFprobe({"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                                           "stream=nb_read_packets", "-of", "csv=p=0", movie.string()});
    const std::string length = RunFFprobe({"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                           movie.string()});
    made.frames = std::atof(frames.c_str());
    made.movieSeconds = std::atof(length.c_str());
}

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
    Made ours{total / double(state.iterations())};
    Probe(*FSpGetPath(file), ours);
    sOurs.push_back(ours);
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
    Made ffmpeg{total / double(state.iterations())};
    Probe(output, ffmpeg);
    sFFmpeg.push_back(ffmpeg);
}
BENCHMARK(BM_FFmpegXfade)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// x264 alone on our movie's frames: re-encoding our movie with the same settings, less the
// time of decoding it alone; each the best of three.
void BM_X264Floor(benchmark::State& state)
{
    const fs::path ours = OutputFolder() / "export.mov";
    const std::vector<std::string> decode{"ffmpeg", "-nostdin", "-v", "error", "-i", ours.string(), "-fps_mode",
                                          "passthrough", "-f", "null", "-"};
    std::vector<std::string> encode = decode;
    encode.insert(encode.end() - 3, {"-c:v", "libx264", "-preset", kPreset, "-crf", kCRF, "-bf", "0", "-pix_fmt",
                                     "yuv420p"});
    for (auto _ : state) {
        const double decoding = BenchFloors::FastestRun(decode, 3);
        const double encoding = BenchFloors::FastestRun(encode, 3);
        if (decoding < 0 || encoding < 0) {
            state.SkipWithError("ffmpeg failed, or the export did not run first");
            return;
        }
        sX264Seconds.push_back(std::max(0.0, encoding - decoding));
        state.SetIterationTime(sX264Seconds.back());
    }
}
BENCHMARK(BM_X264Floor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void PrintRow(const std::string& name, double seconds, double frames, double movieSeconds)
{
    std::printf("%-38s %9.2f %8.0f %14.2f %14.1f\n", name.c_str(), seconds, frames, seconds * 1000 / frames,
                seconds * 1000 / movieSeconds);
}

void PrintTable()
{
    const std::size_t runs = std::min(sOurs.size(), sX264Seconds.size());
    if (runs == 0)
        return;
    std::printf("\n%-38s %9s %8s %14s %14s\n", "", "seconds", "frames", "ms per frame", "ms per movie s");
    for (std::size_t i = 0; i < runs; ++i) {
        const Made& ours = sOurs[i];
        if (ours.frames <= 0 || sX264Seconds[i] <= 0)
            continue;
        const std::string run = " (" + std::to_string(i + 1) + ")";
        PrintRow("our movie export" + run, ours.seconds, ours.frames, ours.movieSeconds);
        PrintRow("floor: x264 on our frames" + run, sX264Seconds[i], ours.frames, ours.movieSeconds);
        std::printf("%-38s %9.2f\n", ("ours over the floor, per frame" + run).c_str(), ours.seconds / sX264Seconds[i]);
    }
    for (std::size_t i = 0; i < sFFmpeg.size(); ++i) {
        if (sFFmpeg[i].frames > 0)
            PrintRow("other work: ffmpeg xfade (" + std::to_string(i + 1) + ")", sFFmpeg[i].seconds, sFFmpeg[i].frames,
                     sFFmpeg[i].movieSeconds);
    }
    std::printf("ffmpeg's xfade slideshow writes every held frame at the constant rate and builds its fades in a\n"
                "filter graph: other work than ours, so it is given beside it and never as a ratio.\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int result = BenchPhotos::RunBenchmarks(argc, argv, MakePictures, CSlidaraApp::RegisterClasses);
    PrintTable();
    std::error_code ignored;
    fs::remove_all(OutputFolder(), ignored);
    return result;
}
