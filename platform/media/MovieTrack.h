// One track of a movie: a stream of the container with its media kind. Owned by its movie.
#pragma once

#include "toolbox/MacTypes.h"

class MovieObject;

enum : OSType {
    VideoMediaType = 'vide',
    SoundMediaType = 'soun',
};

class MovieTrack {
public:
    MovieTrack(MovieObject& movie, int streamIndex, OSType mediaType)
        : mMovie(movie), mStreamIndex(streamIndex), mMediaType(mediaType)
    {
    }

    MovieObject& Movie() const { return mMovie; }
    int StreamIndex() const { return mStreamIndex; }
    OSType MediaType() const { return mMediaType; }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

private:
    MovieObject& mMovie;
    int mStreamIndex;
    OSType mMediaType;
    bool mEnabled = true;
};
