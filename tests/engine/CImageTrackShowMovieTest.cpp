// Movie slides and music in the shows, on the test clock without a sound device: the movie
// plays its frames in the show window, with its controller when the slide asks for one, and
// the show moves on at the movie's end, or at the slide's time when the movie loops; in the
// preview it plays inside the palette's frame. The music goes on from file to file while the
// drawing overlay is open.
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TestHost.h"

#include "engine/CImageTrack.h"
#include "engine/CSlideShowPreviewView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "engine/CSlideWindow.h"
#include "engine/ShowOptions.h"
#include "events/KeyCodes.h"
#include "framework/LApplication.h"
#include "framework/LOverlayWindow.h"
#include "framework/UEventLoopGuard.h"
#include "framework/URegistrar.h"
#include "quickdraw/QtBridge.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/QtKeyPresses.h"
#include "tests/engine/TrackTestSupport.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr Rect kScreen{0, 0, 120, 160};
constexpr PaneIDT kMoviePane = 'moov';
constexpr SInt16 kMusicFiles = 2;

// Notes the tick at which each slide (by its index in the set) begins its wait, and whether
// a movie controller was in the window then.
class MovieShowTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    void CheckTiming(SInt32& pos, CImageMedia* slide, UInt32 tick, Boolean preview) override
    {
        for (SInt32 i = 1; i <= GetMediaCount(); ++i)
            if (GetMedia(i) == slide)
                waits.push_back({i, TickCount(), mShowWindow->FindPaneByID(kMoviePane) != nullptr});
        CImageTrack::CheckTiming(pos, slide, tick, preview);
    }
    struct Wait {
        SInt32 slide;
        UInt32 tick;
        bool controller;
    };
    std::vector<Wait> waits;
};

// What the show window holds at a tick of the movie.
struct Look {
    int frame = -1;            // the movie's frame at the window's middle
    bool controller = false;   // the movie's controller is in the window
};

struct MovieCase {
    const char* name;
    bool controller;
    bool loop;
    SInt16 seconds;        // the slide's own timed wait
    UInt32 secondWait;     // ticks from the start to the second slide's wait, about
    int lateFrame;         // the frame in the window 20 ticks after the movie's end (-1: the show is over)
};

class ShowWithSound : public SoundFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        CImageTrack::RegisterShowClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }
    void SetUp() override
    {
        SoundFixture::SetUp();
        UseResFile(sResRef);
        CEngineHost::sMainDeviceRect = kScreen;
        mHost.SetTrack(std::make_unique<MovieShowTrack>(&mHost));
    }

    MovieShowTrack& Track() { return static_cast<MovieShowTrack&>(*mHost.GetTrack()); }
    // Looks at the show window when the clock reaches the tick.
    void LookAt(UInt32 tick, Look& look)
    {
        UScriptedInput::At(tick, [this, &look] {
            CSlideWindow* window = Track().GetSlideWindow();
            if (window == nullptr)
                return;
            look.frame = CountingFrame(GrafPortImage(*window->GetMacPort()).pixel(80, 60));
            look.controller = window->FindPaneByID(kMoviePane) != nullptr;
        });
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    TestHost mHost;
};

class ShowMovies : public ShowWithSound, public ::testing::WithParamInterface<MovieCase> {};

TEST_P(ShowMovies, TheMoviePlaysAndTheShowMovesOn)
{
    const MovieCase& c = GetParam();
    Track().Add1File(MakeCountingMovie(mFolder, "clip.mov"), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "after.bmp"), CImageTrack::kAtEnd);
    CImageMedia* movie = Track().GetMedia(1);
    ASSERT_TRUE(movie->IsMovie());
    movie->SetShowMovieController(c.controller);
    movie->SetLoopMovie(c.loop);
    movie->SetCustomTiming(true);
    movie->SetTimeType(2);
    movie->SetTimeDuration(c.seconds);
    mHost.GetShowOptions()->timeType = 2;
    mHost.GetShowOptions()->duration = 0;
    Look half;
    Look late;
    LookAt(kStartTick + 30, half);
    LookAt(kStartTick + 80, late);
    Track().PlayShow(0);

    EXPECT_NEAR(half.frame, 5, 1) << "the movie plays in the window";
    EXPECT_EQ(half.controller, c.controller);
    EXPECT_NEAR(late.frame, c.lateFrame, 1) << "the last frame stays, or a looping movie began again";
    const auto& waits = Track().waits;
    ASSERT_FALSE(waits.empty());
    ASSERT_EQ(waits.back().slide, 2) << "the show went on to the picture";
    EXPECT_NEAR(double(waits.back().tick - kStartTick), double(c.secondWait), 15.0);
    for (const auto& wait : waits)
        EXPECT_FALSE(wait.controller) << "the controller goes with its movie";
    // A movie that plays once waits its slide's time after its end; a looping one does not.
    EXPECT_EQ(waits.size(), c.loop ? 1u : 2u);
}

