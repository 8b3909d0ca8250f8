// A movie opened from a file: the container's demuxer, its tracks, the decoder that pictures
// at a time come from, and (once it is prerolled, started or asked to draw) its player. Times
// are in the movie's time scale, 600 units a second as the toolkit's movies keep it.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "media/MovieTrack.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class GrafPort;
class MoviePlayer;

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
    // The movie's time: its player's clock while it has one.
    TimeValue CurrentTime() const;
    void SetCurrentTime(TimeValue t);
    // The time kept before there is a player.
    TimeValue StillTime() const { return mCurrentTime; }
    // The natural box of the video, top-left (0, 0); empty without video.
    Rect Box() const { return mBox; }
    // Where it plays: the port (none at first), the box in the port's local coordinates (the
    // natural box at first) and an optional clip.
    GrafPort* Port() const { return mPort; }
    Rect DisplayBox() const { return mDisplayBox; }
    const std::optional<Rect>& DisplayClip() const { return mDisplayClip; }
    void SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip);
    // 8.8 fixed point: 0x0100 is as recorded; a negative volume is muted.
    SInt16 Volume() const { return mVolume; }
    void SetVolume(SInt16 volume);
    Fixed PreferredRate() const { return mPreferredRate; }
    void SetPreferredRate(Fixed rate) { mPreferredRate = rate; }
    bool Active() const { return mActive; }
    void SetActive(bool active);
    // Plays on from the start at the end (the loop play hint).
    bool Looping() const { return mLooping; }
    void SetLooping(bool looping);
    const std::filesystem::path& Path() const { return mPath; }
    // Quarter turns clockwise that the video asks for on display.
    int QuarterTurns() const { return mRotation; }

    // The player, made on first use; PlayerIfAny does not make one.
    MoviePlayer& Player();
    MoviePlayer* PlayerIfAny() const { return mPlayer.get(); }
    // Every movie that exists now (MoviesTask with no movie serves them all).
    static std::vector<MovieObject*> AllMovies();

    const std::vector<std::unique_ptr<MovieTrack>>& Tracks() const { return mTracks; }
    // The first enabled track of a kind, or nullptr.
    MovieTrack* FirstEnabledTrack(OSType mediaType) const;

    // The video frame shown at time t (the last frame starting at or before t), at the
    // movie's box size; a null image when the movie has no video or no frame decodes.
    QImage FrameAt(TimeValue t);

private:
    MovieObject();
    OSErr Load(const std::filesystem::path& path);
    OSErr OpenVideoDecoder();
    bool CanDecodeSound() const;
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
    bool mLooping = false;
    std::filesystem::path mPath;
    std::unique_ptr<MoviePlayer> mPlayer;
    GrafPort* mPort = nullptr;
    Rect mDisplayBox{};
    std::optional<Rect> mDisplayClip;
    SInt16 mVolume = 0x0100;
    Fixed mPreferredRate = kFixed1;
};
