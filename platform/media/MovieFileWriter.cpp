/*
 * Encodes pictures from a port and sound from other files into a QuickTime movie with FFmpeg.
 * Create opens the encoders and the file and writes the header; AddVideoFrame then converts,
 * encodes and writes one picture at a time. AddSoundFiles lays sound files end to end, no longer
 * than the pictures added so far, so the pictures must come first. Finish flushes the encoders,
 * completes the file and can move it over another. The calls share one State, which keeps the
 * first write error and makes later calls fail with it.
 */
#include "media/MovieFileWriter.h"

#include "media/FFmpegInput.h"

#include "files/Files.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The order counts: OpenVideo falls back to the first depth of a list when the settings ask for
// one that is not in it.
constexpr std::array<SInt16, 1> kDepths24{24};
constexpr std::array<SInt16, 1> kDepths16{16};
constexpr std::array<SInt16, 3> kDepthsRGB{24, 16, 32};
constexpr std::array<SInt16, 2> kDepthsPNG{24, 32};

// MovieCodecFor falls back to the first entry, so H.264 must stay in front. A type added here also
// needs its case in EncoderName and PixelFormatFor, or it is encoded as H.264 in 4:2:0.
const std::array<MovieCodecInfo, 6> kCodecs{{
    {'avc1', "H.264", kDepths24, true, true},
    {'jpeg', "Photo-JPEG", kDepths24, true, true},
    {'rle ', "Animation", kDepthsRGB, false, false},
    {'png ', "PNG", kDepthsPNG, false, false},
    {'rpza', "Video", kDepths16, true, false},
    {'raw ', "None", kDepthsRGB, false, false},
}};

// H.264's encoder speed setting; the benchmark compares with ffmpeg at the same one.
constexpr const char* kX264Preset = "fast";
// Constant rate factors from the least quality to the highest (0 is lossless).
constexpr double kWorstCRF = 35;
constexpr double kBestCRF = 11;
// JPEG quantiser scales from the least quality to the highest.
constexpr double kWorstQScale = 31;
constexpr double kBestQScale = 2;
// Apple Video's thresholds (how far the colours of a 4 x 4 block may lie apart before it takes
// more colours, or differ from the last frame's before it is drawn again), from the least
// quality to the highest. The quality is squared first, so that the upper half of the scale
// stays close to the encoder's finest.
constexpr double kWorstRpzaThreshold = 24;
constexpr double kBestRpzaThreshold = 0;
// The top of the normal scale. A greater value asks for lossless H.264, while Photo-JPEG and Apple
// Video clamp it to this.
constexpr UInt32 kMaxQuality = 1023;
constexpr SInt64 kSoundBitRate = 192000;
// The block length in samples for an encoder that leaves frame_size at 0 because it prescribes
// none.
constexpr int kSoundFramesWhenNoSize = 1024;
// Packets in a row that do not decode before a sound file is given up.
constexpr int kMaxFailures = 64;

const char* EncoderName(OSType type)
{
    switch (type) {
    case 'jpeg': return "mjpeg";
    case 'rle ': return "qtrle";
    case 'png ': return "png";
    case 'rpza': return "rpza";
    case 'raw ': return "rawvideo";
    default: return "libx264";
    }
}

// The format has to be one that the encoder from EncoderName accepts, or avcodec_open2 refuses it.
// The depth matters only to PNG, Animation and None, where 32 adds an alpha channel.
AVPixelFormat PixelFormatFor(OSType type, SInt16 depth)
{
    switch (type) {
    case 'jpeg': return AV_PIX_FMT_YUVJ420P;
    case 'rpza': return AV_PIX_FMT_RGB555LE;
    case 'png ': return depth == 32 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    case 'rle ':
    case 'raw ':
        return depth == 16 ? AV_PIX_FMT_RGB555BE : depth == 32 ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
    default: return AV_PIX_FMT_YUV420P;
    }
}

double QualityScale(UInt32 quality, double worst, double best)
{
    // Linear, and also right for scales that fall as quality rises: from 35 to 11, quality 512
    // gives 35 - 24 * 512 / 1023, about 22.99, which OpenVideo rounds to 23.
    return worst + (best - worst) * double(std::min(quality, kMaxQuality)) / kMaxQuality;
}

