#include "media/MovieAudio.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace {

// About three quarters of a second of sound waits in the ring; the feeder keeps it topped up.
constexpr std::size_t kRingFrames = kMixRate * 3 / 4;
constexpr std::size_t kFillTarget = kRingFrames * 3 / 4;
// Work one fill may do (packets read or frames converted) before it lets the others have a go.
constexpr int kMaxStepsPerFill = 4000;
// Packets in a row that fail to decode before the stream counts as ended.
constexpr int kMaxFailures = 500;
// A decoded frame larger than this (ten seconds) is damaged data, not sound.
constexpr int kMaxFrameOut = kMixRate * 10;
// Silence put before a stream that starts after the time asked for, at most this much.
constexpr SInt64 kMaxLeadFrames = kMixRate * 10;
// Above the fastest rate that sound is recorded at, a rate is damaged data: the resampler's
// filter grows with the rate it brings down, to gigabytes for a rate in the gigahertz.
constexpr int kMaxSampleRate = 768000;

SInt64 FramesToMicros(SInt64 frames)
{
    return frames * 1000000 / kMixRate;
}

SInt64 MicrosToFrames(SInt64 micros)
{
    return micros * kMixRate / 1000000;
}

} // namespace

std::shared_ptr<MovieAudio> MovieAudio::Open(const std::filesystem::path& path, int streamIndex, OSErr& err)
{
    std::shared_ptr<MovieAudio> audio(new MovieAudio);
    audio->mPath = path;
    audio->mStream = streamIndex;
    audio->mPacket.reset(av_packet_alloc());
    audio->mFrame.reset(av_frame_alloc());
    if (!audio->mPacket || !audio->mFrame) {
        err = memFullErr;
        return nullptr;
    }
    err = audio->OpenReader();
    if (err != noErr)
        return nullptr;
    audio->mCapacity = kRingFrames;
    audio->mRing.assign(kRingFrames * kMixChannels, 0.0f);
    return audio;
}

MovieAudio::~MovieAudio()
{
    // A follower still waiting starts at once.
    mEnd->ended = true;
    swr_free(&mResampler);
    av_channel_layout_uninit(&mInLayout);
}

OSErr MovieAudio::OpenReader()
{
    mCodec.reset();
    mFormat.reset();
    FFmpegInput::UniqueFormat format;
    FFmpegInput::UniqueCodec codec;
    const OSErr err = FFmpegInput::OpenStreamReader(mPath, mStream, AVMEDIA_TYPE_AUDIO, 1, format, codec);
    if (err != noErr)
        return err;
    mOrigin = FFmpegInput::OriginMicros(*format);
    mFormat = std::move(format);
    mCodec = std::move(codec);
    return noErr;
}

void MovieAudio::SeekTo(SInt64 micros)
{
    const std::lock_guard decode(mDecodeMutex);
    bool readable = mFormat != nullptr;
    if (readable && FFmpegInput::SeekStream(*mFormat, mStream, micros, mOrigin))
        avcodec_flush_buffers(mCodec.get());
    else
        readable = OpenReader() == noErr;
    swr_free(&mResampler);
    mPendingFrames = mPendingPos = 0;
    mTrimTo = micros;
    mTrimming = true;
    mNextWrite = micros;
    mFailures = 0;
    mInputEnded = false;
    mDecoderEnded = !readable;
    mPassFrames = 0;
    const std::lock_guard ring(mRingMutex);
    mRead = mCount = 0;
    mBaseSet = false;
    mSeekTime = micros;
    mConsumed = mLastMixStart = 0;
    mHeard = false;
    mEnded = !readable;
    mEmptied = false;
}

void MovieAudio::SetLooping(bool looping)
{
    const std::lock_guard decode(mDecodeMutex);
    mLooping = looping;
}

void MovieAudio::SetPlaying(bool playing)
{
    const std::lock_guard ring(mRingMutex);
    if (playing != mPlaying) {
        mPlaying = playing;
        mHeard = false; // the heard clock starts again with the next block
    }
}

void MovieAudio::Prefill(SInt64 micros)
{
    const std::lock_guard decode(mDecodeMutex);
    FillUntil(std::min<std::size_t>(kFillTarget, std::size_t(std::max<SInt64>(MicrosToFrames(micros), 1))));
}

void MovieAudio::Follow(const MovieAudio& before)
{
    const std::lock_guard ring(mRingMutex);
    mAfter = before.mEnd;
    mWaiting = !mAfter->ended;
}

bool MovieAudio::Waiting() const
{
    const std::lock_guard ring(mRingMutex);
    return mPlaying && mWaiting;
}

