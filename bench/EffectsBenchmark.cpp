// One step of every visual effect at 1920 x 1080 (and the cross fade and an edge wipe at
// 3840 x 2160). The table at the end sets each kernel beside the memory-bandwidth floor of a
// step of its size (two frames read and one written with the least work there is), the only
// reference that does the same work: a program's whole pipeline (ffmpeg's xfade, say) does
// more than one kernel a frame. An effect that reads less than both whole pictures is marked:
// it may go below that floor. A step must take no memory: each effect reports its
// allocations per step.
#include "bench/BenchFloors.h"
#include "effects/EffectAtoms.h"
#include "effects/EffectRenderer.h"
#include "effects/EffectSamplePictures.h"
#include "effects/EffectSequence.h"
#include "effects/EffectWorkers.h"
#include "effects/SMPTEWipes.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QtBridge.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

std::atomic<SInt64> gAllocations{0};

} // namespace

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSteps = 30;

struct Pictures {
    QImage a, b, dest;
};

Pictures& PicturesOf(QSize size)
{
    static std::map<std::pair<int, int>, Pictures> cache;
    Pictures& p = cache[{size.width(), size.height()}];
    if (p.a.isNull()) {
        p.a = EffectSamplePictures::Meadow(size);
        p.b = EffectSamplePictures::Sunset(size);
        p.dest = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    return p;
}

EffectImage View(QImage& image)
{
    return EffectImage{image.bits(), SInt32(image.bytesPerLine()), image.width(), image.height()};
}

// Parameters as a show would use them: wipes with a border and a soft rim, the others with
// values that exercise their whole kernel.
EffectParameters ParametersFor(OSType type, SInt32 wipeID)
{
    EffectParameters p = EffectParameters::Defaults(type);
    p.wipeID = wipeID;
    p.borderWidth = 3;
    p.borderColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    p.softEdge = true;
    p.angle = {45, 45};
    p.centreX = {0.2, 0.2};
    p.centreY = {-0.1, -0.1};
    p.zoomDistance = 3;
    p.hue = {0, 40};
    p.saturation = {100, 160};
    p.lightness = {100, 120};
    p.brightness = {0, 60};
    p.contrast = {0, 40};
    return p;
}

void TimeStep(benchmark::State& state, OSType type, SInt32 wipeID, QSize size)
{
    Pictures& pics = PicturesOf(size);
    EffectRenderer renderer;
    if (renderer.Prepare(ParametersFor(type, wipeID), size.width(), size.height()) != noErr) {
        state.SkipWithError("the effect could not be prepared");
        return;
    }
    const EffectImage a = View(pics.a);
    const EffectImage b = View(pics.b);
    const EffectImage dest = View(pics.dest);
    SInt64 steps = 0;
    const SInt64 allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        renderer.Render(a, b, dest, double(steps % kSteps + 1) / kSteps);
        benchmark::DoNotOptimize(pics.dest.bits());
        benchmark::ClobberMemory();
        ++steps;
    }
    state.counters["allocs/step"] = double(gAllocations.load() - allocationsBefore) / double(std::max<SInt64>(steps, 1));
}