// FFmpeg passes system errors on as negated errno values, which the AVERROR cases match. Its own
// error codes, such as those of the muxer, end up as ioErr.
OSErr FileError(int averror)
{
    switch (averror) {
    case AVERROR(ENOSPC):
    case AVERROR(EFBIG):
    case AVERROR(EDQUOT): return dskFulErr;
    case AVERROR(EACCES):
    case AVERROR(EPERM):
    case AVERROR(EROFS): return permErr;
    case AVERROR(ENOENT): return dirNFErr;
    default: return ioErr;
    }
}

struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    // swr_free clears the pointer it is given the address of; here that is just the parameter, and
    // the unique_ptr forgets its own copy itself.
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

} // namespace

std::span<const MovieCodecInfo> MovieCodecs()
{
    return kCodecs;
}

const MovieCodecInfo* FindMovieCodec(OSType type)
{
    const auto found = std::find_if(kCodecs.begin(), kCodecs.end(), [type](const auto& c) { return c.type == type; });
    return found != kCodecs.end() ? &*found : nullptr;
}

const MovieCodecInfo& MovieCodecFor(OSType type)
{
    const MovieCodecInfo* codec = FindMovieCodec(type);
    return codec != nullptr ? *codec : kCodecs[0];
}

// What one movie in progress owns; a null m means that no movie is open. The two AVStream pointers
// belong to format and go with it, so they must not be freed on their own.
struct MovieFileWriter::State {
    std::filesystem::path path;
    AVFormatContext* format = nullptr;
    bool fileOpen = false;
    bool created = false;   // the file exists (and goes when the movie is abandoned)
    bool headerWritten = false;
    bool finished = false;
    OSErr failed = noErr;   // the first write error: the movie cannot be completed

    FFmpegInput::UniqueCodec video;
    AVStream* videoStream = nullptr;
    FFmpegInput::UniqueFrame picture;
    std::unique_ptr<SwsContext, SwsDeleter> scaler;
    // The start of the next picture in units of 1/kTimeScale s, and so also the length of the
    // pictures added so far.
    SInt64 videoTime = 0;
    std::map<SInt64, SInt32> durations;   // of the frames the encoder still holds, by time

    FFmpegInput::UniqueCodec sound;
    AVStream* soundStream = nullptr;
    bool soundDone = false;
    FFmpegInput::UniquePacket packet;

