/*
 * Offers movies through plain functions in the style of the QuickTime toolbox, each passing its
 * work to a MovieObject, its MoviePlayer or a track. A file is opened to a reference number, a
 * movie is made from that number, and MoviesTask must then be called repeatedly, because decoding
 * and drawing while it plays happen there. Functions that return an OSErr or a picture record
 * their result in sMoviesError; most others leave it alone. Null movies and tracks are accepted
 * throughout and give a neutral answer. Queries use PlayerIfAny, so that asking does not create a
 * player.
 */
#include "media/Movies.h"

#include "files/Files.h"
#include "media/MovieObject.h"
#include "media/MoviePlayer.h"
#include "media/SoundOutput.h"
#include "quickdraw/QtBridge.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// The result recorded last; a later success overwrites an earlier failure with noErr.
OSErr sMoviesError = noErr;

// Open movie files by reference number: the path a movie is then made from.
std::map<SInt16, std::filesystem::path>& OpenFiles()
{
    static std::map<SInt16, std::filesystem::path> files;
    return files;
}

OSErr Report(OSErr err)
{
    sMoviesError = err;
    return err;
}

bool Matches(const MovieTrack& track, OSType typeOrCharacteristic, SInt32 flags)
{
    // The enabled test applies in both modes; the other flag decides whether the code is compared
    // as a media type or as a characteristic.
    if ((flags & movieTrackEnabledOnly) && !track.Enabled())
        return false;
    if (!(flags & movieTrackCharacteristic))
        return track.MediaType() == typeOrCharacteristic;
    switch (typeOrCharacteristic) {
    case VisualMediaCharacteristic:
    case kCharacteristicCanSendVideo: return track.MediaType() == VideoMediaType;
    case AudioMediaCharacteristic: return track.MediaType() == SoundMediaType;
    default: return false;
    }
}

// Frames decoded per movie in one MoviesTask.
constexpr int kDecodesPerTask = 8;

SInt64 ToMicros(TimeValue t)
{
    // Widened before multiplying: a time of 3000 already gives 3000000000, too much for 32 bits.
    return SInt64(t) * 1000000 / MovieObject::kTimeScale;
}

// The frame on screen at t: while a player shows frames, the one it has drawn last is still
// the one on screen from its time up to now.
QImage FrameShownAt(MovieObject& movie, TimeValue t)
{
    MoviePlayer* player = movie.PlayerIfAny();
    // The extra unit on both sides allows for times rounded down to whole units. At a scale of
    // 600, say, a frame at 33367 microseconds falls in unit 20, which converts back to only 33333;
    // unit 21 gives 35000 and the frame is accepted.
    if (player != nullptr && player->HasVideo() && ToMicros(t + 1) >= player->ShownFrameTime()
        && t <= movie.CurrentTime() + 1) {
        QImage image = player->CurrentImage(movie.Box().Width(), movie.Box().Height());
        if (!image.isNull())
            return image;
    }
    return movie.FrameAt(t);
}

// A movie that plays, or an active one that has a port to show its frame in, gets its turn.
void ServeMovie(MovieObject& movie)
{
    MoviePlayer* player = movie.PlayerIfAny();
    // An idle movie gets a player only once it has somewhere to draw, so inactive movies or those
    // without a port cost nothing here.
    if (player == nullptr && movie.Active() && movie.Port() != nullptr && movie.Box().Width() > 0)
        player = &movie.Player();
    if (player != nullptr)
        player->Task(kDecodesPerTask);
}

PicHandle PictureAt(MovieObject& movie, TimeValue t)
{
    const QImage frame = FrameShownAt(movie, t);
    if (frame.isNull()) {
        // GetMoviesError is how a caller learns why the handle is null.
        Report(invalidTrack);
        return nullptr;
    }
    Report(noErr);
    return NewPictureFromImage(frame, movie.Box());
}

} // namespace

OSErr EnterMovies()
{
    return Report(noErr);
}

void ExitMovies()
{
    // Movies already made are not disposed of here; they stay with their callers.
    OpenFiles().clear();
    SoundOutput::Instance().Close();
}

OSErr GetMoviesError()
{
    return sMoviesError;
}

OSErr ReportMoviesError(OSErr err)
{
    return Report(err);
}

OSErr OpenMovieFile(const FSSpec& file, SInt16* refNum, SInt8 /*permission: movies are only read*/)
{
    if (refNum == nullptr)
        return Report(paramErr);
    const auto path = FSpGetPath(file);
    // Taking the error code makes a failed lookup return false instead of throwing, so it ends as
    // fnfErr.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return Report(fnfErr);
    auto& files = OpenFiles();
    // The lowest free number from 1 up is used: with 1 and 3 open, the next file gets 2. Only the
    // path is stored under it.
    SInt16 ref = 1;
    while (files.contains(ref))
        ++ref;
    files.emplace(ref, *path);
    *refNum = ref;
    return Report(noErr);
}