// The same step as the transition runner draws it: through an effect sequence, straight into
// a port's pixels from two offscreen worlds.
void TimeSequenceStep(benchmark::State& state, OSType type, SInt32 wipeID, QSize size)
{
    Pictures& pics = PicturesOf(size);
    const Rect bounds{0, 0, SInt16(size.height()), SInt16(size.width())};
    LGWorld a(bounds), b(bounds);
    GrafPort dest(bounds);
    GrafPortImage(*a.GetMacGWorld()) = pics.a;
    GrafPortImage(*b.GetMacGWorld()) = pics.b;
    ImageDescriptionHandle effect, descA, descB;
    QTAtomContainer container = nullptr;
    ImageSequence seq = nullptr;
    QTNewAtomContainer(&container);
    OSErr err = MakeImageDescriptionForEffect(type, &effect);
    if (err == noErr) {
        effect->width = bounds.right;
        effect->height = bounds.bottom;
        err = WriteEffectParameters(container, ParametersFor(type, wipeID));
    }
    if (err == noErr)
        err = DecompressSequenceBeginS(&seq, effect.get(), container->bytes.data(), SInt32(container->bytes.size()), &dest,
                                       nullptr, nullptr, nullptr, srcCopy, nullptr, 0, codecNormalQuality, anyCodec);
    for (auto [world, name, desc] : {std::tuple{&a, 'srcA', &descA}, std::tuple{&b, 'srcB', &descB}}) {
        ImageSequenceDataSource source = nullptr;
        PixMapHandle pixMap = GetGWorldPixMap(world->GetMacGWorld());
        if (err == noErr)
            err = MakeImageDescriptionForPixMap(pixMap, desc);
        if (err == noErr)
            err = CDSequenceNewDataSource(seq, &source, name, 1, desc->get(), nullptr, nullptr);
        if (err == noErr)
            err = CDSequenceSetSourceData(source, GetPixBaseAddr(pixMap), (*desc)->dataSize);
    }
    if (err != noErr) {
        state.SkipWithError("the sequence could not begin");
    } else {
        ICMFrameTimeRecord time;
        time.scale = kSteps;
        time.duration = kSteps;
        time.flags = icmFrameTimeHasVirtualStartTimeAndDuration;
        time.virtualDuration = kSteps;
        time.value = 1;
        DecompressSequenceFrameWhen(seq, container->bytes.data(), SInt32(container->bytes.size()), 0, nullptr, nullptr,
                                    &time); // the first frame works out the effect's plan
        SInt64 steps = 0;
        const SInt64 allocationsBefore = gAllocations.load();
        for (auto _ : state) {
            time.value = steps % kSteps + 1;
            DecompressSequenceFrameWhen(seq, container->bytes.data(), SInt32(container->bytes.size()), 0, nullptr,
                                        nullptr, &time);
            benchmark::ClobberMemory();
            ++steps;
        }
        state.counters["allocs/step"] =
            double(gAllocations.load() - allocationsBefore) / double(std::max<SInt64>(steps, 1));
    }
    CDSequenceEnd(seq);
    QTDisposeAtomContainer(container);
}

// The floor of a step that reads both pictures and writes one: the least work that does so,
// stored through the cache or streamed past it, on one thread or on as many as an effect may
// use. The table takes the fastest of them.
void TimeBandwidthFloor(benchmark::State& state, QSize size, BenchFloors::Stores stores, SInt32 bands)
{
    Pictures& pics = PicturesOf(size);
    const std::size_t rowBytes = std::size_t(pics.a.bytesPerLine());
    const UInt8* a = pics.a.constBits();
    const UInt8* b = pics.b.constBits();
    UInt8* dest = pics.dest.bits();
    for (auto _ : state) {
        EffectWorkers::Run(bands, size.height(), [&](SInt32 top, SInt32 bottom, SInt32) {
            const std::size_t from = std::size_t(top) * rowBytes;
            BenchFloors::AverageBytes(a + from, b + from, dest + from, std::size_t(bottom - top) * rowBytes, stores);
        });
        benchmark::DoNotOptimize(dest);
        benchmark::ClobberMemory();
    }
}

// Keeps the time per iteration of each run for the table at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A kernel's best of its repetitions (the machine may be shared).
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                mMilliseconds[run.run_name.function_name] = run.GetAdjustedRealTime() * Unit(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintTable();
    }

