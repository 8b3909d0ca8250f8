// The pictures of a playing movie: a reader of the video stream of its own, a decoder that
// uses the machine's cores, and the presentation of the frame that is due into a port. A
// frame is converted once, straight into the port's pixels (through one buffer, made when the
// box changes, when only part of the box shows or the stream is turned); a frame that another
// one has overtaken by the time it is looked at is dropped without being converted.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "media/FFmpegInput.h"
#include "quickdraw/GrafPort.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>

struct SwsContext;

class MovieVideo {
public:
    // nullptr with err set when the stream cannot be read or decoded.
    static std::unique_ptr<MovieVideo> Open(const std::filesystem::path& path, int streamIndex, int quarterTurns,
                                            OSErr& err);
    ~MovieVideo();
    MovieVideo(const MovieVideo&) = delete;
    MovieVideo& operator=(const MovieVideo&) = delete;

    // Where frames go: the port, the box (local coordinates of the port) and an optional clip.
    void SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip);
    // Decoding goes on from micros (movie time); the frame shown stays until one replaces it.
    void SeekTo(SInt64 micros);
    // Decodes up to `now` (at most maxDecodes frames) and presents the last frame that is due;
    // true when a frame was drawn.
    bool Advance(SInt64 now, int maxDecodes);
    // Every frame has been decoded and the last one's time is over.
    bool Ended(SInt64 now) const;
    // Draws the frame shown last again (after the port was painted over).
    void Redraw();
    bool HasShownFrame() const { return mHasShown; }
    // The last Advance stopped at its limit before it reached `now`.
    bool Behind() const { return mBehind; }
    SInt64 ShownTime() const { return mShownTime; }
    // The frame shown last, turned upright, at width x height (after turning); null if none.
    QImage ShownImage(int width, int height);

    UInt64 FramesShown() const { return mFramesShown; }
    UInt64 FramesDropped() const { return mFramesDropped; }

private:
    MovieVideo() = default;
    OSErr OpenReader();
    bool Decode(AVFrame& into);
    SInt64 FrameTime(const AVFrame& frame);
    void Present();

    std::filesystem::path mPath;
    int mStream = -1;
    int mTurns = 0;
    SInt64 mOrigin = 0;
    SInt64 mFrameDuration = 0; // microseconds, from the stream's frame rate
    FFmpegInput::UniqueFormat mFormat;
    FFmpegInput::UniqueCodec mCodec;
    FFmpegInput::UniquePacket mPacket;
    FFmpegInput::UniqueFrame mPending; // decoded, not yet due
    FFmpegInput::UniqueFrame mDue;
    FFmpegInput::UniqueFrame mShown;
    bool mHasPending = false;
    bool mHasDue = false;
    bool mHasShown = false;
    bool mBehind = false;
    bool mInputEnded = false;
    bool mDecoderEnded = false;
    SInt64 mPendingTime = 0;
    SInt64 mDueTime = 0;
    SInt64 mSeekTime = 0; // the time sought last
    SInt64 mShownTime = 0;
    SInt64 mLastTime = 0; // time of the frame decoded last, for frames without one

    GrafPort* mPort = nullptr;
    Rect mBox{};
    std::optional<Rect> mClip;
    SwsContext* mScaler = nullptr;
    SwsContext* mPictureScaler = nullptr;
    QImage mScratch; // the box's frame when it cannot go straight into the port

    UInt64 mFramesShown = 0;
    UInt64 mFramesDropped = 0;
};
