/*
 * Times work in this process or in child processes and gives each result as a Cost: wall seconds,
 * processor seconds and a success flag. The in-process floors hand their loop to Measure as a
 * lambda, note failures in a captured variable and copy it into the Cost afterwards, since Measure
 * itself reports ok whatever the work did. Child processes are timed in RunCommands instead,
 * because ProcessSeconds leaves them out; RunCommand, FastestRun and VipsThumbnails all go through
 * it. Report and Compare turn finished Costs into benchmark counters.
 */
#include "bench/BenchFloors.h"

#include "effects/EffectPixels.h"
#include "media/JpegDecoder.h"
#include "media/PictureFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double SinceSeconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rounds a half up, as _mm_avg_epu8 does, so cached and streamed stores write the same bytes: 1
// and 2 give (1 + 2 + 1) >> 1 = 2.
std::uint8_t Average(std::uint8_t a, std::uint8_t b)
{
    return std::uint8_t((unsigned(a) + b + 1) >> 1);
}

// The __restrict promises let the loop be vectorised, so dest must not overlap a or b.
EFFECT_ROW_LOOPS void AverageCached(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                                    std::uint8_t* __restrict dest, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        dest[i] = Average(a[i], b[i]);
}

#if defined(__x86_64__)
// Sixteen bytes at a time, which every x86-64 processor can stream (wider vectors gain nothing
// once memory is the limit); the bytes before dest's first 16-byte boundary and after its
// last go through the cache.
void AverageStreamed(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dest, std::size_t bytes)
{
    constexpr std::size_t kVector = sizeof(__m128i);
    // The streaming store needs a 16-byte aligned address, so head counts the bytes up to the next
    // boundary: a remainder of 5 gives 11, and a remainder of 0 gives 16 % 16 = 0. The min covers
    // a buffer that ends before the boundary.
    const std::size_t head = std::min(bytes, (kVector - reinterpret_cast<std::uintptr_t>(dest) % kVector) % kVector);
    AverageCached(a, b, dest, head);
    std::size_t i = head;
    for (; i + kVector <= bytes; i += kVector) {
        // Only dest has been aligned; a and b may sit at other offsets, hence the unaligned loads.
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dest + i), _mm_avg_epu8(x, y));
    }
    // Streamed stores are weakly ordered, so the fence puts them before any later store, such as
    // one that tells another thread this part is done.
    _mm_sfence();
    AverageCached(a + i, b + i, dest + i, bytes - i);
}
#endif

} // namespace

namespace BenchFloors {

double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

Cost& Cost::operator+=(const Cost& other)
{
    wall += other.wall;
    cpu += other.cpu;
    // One failure marks the whole sum. Adding the wall times suits pieces of work that ran one
    // after another, not at once.
    ok = ok && other.ok;
    return *this;
}

Cost Measure(const std::function<void()>& work)
{
    const double cpuBefore = ProcessSeconds();
    const auto start = Clock::now();
    work();
    // A braced list is evaluated left to right, so the wall time is taken before the second
    // processor reading and does not include it.
    return Cost{SinceSeconds(start), ProcessSeconds() - cpuBefore, true};
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Cost DecodeFloor(const std::vector<fs::path>& files, QSize minSize)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    Cost cost = Measure([&] {
        std::vector<std::thread> threads;
        // hardware_concurrency may return 0 when the count is unknown; the max still starts one
        // thread.
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            threads.emplace_back([&] {
                // The shared counter gives each index to exactly one thread, so a thread that drew
                // small pictures simply takes more. Each thread stops at its first index past the
                // end.
                for (std::size_t n = next++; n < files.size(); n = next++) {
                    const PictureFile file(files[n]);
                    JpegDecoder decoder(file);
                    if (decoder.Decode(minSize).isNull())
                        ok = false;
                }
            });
        }
        // Joining inside the measured work makes the wall time reach to the last decode, and it
        // must come before the captured locals go out of scope.
        for (std::thread& t : threads)
            t.join();
    });
    cost.ok = ok;
    return cost;
}