private:
    static double Unit(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kSecond: return 1e3;
        default: return 1;
        }
    }
    // The least time of the runs whose names start with prefix (-1: none ran).
    double Least(const std::string& prefix) const
    {
        double least = -1;
        for (const auto& [name, ms] : mMilliseconds) {
            if (name.rfind(prefix, 0) == 0 && (least < 0 || ms < least))
                least = ms;
        }
        return least;
    }
    // Whether an effect reads both whole pictures at every step, as the floor does: the cross
    // fade and the colour effects mix them at every pixel. The others read less.
    static bool ReadsBothWhole(const std::string& effect)
    {
        return effect.rfind("dslv/", 0) == 0 || effect.rfind("hslb/", 0) == 0 || effect.rfind("brco/", 0) == 0;
    }
    void PrintTable() const
    {
        std::printf("\n%-34s %9s %9s %7s\n", "effect step", "ours ms", "floor ms", "x floor");
        for (const auto& [name, ms] : mMilliseconds) {
            if (name.rfind("Effect/", 0) != 0 && name.rfind("Sequence/", 0) != 0)
                continue;
            const std::string size = name.find("3840x2160") != std::string::npos ? "3840x2160" : "1920x1080";
            const std::string shown = (name.rfind("Effect/", 0) == 0 ? name.substr(7) : name)
                                      + (ReadsBothWhole(name.substr(name.find('/') + 1)) ? "" : " *");
            const double floor = Least("Floor/bandwidth/" + size + "/");
            std::printf("%-34s %9.3f %9.3f %7.2f\n", shown.c_str(), ms, floor, floor > 0 ? ms / floor : 0.0);
        }
        std::printf("ours: the best of five runs of one step; floor: reading both pictures and writing one with the\n"
                    "least work (a byte-wise average, stored through the cache or streamed past it, on one thread\n"
                    "or on as many as an effect may use), the fastest of those, each the best of five; * reads\n"
                    "less than both whole pictures, so it may go below the floor: a wipe, the slide, explode and\n"
                    "implode take each pixel from one picture (the slide's uncovered corners from neither), the\n"
                    "zoom scales up a part of each\n");
    }

    std::map<std::string, double> mMilliseconds;
};

std::string Name(OSType type)
{
    return FourCCToString(type);
}

void RegisterAll()
{
    const QSize hd(1920, 1080);
    const QSize uhd(3840, 2160);
    struct Case {
        OSType type;
        SInt32 wipeID;
    };
    const Case cases[] = {
        {kCrossFadeEffect, 0}, {kSlideEffect, 0}, {kExplodeEffect, 0}, {kImplodeEffect, 0},
        {kEdgeWipeEffect, 1}, {kEdgeWipeEffect, 47}, {kIrisWipeEffect, 119}, {kIrisWipeEffect, 128},
        {kRadialWipeEffect, 201}, {kRadialWipeEffect, 263}, {kMatrixWipeEffect, 310}, {kMatrixWipeEffect, 350},
        {kZoomEffect, 0}, {kHSLBalanceEffect, 0}, {kBrightnessContrastEffect, 0},
    };
    const auto repeated = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    };
    for (const Case& c : cases) {
        const std::string name = "Effect/" + Name(c.type) + (c.wipeID ? "-" + std::to_string(c.wipeID) : "") + "/1920x1080";
        repeated(benchmark::RegisterBenchmark(name.c_str(), TimeStep, c.type, c.wipeID, hd));
    }
    repeated(benchmark::RegisterBenchmark("Effect/dslv/3840x2160", TimeStep, kCrossFadeEffect, 0, uhd));
    repeated(benchmark::RegisterBenchmark("Effect/smpt-1/3840x2160", TimeStep, kEdgeWipeEffect, 1, uhd));
    repeated(benchmark::RegisterBenchmark("Sequence/smpt-1/1920x1080", TimeSequenceStep, kEdgeWipeEffect, 1, hd));
    for (const QSize size : {hd, uhd}) {
        const SInt32 most = std::max(EffectWorkers::BandsFor(size.width(), size.height(), true),
                                     EffectWorkers::BandsFor(size.width(), size.height(), false));
        for (const BenchFloors::Stores stores : BenchFloors::StoreKinds()) {
            for (const SInt32 bands : std::set<SInt32>{1, most}) {
                const std::string name = "Floor/bandwidth/" + std::to_string(size.width()) + "x"
                                         + std::to_string(size.height())
                                         + (stores == BenchFloors::Stores::Cached ? "/cached" : "/streamed")
                                         + "/bands:" + std::to_string(bands);
                repeated(benchmark::RegisterBenchmark(name.c_str(), TimeBandwidthFloor, size, stores, bands));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // SLIDARA_EFFECT_BANDS=1 times the kernels on one thread.
    if (const char* bands = std::getenv("SLIDARA_EFFECT_BANDS"))
        EffectWorkers::LimitBands(std::atoi(bands));
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
