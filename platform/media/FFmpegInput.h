// What the movie readers share over FFmpeg: opening a local file, owning packets and frames,
// opening a stream's decoder, and the movie time scale in stream and clock units.
// Platform-internal: included by media's own sources only.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <memory>

namespace FFmpegInput {

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using UniqueFormat = std::unique_ptr<AVFormatContext, FormatCloser>;
using UniqueCodec = std::unique_ptr<AVCodecContext, CodecCloser>;
using UniquePacket = std::unique_ptr<AVPacket, PacketDeleter>;
using UniqueFrame = std::unique_ptr<AVFrame, FrameDeleter>;

// Sets FFmpeg up once for the program: its messages off the terminal (failures come back as
// error codes), and a bound on any one allocation. Every user of FFmpeg calls it first.
void Configure();
// Opens a local file and reads its streams' parameters. Only the file itself is read: a
// playlist or reference movie cannot reach out to the network or to other protocols.
// fnfErr for a missing file, noMovieFound / invalidMovie for one FFmpeg cannot read.
OSErr Open(const std::filesystem::path& path, UniqueFormat& out);
// The decoder of a stream (threads: 1 for one, 0 for as many as suit the machine).
OSErr OpenDecoder(const AVFormatContext& format, int streamIndex, int threads, UniqueCodec& out);
// Reads only that stream's packets from now on.
void KeepOnlyStream(AVFormatContext& format, int streamIndex);
// Opens the file for reading one stream of that kind alone, with its decoder: a reader of
// its own for one track (invalidTrack when the stream is not of that kind).
OSErr OpenStreamReader(const std::filesystem::path& path, int streamIndex, AVMediaType kind, int threads,
                       UniqueFormat& format, UniqueCodec& codec);

// Microseconds, FFmpeg's own time base (its macro is a C compound literal).
constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

// The container's start time, in microseconds: movie time 0.
SInt64 OriginMicros(const AVFormatContext& format);
// A stream timestamp as microseconds of movie time, and back.
SInt64 StreamToMicros(SInt64 ts, AVRational base, SInt64 originMicros);
SInt64 MicrosToStream(SInt64 micros, AVRational base, SInt64 originMicros);
// Seeks so that decoding from here reaches micros; false when the container cannot seek
// (the reader then opens the file again and decodes from its start).
bool SeekStream(AVFormatContext& format, int streamIndex, SInt64 micros, SInt64 originMicros);

} // namespace FFmpegInput
