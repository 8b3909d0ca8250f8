// A movie while it plays: its clock, rate and end, the pictures (MovieVideo) drawn into its
// port and the sound (MovieAudio) played through the mixer. The sound leads: while it plays
// at the normal rate, the movie's time is the time of the sound heard; otherwise (no sound,
// another rate, the sound over) the monotonic clock carries the time on from there. Work is
// done when MoviesTask asks: frames that are due are drawn, late ones dropped. A looping
// movie's time runs on within its duration.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "media/MovieAudio.h"
#include "media/MovieVideo.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/MacErrors.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>

class MovieObject;

class MoviePlayer {
public:
    explicit MoviePlayer(MovieObject& movie);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens the readers (once) and gets the first sound and picture at t ready.
    OSErr Preroll(SInt64 micros);
    // The sound, once started, waits for that movie's sound to end in the mix and follows it
    // there; meanwhile the time stands still (StartMovieAfter).
    void Follow(const MoviePlayer& before);
    // 1.0 = kFixed1 plays forward at the normal speed; 0 stops; below 0 counts as 0 (movies
    // play forward only).
    void SetRate(Fixed rate);
    Fixed Rate() const { return mRate; }
    SInt64 Time();
    void SetTime(SInt64 micros);
    // MoviesTask: draws the frame due now, notes the end.
    void Task(int maxDecodes);
    // Played to its end (the rate stays; setting the time plays on from there).
    bool AtEnd() const { return mAtEnd; }

    void SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip);
    // Volume 1.0 = as recorded.
    void SetVolume(float volume);
    // Draws the current frame again (the port was painted over).
    void Redraw();
    // The frame shown now at width x height, null when none has been drawn.
    QImage CurrentImage(int width, int height);
    bool HasVideo() const { return mVideo != nullptr; }
    SInt64 ShownFrameTime() const { return mVideo ? mVideo->ShownTime() : 0; }

    UInt64 FramesShown() const { return mVideo ? mVideo->FramesShown() : 0; }
    UInt64 FramesDropped() const { return mVideo ? mVideo->FramesDropped() : 0; }

    // The movie was made active or inactive, or the rate changed: the sound follows.
    void UpdateSound();
    // The movie was made to loop or not: a sound alone loops in the mix, so that no pause
    // comes between the passes; pictures go back to the start when they end.
    void UpdateLooping();

private:
    OSErr OpenReaders();
    SInt64 Clock();
    // A looping movie's time within its duration.
    SInt64 InPass(SInt64 micros) const;
    void Anchor(SInt64 micros);
    bool SoundLeads() const;

    MovieObject& mMovie;
    std::unique_ptr<MovieVideo> mVideo;
    std::shared_ptr<MovieAudio> mAudio;
    bool mOpened = false;
    OSErr mOpenError = noErr;
    Fixed mRate = 0;
    float mVolume = 1.0f;
    SInt64 mTime = 0;        // the time while stopped, and where the clock was anchored
    UInt64 mAnchorWall = 0;  // Microseconds() at the anchor
    SInt64 mLastClock = 0;   // the clock never runs backwards while the movie plays
    SInt64 mEndTime = 0;     // the movie's duration in microseconds
    bool mAtEnd = false;
    bool mFrameWanted = false; // the time changed while stopped: the next task draws its frame
    GrafPort* mPort = nullptr;
    Rect mBox{};
    std::optional<Rect> mClip;
};