void WarmUp(const std::vector<fs::path>& files)
{
    std::vector<char> buffer(std::size_t(1) << 16);
    for (const fs::path& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        // A file that cannot be opened is passed over here; the floors report it through their own
        // ok.
        if (fd < 0)
            continue;
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
}

Cost ProbeFloor(const std::vector<fs::path>& files)
{
    bool ok = true;
    Cost cost = Measure([&] {
        for (const fs::path& file : files) {
            struct stat st {};
            char head[32];
            const int fd = ::stat(file.c_str(), &st) == 0 ? ::open(file.c_str(), O_RDONLY | O_CLOEXEC) : -1;
            // A read of 0 bytes is accepted, so an empty file does not count as a failure.
            ok = ok && fd >= 0 && ::read(fd, head, sizeof head) >= 0;
            if (fd >= 0)
                ::close(fd);
        }
    });
    cost.ok = ok;
    return cost;
}

Cost ReadFloor(const std::vector<fs::path>& files)
{
    bool ok = true;
    std::vector<char> buffer(std::size_t(1) << 16);
    Cost cost = Measure([&] {
        for (const fs::path& file : files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            // Starting at 1 enters the loop, and -1 skips it when the open failed. Afterwards 0
            // means the end of the file was reached and -1 an error, so only 0 keeps ok true.
            ssize_t got = fd >= 0 ? 1 : -1;
            while (got > 0)
                got = ::read(fd, buffer.data(), buffer.size());
            ok = ok && got == 0;
            if (fd >= 0)
                ::close(fd);
        }
    });
    cost.ok = ok;
    return cost;
}

Cost RunCommands(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& environment)
{
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    // The array borrows these strings, so environment must stay alive and unchanged until the last
    // spawn.
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    Cost cost;
    std::vector<pid_t> running;
    // Each command needs at least its program name, as argv[0] is what posix_spawnp looks up in
    // PATH. A failed spawn clears ok, but those already running are still waited for below.
    for (const std::vector<std::string>& args : commands) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0)
            running.push_back(pid);
        else
            cost.ok = false;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Waiting in start order does not distort the wall time, which is read after the last wait.
    // wait4 gives each child's own usage, so four children busy for 2 s side by side cost about 2
    // s of wall and 8 s of processor time.
    for (const pid_t pid : running) {
        int status = 0;
        rusage usage{};
        const bool ended = wait4(pid, &status, 0, &usage) == pid;
        cost.cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first; a child
        // killed by a signal counts as failed.
        cost.ok = cost.ok && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    cost.wall = SinceSeconds(start);
    return cost;
}

Cost RunCommand(const std::vector<std::string>& args)
{
    return RunCommands({args});
}

double FastestRun(const std::vector<std::string>& args, int runs)
{
    // A negative value means no run yet, so it is also the answer when runs is 0 or less.
    double fastest = -1;
    for (int i = 0; i < runs; ++i) {
        const Cost run = RunCommand(args);
        if (!run.ok)
            return -1.0;
        fastest = fastest < 0 ? run.wall : std::min(fastest, run.wall);
    }
    return fastest;
}

Cost VipsThumbnails(const std::vector<fs::path>& files, const std::vector<QSize>& sizes, const std::string& format)
{
    // mkdtemp replaces the six X in place, so it needs this writable string, which then holds the
    // real folder name.
    std::string pattern = (fs::temp_directory_path() / "slidara-bench-vips-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return Cost{0, 0, false};
    const fs::path out(pattern);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    Cost cost;
    for (const QSize size : sizes) {
        const std::string box = std::to_string(size.width()) + "x" + std::to_string(size.height());
        fs::create_directories(out / box);
        std::vector<std::vector<std::string>> commands;
        // The min avoids starting a process with no files when there are fewer files than cores.
        for (std::size_t core = 0; core < std::min(cores, files.size()); ++core) {
            std::vector<std::string> args{"vipsthumbnail", "--size", box, "-o", (out / box).string() + "/%s." + format};
            // Striding by cores deals the files out like cards: 10 files on 4 cores give core 0
            // the files 0, 4 and 8, and core 3 the files 3 and 7.
            for (std::size_t i = core; i < files.size(); i += cores)
                args.push_back(files[i].string());
            commands.push_back(std::move(args));
        }
        // One thread a process: the processes share the cores between them.
        cost += RunCommands(commands, {"VIPS_CONCURRENCY=1"});
    }
    std::error_code ignored;
    // The error_code overload does not throw, so a failed clean-up cannot lose the measurement.
    fs::remove_all(out, ignored);
    return cost;
}

std::vector<Stores> StoreKinds()
{
#if defined(__x86_64__)
    return {Stores::Cached, Stores::Streaming};
#else
    return {Stores::Cached};
#endif
}

void AverageBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dest, std::size_t bytes, Stores stores)
{
#if defined(__x86_64__)
    if (stores == Stores::Streaming) {
        AverageStreamed(a, b, dest, bytes);
        return;
    }
#else
    static_cast<void>(stores); // nothing streams here (StoreKinds)
#endif
    AverageCached(a, b, dest, bytes);
}

void Report(benchmark::State& state, const std::string& name, const Cost& cost, double count)
{
    // Seconds become milliseconds per item: 0.5 s over 200 items gives 2.5. count must not be 0.
    state.counters[name + "_ms"] = cost.wall * 1000 / count;
    state.counters[name + "_cpu_ms"] = cost.cpu * 1000 / count;
}

void Compare(benchmark::State& state, const std::string& name, const Cost& ours, const Cost& reference)
{
    // A ratio of 0 stands for a reference without a time, instead of a division by zero.
    state.counters[name + "_x"] = reference.wall > 0 ? ours.wall / reference.wall : 0.0;
    state.counters[name + "_cpu_x"] = reference.cpu > 0 ? ours.cpu / reference.cpu : 0.0;
}

} // namespace BenchFloors
