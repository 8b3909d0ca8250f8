/*
 * Drives a playing movie from repeated Task calls: each takes the time, lets the video decode up
 * to it and then checks for the end. The readers open once, on the first call that needs them; a
 * time, port or volume set earlier is kept in members and applied then. Time is counted from an
 * anchor (mTime, mAnchorWall, mLastClock), set afresh when the time or the rate changes.
 * SetPlaying is called from UpdateSound alone, so a change of rate, end or activity reaches the
 * sound only through it.
 */
#include "media/MoviePlayer.h"

#include "media/MovieObject.h"
#include "media/SoundOutput.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames decoded in one task while playing; more while working towards a time just sought.
constexpr int kSeekDecodes = 48;
// Sound decoded before it starts, so that the device does not begin with a gap.
constexpr SInt64 kPrefillMicros = 250000;
// The sound's next frame may lie this far from the movie's time before it is sought again.
constexpr SInt64 kSoundSlackMicros = 20000;

SInt64 ToMicros(TimeValue t)
{
    return SInt64(t) * 1000000 / MovieObject::kTimeScale;
}

} // namespace

MoviePlayer::MoviePlayer(MovieObject& movie)
    : mMovie(movie), mTime(ToMicros(movie.StillTime())), mEndTime(ToMicros(movie.Duration()))
{
    // Makes the first task fetch a picture although the rate is still 0.
    mFrameWanted = true;
}

MoviePlayer::~MoviePlayer()
{
    if (mAudio)
        SoundOutput::Instance().Stop(mAudio.get());
}

OSErr MoviePlayer::OpenReaders()
{
    if (mOpened)
        return mOpenError;
    // Set before the attempt, so that a failure is kept in mOpenError and not tried again on every
    // task.
    mOpened = true;
    OSErr err = noErr;
    if (const MovieTrack* video = mMovie.FirstEnabledTrack(VideoMediaType)) {
        mVideo = MovieVideo::Open(mMovie.Path(), video->StreamIndex(), mMovie.QuarterTurns(), err);
        if (!mVideo) {
            mOpenError = err;
            return err;
        }
        mVideo->SetDestination(mPort, mBox, mClip);
        if (mTime != 0)
            mVideo->SeekTo(mTime);
    }
    if (const MovieTrack* sound = mMovie.FirstEnabledTrack(SoundMediaType)) {
        // A sound that cannot be decoded leaves the pictures to play on their own.
        mAudio = MovieAudio::Open(mMovie.Path(), sound->StreamIndex(), err);
        if (mAudio) {
            mAudio->SetVolume(mVolume);
            // Depends on mVideo being settled already, so the video has to be opened first.
            mAudio->SetLooping(mMovie.Looping() && !mVideo);
            if (mTime != 0)
                mAudio->SeekTo(mTime);
            SoundOutput::Instance().Play(mAudio);
        }
    }
    // Without pictures, err holds the sound's failure; it is still noErr when no track was
    // enabled, which becomes invalidMovie.
    if (!mVideo && !mAudio)
        mOpenError = err != noErr ? err : OSErr(invalidMovie);
    return mOpenError;
}

OSErr MoviePlayer::Preroll(SInt64 micros)
{
    if (OpenReaders() != noErr)
        return mOpenError;
    SetTime(micros);
    // SetTime fills the sound ahead only when it leads, so a stopped movie needs this call.
    if (mAudio)
        mAudio->Prefill(kPrefillMicros);
    return noErr;
}

void MoviePlayer::Follow(const MoviePlayer& before)
{
    if (OpenReaders() == noErr && mAudio && before.mAudio)
        mAudio->Follow(*before.mAudio);
}

bool MoviePlayer::SoundLeads() const
{
    return mAudio && mRate == kFixed1 && !mAtEnd && mMovie.Active();
}

void MoviePlayer::UpdateSound()
{
    if (!mAudio)
        return;
    if (!SoundLeads()) {
        mAudio->SetPlaying(false);
        return;
    }
    // With the movie at 1000000, a sound about to deliver 1015000 just plays on; at 1030000 it is
    // sought and filled again.
    if (std::abs(InPass(mAudio->NextTime()) - mTime) > kSoundSlackMicros) {
        mAudio->SeekTo(mTime);
        mAudio->Prefill(kPrefillMicros);
    }
    mAudio->SetPlaying(true);
}

void MoviePlayer::UpdateLooping()
{
    if (mAudio)
        mAudio->SetLooping(mMovie.Looping() && !mVideo);
}

// With a duration of 5000000, a looping sound's running time of 12000000 becomes 2000000.
SInt64 MoviePlayer::InPass(SInt64 micros) const
{
    // Only a sound alone loops in the mix, its time running on; pictures are sought back.
    return mMovie.Looping() && mAudio && !mVideo && mEndTime > 0 ? micros % mEndTime : micros;
}

