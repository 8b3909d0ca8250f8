/*
 * Plays generated movies against the fixture's clock and reads from the pixels which frame is
 * showing. Frame n is filled with red 25 * n, so one pixel is enough to tell the time on screen.
 * The order is the same in most tests: open the movie, give it a port and a box, start it, then
 * move the clock and let the movie draw. A tick is a sixtieth of a second, which is six ticks to a
 * frame and ten units of the movie's 600 time scale.
 */
#include "MediaTestFiles.h"
#include "PlaybackFixture.h"
#include "TempFolder.h"

#include "media/Movies.h"
#include "quickdraw/QtBridge.h"
#include "quickdraw/Regions.h"

#include <gtest/gtest.h>

using namespace MediaTestFiles;

namespace {

// One second at ten frames a second, frame n red at 25 * n, stored without loss.
std::filesystem::path MakeNumberedMovie(const TempFolder& tmp, const std::string& name, bool withSound)
{
    const auto path = tmp / name;
    std::vector<std::string> args = {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=1"};
    // FFmpeg takes the options in order, so this second input must stand before the output options
    // added below. The sound is a constant level rather than a tone, so it has no zero crossings.
    if (withSound)
        args.insert(args.end(), {"-f", "lavfi", "-i", "aevalsrc=0.25:s=48000:d=1", "-c:a", "pcm_s16le"});
    // The conversion to RGB comes before the formula so that red is set directly, and PNG frames
    // then keep the exact value.
    args.insert(args.end(), {"-vf", "format=rgb24,geq=r='25*N':g='0':b='0'", "-c:v", "png"});
    EXPECT_TRUE(RunFFmpeg(args, path));
    return path;
}

// Adds a port to draw in and ways to read it back. Attach moves the 64 by 48 box to (10, 10),
// which leaves a white margin in a port 100 wide and 80 high.
class MoviePlayback : public PlaybackFixture {
protected:
    // A white port with the movie's box at (10, 10).
    void Attach(Movie movie)
    {
        SetMovieGWorld(movie, &mPort, nullptr);
        Rect box;
        GetMovieBox(movie, &box);
        OffsetRect(box, 10, 10);
        SetMovieBox(movie, &box);
    }
    int FrameShown() const
    {
        const QRgb pixel = GrafPortImage(const_cast<GrafPort&>(mPort)).pixel(40, 30);
        // Adding 12 rounds to the nearest frame, so a red of 63 to 87 reads as frame 3. An undrawn
        // white pixel reads as 10, which is no frame of the movie.
        return (qRed(pixel) + 12) / 25;
    }
    QRgb Outside() const { return GrafPortImage(const_cast<GrafPort&>(mPort)).pixel(5, 5); }

    GrafPort mPort{Rect{0, 0, 80, 100}};
};

} // namespace

TEST_F(MoviePlayback, FramesShowAtTheirTimesAndTheMovieEnds)
{
    TempFolder tmp;
    const OwnedMovie m(MakeNumberedMovie(tmp, "numbers.mov", false), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    Attach(m.movie);
    StartMovie(m.movie);
    // Draws the first frame at time 0, before the clock has moved.
    MoviesTask(m.movie, 0);
    EXPECT_EQ(FrameShown(), 0);
    // Tick 5 still shows frame 0, tick 6 frame 1, and tick 58 frame 9. The loop ends short of the
    // full second, so the movie must not yet be done while its last frame shows.
    for (int tick = 1; tick <= 58; ++tick) {
        Tick();
        // Frame n is on screen from n/10 s to (n+1)/10 s.
        ASSERT_EQ(FrameShown(), tick / 6) << "tick " << tick;
        ASSERT_FALSE(IsMovieDone(m.movie)) << "tick " << tick;
    }
    EXPECT_EQ(qRed(Outside()), 255) << "nothing is drawn outside the box";
    // Ticks 59 and 60 complete the second.
    Tick();
    Tick();
    EXPECT_TRUE(IsMovieDone(m.movie));
    // The time stops at the duration, and the last frame stays on screen.
    EXPECT_EQ(GetMovieTime(m.movie), GetMovieDuration(m.movie));
    EXPECT_EQ(FrameShown(), 9);
    // The picture of the current frame is the one on screen.
    const UniquePicture current(GetMoviePict(m.movie, GetMovieTime(m.movie)));
    ASSERT_NE(current, nullptr);
    // (32, 24) is the centre of the movie's own picture, which has no box offset.
    EXPECT_EQ((qRed(PictureImage(*current).pixel(32, 24)) + 12) / 25, 9);
}

TEST_F(MoviePlayback, LateFramesAreDroppedNotDelayed)
{
    TempFolder tmp;
    const OwnedMovie m(MakeNumberedMovie(tmp, "numbers.mov", false), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    Attach(m.movie);
    StartMovie(m.movie);
    MoviesTask(m.movie, 0);
    // The program was busy for 0.45 s: the next task shows the frame of that time at once.
    Advance(27);
    // 27 ticks are 0.45 s, or time 270, inside frame 4's span of 240 to 300. One task goes there
    // from frame 0 without showing 1 to 3.
    MoviesTask(m.movie, 0);
    EXPECT_EQ(FrameShown(), 4);
    EXPECT_NEAR(GetMovieTime(m.movie), 270, 1);
}

TEST_F(MoviePlayback, BoxScalesAndClipLimitsTheDrawing)
{
    TempFolder tmp;
    const OwnedMovie m(MakeNumberedMovie(tmp, "numbers.mov", false), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    // The box is set by hand instead of with Attach: half size at the origin, 32 wide and 24 high,
    // with the clip keeping its left 16 columns.
    SetMovieGWorld(m.movie, &mPort, nullptr);
    const Rect half{0, 0, 24, 32};
    SetMovieBox(m.movie, &half);
    const StRegion clip(Rect{0, 0, 24, 16});
    SetMovieDisplayClipRgn(m.movie, clip);
    SetMovieTimeValue(m.movie, 420);
    // The movie was never started; one task draws the frame at the time set, and 420 / 600 is 0.7
    // s, frame 7.
    MoviesTask(m.movie, 0);
    QImage& pixels = GrafPortImage(mPort);
    // The three points in row 12 are inside box and clip, inside the box only, and outside both.
    EXPECT_EQ((qRed(pixels.pixel(8, 12)) + 12) / 25, 7);
    EXPECT_EQ(qGreen(pixels.pixel(8, 12)), 0);
    EXPECT_EQ(pixels.pixel(24, 12), qRgb(255, 255, 255)) << "clipped";
    EXPECT_EQ(pixels.pixel(40, 12), qRgb(255, 255, 255)) << "outside the box";
    EXPECT_FALSE(IsMovieDone(m.movie));
}

TEST_F(MoviePlayback, SoundLeadsThePictures)
{
    TempFolder tmp;
    const OwnedMovie m(MakeNumberedMovie(tmp, "numbers.mkv", true), newMovieActive);
    ASSERT_EQ(m.err, noErr);
    EXPECT_TRUE(QTUtils_MovieHasSoundTrack(m.movie));
    EXPECT_TRUE(QTUtils_MovieHasMovieTrack(m.movie));
    Attach(m.movie);
    ASSERT_EQ(PrerollMovie(m.movie, 0, kFixed1), noErr);
    StartMovie(m.movie);
    for (int i = 0; i < 18; ++i)
        Tick();
    // 18 ticks are 0.3 s, the start of frame 3.
    EXPECT_EQ(FrameShown(), 3);
    // The sound stalls (nothing takes it) while the clock runs: the pictures wait for it.
    Advance(30);
    MoviesTask(m.movie, 0);
    // By the clock alone 0.8 s have passed and frame 8 would be due.
    EXPECT_EQ(FrameShown(), 3);
    PlayToEnd(m.movie, 120);
    EXPECT_TRUE(IsMovieDone(m.movie));
    EXPECT_EQ(FrameShown(), 9);
    // One second of sound within 2 ms: the stall neither lost nor repeated any of it.
    EXPECT_NEAR(double(SoundingFrames()) / kMixRate, 1.0, 0.002);
}

TEST_F(MoviePlayback, DamagedFilesFailOrEndCleanly)
{
    TempFolder tmp;
    const auto good = MakeNumberedMovie(tmp, "good.mov", true);
    const std::vector<unsigned char> bytes = ReadAllBytes(good);
    ASSERT_GT(bytes.size(), 4000u);
    // The box of the first kilobytes of the file, the middle scrambled, words that are no movie.
    std::vector<unsigned char> scrambled = bytes;
    // Flips bits in every seventh byte of the middle third; the mask is not zero, so each byte
    // touched does change.
    for (std::size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; i += 7)
        scrambled[i] ^= 0x5A;
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    const auto noise = std::vector<unsigned char>(20000, 0xA7);
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"scrambled.mov", scrambled},
        {"cut.mov", cut},
        {"noise.ogg", noise},
        {"empty.mp3", {}},
        {"text.wav", std::vector<unsigned char>{'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnedMovie m(tmp.Write(c.name, c.bytes), newMovieActive);
        // Refusing the file is a good result too, as long as no movie is handed back.
        if (m.err != noErr) {
            EXPECT_EQ(m.movie, nullptr);
            continue;
        }
        // What opens plays to an end, whatever it holds.
        Attach(m.movie);
        StartMovie(m.movie);
        // The limit is 600 ticks, ten seconds for a movie made from one second; reaching it means
        // the movie did not end.
        EXPECT_LT(PlayToEnd(m.movie, 600), 600);
    }
}
