// Movies and sound files from arbitrary bytes, played for two seconds of movie time into a port
// and through the mix: whatever FFmpeg makes of the bytes (odd sizes, rates, time stamps, a
// stream that ends at once or never decodes), opening fails cleanly or the movie plays, draws
// where it should and ends, with no crash, hang or runaway allocation.
#include "media/MovieObject.h"
#include "media/Movies.h"
#include "media/SoundOutput.h"
#include "quickdraw/GrafPort.h"
#include "toolbox/Ticks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

UInt32 sTicks = 0;

struct PlayEnvironment {
    PlayEnvironment()
    {
        TestClock::Install([] { return sTicks; });
        TestSound::Install();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const PlayEnvironment environment;
    // The bytes as a file that FFmpeg can open by name, without touching the disk.
    const int fd = memfd_create("movie", 0);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    OSErr err = noErr;
    auto movie = MovieObject::Open(path, err);
    if (!movie) {
        close(fd);
        if (err == noErr)
            std::abort();
        return 0;
    }
    movie->SetActive(true);
    GrafPort port(Rect{0, 0, 48, 64});
    movie->SetDestination(&port, Rect{4, 4, 40, 60}, Rect{0, 0, 30, 64});
    Movie m = movie.get();
    PrerollMovie(m, 0, kFixed1);
    StartMovie(m);
    for (int tick = 0; tick < 120 && !IsMovieDone(m); ++tick) {
        TestSound::Pull(kMixRate / 60);
        ++sTicks;
        MoviesTask(m, 0);
        if (tick == 30)
            SetMovieTimeValue(m, GetMovieDuration(m) / 2);
    }
    KillPicture(GetMoviePict(m, GetMovieTime(m)));
    movie.reset();
    close(fd);
    return 0;
}
