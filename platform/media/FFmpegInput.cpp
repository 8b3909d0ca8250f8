/*
 * Opens local media files and their stream decoders through FFmpeg, and converts between stream
 * timestamps and movie time. Opening a reader for one stream chains the steps: open the file,
 * check the stream's kind, discard the other streams, open the decoder. FFmpeg's failures are
 * turned into the toolbox's error codes on the way.
 */
#include "media/FFmpegInput.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstddef>
#include <string>

namespace FFmpegInput {

void Configure()
{
    // A local static's initializer runs once, even when several threads arrive together.
    static const bool configured = [] {
        av_log_set_level(AV_LOG_FATAL);
        // A damaged header can ask for any size (a WAV tag says 2 GB, which FFmpeg would clear
        // byte by byte); the largest block a picture of 8K needs is a fraction of this.
        av_max_alloc(std::size_t(512) << 20);
        return true;
    }();
    (void)configured;
}

OSErr Open(const std::filesystem::path& path, UniqueFormat& out)
{
    Configure();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The "file:" prefix keeps a name such as "http:x.mov" a file name.
    const std::string url = "file:" + path.string();
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    av_dict_free(&options);
    if (opened < 0)
        return opened == AVERROR(ENOENT) ? fnfErr : noMovieFound;
    // Owned from here on, so out holds the open file even when invalidMovie is returned below.
    out.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return invalidMovie;
    return noErr;
}

OSErr OpenDecoder(const AVFormatContext& format, int streamIndex, int threads, UniqueCodec& out)
{
    if (streamIndex < 0 || unsigned(streamIndex) >= format.nb_streams)
        return invalidTrack;
    const AVStream& st = *format.streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(st.codecpar->codec_id);
    if (codec == nullptr)
        return noCodecErr;
    UniqueCodec context(avcodec_alloc_context3(codec));
    if (!context)
        return memFullErr;
    if (avcodec_parameters_to_context(context.get(), st.codecpar) < 0)
        return codecErr;
    // The codec parameters carry no time base, so the decoder is told here what units its packets'
    // timestamps are in.
    context->pkt_timebase = st.time_base;
    // Has to be set before avcodec_open2, which starts the decoder's threads.
    context->thread_count = threads;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return codecErr;
    out = std::move(context);
    return noErr;
}

OSErr OpenStreamReader(const std::filesystem::path& path, int streamIndex, AVMediaType kind, int threads,
                       UniqueFormat& format, UniqueCodec& codec)
{
    // Both results are built in locals and moved out at the end, so a failure leaves the caller's
    // format and codec as they were.
    UniqueFormat opened;
    OSErr err = Open(path, opened);
    if (err != noErr)
        return err;
    if (streamIndex < 0 || unsigned(streamIndex) >= opened->nb_streams
        || opened->streams[streamIndex]->codecpar->codec_type != kind)
        return invalidTrack;
    KeepOnlyStream(*opened, streamIndex);
    UniqueCodec decoder;
    err = OpenDecoder(*opened, streamIndex, threads, decoder);
    if (err != noErr)
        return err;
    format = std::move(opened);
    codec = std::move(decoder);
    return noErr;
}

void KeepOnlyStream(AVFormatContext& format, int streamIndex)
{
    for (unsigned i = 0; i < format.nb_streams; ++i)
        format.streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

SInt64 OriginMicros(const AVFormatContext& format)
{
    // A container that states no start time counts from 0.
    return format.start_time != AV_NOPTS_VALUE ? format.start_time : 0;
}

SInt64 StreamToMicros(SInt64 ts, AVRational base, SInt64 originMicros)
{
    // With base 1/90000 and an origin of 500000, ts 180000 is 2000000 - 500000 = 1500000
    // microseconds.
    return av_rescale_q(ts, base, kMicroseconds) - originMicros;
}

SInt64 MicrosToStream(SInt64 micros, AVRational base, SInt64 originMicros)
{
    // The origin is added before rescaling, because it is in microseconds: 1500000 + 500000 gives
    // 180000 again at 1/90000.
    return av_rescale_q(micros + originMicros, kMicroseconds, base);
}

// The index must already be a valid one. Only the container's position moves; a decoder's buffered
// frames are not flushed here.
bool SeekStream(AVFormatContext& format, int streamIndex, SInt64 micros, SInt64 originMicros)
{
    const AVStream& st = *format.streams[streamIndex];
    const SInt64 target = MicrosToStream(std::max<SInt64>(micros, 0), st.time_base, originMicros);
    // Backward lands on a key frame at or before the target, from which decoding forward can reach
    // it.
    return av_seek_frame(&format, streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0;
}

} // namespace FFmpegInput
