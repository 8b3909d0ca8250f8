// The full-screen show on Qt's offscreen platform: from Play to the first slide on screen for
// a set whose first slide is a 24-megapixel JPEG, and the time of one transition step of a
// 1920 x 1080 show including the flush to the window, which is paced at the display's
// refresh: a step that takes longer than two refreshes drops a frame. Beside the first slide,
// vipsthumbnail brings the same photo to the screen's size in the same run (one process,
// writing its own uncompressed format): its time and the ratio are the benchmark's counters.
#include "app/CSlidaraApp.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "engine/CSlideWindow.h"
#include "files/Files.h"
#include "framework/LWindow.h"
#include "media/ImageCompression.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/Ticks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr SInt16 kPhotoWidth = 6000;
constexpr SInt16 kPhotoHeight = 4000;
constexpr Rect kScreen{0, 0, 1080, 1920};
constexpr SInt32 kSteps = 30;

fs::path PhotoPath(const std::string& name)
{
    return fs::path(SLIDARA_BENCH_CACHE_DIR) / name;
}

// A 24-megapixel photo-like JPEG (bands of colour in tiles), made once.
FSSpec Photo(const std::string& name, UInt16 tint)
{
    const fs::path path = PhotoPath(name);
    FSSpec spec;
    if (!fs::exists(path)) {
        fs::create_directories(path.parent_path());
        LGWorld world(Rect{0, 0, kPhotoHeight, kPhotoWidth});
        world.BeginDrawing();
        for (SInt16 top = 0; top < kPhotoHeight; top += 200)
            for (SInt16 left = 0; left < kPhotoWidth; left += 200) {
                const RGBColor c{UInt16(left * 10), UInt16(top * 16), tint};
                RGBForeColor(&c);
                PaintRect(Rect{top, left, SInt16(top + 200), SInt16(left + 200)});
            }
        world.EndDrawing();
        FSpFromPath(path, spec);
        if (WriteJPEGFile(world.GetMacGWorld(), codecNormalQuality, spec, '?\?\?\?', 'JPEG') != noErr)
            std::abort();
    }
    if (FSpFromPath(path, spec) != noErr)
        std::abort();
    return spec;
}

// Ends the show at the first wait, noting when the first slide was on screen; or, with a
// benchmark state, times the steps of the transition into the second slide.
class TimedTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;

    void CheckTiming(SInt32& pos, CImageMedia*, UInt32, Boolean) override
    {
        if (firstOnScreen == Clock::time_point{})
            firstOnScreen = Clock::now();
        if (steps == nullptr || pos >= 2)
            pos = -1;
    }
    OSErr RunEffect() override
    {
        if (steps == nullptr)
            return CImageTrack::RunEffect();
        SInt32 step = 0;
        SInt64 dropped = 0;
        for (auto _ : *steps) {
            const auto start = Clock::now();
            Run1Effect(step % kSteps + 1);
            QDFlushPortBuffer(GetSlideWindow()->GetMacPort(), nullptr);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (seconds > 2.0 / 60)
                ++dropped;
            ++step;
        }
        steps->counters["dropped"] = double(dropped);
        return noErr;
    }

    Clock::time_point firstOnScreen{};
    benchmark::State* steps = nullptr;
};

// Seconds vipsthumbnail takes to bring the photo to the screen's size; 0 when it failed or
// is not installed (scripts/install-deps bench).
double VipsToScreenSeconds(const fs::path& photo)
{
    const fs::path out = fs::temp_directory_path() / "slidara-bench-show.v";
    const std::string command = "vipsthumbnail '" + photo.string() + "' --size "
                                + std::to_string(kScreen.right) + "x" + std::to_string(kScreen.bottom) + " -o '"
                                + out.string() + "' > /dev/null 2>&1";
    const auto start = Clock::now();
    const bool ok = std::system(command.c_str()) == 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove(out);
    return ok ? seconds : 0.0;
}

void BM_PlayToFirstSlide(benchmark::State& state)
{
    double ours = 0;
    double vips = 0;
    bool vipsRan = true;
    for (auto _ : state) {
        state.PauseTiming();
        CEngineHost::sMainDeviceRect = kScreen;
        auto app = std::make_unique<CSlidaraApp>();
        app->GetPrefs()->savePreview = false;
        TimedTrack track(app.get());
        track.Add1File(Photo("show-photo-0.jpg", 0), CImageTrack::kAtEnd);
        state.ResumeTiming();
        const auto start = Clock::now();
        track.PlayShow(0);
        const double seconds = std::chrono::duration<double>(track.firstOnScreen - start).count();
        state.SetIterationTime(seconds);
        ours += seconds;
        state.PauseTiming();
        app.reset();
        const double vipsSeconds = VipsToScreenSeconds(PhotoPath("show-photo-0.jpg"));
        vipsRan = vipsRan && vipsSeconds > 0;
        vips += vipsSeconds;
        state.ResumeTiming();
    }
    if (!vipsRan) {
        state.SkipWithError("vipsthumbnail failed or is not installed (scripts/install-deps bench)");
        return;
    }
    const double n = double(state.iterations());
    state.counters["vips_ms"] = vips / n * 1000;
    state.counters["ratio"] = ours / vips;
}
BENCHMARK(BM_PlayToFirstSlide)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_TransitionStep1920x1080(benchmark::State& state)
{
    CEngineHost::sMainDeviceRect = kScreen;
    auto app = std::make_unique<CSlidaraApp>();
    app->GetPrefs()->savePreview = false;
    TimedTrack track(app.get());
    track.Add1File(Photo("show-photo-0.jpg", 0), CImageTrack::kAtEnd);
    track.Add1File(Photo("show-photo-1.jpg", 40000), CImageTrack::kAtEnd);
    ImageTransData entry;
    entry.type = 'dslv';
    track.GetMedia(2)->TransApply(entry);
    track.GetMedia(2)->GetTrans()->GetParamsRec().percentEnd = 0x00010000; // a whole fade
    app->GetShowOptions()->timeType = 2;
    app->GetShowOptions()->duration = 0;
    track.steps = &state;
    track.PlayShow(0);
}
BENCHMARK(BM_TransitionStep1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return BenchPhotos::RunBenchmarks(argc, argv, [] {}, CSlidaraApp::RegisterClasses);
}
