// Playback without a sound device or a real clock: the test clock runs in ticks, the mix is
// pulled by the test one tick of sound at a time, and movies get their MoviesTask in between.
#pragma once

#include "media/Movies.h"
#include "media/SoundOutput.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <vector>

class PlaybackFixture : public ::testing::Test {
protected:
    static constexpr int kFramesPerTick = kMixRate / 60;

    void SetUp() override;
    void TearDown() override;

    // One tick: the mix of the next tick is made (and kept), the clock moves on, and every
    // movie gets its task.
    void Tick();
    // Ticks until the movie is done (or maxTicks pass); the ticks it took.
    int PlayToEnd(Movie movie, int maxTicks);
    void Advance(UInt32 ticks) { mNow += ticks; }

    // The mix pulled so far, interleaved stereo.
    const std::vector<float>& Mix() const { return mMix; }
    // Frames from the first to the last one louder than the threshold (0 when all quiet).
    std::size_t SoundingFrames(float threshold = 1e-3f) const;
    // Root mean square of the left channel over [from, to) frames of the mix.
    double Rms(std::size_t from, std::size_t to) const;

    UInt32 mNow = 1000;
    std::vector<float> mMix;
};
