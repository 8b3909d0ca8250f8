// Adding camera-size photos to a slide set: each file becomes a slide with its thumbnail,
// behind the progress window (Qt's offscreen platform when no display is named). Reports
// images per second.
#include "app/CSlidaraApp.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_AddFiles(benchmark::State& state)
{
    const std::vector<FSSpec> files = BenchPhotos::Specs();
    for (auto _ : state) {
        state.PauseTiming();
        // A new set each time; the preview cache is not written, so every pass decodes.
        auto app = std::make_unique<CSlidaraApp>();
        app->GetPrefs()->savePreview = false;
        state.ResumeTiming();
        app->GetTrack()->AddFiles(files, CImageTrack::kAtEnd);
        if (app->GetTrack()->GetMediaCount() != BenchPhotos::kCount)
            state.SkipWithError("not every photo became a slide");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["images/s"] = benchmark::Counter(double(BenchPhotos::kCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return BenchPhotos::RunBenchmarks(argc, argv);
}
