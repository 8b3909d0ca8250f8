// The movie toolkit: movies opened from files (any container and codec FFmpeg reads), their
// tracks, times and box, pictures of their frames, and playback. A Movie is owned by whoever
// made it and is released with DisposeMovie. A sound file is a movie without video (cover
// art and attached pictures are no video tracks).
//
// Playback: StartMovie plays from the movie's time; MoviesTask gives it time, drawing the
// frame due into the movie's port (SetMovieGWorld: none at first, so a movie draws nowhere
// until it is given one) inside its box (SetMovieBox: the natural box at first). Its sound
// plays through the sound output's mixer and leads the pictures; frames that are late are
// dropped. At its end the movie stays at its duration with its rate kept (IsMovieDone), and
// setting its time plays on from there.
#pragma once

#include "files/FSSpec.h"
#include "media/MovieTrack.h"
#include "quickdraw/GrafPort.h"
#include "quickdraw/MacRegion.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

class MovieObject;
using Movie = MovieObject*;
using Track = MovieTrack*;
// The handler of a track's media: here the track itself.
using MediaHandler = MovieTrack*;
using TimeValue = SInt32;
using TimeScale = SInt32;

enum : SInt16 {
    newMovieActive = 1 << 0,
    kFullVolume = 0x0100,
};

// Play hints. A looping movie plays on from its start when it reaches its end and is never
// done; a sound alone goes on without a pause between the passes.
enum : SInt32 {
    hintsLoop = 1 << 1,
    hintsHighQuality = 1 << 8,
};

// GetMovieIndTrackType: what the type names, and whether disabled tracks count.
enum : SInt32 {
    movieTrackMediaType = 1 << 0,
    movieTrackCharacteristic = 1 << 1,
    movieTrackEnabledOnly = 1 << 2,
};

// Track characteristics.
enum : OSType {
    VisualMediaCharacteristic = 'eyes',
    AudioMediaCharacteristic = 'ears',
    kCharacteristicCanSendVideo = 'vsnd',
};

OSErr EnterMovies();
// Leaving the toolkit closes the sound output.
void ExitMovies();
// Error of the last movie call that failed (noErr after one that succeeded).
OSErr GetMoviesError();
// Records the result of a movie call for GetMoviesError (for the toolkit's own calls).
OSErr ReportMoviesError(OSErr err);

// A movie file is opened by reference number, the movie made from it, then the file closed.
OSErr OpenMovieFile(const FSSpec& file, SInt16* refNum, SInt8 permission);
OSErr CloseMovieFile(SInt16 refNum);
OSErr NewMovieFromFile(Movie* movie, SInt16 refNum, SInt16 newMovieFlags);
void DisposeMovie(Movie movie);

void SetMovieActive(Movie movie, Boolean active);
Boolean GetMovieActive(Movie movie);
void SetMoviePlayHints(Movie movie, SInt32 flags, SInt32 flagsMask);

// The box the movie plays in (at first its natural box, top-left (0, 0); empty for a movie
// without video).
void GetMovieBox(Movie movie, Rect* box);
void SetMovieBox(Movie movie, const Rect* box);
// The port the movie draws into; the device is not used.
void SetMovieGWorld(Movie movie, CGrafPtr port, void* device);
void GetMovieGWorld(Movie movie, CGrafPtr* port, void** device);
// Frames are drawn only inside this region's bounds (nullptr: the whole box).
void SetMovieDisplayClipRgn(Movie movie, RgnHandle clip);
// 8.8 fixed point: 0x0100 (kFullVolume) plays the sound as recorded; negative is muted.
void SetMovieVolume(Movie movie, SInt16 volume);
SInt16 GetMovieVolume(Movie movie);
TimeValue GetMovieDuration(Movie movie);
TimeScale GetMovieTimeScale(Movie movie);
TimeValue GetMoviePosterTime(Movie movie);
TimeValue GetMovieTime(Movie movie, void* reserved = nullptr);
void SetMovieTimeValue(Movie movie, TimeValue t);
void GoToBeginningOfMovie(Movie movie);

// Gets the sound and the first picture at time ready to play (the rate is the one to come).
OSErr PrerollMovie(Movie movie, TimeValue time, Fixed rate);
// Plays at the preferred rate (1.0 unless set) / stops.
void StartMovie(Movie movie);
// Starts the movie so that its sound follows the previous movie's in the mix with not one frame
// between (one file of a list after the other): until that sound has played out into the mix,
// this one waits and its time stands still. It starts at once when the previous movie is
// disposed of first; without a previous movie or a sound in each, it is StartMovie.
void StartMovieAfter(Movie movie, Movie previous);
void StopMovie(Movie movie);
// 1.0 (kFixed1) is normal speed; 0 stops; movies play forward only (a negative rate stops).
// The sound is heard at the normal speed only.
void SetMovieRate(Movie movie, Fixed rate);
Fixed GetMovieRate(Movie movie);
void SetMoviePreferredRate(Movie movie, Fixed rate);
Fixed GetMoviePreferredRate(Movie movie);
// Gives the movie (nullptr: every movie) time to draw the frame that is due and to notice
// its end. The time limit is not needed: one call decodes at most a few frames.
void MoviesTask(Movie movie, SInt32 maxMilliSecToUse);
// True when the movie has played to its end, or stands at its end.
Boolean IsMovieDone(Movie movie);
// Draws the movie's current frame again at the next MoviesTask (or now, when it has one).
void UpdateMovie(Movie movie);

SInt32 GetMovieTrackCount(Movie movie);
// Track at a 1-based index, nullptr when there is none.
Track GetMovieIndTrack(Movie movie, SInt32 index);
// The index-th track (1-based) of that media type or characteristic.
Track GetMovieIndTrackType(Movie movie, SInt32 index, OSType typeOrCharacteristic, SInt32 flags);
Boolean GetTrackEnabled(Track track);
void SetTrackEnabled(Track track, Boolean enabled);
OSType GetTrackMediaType(Track track);

// Pictures of the frame on screen at a time, framed by the movie box (nullptr when the
// movie has no video there). The caller owns them (KillPicture).
PicHandle GetMoviePict(Movie movie, TimeValue t);
PicHandle GetTrackPict(Track track, TimeValue t);

// Whether the movie has an enabled track that can be heard / that can send video.
Boolean QTUtils_MovieHasSoundTrack(Movie movie);
Boolean QTUtils_MovieHasMovieTrack(Movie movie);
// The media handler of the first enabled track that can be heard, or nullptr.
MediaHandler QTUtils_GetSoundMediaHandler(Movie movie);