// Resetting mLastClock as well is what lets a seek go backwards; otherwise Clock would hold the
// later time.
void MoviePlayer::Anchor(SInt64 micros)
{
    mTime = micros;
    mAnchorWall = Microseconds();
    mLastClock = micros;
}

SInt64 MoviePlayer::Clock()
{
    // Anchoring again on each call keeps the wait from being counted as played time once it is
    // over.
    if (SoundLeads() && mAudio->Waiting()) {
        Anchor(mTime);
        return mTime;
    }
    const UInt64 wall = Microseconds();
    SInt64 t = 0;
    const UInt64 soundNow = SoundOutput::Now();
    // Each heard time moves the anchor, so that the wall clock can take over from that point when
    // the sound drains.
    if (SoundLeads() && !mAudio->Drained(soundNow) && mAudio->HeardTime(soundNow, t)) {
        mTime = t;
        mAnchorWall = wall;
    } else {
        // Anchored at 2000000, with 500000 of wall time gone at half speed, this gives 2250000.
        const double elapsed = wall > mAnchorWall ? double(wall - mAnchorWall) : 0.0;
        t = mTime + SInt64(elapsed * FixedToDouble(mRate));
    }
    t = std::max(t, mLastClock);
    mLastClock = t;
    return t;
}

SInt64 MoviePlayer::Time()
{
    return InPass(mRate == 0 || mAtEnd ? mTime : Clock());
}

void MoviePlayer::SetRate(Fixed rate)
{
    rate = std::max<Fixed>(rate, 0);
    if (rate == mRate)
        return;
    if (rate > 0 && OpenReaders() != noErr) {
        // A movie whose streams cannot be read is at its end as soon as it starts.
        mRate = rate;
        mAtEnd = true;
        return;
    }
    // Must be read before mRate changes: Clock multiplies all the time since the anchor by the
    // current rate.
    const SInt64 now = Time();
    mRate = rate;
    Anchor(now);
    UpdateSound();
}

void MoviePlayer::SetTime(SInt64 micros)
{
    micros = std::clamp<SInt64>(micros, 0, std::max<SInt64>(mEndTime, 0));
    mAtEnd = false;
    Anchor(micros);
    mFrameWanted = true;
    // Until the readers are open the time is only remembered; OpenReaders seeks to it.
    if (!mOpened || mOpenError != noErr)
        return;
    if (mVideo)
        mVideo->SeekTo(micros);
    if (mAudio) {
        mAudio->SeekTo(micros);
        if (SoundLeads())
            mAudio->Prefill(kPrefillMicros);
    }
    UpdateSound();
}

void MoviePlayer::Task(int maxDecodes)
{
    if (!mMovie.Active() || (mRate == 0 && !mFrameWanted) || (mRate > 0 && mAtEnd))
        return;
    if (OpenReaders() != noErr) {
        mAtEnd = mRate > 0;
        return;
    }
    const SInt64 now = Time();
    if (mVideo && (mPort != nullptr || mRate > 0)) {
        // Reaching a sought frame may take several tasks; mFrameWanted stays set while the video
        // is behind, and with it the larger allowance.
        mVideo->Advance(now, mFrameWanted ? kSeekDecodes : std::max(maxDecodes, 1));
        if (!mVideo->Behind())
            mFrameWanted = false;
    } else {
        mFrameWanted = false;
    }
    if (mRate == 0)
        return;
    const UInt64 soundNow = SoundOutput::Now();
    const bool picturesDone = !mVideo || mVideo->Ended(now);
    // A sound that does not lead is not being played and would not drain, so the duration decides
    // instead.
    const bool soundDone = !mAudio || (SoundLeads() ? mAudio->Drained(soundNow) : now >= mEndTime);
    // A damaged time stamp must not hold a movie for hours past its duration.
    const bool overdue = mEndTime > 0 && now >= mEndTime + std::max<SInt64>(2000000, mEndTime / 4);
    // The grace is at least two seconds: a movie of 4 s is cut off at 6 s, one of 60 s at 75 s.
    if ((picturesDone && soundDone) || overdue) {
        if (mMovie.Looping()) {
            SetTime(0);
            return;
        }
        // Has to precede UpdateSound, which stops the sound because SoundLeads is now false.
        mAtEnd = true;
        mTime = std::max(mEndTime, SInt64(0));
        mLastClock = mTime;
        UpdateSound();
    }
}

void MoviePlayer::SetDestination(GrafPort* port, const Rect& box, const std::optional<Rect>& clip)
{
    mPort = port;
    mBox = box;
    mClip = clip;
    if (mVideo)
        mVideo->SetDestination(port, box, clip);
}

void MoviePlayer::SetVolume(float volume)
{
    mVolume = volume;
    if (mAudio)
        mAudio->SetVolume(volume);
}

void MoviePlayer::Redraw()
{
    if (mVideo && mVideo->HasShownFrame())
        mVideo->Redraw();
    else
        mFrameWanted = true;
}

QImage MoviePlayer::CurrentImage(int width, int height)
{
    return mVideo ? mVideo->ShownImage(width, height) : QImage();
}