void MovieAudio::FillAhead()
{
    const std::unique_lock decode(mDecodeMutex, std::try_to_lock);
    if (decode.owns_lock())
        FillUntil(kFillTarget);
}

bool MovieAudio::HeardTime(UInt64 now, SInt64& micros) const
{
    const std::lock_guard ring(mRingMutex);
    if (!mHeard || !mBaseSet)
        return false;
    // Rounded: a clock counted in whole microseconds must not lose a frame at each step.
    const SInt64 elapsed = now > mLastMixMicros ? (SInt64(now - mLastMixMicros) * kMixRate + 500000) / 1000000 : 0;
    const SInt64 heard = std::clamp<SInt64>(SInt64(mLastMixStart) + elapsed - mLastDelay, 0, SInt64(mConsumed));
    micros = mBase + FramesToMicros(heard);
    return true;
}

SInt64 MovieAudio::NextTime() const
{
    const std::lock_guard ring(mRingMutex);
    return mBaseSet ? mBase + FramesToMicros(SInt64(mConsumed)) : mSeekTime;
}

bool MovieAudio::Drained(UInt64 now) const
{
    const std::lock_guard ring(mRingMutex);
    return mEmptied && now >= mEmptiedMicros + UInt64(FramesToMicros(mLastDelay));
}

void MovieAudio::MixInto(float* out, int frames, float gain, const MixTiming& timing)
{
    const std::lock_guard ring(mRingMutex);
    if (!mPlaying || frames <= 0)
        return;
    std::size_t skip = 0;
    if (mWaiting) {
        if (!mAfter->ended)
            return;
        // The sound followed was mixed ahead of this one: its end lies in this very block.
        skip = std::min<std::size_t>(mAfter->filled, std::size_t(frames));
        out += skip * kMixChannels;
        frames -= int(skip);
        mWaiting = false;
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(frames), mCount);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t run = std::min(n - done, mCapacity - mRead);
        const float* src = mRing.data() + mRead * kMixChannels;
        float* dst = out + done * kMixChannels;
        for (std::size_t i = 0; i < run * kMixChannels; ++i)
            dst[i] += src[i] * gain;
        mRead = (mRead + run) % mCapacity;
        done += run;
    }
    mCount -= n;
    mLastMixStart = mConsumed;
    mConsumed += n;
    mLastMixMicros = timing.micros;
    mLastDelay = timing.delayFrames + int(skip);
    mHeard = true;
    if (n < std::size_t(frames) && mEnded && !mEmptied) {
        mEmptied = true;
        mEmptiedMicros = timing.micros;
        mEnd->filled = skip + n;
        mEnd->ended = true;
    }
}

std::size_t MovieAudio::Buffered() const
{
    const std::lock_guard ring(mRingMutex);
    return mCount;
}

void MovieAudio::FillUntil(std::size_t frames)
{
    for (int step = 0; step < kMaxStepsPerFill; ++step) {
        if (mPendingPos < mPendingFrames) {
            if (WritePending() == 0)
                return; // the ring is full
            continue;
        }
        if (Buffered() >= frames)
            return;
        if (mDecoderEnded && !(mLooping && Rewind())) {
            const std::lock_guard ring(mRingMutex);
            mEnded = true;
            return;
        }
        DecodeStep();
    }
}

bool MovieAudio::Rewind()
{
    // A reader of its own from the start decodes the pass as the first one was (a decoder
    // sought back may leave out the sound of its first packet).
    if (mPassFrames == 0 || OpenReader() != noErr)
        return false;
    // The resampler was emptied at the end: the next pass starts a fresh one. Its sound follows
    // the last pass's at once: no silence is put before it for where the stream says it starts.
    swr_free(&mResampler);
    mTrimming = false;
    mFailures = 0;
    mInputEnded = false;
    mDecoderEnded = false;
    mPassFrames = 0;
    return true;
}

void MovieAudio::DecodeStep()
{
    if (!mCodec) {
        mDecoderEnded = true;
        return;
    }
    const int got = avcodec_receive_frame(mCodec.get(), mFrame.get());
    if (got == 0) {
        Convert(*mFrame);
        av_frame_unref(mFrame.get());
        return;
    }
    if (got != AVERROR(EAGAIN) || mInputEnded) {
        // The end of the stream, or a decoder that cannot go on: what it holds is the end.
        FlushResampler();
        mDecoderEnded = true;
        return;
    }
    if (av_read_frame(mFormat.get(), mPacket.get()) < 0) {
        avcodec_send_packet(mCodec.get(), nullptr);
        mInputEnded = true;
        return;
    }
    if (mPacket->stream_index == mStream) {
        if (avcodec_send_packet(mCodec.get(), mPacket.get()) < 0) {
            if (++mFailures > kMaxFailures)
                mInputEnded = true;
        } else {
            mFailures = 0;
        }
    }
    av_packet_unref(mPacket.get());
}

