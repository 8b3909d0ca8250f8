// The movie of a movie slide, opened to be shown with a controller or played by the show.
#include "engine/CImageMedia.h"

#include "engine/CEngineHost.h"
#include "engine/CShowLog.h"
#include "files/Files.h"
#include "quickdraw/QDPorts.h"

// The file is closed whether or not the movie loaded, and movie is null on every failure. On
// success the caller must dispose of the movie.
OSErr CImageMedia::QT_OpenMovie(const FSSpec& file, SInt16 flags, Movie& movie)
{
    movie = nullptr;
    SInt16 refNum = 0;
    OSErr err = OpenMovieFile(file, &refNum, fsRdPerm);
    if (err != noErr)
        return err;
    err = NewMovieFromFile(&movie, refNum, flags);
    CloseMovieFile(refNum);
    if (err != noErr)
        movie = nullptr;
    return err;
}

Movie CImageMedia::GetMovie()
{
    if (!IsMovie())
        return nullptr;
    Movie movie = nullptr;
    const OSErr err = QT_OpenMovie(mFile, newMovieActive, movie);
    if (err != noErr) {
        CShowLog::SkippedFile("movie", mFile, err);
        return nullptr;
    }
    GoToBeginningOfMovie(movie);
    return movie;
}

Movie CImageMedia::PlayMovie(GrafPtr port)
{
    if (port == nullptr)
        return nullptr;
    Movie movie = GetMovie();
    if (movie == nullptr)
        return nullptr;
    Rect bounds;
    GetPortBounds(port, &bounds);
    // Bounds from 100 to 740 become 0 to 640, so only the port's size counts; a box 320 wide is
    // then centred at left 160.
    OffsetRect(bounds, SInt16(-bounds.left), SInt16(-bounds.top));
    Rect box;
    GetMovieBox(movie, &box);
    Rect centred;
    CalcCenterRect(box, bounds, centred, 1.0);
    SetMovieGWorld(movie, port, nullptr);
    SetMovieBox(movie, &centred);
    // Prerolling comes before the start, once port and box are set. A failure disposes of the new
    // movie and leaves mMovie as it was.
    const OSErr err = PrerollMovie(movie, 0, kFixed1);
    if (err != noErr) {
        CShowLog::SkippedFile("movie", mFile, err);
        DisposeMovie(movie);
        return nullptr;
    }
    GoToBeginningOfMovie(movie);
    StartMovie(movie);
    CEngineHost::CheckSoundOutput();
    // GetCurFrame takes its picture from mMovie, so it is set only after the movie has started.
    mMovie = movie;
    return movie;
}
