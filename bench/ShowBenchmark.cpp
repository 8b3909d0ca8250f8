// The full-screen show on Qt's offscreen platform: from Play to the first slide on screen for
// a set whose first slide is a 24-megapixel JPEG, and the time of one transition step of a
// 1920 x 1080 show including the flush to the window, which is paced at the display's
// refresh: a step that takes longer than two refreshes drops a frame. The first slide is a
// camera's photo (24 megapixels at quality 90); beside it, in the same run and the same
// process, its floor: libjpeg-turbo decoding the same photo at the DCT scale that the screen
// needs, nothing else. Counters: our time from Play to the first slide on screen and the
// floor's ("ours_ms", "floor_ms"), and the ratio ("floor_x"; processor times beside them,
// ours covering the whole show until it ends at the first wait).
#include "app/CSlidaraApp.h"
#include "bench/BenchFloors.h"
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

#include <algorithm>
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

// A camera's 24-megapixel photo (quality 90, with a sensor's grain), made once.
FSSpec CameraPhoto()
{
    const fs::path path = PhotoPath("show-camera.jpg");
    BenchPhotos::MakePhotos(1, kPhotoWidth, kPhotoHeight, 250, [&path](int) { return path; },
                            CodecQ(codecMaxQuality * 90 / 100 + 1), true);
    FSSpec spec;
    if (FSpFromPath(path, spec) != noErr)
        std::abort();
    return spec;
}

// The size the screen shows the photo at: fitted into the screen, aspect kept.
QSize ScreenFit()
{
    const double scale = std::min(double(kScreen.right) / kPhotoWidth, double(kScreen.bottom) / kPhotoHeight);
    return QSize(int(kPhotoWidth * scale), int(kPhotoHeight * scale));
}

void BM_PlayToFirstSlide(benchmark::State& state)
{
    const FSSpec photo = CameraPhoto();
    BenchFloors::Cost ours;
    BenchFloors::Cost floor;
    for (auto _ : state) {
        state.PauseTiming();
        CEngineHost::sMainDeviceRect = kScreen;
        auto app = std::make_unique<CSlidaraApp>();
        app->GetPrefs()->savePreview = false;
        TimedTrack track(app.get());
        track.Add1File(photo, CImageTrack::kAtEnd);
        state.ResumeTiming();
        const auto start = Clock::now();
        BenchFloors::Cost run = BenchFloors::Measure([&track] { track.PlayShow(0); });
        run.wall = std::chrono::duration<double>(track.firstOnScreen - start).count();
        state.SetIterationTime(run.wall);
        ours += run;
        state.PauseTiming();
        app.reset();
        floor += BenchFloors::DecodeFloor({*FSpGetPath(photo)}, ScreenFit());
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    BenchFloors::Report(state, "ours", ours.Per(n));
    BenchFloors::Report(state, "floor", floor.Per(n));
    state.counters["floor_x"] = floor.wall > 0 ? ours.wall / floor.wall : 0.0;
    if (!floor.ok)
        state.SkipWithError("the photo could not be decoded");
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
