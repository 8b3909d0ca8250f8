#include "media/Movies.h"

#include "files/Files.h"
#include "media/MovieObject.h"
#include "quickdraw/QtBridge.h"

#include <filesystem>
#include <map>

namespace {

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

PicHandle PictureAt(MovieObject& movie, TimeValue t)
{
    const QImage frame = movie.FrameAt(t);
    if (frame.isNull()) {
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
    OpenFiles().clear();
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
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return Report(fnfErr);
    auto& files = OpenFiles();
    SInt16 ref = 1;
    while (files.contains(ref))
        ++ref;
    files.emplace(ref, *path);
    *refNum = ref;
    return Report(noErr);
}

OSErr CloseMovieFile(SInt16 refNum)
{
    return Report(OpenFiles().erase(refNum) ? noErr : rfNumErr);
}

OSErr NewMovieFromFile(Movie* movie, SInt16 refNum, SInt16 newMovieFlags)
{
    if (movie == nullptr)
        return Report(paramErr);
    *movie = nullptr;
    const auto found = OpenFiles().find(refNum);
    if (found == OpenFiles().end())
        return Report(rfNumErr);
    OSErr err = noErr;
    auto made = MovieObject::Open(found->second, err);
    if (!made)
        return Report(err);
    made->SetActive((newMovieFlags & newMovieActive) != 0);
    *movie = made.release();
    return Report(noErr);
}

void DisposeMovie(Movie movie)
{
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

void SetMoviePlayHints(Movie /*movie*/, SInt32 /*flags*/, SInt32 /*flagsMask*/)
{
    // Frames are always decoded and scaled at full quality.
}

void GetMovieBox(Movie movie, Rect* box)
{
    if (box)
        *box = movie ? movie->Box() : Rect{};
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

SInt32 GetMovieTrackCount(Movie movie)
{
    return movie ? SInt32(movie->Tracks().size()) : 0;
}

Track GetMovieIndTrack(Movie movie, SInt32 index)
{
    if (movie == nullptr || index < 1 || index > GetMovieTrackCount(movie))
        return nullptr;
    return movie->Tracks()[std::size_t(index - 1)].get();
}

Track GetMovieIndTrackType(Movie movie, SInt32 index, OSType typeOrCharacteristic, SInt32 flags)
{
    if (movie == nullptr || index < 1)
        return nullptr;
    for (const auto& track : movie->Tracks()) {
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
    if (track == nullptr || track->MediaType() != VideoMediaType) {
        Report(invalidTrack);
        return nullptr;
    }
    return PictureAt(track->Movie(), t);
}

Boolean QTUtils_MovieHasSoundTrack(Movie movie)
{
    return GetMovieIndTrackType(movie, 1, AudioMediaCharacteristic,
                                movieTrackCharacteristic | movieTrackEnabledOnly) != nullptr;
}

Boolean QTUtils_MovieHasMovieTrack(Movie movie)
{
    return GetMovieIndTrackType(movie, 1, kCharacteristicCanSendVideo,
                                movieTrackCharacteristic | movieTrackEnabledOnly) != nullptr;
}
