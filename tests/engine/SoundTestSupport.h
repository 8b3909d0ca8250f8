// Sound without a sound device or the real clock, for the show's sounds, the Chromatone player
// and movies: the scripted test clock runs in ticks, every tick that passes (also the ticks a
// waiting loop sleeps) renders that tick's share of the mix, which the test keeps, and the
// script's keys come at their ticks. Sound files and a movie that shows its frame numbers are
// made by the test with FFmpeg's encoders.
#pragma once

#include "engine/CShowLog.h"
#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "media/AudioSource.h"
#include "media/SoundOutput.h"
#include "tests/support/FFmpegTool.h"
#include "tests/support/TempFolder.h"
#include "toolbox/Ticks.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A mono tone of one level expression, written by FFmpeg's encoder for the name's extension.
inline FSSpec MakeTone(const TempFolder& folder, const std::string& name, const std::string& codec, double seconds,
                       const std::string& level = "0.5*sin(2*PI*440*t)")
{
    const auto path = folder / name;
    EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "aevalsrc=" + level + ":s=44100:d=" + std::to_string(seconds), "-c:a",
                           codec},
                          path))
        << name;
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr);
    return spec;
}

// A movie of one second at ten frames a second, 64 x 48 unless asked, frame n red at 20 + 20 n,
// with a tone.
inline FSSpec MakeCountingMovie(const TempFolder& folder, const std::string& name, int width = 64, int height = 48)
{
    const auto path = folder / name;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=black:s=" + size + ":r=10:d=1", "-f", "lavfi", "-i",
                           "sine=frequency=440:sample_rate=48000:duration=1", "-vf",
                           "format=rgb24,geq=r='20+20*N':g='0':b='0'", "-c:v", "png", "-c:a", "pcm_s16le"},
                          path))
        << name;
    FSSpec spec;
    EXPECT_EQ(FSpFromPath(path, spec), noErr);
    return spec;
}
// The frame of that movie shown at a pixel (from its red level).
inline int CountingFrame(QRgb pixel)
{
    return (qRed(pixel) - 20 + 10) / 20;
}

class SoundFixture : public ::testing::Test {
protected:
    static constexpr int kFramesPerTick = kMixRate / 60;
    static constexpr UInt32 kStartTick = 1000;

    void SetUp() override
    {
        UScriptedInput::Start(kStartTick);
        TestSound::Install();
        TestClock::SetSleeper([this](UInt32 ticks) {
            for (UInt32 i = 0; i < ticks; ++i)
                Tick();
        });
        CShowLog::Clear();
    }
    void TearDown() override
    {
        TestSound::Uninstall();
        UScriptedInput::Stop();
        CShowLog::Clear();
    }

    // One tick: its sound is made and kept, then the clock moves on (running the script).
    void Tick()
    {
        const std::vector<float> block = TestSound::Pull(kFramesPerTick);
        mMix.insert(mMix.end(), block.begin(), block.end());
        UScriptedInput::AdvanceClock(1);
    }
    UInt32 Now() const { return UScriptedInput::Now(); }
    std::size_t MixFrames() const { return mMix.size() / kMixChannels; }

    // Frames from the first to the last one louder than the threshold, from a frame on.
    std::size_t SoundingFrames(std::size_t from = 0, float threshold = 1e-3f) const
    {
        std::size_t first = MixFrames();
        std::size_t last = 0;
        for (std::size_t i = from; i < MixFrames(); ++i) {
            if (std::fabs(mMix[i * kMixChannels]) > threshold) {
                first = std::min(first, i);
                last = i;
            }
        }
        return first == MixFrames() ? 0 : last - first + 1;
    }
    // Root mean square of the left channel over [from, to) frames.
    double Rms(std::size_t from, std::size_t to) const
    {
        double sum = 0;
        to = std::min(to, MixFrames());
        for (std::size_t i = from; i < to; ++i)
            sum += double(mMix[i * kMixChannels]) * mMix[i * kMixChannels];
        return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
    }
    // The left channel's level at a frame.
    float LevelAt(std::size_t frame) const { return frame < MixFrames() ? mMix[frame * kMixChannels] : 0.0f; }

    std::vector<float> mMix;
};