OSErr CloseMovieFile(SInt16 refNum)
{
    // erase returns how many entries it removed, so an unknown or already closed number gives
    // rfNumErr.
    return Report(OpenFiles().erase(refNum) ? noErr : rfNumErr);
}

OSErr NewMovieFromFile(Movie* movie, SInt16 refNum, SInt16 newMovieFlags)
{
    if (movie == nullptr)
        return Report(paramErr);
    *movie = nullptr;
    // The caller's pointer is already null here, so every failure below leaves it that way.
    const auto found = OpenFiles().find(refNum);
    if (found == OpenFiles().end())
        return Report(rfNumErr);
    OSErr err = noErr;
    auto made = MovieObject::Open(found->second, err);
    if (!made)
        return Report(err);
    // Without the flag the movie starts inactive, and its player's Task does nothing until
    // SetMovieActive is called.
    made->SetActive((newMovieFlags & newMovieActive) != 0);
    *movie = made.release();
    return Report(noErr);
}

void DisposeMovie(Movie movie)
{
    // Ends the ownership handed out by NewMovieFromFile. The tracks belong to the movie, so Track
    // pointers taken from it are invalid afterwards.
    delete movie;
}

void SetMovieActive(Movie movie, Boolean active)
{
    if (movie)
        movie->SetActive(active);
}

Boolean GetMovieActive(Movie movie)
{
    return movie && movie->Active();
}

void SetMoviePlayHints(Movie movie, SInt32 flags, SInt32 flagsMask)
{
    // Frames are always decoded and scaled at full quality: only looping is a choice.
    if (movie != nullptr && (flagsMask & hintsLoop) != 0)
        movie->SetLooping((flags & hintsLoop) != 0);
}

void GetMovieBox(Movie movie, Rect* box)
{
    if (box)
        *box = movie ? movie->DisplayBox() : Rect{};
}

void SetMovieBox(Movie movie, const Rect* box)
{
    // SetDestination replaces port, box and clip together, so the two that do not change are read
    // back and passed again.
    if (movie && box)
        movie->SetDestination(movie->Port(), *box, movie->DisplayClip());
}

void SetMovieGWorld(Movie movie, CGrafPtr port, void* /*device*/)
{
    if (movie)
        movie->SetDestination(port, movie->DisplayBox(), movie->DisplayClip());
}

void GetMovieGWorld(Movie movie, CGrafPtr* port, void** device)
{
    if (port)
        *port = movie ? movie->Port() : nullptr;
    if (device)
        *device = nullptr;
}

void SetMovieDisplayClipRgn(Movie movie, RgnHandle clip)
{
    if (movie == nullptr)
        return;
    // Only the region's bounding rectangle is kept: an L-shaped region clips to the rectangle
    // around it. A null region leaves bounds empty, which removes the clip.
    std::optional<Rect> bounds;
    if (clip != nullptr)
        bounds = FromQRect(ToQRegion(clip).boundingRect());
    movie->SetDestination(movie->Port(), movie->DisplayBox(), bounds);
}

void SetMovieVolume(Movie movie, SInt16 volume)
{
    if (movie)
        movie->SetVolume(volume);
}

SInt16 GetMovieVolume(Movie movie)
{
    return movie ? movie->Volume() : 0;
}

TimeValue GetMovieDuration(Movie movie)
{
    return movie ? movie->Duration() : 0;
}

TimeScale GetMovieTimeScale(Movie movie)
{
    return movie ? MovieObject::kTimeScale : 0;
}

TimeValue GetMoviePosterTime(Movie movie)
{
    return movie ? movie->PosterTime() : 0;
}

TimeValue GetMovieTime(Movie movie, void* /*reserved*/)
{
    return movie ? movie->CurrentTime() : 0;
}

void SetMovieTimeValue(Movie movie, TimeValue t)
{
    if (movie)
        movie->SetCurrentTime(t);
}

void GoToBeginningOfMovie(Movie movie)
{
    SetMovieTimeValue(movie, 0);
}

OSErr PrerollMovie(Movie movie, TimeValue time, Fixed /*rate*/)
{
    if (movie == nullptr)
        return Report(invalidMovie);
    // The time is limited to the movie before conversion. This opens the readers, so a stream that
    // cannot be read is reported here, before the movie is started.
    return Report(movie->Player().Preroll(ToMicros(std::clamp<TimeValue>(time, 0, movie->Duration()))));
}

void StartMovie(Movie movie)
{
    // If the movie already runs at this rate, SetRate returns early and playback goes on
    // undisturbed.
    if (movie)
        SetMovieRate(movie, movie->PreferredRate());
}

void StartMovieAfter(Movie movie, Movie previous)
{
    if (movie == nullptr)
        return;
    // Follow has to come before the start, so that the sound is already tied to the other one when
    // it begins to play. If the previous movie has no player, there is nothing to wait for and
    // this one starts at once.
    if (const MoviePlayer* before = previous != nullptr ? previous->PlayerIfAny() : nullptr)
        movie->Player().Follow(*before);
    StartMovie(movie);
}

