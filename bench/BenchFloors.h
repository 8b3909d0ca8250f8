// What the benchmarks put beside our own times: the cost of a piece of work measured as wall
// time and as processor time (the whole process's, or a child's), the floors that no program
// can go below on this machine (decoding the pictures with libjpeg-turbo on every core, looking
// at files, reading two frames and writing one), and the counters that print ours, the
// reference and their ratios side by side in one run.
#pragma once

#include <benchmark/benchmark.h>

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace BenchFloors {

struct Cost {
    double wall = 0;   // seconds
    double cpu = 0;    // processor seconds of every thread (or of the child processes)
    bool ok = true;

    Cost& operator+=(const Cost& other);
    Cost Per(double count) const { return Cost{wall / count, cpu / count, ok}; }
};

// The cost of work done in this process: wall time and the process's processor time.
Cost Measure(const std::function<void()>& work);
// The processor time that the whole process has spent, in seconds.
double ProcessSeconds();
// The processor time that the calling thread alone has spent, in seconds.
double ThreadSeconds();

// Each picture decoded by libjpeg-turbo (our JpegDecoder, nothing around it) at the smallest
// DCT scale that covers minSize, the files shared out over one thread per core.
Cost DecodeFloor(const std::vector<std::filesystem::path>& files, QSize minSize);
// Each file read whole once, so that the phase timed first and the floor timed after it both
// find the files in the system's cache: otherwise whichever ran first would pay for the disk.
void WarmUp(const std::vector<std::filesystem::path>& files);
// Each file looked at as a program must to know what it is: a stat, an open, a read of its
// first 32 bytes and a close, on one thread.
Cost ProbeFloor(const std::vector<std::filesystem::path>& files);
// Each file read whole, as a program that parses it must read it: an open, its bytes and a
// close, on one thread.
Cost ReadFloor(const std::vector<std::filesystem::path>& files);
// A command run to its end, timed with the processor time of its processes; not ok when it
// could not run or failed.
Cost RunCommand(const std::vector<std::string>& args);
// Commands run all at once to their ends, with the variables given ("NAME=value") added to
// the environment: the wall time until the last ended, the processor time of them all.
Cost RunCommands(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& environment = {});
// The least wall time of a command run that many times (the machine being shared); negative
// when a run could not run or failed.
double FastestRun(const std::vector<std::string>& args, int runs);
// vipsthumbnail (scripts/install-deps bench) bringing the files to fit each size in turn, as
// fast as it can on this machine: one single-threaded process a core, each on its share of the
// files, all at once. Its output is written in the format given ("v": its own uncompressed
// one, which costs next to nothing to write; "jpg[Q=75]").
Cost VipsThumbnails(const std::vector<std::filesystem::path>& files, const std::vector<QSize>& sizes,
                    const std::string& format = "v");

// How the least work that reads two frames and writes a third stores its result: through the
// cache, or streamed past it (x86-64 only). Which is faster depends on the machine and on
// whether the frames fit in its cache, so a floor is the faster of them.
enum class Stores { Cached, Streaming };
// The store kinds this processor has.
std::vector<Stores> StoreKinds();
// Reads bytes from a and from b and writes their byte-wise average to dest: no work can read
// two frames and write one for less. In the vectors the effects' row loops have.
void AverageBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dest, std::size_t bytes, Stores stores);

// Counters "<name>_ms", "<name>_cpu_ms" (per item when count is given) and, against the
// reference, "<name>_x" and "<name>_cpu_x": ours over the reference's.
void Report(benchmark::State& state, const std::string& name, const Cost& cost, double count = 1);
void Compare(benchmark::State& state, const std::string& name, const Cost& ours, const Cost& reference);

} // namespace BenchFloors