const MovieCase kMovieCases[] = {
    {"OnceWithoutController", false, false, 0, 60, -1},
    {"OnceWithController", true, false, 0, 60, -1},
    {"OnceThenItsTime", false, false, 2, 120, 9},
    {"LoopingUntilItsTime", false, true, 3, 180, 3},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowMovies, ::testing::ValuesIn(kMovieCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// In the preview palette a movie larger than the frame is fitted into it as a picture would
// be, and nothing of it lands on the rest of the palette, during the movie or after it.
TEST_F(ShowWithSound, ThePreviewPlaysAMovieInsideItsFrame)
{
    Track().Add1File(MakeCountingMovie(mFolder, "large.mov", 640, 480), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "after.bmp"), CImageTrack::kAtEnd);
    mHost.GetShowOptions()->timeType = 2;
    mHost.GetShowOptions()->duration = 1;
    LWindow* window = LWindow::CreateWindow(CSlideShowPreviewWindow::kLayoutID, nullptr);
    auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(window);
    ASSERT_NE(preview, nullptr);
    preview->SetApp(&mHost);
    preview->Show();
    Rect frame;
    ASSERT_TRUE(preview->GetSlideShowView()->CalcPortFrameRect(frame));
    // The palette's colour beside the frame, before the show.
    const QRgb beside = GrafPortImage(*preview->GetMacPort()).pixel(frame.left / 2, frame.bottom + 4);
    struct Seen {
        int middle = -1;       // the movie's frame at the frame's middle
        int edge = -1;         // and near the frame's left edge (the fitted movie fills it)
        QRgb outside = 0;      // beside the frame
    };
    Seen during;
    Seen after;
    const auto lookAt = [&](UInt32 tick, Seen& seen) {
        UScriptedInput::At(tick, [&, preview] {
            const QImage& port = GrafPortImage(*preview->GetMacPort());
            seen.middle = CountingFrame(port.pixel((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
            seen.edge = CountingFrame(port.pixel(frame.left + 2, (frame.top + frame.bottom) / 2));
            seen.outside = port.pixel(frame.left / 2, frame.bottom + 4);
        });
    };
    lookAt(kStartTick + 30, during);
    lookAt(kStartTick + 120, after);
    preview->ListenToMessage('plsh', nullptr);
    EXPECT_NEAR(during.middle, 5, 1) << "the movie plays in the frame";
    EXPECT_NEAR(during.edge, 5, 1) << "fitted to the frame's width";
    EXPECT_EQ(during.outside, beside) << "nothing of the movie beside the frame";
    EXPECT_EQ(after.outside, beside) << "nor after it";
    delete preview;
}

// Space pauses a movie slide, its picture and its sound, and Space again plays it on: each
// press once, whether it is a tap between two looks or held a moment as a person holds it.
struct PressCase {
    const char* name;
    UInt32 held; // ticks the key stays down (0: pressed and let go at once)
};

class MoviePress : public ShowWithSound, public ::testing::WithParamInterface<PressCase> {
protected:
    void PressAt(UInt32 tick, UInt16 key) const
    {
        const UInt32 held = GetParam().held;
        if (held == 0) {
            UScriptedInput::At(tick, [key] { UScriptedInput::TypeKey(key); });
            return;
        }
        UScriptedInput::At(tick, [key] { UScriptedInput::PressKey(key); });
        UScriptedInput::At(tick + held, [key] { UScriptedInput::ReleaseKey(key); });
    }
};

TEST_P(MoviePress, SpacePausesAMovieAndAnotherResumesIt)
{
    Track().Add1File(MakeCountingMovie(mFolder, "clip.mov"), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "after.bmp"), CImageTrack::kAtEnd);
    mHost.GetShowOptions()->timeType = 2;
    mHost.GetShowOptions()->duration = 0;
    constexpr UInt32 kPause = kStartTick + 20;
    constexpr UInt32 kResume = kPause + 60;
    PressAt(kPause, kKeySpace);
    PressAt(kResume, kKeySpace);
    Look early;
    Look late;
    Look resumed;
    LookAt(kPause + 15, early);
    LookAt(kResume - 5, late);
    LookAt(kResume + 20, resumed);
    Track().PlayShow(0);
    EXPECT_EQ(early.frame, late.frame) << "the picture stands while paused";
    EXPECT_GT(resumed.frame, late.frame) << "and plays on after";
    const auto tickFrame = [](UInt32 tick) { return std::size_t(tick - kStartTick) * kFramesPerTick; };
    EXPECT_GT(Rms(tickFrame(kStartTick + 5), tickFrame(kPause - 5)), 0.05) << "the movie's sound before";
    EXPECT_LT(Rms(tickFrame(kPause + 10), tickFrame(kResume - 5)), 1e-4) << "no sound while paused";
    EXPECT_GT(Rms(tickFrame(kResume + 10), tickFrame(kResume + 20)), 0.05) << "the sound plays on";
    ASSERT_FALSE(Track().waits.empty());
    EXPECT_EQ(Track().waits.back().slide, 2) << "the show goes on after the movie";
}

// Right arrow on a looping movie moves the show on by one slide, however the press comes. The
// next slide comes in through a cross fade, which the key is let go during.
TEST_P(MoviePress, RightArrowOnALoopingMovieGoesOnByOne)
{
    Track().Add1File(MakeCountingMovie(mFolder, "clip.mov"), CImageTrack::kAtEnd);
    for (const char* name : {"second.bmp", "third.bmp"})
        Track().Add1File(WritePicture(mFolder, name), CImageTrack::kAtEnd);
    Track().GetMedia(1)->SetLoopMovie(true);
    ImageTransData fade;
    fade.type = 'dslv';
    ASSERT_TRUE(Track().GetMedia(2)->TransApply(fade));
    mHost.GetShowOptions()->timeType = 1;
    PressAt(kStartTick + 20, kKeyRightArrow);
    UScriptedInput::At(kStartTick + 90, [] { UScriptedInput::PressKey(kKeyEscape); });
    Track().PlayShow(0);
    std::vector<SInt32> waited;
    for (const auto& wait : Track().waits)
        waited.push_back(wait.slide);
    EXPECT_EQ(waited, std::vector<SInt32>{2});
}

const PressCase kPressCases[] = {{"Tap", 0}, {"Press", 3}};

INSTANTIATE_TEST_SUITE_P(Table, MoviePress, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A Space press that pauses a movie means next as well only when it held the key the pause's
// 8 ticks, by the times of its own press and release, however late the release is read.
struct HeldSpaceCase {
    const char* name;
    UInt32 held;  // ticks from the press to the release
    UInt32 late;  // ticks after that until the release is read
    bool movesOn; // the show goes on to the next slide
};

class MovieSpaceHeld : public ShowWithSound, public ::testing::WithParamInterface<HeldSpaceCase> {};

TEST_P(MovieSpaceHeld, OnlyASpaceHeldThePausesTicksMovesOn)
{
    Track().Add1File(MakeCountingMovie(mFolder, "clip.mov"), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "after.bmp"), CImageTrack::kAtEnd);
    mHost.GetShowOptions()->timeType = 2;
    mHost.GetShowOptions()->duration = 0;
    const HeldSpaceCase& c = GetParam();
    constexpr UInt32 kPause = kStartTick + 20;
    QtPressAt(Track(), Qt::Key_Space, kPause, c.held, c.late);
    Look paused;
    Look later;
    LookAt(kPause + 12, paused);
    LookAt(kPause + 50, later);
    UScriptedInput::At(kPause + 60, [] { UScriptedInput::PressKey(kKeyEscape); });
    UEventLoopGuard::Run([this] { Track().PlayShow(0); });
    std::vector<SInt32> waited;
    for (const auto& wait : Track().waits)
        waited.push_back(wait.slide);
    EXPECT_EQ(waited, c.movesOn ? std::vector<SInt32>{2} : std::vector<SInt32>{});
    if (!c.movesOn) {
        EXPECT_EQ(later.frame, paused.frame) << "the movie stays paused";
    }
}

const HeldSpaceCase kHeldSpaceCases[] = {
    {"Tap", 3, 0, false},
    {"TapReadLate", 3, 20, false},
    {"Held", 12, 0, true},
    {"HeldReadLate", 12, 20, true},
};

INSTANTIATE_TEST_SUITE_P(Table, MovieSpaceHeld, ::testing::ValuesIn(kHeldSpaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowWithSound, ATapOfEscapeEndsAMovieAndTheShow)
{
    Track().Add1File(MakeCountingMovie(mFolder, "clip.mov"), CImageTrack::kAtEnd);
    Track().Add1File(WritePicture(mFolder, "after.bmp"), CImageTrack::kAtEnd);
    mHost.GetShowOptions()->timeType = 2;
    mHost.GetShowOptions()->duration = 5;
    UScriptedInput::At(kStartTick + 20, [] { UScriptedInput::TypeKey(kKeyEscape); });
    Track().PlayShow(0);
    EXPECT_TRUE(Track().waits.empty());
    EXPECT_LT(UScriptedInput::Now(), kStartTick + 40);
}

// The music goes on from file to file (two files of half a second) while the show is held by
// the drawing overlay or by a movie slide.
class ShowMusic;

struct MusicCase {
    const char* name;
    // Adds the slides and scripts the user; the ticks (from the start) between which the
    // music is listened to.
    std::function<void(ShowMusic&)> setUp;
    UInt32 from;
    UInt32 to;
};

class ShowMusic : public ShowWithSound, public ::testing::WithParamInterface<MusicCase> {
public:
    using ShowWithSound::Track;
    TempFolder& Folder() { return mFolder; }
    // The key pressed at the tick (from the start), released a moment later.
    static void KeyAt(UInt32 tick, UInt16 key)
    {
        UScriptedInput::At(kStartTick + tick, [key] { UScriptedInput::PressKey(key); });
        UScriptedInput::At(kStartTick + tick + 3, [key] { UScriptedInput::ReleaseKey(key); });
    }
    static void At(UInt32 tick, std::function<void()> action) { UScriptedInput::At(kStartTick + tick, std::move(action)); }
};

TEST_P(ShowMusic, TheMusicGoesOnFromFileToFile)
{
    const MusicCase& c = GetParam();
    ShowOptions& options = *mHost.GetShowOptions();
    options.playMusic = true;
    options.musicSource = kMusicFiles;
    options.timeType = 1;
    // Constant levels, so that the file that plays can be told from the mix.
    mHost.GetBGMList()->Append(MakeTone(mFolder, "one.wav", "pcm_s16le", 0.5, "0.1"));
    mHost.GetBGMList()->Append(MakeTone(mFolder, "two.wav", "pcm_s16le", 0.5, "0.2"));
    c.setUp(*this);
    Track().PlayShow(0);

    // The mean of each tick: the music's level (a movie's tone comes to nothing over a tick).
    int quiet = 0;
    std::set<int> heard; // the files heard, by their level in tenths
    for (UInt32 tick = c.from; tick < c.to; ++tick) {
        double sum = 0;
        for (int i = 0; i < kFramesPerTick; ++i)
            sum += LevelAt(std::size_t(tick * kFramesPerTick + UInt32(i)));
        const double level = sum / kFramesPerTick;
        if (level < 0.05)
            ++quiet;
        else
            heard.insert(int(level * 10 + 0.5));
    }
    // A tick or two where one file gives way to the next.
    EXPECT_LE(quiet, 4 * 2) << "silent ticks of " << c.to - c.from;
    EXPECT_EQ(heard, (std::set<int>{1, 2}));
}

const MusicCase kMusicCases[] = {
    {"WhileTheOverlayIsOpen",
     [](ShowMusic& s) {
         s.Track().Add1File(WritePicture(s.Folder(), "slide.bmp"), CImageTrack::kAtEnd);
         ShowMusic::KeyAt(10, kKeyT);
         ShowMusic::At(70, [&s] {
             EXPECT_TRUE(s.Track().GetOverlay() != nullptr && s.Track().GetOverlay()->IsVisible())
                 << "the overlay is open";
         });
         ShowMusic::KeyAt(130, kKeyR);
         ShowMusic::KeyAt(150, kKeyEscape);
     },
     15, 130},
    {"WhileAMovieSlidePlays",
     [](ShowMusic& s) {
         s.Track().Add1File(MakeCountingMovie(s.Folder(), "clip.mov"), CImageTrack::kAtEnd);
         // Held, so that the show ends even when a press would go unseen.
         ShowMusic::At(70, [] { UScriptedInput::PressKey(kKeyEscape); });
     },
     5, 58},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowMusic, ::testing::ValuesIn(kMusicCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
