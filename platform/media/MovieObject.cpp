/*
 * Opens a media file through FFmpeg, turns its sound and video streams into tracks and decodes
 * single video frames on request. Open runs Load, which lists the tracks, settles the duration and
 * then opens the video decoder; an error on the way destroys the half-built movie. The setters
 * here store their value first and pass it on if a player exists, so a player made later starts
 * from what was stored. FrameAt needs no player: it turns the movie time into stream time, seeks,
 * decodes forward and has Convert scale and turn the picture. It shares one demuxer and decoder
 * between calls, so each call seeks afresh.
 */
#include "media/MovieObject.h"

#include "media/FFmpegInput.h"
#include "media/ImageLimits.h"
#include "media/MoviePlayer.h"
#include "media/VideoConversion.h"

extern "C" {
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <set>

namespace {

using FFmpegInput::UniqueFrame;
using FFmpegInput::UniquePacket;

// Rescales to 1/600 s and clamps to what a TimeValue holds: 180000 ticks of 1/90000 s give 1200,
// and a negative time gives 0.
TimeValue ToMovieTime(SInt64 value, AVRational base)
{
    const SInt64 t = av_rescale_q(value, base, AVRational{1, MovieObject::kTimeScale});
    return TimeValue(std::clamp<SInt64>(t, 0, INT32_MAX));
}

// The result points into the stream's own side data, so it lives as long as the stream and must
// not be freed. Data shorter than nine 32-bit values counts as no matrix.
const int32_t* DisplayMatrix(const AVStream& st)
{
    // Newer FFmpeg keeps stream side data in the codec parameters.
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 30, 101)
    const AVPacketSideData* sd = av_packet_side_data_get(st.codecpar->coded_side_data,
                                                         st.codecpar->nb_coded_side_data,
                                                         AV_PKT_DATA_DISPLAYMATRIX);
    const bool usable = sd != nullptr && sd->size >= 9 * sizeof(int32_t);
    return usable ? reinterpret_cast<const int32_t*>(sd->data) : nullptr;
#else
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(&st, AV_PKT_DATA_DISPLAYMATRIX, &size);
    return data != nullptr && size >= 9 * sizeof(int32_t) ? reinterpret_cast<const int32_t*>(data) : nullptr;
#endif
}

// Quarter turns clockwise that the stream's display matrix asks for.
int DisplayQuarterTurns(const AVStream& st)
{
    const int32_t* matrix = DisplayMatrix(st);
    if (matrix == nullptr)
        return 0;
    const double ccw = av_display_rotation_get(matrix);
    if (std::isnan(ccw))
        return 0;
    // FFmpeg reports the angle counterclockwise, hence the minus sign. Adding 4 keeps the
    // remainder from being negative: 90 degrees gives -1, which becomes 3 clockwise turns.
    return ((int(std::lround(-ccw / 90.0)) % 4) + 4) % 4;
}

// An embedded cover picture appears as a video stream; counting it would turn a sound file into a
// video movie.
bool IsCoverArt(const AVStream& st)
{
    return (st.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

std::set<MovieObject*>& LiveMovies()
{
    static std::set<MovieObject*> movies;
    return movies;
}

} // namespace

MovieObject::MovieObject()
{
    LiveMovies().insert(this);
}

std::vector<MovieObject*> MovieObject::AllMovies()
{
    // Returns a copy, so movies may be opened or closed while the caller walks it; a pointer to a
    // movie closed meanwhile is dangling. The order is that of the set, not of opening.
    return {LiveMovies().begin(), LiveMovies().end()};
}

std::unique_ptr<MovieObject> MovieObject::Open(const std::filesystem::path& path, OSErr& err)
{
    std::unique_ptr<MovieObject> movie(new MovieObject);
    err = movie->Load(path);
    if (err != noErr)
        return nullptr;
    return movie;
}

MovieObject::~MovieObject()
{
    // The player goes before the decoder and the container because it was built on this movie.
    LiveMovies().erase(this);
    mPlayer.reset();
    sws_freeContext(mScaler);
    avcodec_free_context(&mVideo);
    avformat_close_input(&mFormat);
}

OSErr MovieObject::Load(const std::filesystem::path& path)
{
    mPath = path;
    FFmpegInput::UniqueFormat format;
    const OSErr err = FFmpegInput::Open(path, format);
    // Ownership moves before the error check, so the destructor closes whatever was opened.
    mFormat = format.release();
    if (err != noErr)
        return err;

    SInt64 longest = 0;
    for (unsigned i = 0; i < mFormat->nb_streams; ++i) {
        const AVStream& st = *mFormat->streams[i];
        const AVMediaType kind = st.codecpar->codec_type;
        if (kind == AVMEDIA_TYPE_AUDIO)
            mTracks.push_back(std::make_unique<MovieTrack>(*this, int(i), SoundMediaType));
        else if (kind == AVMEDIA_TYPE_VIDEO && !IsCoverArt(st))
            mTracks.push_back(std::make_unique<MovieTrack>(*this, int(i), VideoMediaType));
        if (st.duration != AV_NOPTS_VALUE)
            longest = std::max<SInt64>(longest, ToMovieTime(st.duration, st.time_base));
    }
    if (mTracks.empty())
        return noMovieFound;
    // A movie without video needs at least one sound track with a decoder. With video, undecodable
    // sound is accepted, and OpenVideoDecoder decides.
    if (FirstEnabledTrack(VideoMediaType) == nullptr && !CanDecodeSound())
        return noCodecErr;
    // The container's own duration wins; the longest stream stands in when it is missing or zero.
    mDuration = mFormat->duration != AV_NOPTS_VALUE && mFormat->duration > 0
                    ? ToMovieTime(mFormat->duration, FFmpegInput::kMicroseconds)
                    : TimeValue(longest);
    return OpenVideoDecoder();
}

OSErr MovieObject::OpenVideoDecoder()
{
    const MovieTrack* video = FirstEnabledTrack(VideoMediaType);
    if (video == nullptr)
        return noErr;
    AVStream* st = mFormat->streams[video->StreamIndex()];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (codec == nullptr)
        return noCodecErr;
    mVideo = avcodec_alloc_context3(codec);
    if (mVideo == nullptr)
        return memFullErr;
    if (avcodec_parameters_to_context(mVideo, st->codecpar) < 0 || avcodec_open2(mVideo, codec, nullptr) < 0)
        return codecErr;
    mVideoStream = video->StreamIndex();
    mRotation = DisplayQuarterTurns(*st);

    // Pixels that are not square stretch the width and leave the height alone: 720 x 576 at 16:15
    // becomes 768 x 576. An unknown ratio leaves the size as coded.
    const AVRational sar = av_guess_sample_aspect_ratio(mFormat, st, nullptr);
    SInt64 width = st->codecpar->width;
    const SInt64 height = st->codecpar->height;
    if (sar.num > 0 && sar.den > 0)
        width = av_rescale(width, sar.num, sar.den);
    if (!ImageLimits::CanAllocate(width, height))
        return badImageDescription;
    // Rect takes top, left, bottom, right, so an odd number of turns swaps the sides: 1920 x 1080
    // gets a box 1080 wide and 1920 high.
    if (mRotation % 2 == 1)
        mBox = Rect{0, 0, SInt16(width), SInt16(height)};
    else
        mBox = Rect{0, 0, SInt16(height), SInt16(width)};
    mDisplayBox = mBox;
    return noErr;
}

bool MovieObject::CanDecodeSound() const
{
    for (const auto& track : mTracks) {
        const AVStream& st = *mFormat->streams[track->StreamIndex()];
        if (track->MediaType() == SoundMediaType && avcodec_find_decoder(st.codecpar->codec_id) != nullptr)
            return true;
    }
    return false;
}

MovieTrack* MovieObject::FirstEnabledTrack(OSType mediaType) const
{
    for (const auto& track : mTracks) {
        if (track->MediaType() == mediaType && track->Enabled())
            return track.get();
    }
    return nullptr;
}

TimeValue MovieObject::CurrentTime() const
{
    if (!mPlayer)
        return mCurrentTime;
    // The player's clock runs in microseconds: 1500000 becomes 900. The stored mCurrentTime does
    // not follow it.
    const SInt64 t = mPlayer->Time() * kTimeScale / 1000000;
    return TimeValue(std::clamp<SInt64>(t, 0, mDuration));
}

void MovieObject::SetCurrentTime(TimeValue t)
{
    mCurrentTime = std::clamp<TimeValue>(t, 0, mDuration);
    // Widened before multiplying, as 32 bits would overflow beyond 2147 units, under four seconds.
    if (mPlayer)
        mPlayer->SetTime(SInt64(mCurrentTime) * 1000000 / kTimeScale);
}

void MovieObject::SetActive(bool active)
{
    mActive = active;
    if (mPlayer)
        mPlayer->UpdateSound();
}

void MovieObject::SetLooping(bool looping)
{
    mLooping = looping;
    if (mPlayer)
        mPlayer->UpdateLooping();
}

MoviePlayer& MovieObject::Player()
{
    if (!mPlayer) {
        mPlayer = std::make_unique<MoviePlayer>(*this);
        mPlayer->SetDestination(mPort, mDisplayBox, mDisplayClip);
        // 0x0100 becomes 1.0 and 0x0080 becomes 0.5. A negative volume plays as 0, while mVolume
        // keeps its sign for Volume().
        mPlayer->SetVolume(float(std::max<SInt16>(mVolume, 0)) / 256.0f);
    }
    return *mPlayer;
}

void MovieObject::SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip)
{
    mPort = port;
    mDisplayBox = box;
    mDisplayClip = clip;
    if (mPlayer)
        mPlayer->SetDestination(port, box, clip);
}

void MovieObject::SetVolume(SInt16 volume)
{
    mVolume = volume;
    if (mPlayer)
        mPlayer->SetVolume(float(std::max<SInt16>(volume, 0)) / 256.0f);
}

SInt64 MovieObject::ToStreamTime(TimeValue t) const
{
    const AVStream& st = *mFormat->streams[mVideoStream];
    const SInt64 start = st.start_time == AV_NOPTS_VALUE ? 0 : st.start_time;
    // Streams need not start at 0: with a start of 9000 in 1/90000 s, movie time 600 maps to
    // 99000.
    return start + av_rescale_q(t, AVRational{1, kTimeScale}, st.time_base);
}

void MovieObject::Seek(SInt64 streamTs)
{
    // A container that cannot seek to the time is read from its start instead; one that
    // cannot seek at all is decoded on from where it stands.
    if (av_seek_frame(mFormat, mVideoStream, streamTs, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(mFormat, mVideoStream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    // Drops frames from the old position and ends a drain begun by an earlier FrameAt; without it
    // the decoder would accept no more packets.
    avcodec_flush_buffers(mVideo);
}

QImage MovieObject::FrameAt(TimeValue t)
{
    if (mVideo == nullptr)
        return {};
    const SInt64 target = ToStreamTime(std::clamp<TimeValue>(t, 0, mDuration));
    Seek(target);
    UniquePacket packet(av_packet_alloc());
    UniqueFrame frame(av_frame_alloc());
    UniqueFrame shown(av_frame_alloc());
    if (!packet || !frame || !shown)
        return {};
    bool haveShown = false;
    bool draining = false;
    // Decode forward from the key frame before t; the frame on screen at t is the last one
    // that starts at or before it (or the first one, when t lies before every frame).
    for (;;) {
        int got = avcodec_receive_frame(mVideo, frame.get());
        if (got == AVERROR(EAGAIN)) {
            // Once draining there is nothing left to feed, so asking again would loop forever.
            if (draining)
                break;
            const int read = av_read_frame(mFormat, packet.get());
            if (read < 0) {
                draining = true;
                // A null packet makes the decoder hand out the frames it still holds back at the
                // end of the file.
                avcodec_send_packet(mVideo, nullptr);
            } else {
                if (packet->stream_index == mVideoStream)
                    avcodec_send_packet(mVideo, packet.get());
                av_packet_unref(packet.get());
            }
            continue;
        }
        if (got < 0)
            break;
        const SInt64 pts = frame->best_effort_timestamp;
        // With frames at 0, 20 and 40 and a target of 30, the frame at 40 stops the loop and 20 is
        // returned.
        if (haveShown && pts != AV_NOPTS_VALUE && pts > target)
            break;
        // The previous candidate must be released first, since the move overwrites its references
        // without freeing them.
        av_frame_unref(shown.get());
        av_frame_move_ref(shown.get(), frame.get());
        haveShown = true;
        if (pts != AV_NOPTS_VALUE && pts >= target)
            break;
    }
    if (!haveShown)
        return {};
    return Convert(*shown);
}

QImage MovieObject::Convert(const AVFrame& frame)
{
    const bool turned = mRotation % 2 == 1;
    // Undoes the swap made for the box, because the size passed on is the one before turning: a
    // box of 1080 x 1920 gives 1920 x 1080.
    const int width = turned ? mBox.Height() : mBox.Width();
    const int height = turned ? mBox.Width() : mBox.Height();
    return VideoConversion::ToImage(mScaler, frame, width, height, mRotation);
}