    ~State()
    {
        // avformat_free_context does not close the file, so that comes first. Finish clears
        // fileOpen when it has closed the file itself.
        if (format != nullptr) {
            if (fileOpen)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // The error of a failed write, kept for the rest of the movie.
    OSErr Fail(int averror)
    {
        // Later errors are often consequences of the first, so they do not replace it.
        if (failed == noErr)
            failed = FileError(averror);
        return failed;
    }

    OSErr Written(int result)
    {
        if (result < 0)
            return Fail(result);
        // Output is buffered, so a call can succeed although flushing the buffer failed; the I/O
        // context remembers that error.
        if (format->pb != nullptr && format->pb->error < 0)
            return Fail(format->pb->error);
        return noErr;
    }

    // Writes what the encoder has ready (everything with flushing, after a null frame).
    OSErr Drain(AVCodecContext& codec, AVStream& stream)
    {
        for (;;) {
            // EAGAIN means that the encoder wants another frame, EOF that it has been flushed to
            // the end; both finish the work here normally.
            const int got = avcodec_receive_packet(&codec, packet.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return noErr;
            if (got < 0)
                return codecErr;
            if (&stream == videoStream) {
                // The encoder may hold pictures back, so this packet can belong to an earlier one
                // than the last sent. Its pts is still the videoTime that AddVideoFrame stored as
                // the key, which is why the search must come before the rescaling below.
                const auto d = durations.find(packet->pts);
                if (d != durations.end()) {
                    packet->duration = d->second;
                    durations.erase(d);
                }
            }
            // The muxer may have chosen another time base for the stream when it wrote the header.
            // The duration is converted too, so it has to be set by now.
            av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
            packet->stream_index = stream.index;
            // av_write_frame leaves the packet with the caller. The next avcodec_receive_packet
            // releases it before filling it again, so only the error exit has to do so itself.
            if (const OSErr err = Written(av_write_frame(format, packet.get())); err != noErr) {
                av_packet_unref(packet.get());
                return err;
            }
        }
    }

    OSErr OpenVideo(SInt16 width, SInt16 height, const VideoSettings& settings);
    OSErr OpenSound();
    OSErr EncodeSound(AVAudioFifo& fifo, SInt64& samplesSent, bool last);
    void AddSoundFile(const std::filesystem::path& file, SInt64 limit, AVAudioFifo& fifo, SInt64& samplesIn,
                      SInt64& samplesSent, OSErr& err);
};

// Opens the encoder, adds its stream and prepares the frame and scaler that AddVideoFrame uses
// again for each picture. An unlisted codec becomes H.264 and a depth not offered the codec's
// first one: Apple Video asked for 32 is encoded at 16. It must run before the header is written,
// which describes the stream. A failure halfway needs no undoing, since Create then drops the
// whole State.
OSErr MovieFileWriter::State::OpenVideo(SInt16 width, SInt16 height, const VideoSettings& settings)
{
    const MovieCodecInfo& info = MovieCodecFor(settings.codecType);
    const AVCodec* encoder = avcodec_find_encoder_by_name(EncoderName(info.type));
    if (encoder == nullptr)
        return noCodecErr;
    video.reset(avcodec_alloc_context3(encoder));
    if (!video)
        return memFullErr;
    const SInt16 depth = std::find(info.depths.begin(), info.depths.end(), settings.depth) != info.depths.end()
                             ? settings.depth
                             : info.depths.front();
    AVCodecContext& c = *video;
    c.width = width;
    c.height = height;
    c.pix_fmt = PixelFormatFor(info.type, depth);
    // The same ticks as videoTime, which can therefore serve as pts unconverted.
    c.time_base = AVRational{1, kTimeScale};
    c.sample_aspect_ratio = AVRational{1, 1};
    // Zero lets FFmpeg choose the number of threads. Threads working on several frames delay the
    // packets, which the durations map allows for.
    c.thread_count = 0;
    if (c.pix_fmt == AV_PIX_FMT_YUV420P || c.pix_fmt == AV_PIX_FMT_YUVJ420P) {
        // The conversion below uses the standard-definition matrix: the file says so.
        c.colorspace = AVCOL_SPC_SMPTE170M;
        c.color_primaries = AVCOL_PRI_SMPTE170M;
        c.color_trc = AVCOL_TRC_SMPTE170M;
        c.color_range = c.pix_fmt == AV_PIX_FMT_YUVJ420P ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    if (info.type == 'avc1') {
        // Without B-frames the packets leave the encoder in the order in which the pictures are
        // shown.
        c.max_b_frames = 0;
        av_opt_set(c.priv_data, "preset", kX264Preset, 0);
        // Quality 0 gives a factor of 35 and 1023 gives 11; only a value above 1023 reaches 0.
        const double crf = settings.spatialQuality > kMaxQuality
                               ? 0.0
                               : std::round(QualityScale(settings.spatialQuality, kWorstCRF, kBestCRF));
        av_opt_set_double(c.priv_data, "crf", crf, 0);
    } else if (info.type == 'jpeg') {
        c.flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg counts this quality in lambda units, hence the factor: scale 2 at quality 1023
        // becomes 2 * FF_QP2LAMBDA. AddVideoFrame copies the result into each frame.
        c.global_quality = int(std::round(QualityScale(settings.spatialQuality, kWorstQScale, kBestQScale)))
                           * FF_QP2LAMBDA;
    } else if (info.type == 'rpza') {
        // At quality 512 the loss is about 0.4995, its square 0.2495 and the threshold 24 *
        // 0.2495, rounded to 6; without squaring it would be 12.
        const double loss = 1.0 - double(std::min(settings.spatialQuality, kMaxQuality)) / kMaxQuality;
        const auto threshold = std::int64_t(std::round(kBestRpzaThreshold + (kWorstRpzaThreshold - kBestRpzaThreshold) * loss * loss));
        for (const char* option : {"skip_frame_thresh", "start_one_color_thresh", "continue_one_color_thresh",
                                   "sixteen_color_thresh"})
            av_opt_set_int(c.priv_data, option, threshold, 0);
    }
    // Such a container keeps the codec's setup data in its header instead of in the packets. The
    // encoder must know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(&c, encoder, nullptr) < 0)
        return codecErr;
    // The parameters are copied only after the encoder is open, because opening it produces the
    // setup data that the header needs.
    videoStream = avformat_new_stream(format, nullptr);
    if (videoStream == nullptr || avcodec_parameters_from_context(videoStream->codecpar, &c) < 0)
        return memFullErr;
    videoStream->time_base = c.time_base;

    picture.reset(av_frame_alloc());
    if (!picture)
        return memFullErr;
    picture->format = c.pix_fmt;
    picture->width = width;
    picture->height = height;
    // The default alignment, never a wider one: FFmpeg 5.1's Apple Video encoder walks its own copy
    // of the previous frame (allocated with the default alignment) with this frame's row stride.
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return memFullErr;
    // The ports' pixels are premultiplied ARGB words, BGRA bytes in memory; a movie frame is
    // opaque, so premultiplied and straight are the same.
    scaler.reset(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, c.pix_fmt, SWS_BILINEAR, nullptr,
                                nullptr, nullptr));
    if (!scaler)
        return codecErr;
    return noErr;
}

// The encoder takes planar stereo floats at kSoundRate whatever files will come; AddSoundFile
// resamples each to that. With a time base of one sample, a pts is simply a count of samples.
OSErr MovieFileWriter::State::OpenSound()
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (encoder == nullptr)
        return noCodecErr;
    sound.reset(avcodec_alloc_context3(encoder));
    if (!sound)
        return memFullErr;
    AVCodecContext& c = *sound;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = kSoundRate;
    c.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c.bit_rate = kSoundBitRate;
    c.time_base = AVRational{1, kSoundRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(&c, encoder, nullptr) < 0)
        return codecErr;
    soundStream = avformat_new_stream(format, nullptr);
    if (soundStream == nullptr || avcodec_parameters_from_context(soundStream->codecpar, &c) < 0)
        return memFullErr;
    soundStream->time_base = c.time_base;
    return noErr;
}

MovieFileWriter::MovieFileWriter() = default;

MovieFileWriter::~MovieFileWriter()
{
    if (m && !m->finished)
        Abandon();
}

// Drops an unfinished movie, then starts a new one. The encoders are opened before the file, so a
// codec that fails leaves the disk untouched. Once the file is open, created is set and a failure
// goes through Abandon, which removes it.
OSErr MovieFileWriter::Create(const FSSpec& file, SInt16 width, SInt16 height, const VideoSettings& settings,
                              bool withSound)
{
    Abandon();
    FFmpegInput::Configure();
    if (width <= 0 || height <= 0)
        return paramErr;
    const auto path = FSpGetPath(file);
    if (!path)
        return dirNFErr;
    m = std::make_unique<State>();
    m->path = *path;
    m->packet.reset(av_packet_alloc());
    // The "file:" prefix keeps any name a file name.
    const std::string url = "file:" + path->string();
    if (avformat_alloc_output_context2(&m->format, nullptr, "mov", url.c_str()) < 0 || m->format == nullptr
        || !m->packet) {
        m.reset();
        return memFullErr;
    }
    OSErr err = m->OpenVideo(width, height, settings);
    if (err == noErr && withSound)
        err = m->OpenSound();
    if (err != noErr) {
        m.reset();
        return err;
    }
    if (const int opened = avio_open(&m->format->pb, url.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        m.reset();
        return FileError(opened);
    }
    m->fileOpen = true;
    m->created = true;
    AVDictionary* options = nullptr;
    // Frame times exactly in 1/600 s, and the movie header before the media data.
    av_dict_set(&options, "video_track_timescale", std::to_string(kTimeScale).c_str(), 0);
    // The muxer does this when the trailer is written, by shifting the media data to make room, so
    // Finish takes longer for a larger file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(m->format, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, which stays the
    // caller's to free.
    av_dict_free(&options);
    if (header < 0) {
        // The error is translated before Abandon destroys the State.
        err = m->Written(header);
        Abandon();
        return err != noErr ? err : OSErr(ioErr);
    }
    m->headerWritten = true;
    return noErr;
}

// Encodes the port's present pixels as the next picture, shown for duration ticks. The port must
// be at least as large as the size given to Create, because sws_scale reads that many rows and
// columns from it.
OSErr MovieFileWriter::AddVideoFrame(CGrafPtr port, SInt32 duration)
{
    if (!m || m->finished || port == nullptr)
        return paramErr;
    if (m->failed != noErr)
        return m->failed;
    AVFrame& frame = *m->picture;
    // The encoder may still refer to the buffer of the last picture. The frame then gets a new
    // one, so that the conversion does not draw over pixels still to be encoded.
    if (av_frame_make_writable(&frame) < 0)
        return memFullErr;
    const UInt8* pixels = port->GetPixBaseAddr();
    const int stride = int(port->GetPixRowBytes());
    sws_scale(m->scaler.get(), &pixels, &stride, 0, frame.height, frame.data, frame.linesize);
    // At least one tick, so that times strictly increase and each picture has its own key in
    // durations: 20, 0 and 20 ticks start at 0, 20 and 21.
    duration = std::max<SInt32>(duration, 1);
    frame.pts = m->videoTime;
    // A fixed quantiser (Photo-JPEG) is read from each frame, not from the encoder's settings.
    frame.quality = m->video->global_quality;
    // Entered before the frame is sent, because the Drain below may already deliver its packet.
    m->durations[m->videoTime] = duration;
    m->videoTime += duration;
    if (avcodec_send_frame(m->video.get(), &frame) < 0)
        return codecErr;
    return m->Drain(*m->video, *m->videoStream);
}

SInt64 MovieFileWriter::GetVideoDuration() const
{
    return m ? m->videoTime : 0;
}

// Encodes the queue in whole blocks, and with last also the remainder. With blocks of 1024 and
// 2500 samples queued, two blocks go out and 452 samples wait for the next call, or with last go
// out short or padded. samplesSent is the time of the next block and includes the padding.
OSErr MovieFileWriter::State::EncodeSound(AVAudioFifo& fifo, SInt64& samplesSent, bool last)
{
    const bool anySize = (sound->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    const bool smallLast = anySize || (sound->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    const int size = sound->frame_size > 0 ? sound->frame_size : kSoundFramesWhenNoSize;
    FFmpegInput::UniqueFrame frame(av_frame_alloc());
    if (!frame)
        return memFullErr;
    while (av_audio_fifo_size(&fifo) >= size || (last && av_audio_fifo_size(&fifo) > 0)) {
        const int available = av_audio_fifo_size(&fifo);
        const int take = std::min(available, size);
        // The encoder may still hold the last block's buffer, so each round lets go of it and
        // takes a new one; this also clears the format fields, which are set again.
        av_frame_unref(frame.get());
        frame->format = sound->sample_fmt;
        frame->sample_rate = sound->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &sound->ch_layout);
        // A short last block is padded with silence where the encoder wants whole blocks.
        frame->nb_samples = take < size && !smallLast ? size : take;
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return memFullErr;
        // The whole block is silenced first and the read then covers its first take samples, which
        // leaves the padding silent.
        av_samples_set_silence(frame->data, 0, frame->nb_samples, sound->ch_layout.nb_channels, sound->sample_fmt);
        if (av_audio_fifo_read(&fifo, reinterpret_cast<void**>(frame->data), take) < take)
            return codecErr;
        frame->pts = samplesSent;
        samplesSent += frame->nb_samples;
        if (avcodec_send_frame(sound.get(), frame.get()) < 0)
            return codecErr;
        if (const OSErr err = Drain(*sound, *soundStream); err != noErr)
            return err;
    }
    return noErr;
}

// Appends the sound of one file. A file that cannot be opened, or has no sound that can be
// decoded, is passed over with err left alone, so the caller goes on to the next. Failures of
// memory, encoding or writing do set err and end the whole run. samplesIn and limit count samples
// per channel at kSoundRate over all files together.
void MovieFileWriter::State::AddSoundFile(const std::filesystem::path& file, SInt64 limit, AVAudioFifo& fifo,
                                          SInt64& samplesIn, SInt64& samplesSent, OSErr& err)
{
    FFmpegInput::UniqueFormat input;
    if (FFmpegInput::Open(file, input) != noErr)
        return;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    FFmpegInput::UniqueCodec decoder;
    if (streamIndex < 0 || FFmpegInput::OpenDecoder(*input, streamIndex, 1, decoder) != noErr)
        return;
    FFmpegInput::KeepOnlyStream(*input, streamIndex);
    FFmpegInput::UniquePacket packet(av_packet_alloc());
    FFmpegInput::UniqueFrame decoded(av_frame_alloc());
    if (!packet || !decoded) {
        err = memFullErr;
        return;
    }
    std::unique_ptr<SwrContext, SwrDeleter> resampler;
    std::vector<float> left;
    std::vector<float> right;
    int failures = 0;
    bool inputEnded = false;

    // Converts the frame (or, with nullptr, what the resampler still holds) into the queue,
    // up to the limit; false when the limit is reached.
    const auto convert = [&](const AVFrame* in) {
        // The caps keep the casts to int in range and the buffers moderate. Output beyond the
        // capacity stays in the resampler for the next call.
        const int room = int(std::min<SInt64>(limit - samplesIn, 1 << 20));
        if (room <= 0)
            return false;
        const int inSamples = in != nullptr ? in->nb_samples : 0;
        const int capacity = int(std::min<SInt64>(swr_get_out_samples(resampler.get(), inSamples), 1 << 20));
        // With a frame this only means that nothing comes out yet, so reading goes on; in the
        // final flush it means that the resampler is empty.
        if (capacity <= 0)
            return in != nullptr;
        left.resize(std::size_t(capacity));
        right.resize(std::size_t(capacity));
        UInt8* out[2] = {reinterpret_cast<UInt8*>(left.data()), reinterpret_cast<UInt8*>(right.data())};
        const int made = swr_convert(resampler.get(), out, capacity,
                                     in != nullptr ? const_cast<const UInt8**>(in->extended_data) : nullptr,
                                     inSamples);
        if (made <= 0)
            return made == 0;
        // Cuts the sound at the limit: of 480 samples made with room for 100, 100 are kept, and
        // the return below then stops the file.
        const int keep = std::min(made, room);
        if (av_audio_fifo_write(&fifo, reinterpret_cast<void**>(out), keep) < keep) {
            err = memFullErr;
            return false;
        }
        samplesIn += keep;
        // Encoding at once leaves less than one block in the queue, however long the file is.
        if ((err = EncodeSound(fifo, samplesSent, false)) != noErr)
            return false;
        return samplesIn < limit;
    };

    while (err == noErr && samplesIn < limit) {
        const int got = avcodec_receive_frame(decoder.get(), decoded.get());
        if (got == AVERROR_EOF)
            break;
        if (got == 0) {
            failures = 0;
            // Built from the first decoded frame, when the format the decoder really delivers is
            // known. If it cannot be set up, the file adds nothing and err stays noErr.
            if (!resampler) {
                AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
                SwrContext* made = nullptr;
                if (swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_FLTP, kSoundRate, &decoded->ch_layout,
                                        AVSampleFormat(decoded->format), decoded->sample_rate, 0, nullptr)
                        < 0
                    || swr_init(made) < 0) {
                    swr_free(&made);
                    return;
                }
                resampler.reset(made);
            }
            const bool more = convert(decoded.get());
            av_frame_unref(decoded.get());
            if (!more)
                return;
            continue;
        }
        // EAGAIN asks for more input, so once there is none it ends the loop as well. That is also
        // how the loop stops after too many failed packets, when no flush was requested.
        if (got != AVERROR(EAGAIN) || inputEnded)
            break;
        const int read = av_read_frame(input.get(), packet.get());
        if (read < 0) {
            inputEnded = true;
            // A null packet makes the decoder give out the frames it still holds; the loop then
            // runs on until AVERROR_EOF.
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        if (packet->stream_index == streamIndex && avcodec_send_packet(decoder.get(), packet.get()) < 0
            && ++failures > kMaxFailures)
            inputEnded = true;
        av_packet_unref(packet.get());
    }
    // The resampler's filter holds back the last few samples, which would otherwise be missing
    // before the next file.
    if (resampler && err == noErr)
        convert(nullptr);
}

// Can run once per movie. The limit comes from the pictures present now: 1200 ticks at 600 per
// second allow 2 * kSoundRate samples. soundDuration is given in the same ticks and leaves out any
// padding of the last block.
OSErr MovieFileWriter::AddSoundFiles(std::span<const FSSpec> files, SInt64& soundDuration)
{
    soundDuration = 0;
    if (!m || m->finished || !m->sound || m->soundDone)
        return paramErr;
    if (m->failed != noErr)
        return m->failed;
    // Set before anything can fail, so that neither a second call nor Finish feeds an encoder that
    // may already be flushed.
    m->soundDone = true;
    // The size is only a start, as av_audio_fifo_write enlarges the queue when needed.
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo(
        av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, m->sound->frame_size > 0 ? m->sound->frame_size : 1024));
    if (!fifo)
        return memFullErr;
    const SInt64 limit = m->videoTime * kSoundRate / kTimeScale;
    SInt64 samplesIn = 0;
    SInt64 samplesSent = 0;
    OSErr err = noErr;
    for (const FSSpec& file : files) {
        if (samplesIn >= limit || err != noErr)
            break;
        if (const auto path = FSpGetPath(file))
            m->AddSoundFile(*path, limit, *fifo, samplesIn, samplesSent, err);
    }
    if (err == noErr)
        err = m->EncodeSound(*fifo, samplesSent, true);
    // The null frame makes the encoder release the blocks it still holds.
    if (err == noErr && avcodec_send_frame(m->sound.get(), nullptr) >= 0)
        err = m->Drain(*m->sound, *m->soundStream);
    soundDuration = samplesIn * kTimeScale / kSoundRate;
    return err;
}

// On an error the State is kept, so the unfinished file goes with the next Abandon, Create or the
// destructor; on success it is dropped without deleting anything. The rename comes last, so the
// file to be replaced stays whole until the new one is complete and closed.
OSErr MovieFileWriter::Finish(const FSSpec* replacing)
{
    if (!m || m->finished)
        return paramErr;
    if (m->failed != noErr)
        return m->failed;
    OSErr err = noErr;
    if (avcodec_send_frame(m->video.get(), nullptr) >= 0)
        err = m->Drain(*m->video, *m->videoStream);
    // With a sound track but no sound added, an empty list still flushes the encoder.
    if (err == noErr && m->sound && !m->soundDone) {
        SInt64 ignored = 0;
        err = AddSoundFiles({}, ignored);
    }
    if (err == noErr)
        err = m->Written(av_write_trailer(m->format));
    if (err == noErr) {
        // Closing writes the last buffered bytes, so a full disk may show only here. avio_closep
        // also clears pb, and fileOpen must follow it.
        const int closed = avio_closep(&m->format->pb);
        m->fileOpen = false;
        if (closed < 0)
            err = m->Fail(closed);
    }
    if (err == noErr && replacing != nullptr) {
        const auto target = FSpGetPath(*replacing);
        std::error_code renamed;
        if (!target)
            err = dirNFErr;
        else
            std::filesystem::rename(m->path, *target, renamed);
        // The error code holds a positive errno; AVERROR negates it into the form that FileError
        // expects. A rename to another volume fails and is reported as ioErr.
        if (renamed)
            err = FileError(AVERROR(renamed.value()));
        if (err == noErr) {
            // The replaced file's Finder information and resource fork went with it.
            std::error_code ignored;
            std::filesystem::remove(target->parent_path() / ("._" + target->filename().string()), ignored);
        }
    }
    if (err != noErr)
        return err;
    m->finished = true;
    m.reset();
    return noErr;
}

// The path is copied and the State destroyed first, which closes the file before it is removed.
// Without created nothing is removed, so a file that already had this name survives a Create that
// failed before opening it.
void MovieFileWriter::Abandon()
{
    if (!m)
        return;
    const std::filesystem::path path = m->path;
    const bool made = m->created;
    m.reset();
    if (made) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}
