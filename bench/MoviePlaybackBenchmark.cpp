// Playing a 1920x1080 H.264 movie into a port for its 10 seconds: frames shown per second and
// CPU time per frame, beside `ffmpeg -i movie -f null -` decoding the same seconds in the same
// run, less a run that decodes one frame, so that ffmpeg's start-up does not count (goal: at
// most 1.5 times ffmpeg's CPU time per frame). And the mixer's CPU time for music
// plus one sound, as a share of one core (goal: under 2 %). The movie and sounds are made with
// ffmpeg on the first run and kept in the bench cache.
#include "bench/BenchFloors.h"
#include "files/Files.h"
#include "media/MovieObject.h"
#include "media/MoviePlayer.h"
#include "media/Movies.h"
#include "media/SoundOutput.h"
#include "quickdraw/GrafPort.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMovieFrames = 300; // 30 frames a second
constexpr double kSoundSeconds = 60.0;

fs::path Cached(const std::string& name)
{
    fs::create_directories(SLIDARA_BENCH_CACHE_DIR);
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / name;
}

// Runs ffmpeg; the CPU seconds it used (negative when it failed).
double RunFFmpeg(std::vector<std::string> args)
{
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"});
    const BenchFloors::Cost cost = BenchFloors::RunCommand(args);
    return cost.ok ? cost.cpu : -1;
}

fs::path MakeIfMissing(const std::string& name, const std::vector<std::string>& args)
{
    const fs::path path = Cached(name);
    if (!fs::exists(path)) {
        std::vector<std::string> all = args;
        all.push_back(path.string());
        if (RunFFmpeg(all) < 0)
            std::abort();
    }
    return path;
}

Movie OpenMovie(const fs::path& path)
{
    FSSpec spec;
    SInt16 ref = 0;
    Movie movie = nullptr;
    if (FSpFromPath(path, spec) != noErr || OpenMovieFile(spec, &ref, fsRdPerm) != noErr)
        std::abort();
    if (NewMovieFromFile(&movie, ref, newMovieActive) != noErr)
        std::abort();
    CloseMovieFile(ref);
    return movie;
}

void BM_PlayMovie1080(benchmark::State& state)
{
    const fs::path movie = MakeIfMissing(
        "movie-1920x1080-h264.mp4", {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=10", "-c:v",
                                     "libx264", "-preset", "medium", "-crf", "20", "-pix_fmt", "yuv420p"});
    for (auto _ : state) {
        const double startCpu = RunFFmpeg({"-i", movie.string(), "-frames:v", "1", "-f", "null", "-"});
        const double ffmpegCpu = RunFFmpeg({"-i", movie.string(), "-t", "10", "-f", "null", "-"}) - startCpu;
        if (startCpu < 0 || ffmpegCpu < 0) {
            state.SkipWithError("ffmpeg could not decode the movie");
            return;
        }
        GrafPort port(Rect{0, 0, 1080, 1920});
        Movie m = OpenMovie(movie);
        SetMovieGWorld(m, &port, nullptr);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = BenchFloors::ProcessSeconds();
        StartMovie(m);
        // The program's loops give movies time about every few milliseconds.
        while (!IsMovieDone(m)) {
            MoviesTask(m, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const double cpu = BenchFloors::ProcessSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const MoviePlayer& player = m->Player();
        const double shown = double(player.FramesShown());
        const double ourPerFrame = cpu / std::max(shown, 1.0) * 1000.0;
        const double ffmpegPerFrame = ffmpegCpu / (kMovieFrames - 1) * 1000.0;
        state.counters["frames_shown_per_s"] = shown / wall;
        state.counters["frames_dropped"] = double(player.FramesDropped());
        state.counters["cpu_ms_per_frame"] = ourPerFrame;
        state.counters["ffmpeg_cpu_ms_per_frame"] = ffmpegPerFrame;
        state.counters["ratio_to_ffmpeg"] = ourPerFrame / ffmpegPerFrame;
        std::printf("movie 1920x1080 H.264, %.1f s: %.0f frames shown (%.1f a second), %.0f dropped\n"
                    "  playing into a port: %.2f ms CPU a frame; ffmpeg -f null past its start: %.2f ms CPU a frame; "
                    "ratio %.2f (goal at most 1.5)\n",
                    wall, shown, shown / wall, double(player.FramesDropped()), ourPerFrame, ffmpegPerFrame,
                    ourPerFrame / ffmpegPerFrame);
        DisposeMovie(m);
    }
}
BENCHMARK(BM_PlayMovie1080)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_MixMusicAndSound(benchmark::State& state)
{
    const fs::path music = MakeIfMissing("music-60s.mp3", {"-f", "lavfi", "-i",
                                                           "sine=frequency=220:sample_rate=44100:duration=60",
                                                           "-ac", "2", "-c:a", "libmp3lame", "-b:a", "192k"});
    const fs::path sound = MakeIfMissing("sound-60s.wav", {"-f", "lavfi", "-i",
                                                           "sine=frequency=880:sample_rate=44100:duration=60",
                                                           "-c:a", "pcm_s16le"});
    TestSound::Install();
    for (auto _ : state) {
        Movie musicMovie = OpenMovie(music);
        Movie soundMovie = OpenMovie(sound);
        StartMovie(musicMovie);
        StartMovie(soundMovie);
        // The mix as the device takes it, in its blocks, as fast as it can be made.
        constexpr int kBlock = 1024;
        const int blocks = int(kSoundSeconds * kMixRate / kBlock) - 8;
        const double cpuStart = BenchFloors::ProcessSeconds();
        for (int i = 0; i < blocks; ++i) {
            benchmark::DoNotOptimize(TestSound::Pull(kBlock));
            if (i % 4 == 0)
                MoviesTask(nullptr, 0);
        }
        const double cpu = BenchFloors::ProcessSeconds() - cpuStart;
        const double audioSeconds = double(blocks) * kBlock / kMixRate;
        const double share = cpu / audioSeconds * 100.0;
        state.counters["cpu_percent_of_one_core"] = share;
        std::printf("mixer, music (MP3, 44.1 kHz stereo) and a sound (WAV, 44.1 kHz mono) for %.0f s: "
                    "%.2f %% of one core (goal under 2 %%)\n",
                    audioSeconds, share);
        DisposeMovie(musicMovie);
        DisposeMovie(soundMovie);
    }
    TestSound::Uninstall();
}
BENCHMARK(BM_MixMusicAndSound)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
