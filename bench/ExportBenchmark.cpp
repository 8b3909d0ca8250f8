// The web-page export, the contact-sheet export and handouts printed into a PDF file of 200
// camera-size photos, in images per second, beside vipsthumbnail making the same sizes of the
// same photos in the same run: the whole picture and the 128 x 96 thumbnail of the web pages,
// and the miniature of a contact sheet's cell. vipsthumbnail runs as one process per core, each
// on its share of the photos.
#include "app/CSlidaraApp.h"
#include "bench/BenchPhotos.h"
#include "engine/CImageTrack.h"
#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "export/CPrintHandout.h"
#include "files/Files.h"
#include "framework/LPrintSpec.h"
#include "framework/UModalScript.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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

// Processor time of this process and its finished children, in seconds.
double ProcessorSeconds()
{
    double seconds = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

// Images per second, and the processor time that one image took on all cores together.
void CountImages(benchmark::State& state, double processorSeconds)
{
    const double images = double(BenchPhotos::kCount) * double(state.iterations());
    state.counters["images/s"] = benchmark::Counter(images, benchmark::Counter::kIsRate);
    state.counters["cpu ms/image"] = processorSeconds * 1000 / images;
}

void BM_ExportWebPages(benchmark::State& state)
{
    const auto app = PhotoSet();
    HTMLOptions options;
    InitHTMLOptions(options);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const FSSpec folder = Spec(OutputFolder("site"));
        state.ResumeTiming();
        const double before = ProcessorSeconds();
        CExportHTML job(app.get(), app->GetTrack(), options, nullptr, nullptr);
        job.SetDestinationFolder(folder);
        job.BuildPages();
        cpu += ProcessorSeconds() - before;
    }
    CountImages(state, cpu);
}
BENCHMARK(BM_ExportWebPages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportContactSheets(benchmark::State& state)
{
    const auto app = PhotoSet();
    JPEGOptions options;
    InitJPEGOptions(options);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const FSSpec file = Spec(OutputFolder("sheets") / "Contact Sheet.jpg");
        state.ResumeTiming();
        const double before = ProcessorSeconds();
        CExportJPEG job(app.get(), app->GetTrack(), options, nullptr, nullptr);
        job.SetDestinationFile(file);
        job.BuildPages();
        cpu += ProcessorSeconds() - before;
    }
    CountImages(state, cpu);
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
    double cpu = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path pdf = OutputFolder("handouts") / "Handouts.pdf";
        UModalScript::ChooseFile(Spec(pdf));
        state.ResumeTiming();
        const double before = ProcessorSeconds();
        CPrintHandout job(app.get(), app->GetTrack(), FSSpec(), printSpec, options, nullptr, nullptr);
        job.DoPrint();
        cpu += ProcessorSeconds() - before;
        state.PauseTiming();
        bytes = fs::file_size(pdf);
        state.ResumeTiming();
    }
    CountImages(state, cpu);
    state.counters["PDF MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PrintHandouts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Runs vipsthumbnail once per size on each core's share of the photos, all at once; false
// when a run failed.
bool RunVips(const std::vector<std::string>& sizes, const fs::path& out)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<pid_t> children;
    for (unsigned core = 0; core < cores; ++core) {
        std::vector<std::string> args{"vipsthumbnail"};
        for (int i = int(core); i < BenchPhotos::kCount; i += int(cores))
            args.push_back(BenchPhotos::Path(i).string());
        const pid_t pid = fork();
        if (pid == 0) {
            // One vips thread per process: the processes share the cores between them.
            setenv("VIPS_CONCURRENCY", "1", 1);
            for (const std::string& size : sizes) {
                std::vector<std::string> run = args;
                run.insert(run.begin() + 1, {"--size", size, "-o", (out / size).string() + "/%s.jpg[Q=75]"});
                std::vector<char*> argv;
                for (std::string& a : run)
                    argv.push_back(a.data());
                argv.push_back(nullptr);
                const pid_t inner = fork();
                if (inner == 0) {
                    execvp(argv[0], argv.data());
                    _exit(127);
                }
                int status = 0;
                if (waitpid(inner, &status, 0) != inner || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

void BM_VipsThumbnail(benchmark::State& state, std::vector<std::string> sizes)
{
    if (std::system("vipsthumbnail --vips-version > /dev/null 2>&1") != 0) {
        state.SkipWithError("vipsthumbnail is not installed (scripts/install-deps bench)");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path out = OutputFolder("vips");
        for (const std::string& size : sizes)
            fs::create_directories(out / size);
        state.ResumeTiming();
        const double before = ProcessorSeconds();
        if (!RunVips(sizes, out))
            state.SkipWithError("vipsthumbnail failed");
        cpu += ProcessorSeconds() - before;
    }
    CountImages(state, cpu);
}
// The web pages' two sizes: the whole picture and the thumbnail.
BENCHMARK_CAPTURE(BM_VipsThumbnail, WebPageSizes, std::vector<std::string>{"4000x3000", "128x96"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// A contact sheet's miniature: the inside of a cell's frame.
BENCHMARK_CAPTURE(BM_VipsThumbnail, SheetSize, std::vector<std::string>{"131x99"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int result = BenchPhotos::RunBenchmarks(argc, argv);
    fs::remove_all(fs::temp_directory_path() / ("slidara-bench-" + std::to_string(getpid())));
    return result;
}
