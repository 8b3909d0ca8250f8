// The mix of every sound that plays: background music, a blocking sound, a movie's sound,
// the notes. Sources join and leave from the main thread; Render runs on the audio thread
// and holds the source list's lock only while it adds the sources up.
#pragma once

#include "media/AudioSource.h"

#include <memory>
#include <mutex>
#include <vector>

class AudioMixer {
public:
    void Add(std::shared_ptr<AudioSource> source);
    // After Remove returns, Render no longer touches the source.
    void Remove(const AudioSource* source);
    bool Contains(const AudioSource* source) const;
    // The sources now, for the thread that lets them decode ahead.
    std::vector<std::shared_ptr<AudioSource>> Sources() const;

    // Writes `frames` frames of the mix into out (interleaved stereo), clipped to [-1, 1].
    void Render(float* out, int frames, const MixTiming& timing);

private:
    mutable std::mutex mMutex;
    std::vector<std::shared_ptr<AudioSource>> mSources;
};