void StopMovie(Movie movie)
{
    SetMovieRate(movie, 0);
}

void SetMovieRate(Movie movie, Fixed rate)
{
    if (movie)
        movie->Player().SetRate(rate);
}

Fixed GetMovieRate(Movie movie)
{
    const MoviePlayer* player = movie ? movie->PlayerIfAny() : nullptr;
    // A movie that has no player yet has not been started, so its rate is 0.
    return player ? player->Rate() : 0;
}

void SetMoviePreferredRate(Movie movie, Fixed rate)
{
    if (movie)
        movie->SetPreferredRate(rate);
}

Fixed GetMoviePreferredRate(Movie movie)
{
    return movie ? movie->PreferredRate() : 0;
}

void MoviesTask(Movie movie, SInt32 /*maxMilliSecToUse*/)
{
    if (movie != nullptr) {
        ServeMovie(*movie);
        return;
    }
    // A null movie means every movie gets its turn, each with its own decoding allowance.
    for (MovieObject* each : MovieObject::AllMovies())
        ServeMovie(*each);
}

Boolean IsMovieDone(Movie movie)
{
    // Null counts as done, so a loop waiting for the end does not hang on it.
    if (movie == nullptr)
        return true;
    const MoviePlayer* player = movie->PlayerIfAny();
    if (player != nullptr && player->AtEnd())
        return true;
    // Covers a stopped movie whose time was set to its end, where no task has noted the end. A
    // duration of 0 is left out, or such a movie would be done before it started.
    return (player == nullptr || player->Rate() == 0) && movie->Duration() > 0
           && movie->CurrentTime() >= movie->Duration();
}

void UpdateMovie(Movie movie)
{
    // Before the first frame there is nothing to repeat; the player then asks for one, which a
    // later MoviesTask draws.
    if (movie)
        movie->Player().Redraw();
}

SInt32 GetMovieTrackCount(Movie movie)
{
    return movie ? SInt32(movie->Tracks().size()) : 0;
}

Track GetMovieIndTrack(Movie movie, SInt32 index)
{
    // Indexes count from 1, hence the subtraction below.
    if (movie == nullptr || index < 1 || index > GetMovieTrackCount(movie))
        return nullptr;
    return movie->Tracks()[std::size_t(index - 1)].get();
}

Track GetMovieIndTrackType(Movie movie, SInt32 index, OSType typeOrCharacteristic, SInt32 flags)
{
    if (movie == nullptr || index < 1)
        return nullptr;
    for (const auto& track : movie->Tracks()) {
        // The index goes down only on a match. With tracks video, sound, sound and index 2 for
        // sound, the first is passed over, the second leaves 1 and the third reaches 0 and is
        // returned.
        if (Matches(*track, typeOrCharacteristic, flags) && --index == 0)
            return track.get();
    }
    return nullptr;
}

Boolean GetTrackEnabled(Track track)
{
    return track && track->Enabled();
}

void SetTrackEnabled(Track track, Boolean enabled)
{
    // A player chooses its tracks once, when it opens its readers; a change after that does not
    // alter what it plays.
    if (track)
        track->SetEnabled(enabled);
}

OSType GetTrackMediaType(Track track)
{
    return track ? track->MediaType() : 0;
}

PicHandle GetMoviePict(Movie movie, TimeValue t)
{
    if (movie == nullptr || movie->FirstEnabledTrack(VideoMediaType) == nullptr) {
        Report(invalidMovie);
        return nullptr;
    }
    return PictureAt(*movie, t);
}

PicHandle GetTrackPict(Track track, TimeValue t)
{
    // Unlike GetMoviePict, this does not ask whether the track is enabled.
    if (track == nullptr || track->MediaType() != VideoMediaType) {
        Report(invalidTrack);
        return nullptr;
    }
    return PictureAt(track->Movie(), t);
}

Boolean QTUtils_MovieHasSoundTrack(Movie movie)
{
    // Asking for the first match is enough to learn whether there is one; disabled tracks do not
    // count.
    return GetMovieIndTrackType(movie, 1, AudioMediaCharacteristic,
                                movieTrackCharacteristic | movieTrackEnabledOnly) != nullptr;
}

Boolean QTUtils_MovieHasMovieTrack(Movie movie)
{
    return GetMovieIndTrackType(movie, 1, kCharacteristicCanSendVideo,
                                movieTrackCharacteristic | movieTrackEnabledOnly) != nullptr;
}

MediaHandler QTUtils_GetSoundMediaHandler(Movie movie)
{
    // The sound track itself serves as the handler, so it lives only as long as the movie; null
    // when no sound track is enabled.
    return GetMovieIndTrackType(movie, 1, AudioMediaCharacteristic, movieTrackCharacteristic | movieTrackEnabledOnly);
}
