/*
 * Drives movies from test code: SetUp puts the test clock and the test sound in place, Tick moves
 * both on together, and the measuring methods read the samples gathered in mMix.
 */
#include "PlaybackFixture.h"

#include <cmath>

void PlaybackFixture::SetUp()
{
    TestClock::Install([this] { return mNow; });
    TestSound::Install();
}

void PlaybackFixture::TearDown()
{
    TestSound::Uninstall();
    TestClock::Uninstall();
}

void PlaybackFixture::Tick()
{
    // The sound is pulled before the clock moves, and the movies' task comes last, so it sees both
    // already advanced.
    const std::vector<float> block = TestSound::Pull(kFramesPerTick);
    mMix.insert(mMix.end(), block.begin(), block.end());
    ++mNow;
    MoviesTask(nullptr, 0);
}

int PlaybackFixture::PlayToEnd(Movie movie, int maxTicks)
{
    int ticks = 0;
    while (!IsMovieDone(movie) && ticks < maxTicks) {
        Tick();
        ++ticks;
    }
    return ticks;
}

std::size_t PlaybackFixture::SoundingFrames(float threshold) const
{
    const std::size_t frames = mMix.size() / kMixChannels;
    std::size_t first = frames;
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (std::fabs(mMix[i * kMixChannels]) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    }
    // Both ends count: first 10 and last 12 make 3 frames.
    return first == frames ? 0 : last - first + 1;
}

double PlaybackFixture::Rms(std::size_t from, std::size_t to) const
{
    double sum = 0;
    to = std::min(to, mMix.size() / kMixChannels);
    for (std::size_t i = from; i < to; ++i)
        sum += double(mMix[i * kMixChannels]) * mMix[i * kMixChannels];
    // An empty range, or one that starts past the mix, gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}
