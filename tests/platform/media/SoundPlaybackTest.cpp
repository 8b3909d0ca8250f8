#include "MediaTestFiles.h"
#include "PlaybackFixture.h"
#include "TempFolder.h"

#include "media/Movies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MediaTestFiles;

namespace {

// A mono tone of 0.5 amplitude at 44.1 kHz, written by FFmpeg's encoder for the name's
// extension.
std::filesystem::path MakeTone(const TempFolder& tmp, const std::string& name, const std::string& codec,
                               double seconds, const std::string& level = "0.5*sin(2*PI*440*t)", bool cover = false)
{
    const auto path = tmp / name;
    std::vector<std::string> args = {"-f", "lavfi", "-i", "aevalsrc=" + level + ":s=44100:d=" + std::to_string(seconds)};
    // Cover art: a picture attached to the sound, which is no video track.
    if (cover)
        args.insert(args.end(), {"-f", "lavfi", "-i", "color=c=blue:s=32x32:d=0.1", "-map", "0:a", "-map", "1:v",
                                 "-frames:v", "1", "-c:v", "mjpeg", "-disposition:v", "attached_pic"});
    args.insert(args.end(), {"-c:a", codec});
    EXPECT_TRUE(RunFFmpeg(args, path)) << name;
    return path;
}

using SoundPlayback = PlaybackFixture;

} // namespace

TEST_F(SoundPlayback, ToneFilesPlayTheirLengthAtTheirLevel)
{
    struct Case {
        const char* name;
        const char* codec;
        double lengthSlack; // seconds the codec may add or take at the ends
        double levelSlack;  // what the lossy codecs change in the level
        bool cover;
    };
    const Case cases[] = {
        {"tone.wav", "pcm_s16le", 0.002, 0.002, false},
        {"tone.mp3", "libmp3lame", 0.03, 0.025, false},
        {"tone.ogg", "libvorbis", 0.03, 0.01, false},
        {"album.mp3", "libmp3lame", 0.03, 0.025, true},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mMix.clear();
        const OwnedMovie m(MakeTone(tmp, c.name, c.codec, 1.0, "0.5*sin(2*PI*440*t)", c.cover), newMovieActive);
        ASSERT_EQ(m.err, noErr);
        EXPECT_TRUE(QTUtils_MovieHasSoundTrack(m.movie));
        EXPECT_FALSE(QTUtils_MovieHasMovieTrack(m.movie));
        EXPECT_NE(QTUtils_GetSoundMediaHandler(m.movie), nullptr);
        StartMovie(m.movie);
        const int ticks = PlayToEnd(m.movie, 180);
        // Done once the last of it was heard, not before and not long after.
        EXPECT_NEAR(ticks, 60, 3);
        EXPECT_EQ(GetMovieTime(m.movie), GetMovieDuration(m.movie));
        EXPECT_NEAR(double(SoundingFrames()) / kMixRate, 1.0, c.lengthSlack);
        // 0.5 amplitude: 0.354 root mean square, on both sides.
        EXPECT_NEAR(Rms(kMixRate / 10, kMixRate * 9 / 10), 0.3536, c.levelSlack);
        EXPECT_NEAR(Mix()[kMixRate / 2 * 2 + 1], Mix()[kMixRate / 2 * 2], 1e-6);
    }
}

TEST_F(SoundPlayback, SourcesAddUpAtTheirVolumes)
{
    TempFolder tmp;
    // Constant levels, so that the sum can be read off any frame.
    const OwnedMovie music(MakeTone(tmp, "music.wav", "pcm_s16le", 0.5, "0.2"), newMovieActive);
    const OwnedMovie sound(MakeTone(tmp, "sound.wav", "pcm_s16le", 0.5, "0.4"), newMovieActive);
    ASSERT_EQ(music.err, noErr);
    ASSERT_EQ(sound.err, noErr);
    SetMovieVolume(sound.movie, kFullVolume / 2);
    EXPECT_EQ(GetMovieVolume(sound.movie), kFullVolume / 2);
    StartMovie(music.movie);
    StartMovie(sound.movie);
    for (int i = 0; i < 12; ++i)
        Tick();
    EXPECT_NEAR(Mix()[kFramesPerTick * 6 * 2], 0.2 + 0.4 / 2, 0.002);
    // A stopped movie leaves the mix; the other plays on.
    StopMovie(sound.movie);
    const std::size_t stopped = Mix().size() / 2;
    Tick();
    EXPECT_NEAR(Mix()[(stopped + 10) * 2], 0.2, 0.002);
    // A muted one (negative volume) is not heard.
    SetMovieVolume(music.movie, -kFullVolume);
    Tick();
    EXPECT_NEAR(Mix()[(stopped + kFramesPerTick + 10) * 2], 0.0, 1e-6);
}

TEST_F(SoundPlayback, TimeFollowsTheSoundHeardAndPlaysOnFromAnyTime)
{
    TempFolder tmp;
    const OwnedMovie m(MakeTone(tmp, "music.ogg", "libvorbis", 1.0), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    ASSERT_EQ(PrerollMovie(m.movie, 0, kFixed1), noErr);
    StartMovie(m.movie);
    EXPECT_EQ(GetMovieRate(m.movie), kFixed1);
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_NEAR(GetMovieTime(m.movie), 300, 2);
    // The clock runs on, but no sound was taken: the movie's time waits for its sound.
    Advance(30);
    EXPECT_NEAR(GetMovieTime(m.movie), 300, 2);
    // Paused, it keeps its time; started again, it goes on from there.
    StopMovie(m.movie);
    Advance(60);
    EXPECT_NEAR(GetMovieTime(m.movie), 300, 2);
    StartMovie(m.movie);
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_NEAR(GetMovieTime(m.movie), 360, 2);
    // Played to the end, it stands there with its rate kept; set back to its start, it plays
    // again (music that loops one file).
    PlayToEnd(m.movie, 120);
    ASSERT_TRUE(IsMovieDone(m.movie));
    EXPECT_EQ(GetMovieRate(m.movie), kFixed1);
    mMix.clear();
    SetMovieTimeValue(m.movie, 0);
    EXPECT_FALSE(IsMovieDone(m.movie));
    EXPECT_NEAR(PlayToEnd(m.movie, 120), 60, 3);
    EXPECT_NEAR(double(SoundingFrames()) / kMixRate, 1.0, 0.03);
    // From the middle: the last quarter (to a Vorbis block).
    mMix.clear();
    SetMovieTimeValue(m.movie, 450);
    EXPECT_NEAR(PlayToEnd(m.movie, 120), 15, 2);
    EXPECT_NEAR(double(SoundingFrames()) / kMixRate, 0.25, 0.03);
}
