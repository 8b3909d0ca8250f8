// Something the mixer plays: a movie's sound, the note synthesizer. MixInto runs on the audio
// thread: it adds its sound to the mix, never allocates, and holds a lock only for a copy.
#pragma once

#include "toolbox/MacTypes.h"

#include <atomic>

// The mix: interleaved stereo float samples at one rate, whatever the device wants.
constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;

// When a block of the mix is made: the time (the sound output's clock, in microseconds) and
// how many frames lie between that moment and the block's first frame being heard.
struct MixTiming {
    UInt64 micros = 0;
    int delayFrames = 0;
};

class AudioSource {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    virtual ~AudioSource() = default;

    // Adds `frames` frames of sound into out, each sample times gain.
    virtual void MixInto(float* out, int frames, float gain, const MixTiming& timing) = 0;
    // A source that decodes ahead does so here, on the feeder thread (or a test's thread).
    virtual bool DecodesAhead() const { return false; }
    virtual void FillAhead() {}

    // The source's own volume, 1.0 = as recorded.
    void SetVolume(float volume) { mVolume.store(volume, std::memory_order_relaxed); }
    float Volume() const { return mVolume.load(std::memory_order_relaxed); }

private:
    std::atomic<float> mVolume{1.0f};
};
