// The movie toolkit: movies opened from files (any container and codec FFmpeg reads), their
// tracks, times and box, and pictures of their frames. A Movie is owned by whoever made it
// and is released with DisposeMovie.
#pragma once

#include "files/FSSpec.h"
#include "media/MovieTrack.h"
#include "quickdraw/Picture.h"
#include "toolbox/MacErrors.h"
#include "toolbox/MacTypes.h"

class MovieObject;
using Movie = MovieObject*;
using Track = MovieTrack*;
using TimeValue = SInt32;
using TimeScale = SInt32;

enum : SInt16 {
    newMovieActive = 1 << 0,
};

// Play hints.
enum : SInt32 {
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

// The natural box of the video, top-left (0, 0); empty for a movie without video.
void GetMovieBox(Movie movie, Rect* box);
TimeValue GetMovieDuration(Movie movie);
TimeScale GetMovieTimeScale(Movie movie);
TimeValue GetMoviePosterTime(Movie movie);
TimeValue GetMovieTime(Movie movie, void* reserved = nullptr);
void SetMovieTimeValue(Movie movie, TimeValue t);
void GoToBeginningOfMovie(Movie movie);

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
