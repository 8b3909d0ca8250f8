// The sound of a movie or of a sound file as the mixer plays it: a reader of the file's audio
// stream of its own, its decoder, a resampler to the mix format, and a ring of decoded sound
// that the feeder thread fills ahead and the audio thread empties. The ring is allocated once;
// the two threads hand it over under a lock held only for a copy. Its clock is the sound
// heard: the frames the mix has taken, less what still waits in the device.
#pragma once

#include "media/AudioSource.h"
#include "media/FFmpegInput.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

struct SwrContext;

class MovieAudio : public AudioSource {
public:
    // nullptr with err set when the stream cannot be read or decoded.
    static std::shared_ptr<MovieAudio> Open(const std::filesystem::path& path, int streamIndex, OSErr& err);
    ~MovieAudio() override;

    // Main thread: drops what was decoded; the sound goes on from micros (movie time).
    void SeekTo(SInt64 micros);
    // The mix takes the sound only while it plays.
    void SetPlaying(bool playing);
    // At its end the stream is read again from its start into the same ring, so that the
    // mix hears no pause between the passes; the time runs on (the movie counts the passes).
    void SetLooping(bool looping);
    // Decodes on the caller's thread until about `micros` of sound wait (or the stream ends).
    void Prefill(SInt64 micros);
    // While it plays, the sound waits until `before` (mixed ahead of it) has given the mix its
    // last frame, and starts in the same block right after it; at once when `before` goes first.
    void Follow(const MovieAudio& before);
    // It plays, but waits for the sound it follows.
    bool Waiting() const;
    // The movie time heard at `now` (SoundOutput::Now), false until the mix has taken some of
    // the sound since the last seek or start.
    bool HeardTime(UInt64 now, SInt64& micros) const;
    // The movie time of the next frame the mix takes.
    SInt64 NextTime() const;
    // The stream has ended, the mix has taken all of it and the device has played it.
    bool Drained(UInt64 now) const;

    void MixInto(float* out, int frames, float gain, const MixTiming& timing) override;
    bool DecodesAhead() const override { return true; }
    void FillAhead() override;

private:
    // Where a sound ended in the mix, for the one that follows it: written once, by the mix (or
    // by the sound's end of life), read by the follower's mix. Kept by both, so that neither is
    // freed on the audio thread.
    struct MixEnd {
        std::atomic<std::size_t> filled{0}; // frames of its last block that the sound filled
        std::atomic<bool> ended{false};
    };

    MovieAudio() = default;
    OSErr OpenReader();
    void FillUntil(std::size_t frames);
    // Reads the stream again from its start after its end; false when the pass gave no sound.
    bool Rewind();
    void DecodeStep();
    void Convert(const AVFrame& frame);
    bool ConfigureResampler(const AVFrame& frame);
    void FlushResampler();
    std::size_t WritePending();
    std::size_t Buffered() const;

    // The decoder side, under mDecodeMutex.
    std::filesystem::path mPath;
    int mStream = -1;
    SInt64 mOrigin = 0;
    FFmpegInput::UniqueFormat mFormat;
    FFmpegInput::UniqueCodec mCodec;
    FFmpegInput::UniquePacket mPacket;
    FFmpegInput::UniqueFrame mFrame;
    SwrContext* mResampler = nullptr;
    int mInFormat = -1;
    int mInRate = 0;
    AVChannelLayout mInLayout{};
    std::vector<float> mPending; // converted frames not yet in the ring
    std::size_t mPendingFrames = 0;
    std::size_t mPendingPos = 0;
    SInt64 mTrimTo = 0;          // frames before this movie time are dropped (after a seek)
    bool mTrimming = true;       // until the first frame at or after mTrimTo
    SInt64 mNextWrite = 0;       // movie time of the next converted frame
    int mFailures = 0;           // packets in a row that did not decode
    bool mInputEnded = false;
    bool mDecoderEnded = false;
    bool mLooping = false;
    std::size_t mPassFrames = 0; // frames converted since the start of the stream's pass
    std::mutex mDecodeMutex;

    // The ring, under mRingMutex (the audio thread takes it for one copy).
    mutable std::mutex mRingMutex;
    std::vector<float> mRing;
    std::size_t mCapacity = 0; // frames
    std::size_t mRead = 0;
    std::size_t mCount = 0;
    SInt64 mBase = 0;          // movie time of the first frame written since the seek
    bool mBaseSet = false;
    SInt64 mSeekTime = 0;
    UInt64 mConsumed = 0;      // frames the mix has taken since the seek
    UInt64 mLastMixStart = 0;  // mConsumed before the last block
    UInt64 mLastMixMicros = 0;
    int mLastDelay = 0;
    bool mHeard = false;
    bool mPlaying = false;
    bool mEnded = false;       // nothing more will be written
    bool mEmptied = false;     // ended, and the mix found the ring empty
    UInt64 mEmptiedMicros = 0; // when it did
    std::shared_ptr<MixEnd> mEnd = std::make_shared<MixEnd>();
    std::shared_ptr<const MixEnd> mAfter; // the end of the sound this one follows
    bool mWaiting = false;     // for that end
};
