// The sound output with SDL's drivers themselves (the other sound tests pull the mix): the
// dummy driver, a driver that cannot be had, and the disk driver, whose file holds what a
// device would have played.
#include "MediaTestFiles.h"
#include "TempFolder.h"

#include "media/Movies.h"
#include "media/SoundOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace MediaTestFiles;

namespace {

// Runs the sound output on the driver named, for one test.
class DriverScope {
public:
    explicit DriverScope(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        mOld = old ? old : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
        SoundOutput::Instance().Close();
    }
    ~DriverScope()
    {
        SoundOutput::Instance().Close();
        setenv("SDL_AUDIODRIVER", mOld.c_str(), 1);
    }
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;

private:
    std::string mOld;
};

std::filesystem::path MakeTone(const TempFolder& tmp, double seconds)
{
    const auto path = tmp / "tone.wav";
    EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=" + std::to_string(seconds),
                           "-c:a", "pcm_s16le"},
                          path));
    return path;
}

// Plays the movie in real time until it is done; the seconds it took. However loaded the
// machine, the device gets through a short tone within the guard, which only keeps a movie
// that never ends from hanging the run.
double PlayInRealTime(Movie movie)
{
    const auto start = std::chrono::steady_clock::now();
    StartMovie(movie);
    while (!IsMovieDone(movie) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        MoviesTask(movie, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(SoundOutput, PlaysThroughTheDummyDriverAtTheDevicesPace)
{
    const DriverScope driver("dummy");
    TempFolder tmp;
    const OwnedMovie m(MakeTone(tmp, 0.3), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    const double seconds = PlayInRealTime(m.movie);
    EXPECT_TRUE(SoundOutput::Instance().HasDevice());
    EXPECT_EQ(SoundOutput::Instance().TakeOpenError(), noErr);
    EXPECT_TRUE(IsMovieDone(m.movie));
    EXPECT_GT(seconds, 0.28) << "never faster than the device takes the sound";
}

TEST(SoundOutput, WithoutADeviceItSaysSoOnceAndPlaysSilentlyInTime)
{
    const DriverScope driver("no-such-driver");
    TempFolder tmp;
    const OwnedMovie m(MakeTone(tmp, 0.3), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    const double seconds = PlayInRealTime(m.movie);
    EXPECT_FALSE(SoundOutput::Instance().HasDevice());
    EXPECT_EQ(SoundOutput::Instance().TakeOpenError(), notEnoughHardwareErr);
    EXPECT_EQ(SoundOutput::Instance().TakeOpenError(), noErr);
    EXPECT_TRUE(IsMovieDone(m.movie));
    EXPECT_GT(seconds, 0.28) << "never faster than the device takes the sound";
}

TEST(SoundOutput, TheDiskDriverRecordsTheTone)
{
    TempFolder tmp;
    const auto recording = tmp / "heard.raw";
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    {
        const DriverScope driver("disk");
        const OwnedMovie m(MakeTone(tmp, 0.5), newMovieActive);
        ASSERT_EQ(m.err, noErr);
        PlayInRealTime(m.movie);
        EXPECT_TRUE(IsMovieDone(m.movie));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    // The file holds the mix as the device took it: 32-bit float stereo at the mix rate.
    std::ifstream in(recording, std::ios::binary);
    std::vector<float> samples;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);)
        samples.push_back(s);
    const std::size_t frames = samples.size() / 2;
    std::size_t first = frames, last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (std::fabs(samples[i * 2]) > 1e-3f) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, frames) << "the recording is silent";
    // A machine too busy to decode ahead in time makes the device play silence between parts
    // of the tone (it is not lost, only later): such gaps do not count, the sine's own zero
    // crossings are far shorter.
    constexpr std::size_t kGap = kMixRate / 1000;
    std::size_t sounding = 0;
    std::size_t quiet = 0;
    double sum = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const float level = samples[i * 2];
        if (std::fabs(level) <= 1e-3f) {
            ++quiet;
            continue;
        }
        if (quiet < kGap)
            sounding += quiet;
        quiet = 0;
        ++sounding;
        sum += double(level) * level;
    }
    const double length = double(sounding) / kMixRate;
    const double rms = std::sqrt(sum / double(sounding));
    RecordProperty("SoundingSeconds", std::to_string(length));
    RecordProperty("RootMeanSquare", std::to_string(rms));
    std::cout << "disk driver: " << length << " s of tone at RMS " << rms << " (0.5 amplitude sine: 0.354)\n";
    EXPECT_NEAR(length, 0.5, 0.002);
    EXPECT_NEAR(rms, 0.3536, 0.003);
}
