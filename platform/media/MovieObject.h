// A movie opened from a file: the container's demuxer, its tracks, and the decoder state
// that pictures at a time (and later playback) work from. Times are in the movie's time
// scale, 600 units a second as the toolkit's movies keep it.
#pragma once

#include "media/MovieTrack.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

using TimeValue = SInt32;
using TimeScale = SInt32;

class MovieObject {
public:
    static constexpr TimeScale kTimeScale = 600;

    // nullptr with err set when the file is no movie FFmpeg can read.
    static std::unique_ptr<MovieObject> Open(const std::filesystem::path& path, OSErr& err);
    ~MovieObject();
    MovieObject(const MovieObject&) = delete;
    MovieObject& operator=(const MovieObject&) = delete;

    TimeValue Duration() const { return mDuration; }
    TimeValue PosterTime() const { return 0; }
    TimeValue CurrentTime() const { return mCurrentTime; }
    void SetCurrentTime(TimeValue t);
    // The natural box of the video, top-left (0, 0); empty without video.
    Rect Box() const { return mBox; }
    bool Active() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    const std::vector<std::unique_ptr<MovieTrack>>& Tracks() const { return mTracks; }
    // The first enabled track of a kind, or nullptr.
    MovieTrack* FirstEnabledTrack(OSType mediaType) const;

    // The video frame shown at time t (the last frame starting at or before t), at the
    // movie's box size; a null image when the movie has no video or no frame decodes.
    QImage FrameAt(TimeValue t);

private:
    MovieObject() = default;
    OSErr Load(const std::filesystem::path& path);
    OSErr OpenVideoDecoder();
    void Seek(SInt64 streamTs);
    QImage Convert(const AVFrame& frame);
    SInt64 ToStreamTime(TimeValue t) const;

    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mVideo = nullptr;
    SwsContext* mScaler = nullptr;
    int mVideoStream = -1;
    int mRotation = 0; // quarter turns clockwise that the stream asks for on display
    std::vector<std::unique_ptr<MovieTrack>> mTracks;
    TimeValue mDuration = 0;
    TimeValue mCurrentTime = 0;
    Rect mBox;
    bool mActive = false;
};