bool MovieAudio::ConfigureResampler(const AVFrame& frame)
{
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
        av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &frame.ch_layout) < 0)
        return false;
    if (layout.nb_channels <= 0 || frame.sample_rate <= 0 || frame.sample_rate > kMaxSampleRate) {
        av_channel_layout_uninit(&layout);
        return false;
    }
    if (mResampler != nullptr && frame.format == mInFormat && frame.sample_rate == mInRate
        && av_channel_layout_compare(&layout, &mInLayout) == 0) {
        av_channel_layout_uninit(&layout);
        return true;
    }
    swr_free(&mResampler);
    av_channel_layout_uninit(&mInLayout);
    mInLayout = layout;
    mInFormat = frame.format;
    mInRate = frame.sample_rate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&mResampler, &stereo, AV_SAMPLE_FMT_FLT, kMixRate, &mInLayout,
                            AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr)
        < 0)
        return false;
    // A mono sound is heard at its own level on both sides.
    if (mInLayout.nb_channels == 1) {
        const double both[2] = {1.0, 1.0};
        swr_set_matrix(mResampler, both, 1);
    }
    if (swr_init(mResampler) < 0) {
        swr_free(&mResampler);
        return false;
    }
    return true;
}

void MovieAudio::Convert(const AVFrame& frame)
{
    if (frame.nb_samples <= 0 || !ConfigureResampler(frame))
        return;
    const int maxOut = swr_get_out_samples(mResampler, frame.nb_samples);
    if (maxOut <= 0 || maxOut > kMaxFrameOut)
        return;
    const SInt64 pts = frame.best_effort_timestamp;
    const bool trimming = mTrimming;
    const SInt64 start = pts != AV_NOPTS_VALUE && trimming
                             ? FFmpegInput::StreamToMicros(pts, mFormat->streams[mStream]->time_base, mOrigin)
                             : mNextWrite;
    // A stream that begins after the time asked for is preceded by silence, so that its
    // sound keeps its place beside the pictures.
    const SInt64 lead = trimming && start > mTrimTo ? std::min(MicrosToFrames(start - mTrimTo), kMaxLeadFrames) : 0;
    const std::size_t needed = std::size_t(lead + maxOut) * kMixChannels;
    if (mPending.size() < needed)
        mPending.resize(needed);
    std::fill(mPending.begin(), mPending.begin() + lead * kMixChannels, 0.0f);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(mPending.data() + lead * kMixChannels)};
    const int n = swr_convert(mResampler, out, maxOut, const_cast<const uint8_t**>(frame.extended_data),
                              frame.nb_samples);
    if (n <= 0)
        return;
    const SInt64 total = lead + n;
    const SInt64 first = start - FramesToMicros(lead);
    const SInt64 skip = trimming && first < mTrimTo ? std::min(MicrosToFrames(mTrimTo - first), total) : 0;
    mPendingFrames = std::size_t(total);
    mPendingPos = std::size_t(skip);
    mNextWrite = first + FramesToMicros(total);
    if (skip < total) {
        mPassFrames += std::size_t(total - skip);
        mTrimming = false; // later frames follow on
        const std::lock_guard ring(mRingMutex);
        if (!mBaseSet) {
            mBase = first + FramesToMicros(skip);
            mBaseSet = true;
        }
    }
}

void MovieAudio::FlushResampler()
{
    if (mResampler == nullptr)
        return;
    const int maxOut = swr_get_out_samples(mResampler, 0);
    if (maxOut <= 0 || maxOut > kMaxFrameOut)
        return;
    if (mPending.size() < std::size_t(maxOut) * kMixChannels)
        mPending.resize(std::size_t(maxOut) * kMixChannels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(mPending.data())};
    const int n = swr_convert(mResampler, out, maxOut, nullptr, 0);
    mPendingFrames = n > 0 && !mTrimming ? std::size_t(n) : 0;
    mPendingPos = 0;
}

std::size_t MovieAudio::WritePending()
{
    const std::lock_guard ring(mRingMutex);
    const std::size_t n = std::min(mPendingFrames - mPendingPos, mCapacity - mCount);
    std::size_t done = 0;
    while (done < n) {
        const std::size_t at = (mRead + mCount) % mCapacity;
        const std::size_t run = std::min(n - done, mCapacity - at);
        std::copy_n(mPending.data() + (mPendingPos + done) * kMixChannels, run * kMixChannels,
                    mRing.data() + at * kMixChannels);
        mCount += run;
        done += run;
    }
    mPendingPos += n;
    return n;
}
