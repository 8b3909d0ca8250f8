// Show sound and background music of the slide set: the music files played one after another
// (looping one file without a pause, or wrapping the list) and advanced by SpendTime, and the blocking sounds
// (a transition sound of the Sounds folder, a slide's audio file) played to their end or until
// Escape. Every sound or audio file is opened as a movie. A file that cannot be played is
// left out with a line in the show's log.
#include "engine/CImageTrack.h"

#include "engine/CAudioCD.h"
#include "engine/CBGMList.h"
#include "engine/CChromatone.h"
#include "engine/CEngineHost.h"
#include "engine/CShowLog.h"
#include "engine/ShowOptions.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "files/Files.h"
#include "files/SystemSounds.h"
#include "toolbox/Ticks.h"

#include <algorithm>
#include <utility>

namespace {

constexpr SInt16 kMusicSourceAudioCD = 1;
constexpr SInt32 kMoviesTaskTime = 1000;
// A sound whose time has stood still this long (ticks) is given up, so that a file that stops
// decoding half way cannot hold the show.
constexpr UInt32 kStalledTicks = 300;

} // namespace

void CImageTrack::SpendTime(const EventRecord&)
{
    GiveMusicTime();
    if (mChromatone != nullptr)
        mChromatone->GetChromaPoint();
}

void CImageTrack::GiveMusicTime()
{
    if (mMusicMovie == nullptr)
        return;
    if (!IsMovieDone(mMusicMovie)) {
        MoviesTask(mMusicMovie, kMoviesTaskTime);
        return;
    }
    if (mNextMusicMovie == nullptr) {
        StopBGM();
        mMusicIndex = MusicIndexAfter(mMusicIndex);
        StartMusicFromIndex();
        return;
    }
    // The next file has been playing since the last frame of this one went to the mix.
    DisposeMovie(mMusicMovie);
    mMusicMovie = std::exchange(mNextMusicMovie, nullptr);
    mMusicIndex = mNextMusicIndex;
    QueueNextMusic();
}

OSErr CImageTrack::PlayBGM()
{
    if (mApp != nullptr && mApp->GetShowOptions()->musicSource == kMusicSourceAudioCD) {
        mAudioCD = std::make_unique<CAudioCD>();
        mAudioCD->Play();
        return noErr;
    }
    return StartMusicFromIndex();
}

// A file that cannot be played is skipped for the next one; after a whole round without one
// that plays, the music ends.
OSErr CImageTrack::StartMusicFromIndex()
{
    OSErr err = noErr;
    const SInt16 tries = std::max<SInt16>(mMusicCount, 1);
    for (SInt16 i = 0; i < tries && mMusicMovie == nullptr; ++i) {
        if (i > 0)
            mMusicIndex = MusicIndexAfter(mMusicIndex);
        err = PlayBGMFileByIndex(mMusicIndex);
    }
    return mMusicMovie != nullptr ? OSErr(noErr) : err;
}

OSErr CImageTrack::OpenMusicFile(SInt16 i, Movie& movie)
{
    movie = nullptr;
    CBGMList* list = mApp != nullptr ? mApp->GetBGMList() : nullptr;
    FSSpec file;
    if (list == nullptr || list->GetCount() == 0 || !list->GetFile(i, file) || file.name.IsEmpty())
        return noErr;
    const OSErr err = CImageMedia::QT_OpenMovie(file, newMovieActive, movie);
    if (err != noErr) {
        movie = nullptr;
        CShowLog::SkippedFile("music file", file, err);
    }
    return err;
}

OSErr CImageTrack::PlayBGMFileByIndex(SInt16 i)
{
    Movie movie = nullptr;
    const OSErr err = OpenMusicFile(i, movie);
    if (movie == nullptr)
        return err;
    DisposeMusic();
    mMusicMovie = movie;
    // A list of one file loops it: it plays on from its start without a pause between.
    if (mMusicCount == 1)
        SetMoviePlayHints(mMusicMovie, hintsLoop, hintsLoop);
    StartMovie(mMusicMovie);
    CEngineHost::CheckSoundOutput();
    StartRepeating();
    QueueNextMusic();
    return noErr;
}

void CImageTrack::QueueNextMusic()
{
    if (mMusicCount < 2 || mMusicMovie == nullptr || mNextMusicMovie != nullptr)
        return;
    SInt16 index = mMusicIndex;
    for (SInt16 i = 0; i < mMusicCount && mNextMusicMovie == nullptr; ++i) {
        index = MusicIndexAfter(index);
        OpenMusicFile(index, mNextMusicMovie);
    }
    if (mNextMusicMovie == nullptr)
        return;
    mNextMusicIndex = index;
    // Decoded ahead, so that its first sound is there the moment the mix moves on to it.
    PrerollMovie(mNextMusicMovie, 0, kFixed1);
    StartMovieAfter(mNextMusicMovie, mMusicMovie);
}

void CImageTrack::DisposeMusic()
{
    for (Movie* music : {&mNextMusicMovie, &mMusicMovie}) {
        if (*music != nullptr)
            DisposeMovie(*music);
        *music = nullptr;
    }
}

void CImageTrack::StopBGM()
{
    DisposeMusic();
    StopRepeating();
    mAudioCD.reset();
}

void CImageTrack::PlaySnd(const Str255& name)
{
    if (name.IsEmpty())
        return;
    FSSpec file;
    if (FindSystemSound(name.ToString(), file) != noErr) {
        CShowLog::Add("Skipped the sound \"" + name.ToString() + "\": the Sounds folder has no file of that name.");
        return;
    }
    PlayAudioFile(file);
}

void CImageTrack::PlayAudioFile(CImageMedia* slide)
{
    if (slide == nullptr)
        return;
    FSSpec file;
    slide->GetAudioFile(file);
    PlayAudioFile(file);
}

void CImageTrack::PlayAudioFile(const FSSpec& file)
{
    if (file.name.IsEmpty())
        return;
    Movie movie = nullptr;
    const OSErr err = CImageMedia::QT_OpenMovie(file, newMovieActive, movie);
    if (err != noErr) {
        CShowLog::SkippedFile("audio file", file, err);
        return;
    }
    StartMovie(movie);
    CEngineHost::CheckSoundOutput();
    TimeValue lastTime = GetMovieTime(movie);
    UInt32 lastChange = TickCount();
    while (!IsMovieDone(movie)) {
        MoviesTask(movie, kMoviesTaskTime);
        if (IsKeyDown(kKeyEscape))
            break;
        const TimeValue now = GetMovieTime(movie);
        if (now != lastTime) {
            lastTime = now;
            lastChange = TickCount();
        } else if (TickCount() - lastChange >= kStalledTicks) {
            const auto path = FSpGetPath(file);
            CShowLog::Add("Stopped the audio file " + (path ? path->string() : file.name.ToString())
                          + ": it did not play on.");
            break;
        }
        // The sound plays on its own; a tick between looks keeps the wait from taking a core.
        Delay(1, nullptr);
    }
    DisposeMovie(movie);
}
