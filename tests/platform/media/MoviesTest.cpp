/*
 * Opens files made by FFmpeg and checks what the movie calls report: box, times, tracks, pictures
 * and errors. Each test writes its file to a temporary folder, opens it through OwnedMovie or by
 * hand, and compares numbers or a few pixels. The video is stored with loss, so colours are tested
 * against wide limits and not for equality. Times are in units of 1/600 s, and pictures handed out
 * are owned by the test, which holds them in UniquePicture.
 */
#include "MediaTestFiles.h"
#include "TempFolder.h"

#include "files/Files.h"
#include "media/Movies.h"
#include "quickdraw/QtBridge.h"

#include <gtest/gtest.h>

using namespace MediaTestFiles;

namespace {

// The handle is dereferenced at once, so callers assert first that the picture is there.
QRgb CentreOf(PicHandle pic)
{
    const QImage& image = PictureImage(*pic);
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(Movies, PosterLastFrameDurationAndBox)
{
    TempFolder tmp;
    const auto path = tmp / "clip.mov";
    // One second at 10 frames a second: red for half a second, then blue.
    ASSERT_TRUE(RunFFmpeg({"-f", "lavfi", "-i",
                           "color=c=red:s=64x48:r=10:d=1,drawbox=x=0:y=0:w=64:h=48:color=blue:t=fill:"
                           "enable='gte(t,0.5)'",
                           "-c:v", "mjpeg", "-q:v", "2"},
                          path));
    // A name that looks like an address is still a file name.
    const auto named = tmp / "http:clip.mov";
    // FFmpeg writes under the plain name, and only the movie calls meet the one with the colon.
    std::filesystem::rename(path, named);
    const OwnedMovie m(named);
    ASSERT_EQ(m.err, noErr);
    ASSERT_NE(m.movie, nullptr);
    Rect box;
    GetMovieBox(m.movie, &box);
    // Top, left, bottom, right: 48 high and 64 wide.
    EXPECT_EQ(box, (Rect{0, 0, 48, 64}));
    EXPECT_EQ(GetMovieTimeScale(m.movie), 600);
    // One second is 600 units, and 60 units of leeway are one frame.
    EXPECT_NEAR(GetMovieDuration(m.movie), 600, 60);
    EXPECT_EQ(GetMoviePosterTime(m.movie), 0);
    EXPECT_TRUE(QTUtils_MovieHasMovieTrack(m.movie));
    EXPECT_FALSE(QTUtils_MovieHasSoundTrack(m.movie));

    // Track indices start at 1. The flags make the third argument a characteristic rather than a
    // media type and skip disabled tracks.
    Track video = GetMovieIndTrackType(m.movie, 1, kCharacteristicCanSendVideo,
                                       movieTrackCharacteristic | movieTrackEnabledOnly);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(GetTrackMediaType(video), OSType(VideoMediaType));

    const UniquePicture poster(GetTrackPict(video, GetMoviePosterTime(m.movie)));
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->picFrame, box);
    // The poster time is 0, in the red half; the change to blue comes at 300.
    EXPECT_GT(qRed(CentreOf(poster.get())), 200);
    EXPECT_LT(qBlue(CentreOf(poster.get())), 60);

    // The duration is the moment just after the last frame, and asking for it must still give that
    // frame.
    const UniquePicture last(GetTrackPict(video, GetMovieDuration(m.movie)));
    ASSERT_NE(last, nullptr);
    EXPECT_GT(qBlue(CentreOf(last.get())), 200);

    // The picture at the current time follows the movie's clock.
    SetMovieTimeValue(m.movie, 420);
    EXPECT_EQ(GetMovieTime(m.movie), 420);
    const UniquePicture current(GetMoviePict(m.movie, GetMovieTime(m.movie)));
    ASSERT_NE(current, nullptr);
    EXPECT_GT(qBlue(CentreOf(current.get())), 200);
    GoToBeginningOfMovie(m.movie);
    EXPECT_EQ(GetMovieTime(m.movie), 0);

    // A disabled video track no longer counts.
    SetTrackEnabled(video, false);
    // The video track is still in the movie, but both questions below look at enabled tracks only.
    EXPECT_FALSE(QTUtils_MovieHasMovieTrack(m.movie));
    EXPECT_EQ(GetMovieIndTrackType(m.movie, 1, kCharacteristicCanSendVideo,
                                   movieTrackCharacteristic | movieTrackEnabledOnly),
              nullptr);
}

TEST(Movies, TurnedVideoIsShownUpright)
{
    TempFolder tmp;
    const auto raw = tmp / "raw.mp4";
    const auto path = tmp / "phone.mp4";
    // Red left, blue right, with a sound track; then given a display matrix that turns it a
    // quarter.
    ASSERT_TRUE(RunFFmpeg({"-f", "lavfi", "-i",
                           "color=c=blue:s=64x48:r=10:d=0.5,drawbox=x=0:y=0:w=32:h=48:color=red:t=fill",
                           "-f", "lavfi", "-i", "sine=duration=0.5", "-c:v", "mpeg4", "-q:v", "2", "-c:a", "aac"},
                          raw));
    // Copying the streams leaves the stored pixels at 64 by 48; only the display matrix is new, so
    // the turn has to come from the reader.
    ASSERT_TRUE(RunFFmpeg({"-i", raw.string(), "-c", "copy", "-metadata:s:v:0", "rotate=90"}, path));
    const OwnedMovie m(path);
    ASSERT_EQ(m.err, noErr);
    Rect box;
    GetMovieBox(m.movie, &box);
    // A quarter turn swaps the sides: 64 high and 48 wide.
    EXPECT_EQ(box, (Rect{0, 0, 64, 48}));
    EXPECT_EQ(GetMovieTrackCount(m.movie), 2);
    EXPECT_TRUE(QTUtils_MovieHasSoundTrack(m.movie));
    EXPECT_TRUE(QTUtils_MovieHasMovieTrack(m.movie));
    const UniquePicture poster(GetMoviePict(m.movie, 0));
    ASSERT_NE(poster, nullptr);
    const QImage& image = PictureImage(*poster);
    // Asserted before any pixel is read, since the points used below lie inside only an upright
    // picture: row 54 does not exist in one 48 high.
    ASSERT_EQ(image.size(), QSize(48, 64));
    // Turned as FFmpeg's own tools turn it.
    const auto shown = tmp / "shown.png";
    // FFmpeg applies the display matrix by default when it decodes, so this image shows the right
    // direction of the turn.
    ASSERT_TRUE(RunFFmpeg({"-i", path.string(), "-frames:v", "1"}, shown));
    const QImage reference(QString::fromStdString(shown.string()));
    ASSERT_EQ(reference.size(), image.size());
    // After the turn each colour fills 32 rows, and rows 10 and 54 lie well inside the two halves.
    // Comparing bright with dark at 128 allows for the two decoders' different rounding.
    for (const QPoint p : {QPoint(24, 10), QPoint(24, 54)}) {
        EXPECT_EQ(qRed(image.pixel(p)) > 128, qRed(reference.pixel(p)) > 128);
        EXPECT_EQ(qBlue(image.pixel(p)) > 128, qBlue(reference.pixel(p)) > 128);
    }
    // Without this, a picture and a reference of one plain colour would also agree.
    EXPECT_NE(qRed(image.pixel(24, 10)) > 128, qRed(image.pixel(24, 54)) > 128);
}

TEST(Movies, SoundOnlyFileHasSoundAndNoVideo)
{
    TempFolder tmp;
    const auto path = tmp / "tone.m4a";
    ASSERT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a", "aac"}, path));
    const OwnedMovie m(path);
    ASSERT_EQ(m.err, noErr);
    EXPECT_TRUE(QTUtils_MovieHasSoundTrack(m.movie));
    EXPECT_FALSE(QTUtils_MovieHasMovieTrack(m.movie));
    // Half a second is 300 units. AAC stores whole blocks of 1024 samples, so the length need not
    // be exact.
    EXPECT_NEAR(GetMovieDuration(m.movie), 300, 30);
    // Starts out non-zero, so the empty box below shows that the call wrote to it.
    Rect box{1, 1, 1, 1};
    GetMovieBox(m.movie, &box);
    EXPECT_EQ(box, Rect{});
    EXPECT_EQ(GetMoviePict(m.movie, 0), nullptr);
    // With movieTrackMediaType the third argument is compared as a media type, unlike the
    // characteristic used for video above.
    EXPECT_EQ(GetMovieIndTrackType(m.movie, 1, SoundMediaType, movieTrackMediaType)->MediaType(),
              OSType(SoundMediaType));
}

TEST(Movies, FilesThatAreNoMoviesGiveErrors)
{
    TempFolder tmp;
    const auto text = tmp.Write("notes.mov", std::string("this is not a movie at all"));
    SInt16 ref = 0;
    // Opening looks only for the file; what it holds is judged when the movie is made from it.
    ASSERT_EQ(OpenMovieFile(SpecFor(text), &ref, fsRdPerm), noErr);
    Movie movie = nullptr;
    const OSErr err = NewMovieFromFile(&movie, ref, newMovieActive);
    EXPECT_NE(err, noErr);
    // GetMoviesError is read straight after the failure, before another movie call could replace
    // the error.
    EXPECT_EQ(GetMoviesError(), err);
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(CloseMovieFile(ref), noErr);
    // The first close gave the number up, so it no longer names an open file.
    EXPECT_EQ(CloseMovieFile(ref), rfNumErr);

    FSSpec missing;
    // The result is ignored because the file does not exist; the spec is still filled in well
    // enough for the open to report fnfErr.
    FSpFromPath(tmp / "gone.mov", missing);
    EXPECT_EQ(OpenMovieFile(missing, &ref, fsRdPerm), fnfErr);
    EXPECT_EQ(NewMovieFromFile(&movie, 999, 0), rfNumErr);
    EXPECT_EQ(movie, nullptr);
}
