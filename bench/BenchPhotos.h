// Camera-size photos for the benchmarks: 200 JPEGs of 4000 x 3000 pixels, generated once and
// kept in the build folder's cache between runs.
#pragma once

#include "files/FSSpec.h"
#include "media/ImageCompression.h"
#include "toolbox/MacTypes.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace BenchPhotos {

constexpr int kCount = 200;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Writes the photos that the cache folder lacks (the Qt application must exist).
void Make();
// Writes count photos of that size, in tiles of that size, to the paths that pathOf gives,
// keeping those already there. With grain, each pixel gets a camera sensor's noise, so that
// the JPEG (at the codec quality given) weighs what a camera's does.
void MakePhotos(int count, SInt16 width, SInt16 height, SInt16 tile,
                const std::function<std::filesystem::path(int)>& pathOf, CodecQ quality = codecNormalQuality,
                bool grain = false);
std::filesystem::path Path(int i);
std::vector<FSSpec> Specs();

// The main program of a benchmark: Qt's offscreen platform, the application's resource file,
// the registered classes, a running framework application and what prepare makes (by default
// the photos), then Google Benchmark's run.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare = Make,
                  void (*registerClasses)() = nullptr);

} // namespace BenchPhotos
