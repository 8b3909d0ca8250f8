// Writing a QuickTime movie file with FFmpeg's mov muxer: one video track in the time scale
// 600, each frame with its own duration, compressed by one of the codecs below; optionally one
// AAC sound track made of sound files laid end to end and cut at the video's end. The file is
// self-contained, its movie header ahead of the media data.
//
// Stored codec types and what writes them (the compression settings keep the type):
//   'avc1' H.264        libx264, 4:2:0, no B-frames (so that each frame's duration is its
//                       sample's time in the file), quality as constant rate factor
//   'jpeg' Photo-JPEG   mjpeg, 4:2:0 full range, quality as quantiser scale
//   'rle ' Animation    qtrle, 16 (RGB555), 24 or 32 bit, lossless
//   'png ' PNG          png, 24 or 32 bit, lossless
//   'rpza' Video        rpza (Apple Video), 16 bit
//   'raw ' None         rawvideo, 16, 24 or 32 bit, uncompressed
// Any other stored type is written as H.264.
#pragma once

#include "files/FSSpec.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <memory>
#include <span>

struct MovieCodecInfo {
    OSType type;
    const char* name;                 // as the compression settings show it
    std::span<const SInt16> depths;   // the pixel depths it writes; the first is its best
    bool usesQuality;                 // false for the lossless and uncompressed ones
    bool evenSize;                    // its colour sampling needs an even width and height
};

// The codecs in the order the compression settings list them.
std::span<const MovieCodecInfo> MovieCodecs();
// The codec a stored type is written with: its own entry, else H.264's.
const MovieCodecInfo& MovieCodecFor(OSType type);
// The entry of a stored type; nullptr when it is not one of the list.
const MovieCodecInfo* FindMovieCodec(OSType type);

class MovieFileWriter {
public:
    static constexpr SInt32 kTimeScale = 600;
    static constexpr int kSoundRate = 48000;

    struct VideoSettings {
        OSType codecType = 'avc1';
        SInt16 depth = 0;               // 0: the codec's best
        UInt32 spatialQuality = 0x200;  // 0 least ... 1023 max, above: lossless where it can be
    };

    MovieFileWriter();
    // A movie that was not finished is abandoned.
    ~MovieFileWriter();
    MovieFileWriter(const MovieFileWriter&) = delete;
    MovieFileWriter& operator=(const MovieFileWriter&) = delete;

    // Creates the file (replacing whatever has the name) with a video track of that size, and
    // a sound track when withSound. noCodecErr or codecErr when the codec cannot write it, a
    // file error when the file cannot be made; nothing is left behind then.
    OSErr Create(const FSSpec& file, SInt16 width, SInt16 height, const VideoSettings& settings, bool withSound);
    // The port's pixels (its top-left width x height) as the next frame, lasting duration
    // units of 1/600 s (at least one).
    OSErr AddVideoFrame(CGrafPtr port, SInt32 duration);
    // The video's length so far, in 1/600 s.
    SInt64 GetVideoDuration() const;
    // The sound track: the files' sound one after another from time 0, up to the video's end.
    // A file that cannot be opened or decoded is skipped (what of it was decoded stays).
    // soundDuration is the length of the track made, in 1/600 s. Only once, after the video.
    OSErr AddSoundFiles(std::span<const FSSpec> files, SInt64& soundDuration);
    // Ends the tracks and writes the movie header: the file is complete when it returns noErr.
    // Given a file to replace, the complete movie then takes its place and name (an older file
    // there goes only then); on failure the movie file is still there under its own name.
    OSErr Finish(const FSSpec* replacing = nullptr);
    // Closes the file and removes it.
    void Abandon();

private:
    struct State;
    std::unique_ptr<State> m;
};
