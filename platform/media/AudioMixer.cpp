/*
 * Keeps a shared list of sources behind one mutex and sums them into a single output block.
 * Rendering holds that mutex for the whole summing loop, so a removal waits for a block in
 * progress.
 */
#include "media/AudioMixer.h"

#include <algorithm>

void AudioMixer::Add(std::shared_ptr<AudioSource> source)
{
    if (source == nullptr)
        return;
    const std::lock_guard lock(mMutex);
    // A source listed twice would be mixed twice into each block.
    if (std::find(mSources.begin(), mSources.end(), source) == mSources.end())
        mSources.push_back(std::move(source));
}

void AudioMixer::Remove(const AudioSource* source)
{
    // Declared before the guard, so destroyed after it: locals go in reverse order.
    std::shared_ptr<AudioSource> leaving; // released after the lock, never on the audio thread
    const std::lock_guard lock(mMutex);
    const auto found = std::find_if(mSources.begin(), mSources.end(),
                                    [source](const auto& s) { return s.get() == source; });
    if (found != mSources.end()) {
        leaving = std::move(*found);
        mSources.erase(found);
    }
}

bool AudioMixer::Contains(const AudioSource* source) const
{
    const std::lock_guard lock(mMutex);
    return std::any_of(mSources.begin(), mSources.end(), [source](const auto& s) { return s.get() == source; });
}

std::vector<std::shared_ptr<AudioSource>> AudioMixer::Sources() const
{
    const std::lock_guard lock(mMutex);
    return mSources;
}

void AudioMixer::Render(float* out, int frames, const MixTiming& timing)
{
    const int samples = frames * kMixChannels;
    // Sources add to the buffer, so it has to start silent.
    std::fill(out, out + samples, 0.0f);
    {
        const std::lock_guard lock(mMutex);
        for (const auto& source : mSources) {
            const float gain = source->Volume();
            source->MixInto(out, frames, gain, timing);
        }
    }
    // Clipped only once the sum is complete: 0.8 + 0.7 - 0.6 stays 0.9.
    for (int i = 0; i < samples; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
