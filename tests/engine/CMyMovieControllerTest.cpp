// Movie slides and their controller pane on the test clock, without a sound device: a movie made
// by the test plays its frames at their times into a port and ends, the controller's place for
// every size of movie and frame, its layout when its view changes size, and a controller closed
// while it handles an event going once it is done.
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TestHost.h"

#include "engine/CMyMovieController.h"
#include "framework/LApplication.h"
#include "framework/LLayoutData.h"
#include "framework/LView.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QtBridge.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"

#include <QApplication>

#include <memory>

namespace {

class MovieSlides : public SoundFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OpenApplicationResFile(sResRef), noErr) << "the application's resource file is built";
        URegistrar::RegisterFrameworkClasses();
        sApplication = new LApplication;
    }
    static void TearDownTestSuite()
    {
        delete sApplication;
        sApplication = nullptr;
        CloseResFile(sResRef);
    }

    FSSpec MakeMovie(const std::string& name) { return MakeCountingMovie(mFolder, name); }
    // The frame shown at a point of a port.
    static int FrameAt(GrafPort& port, int h, int v) { return CountingFrame(GrafPortImage(port).pixel(h, v)); }
    // A tick of the clock and the sound, then the movie's time to draw.
    void PlayTicks(Movie movie, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            MoviesTask(movie, 0);
        }
    }

    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    TestHost mHost;
};

// Closes the controller (and disposes of its movie) at the first idle action, from inside the
// controller's own work.
CMyMovieController* sClosing = nullptr;
Movie sClosingMovie = nullptr;

Boolean CloseAtIdle(MovieController, SInt16 action, void*, SInt32)
{
    if (action != mcActionIdle || sClosing == nullptr)
        return false;
    CMyMovieController::Close(sClosing, sClosingMovie);
    sClosing = nullptr;
    return true;
}

} // namespace

TEST_F(MovieSlides, AMoviePlaysItsFramesAtTheirTimesAndEnds)
{
    CImageMedia slide(MakeMovie("clip.mov"));
    ASSERT_TRUE(slide.IsMovie());
    LGWorld world(Rect{0, 0, 100, 200});
    Movie movie = slide.PlayMovie(world.GetMacGWorld());
    ASSERT_NE(movie, nullptr);
    Rect box;
    GetMovieBox(movie, &box);
    EXPECT_EQ(box, (Rect{26, 68, 74, 132})) << "centred in the port at its size";
    EXPECT_EQ(GetMovieRate(movie), kFixed1) << "started";

    // Tenths of a second: frame n from 6 n ticks on.
    struct Step {
        int ticks;
        int frame;
    };
    const Step steps[] = {{3, 0}, {12, 2}, {18, 5}, {12, 7}};
    for (const Step& step : steps) {
        PlayTicks(movie, step.ticks);
        EXPECT_EQ(FrameAt(*world.GetMacGWorld(), 100, 50), step.frame) << "at tick " << Now() - kStartTick;
    }
    const UniquePicture now(slide.GetCurFrame());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(qRed(PictureImage(*now).pixel(32, 24)), 20 + 20 * 7);
    int more = 0;
    while (!IsMovieDone(movie) && more < 120) {
        PlayTicks(movie, 1);
        ++more;
    }
    EXPECT_TRUE(IsMovieDone(movie));
    EXPECT_NEAR(double(Now() - kStartTick), 60.0, 3.0) << "it ends after its second";
    EXPECT_EQ(FrameAt(*world.GetMacGWorld(), 100, 50), 9);
    DisposeMovie(movie);
    slide.ForgetMovie();
    EXPECT_EQ(slide.GetCurFrame(), nullptr);
}

TEST_F(MovieSlides, AMovieSlideWhoseFileCannotPlayGivesNoMovie)
{
    CImageMedia movieSlide(MakeMovie("clip.mov"));
    Movie movie = movieSlide.GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(GetMovieTime(movie), 0);
    EXPECT_EQ(GetMovieRate(movie), 0) << "not started";
    DisposeMovie(movie);

    // The file is damaged, then gone, after the slide was made.
    const auto path = mFolder / "clip.mov";
    mFolder.Write("clip.mov", std::string(5000, '\x11'));
    EXPECT_EQ(movieSlide.GetMovie(), nullptr);
    LGWorld world(Rect{0, 0, 100, 200});
    EXPECT_EQ(movieSlide.PlayMovie(world.GetMacGWorld()), nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(movieSlide.GetMovie(), nullptr);
    const auto lines = CShowLog::GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos);
    EXPECT_NE(lines[2].find("not there"), std::string::npos);

    CImageMedia text(true);
    EXPECT_EQ(text.GetMovie(), nullptr) << "no movie slide";
}

TEST(CMyMovieController, TheMovieFitsTheFrameAboveTheBar)
{
    struct Case {
        SDimension16 frame;
        SDimension16 movie;
        Rect r;
        double scale;
    };
    const Case cases[] = {
        // Smaller: its size, centred above the bar (halves truncated).
        {{600, 500}, {320, 240}, {122, 140, 378, 460}, 1.0},
        {{101, 117}, {50, 50}, {25, 25, 91, 75}, 1.0},
        // Larger: scaled down until it fits both ways, at the top-left corner.
        {{200, 166}, {400, 200}, {0, 0, 116, 200}, 0.5},
        // Wider than it is high, in a frame wider still: the height decides, even though the
        // width overshoots more, so that the bar stays inside the frame.
        {{900, 416}, {1280, 720}, {0, 0, 416, 711}, 400.0 / 720},
        {{416, 900}, {720, 1280}, {0, 0, 755, 416}, 416.0 / 720},
        {{200, 166}, {220, 400}, {0, 0, 166, 82}, 0.375},
        {{116, 116}, {126, 110}, {0, 0, 116, 114}, 100.0 / 110},
        // No room at all, or no picture: nothing divides by zero.
        {{10, 10}, {0, 0}, {0, 5, 16, 5}, 1.0},
        {{10, 10}, {40, 30}, {0, 0, 16, 0}, 0.0},
    };
    for (const Case& c : cases) {
        Rect r;
        const double scale = CMyMovieController::CalcMovieControllerRect(c.frame, c.movie, r);
        EXPECT_EQ(r, c.r) << c.frame.width << "x" << c.frame.height << " " << c.movie.width << "x" << c.movie.height;
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }
}

TEST_F(MovieSlides, TheControllerFollowsItsViewAndGoesAfterTheEventItHandles)
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(
        LLayoutData::Parse(R"({"class": "wind", "frame": [0, 0, 400, 300], "visible": true,
            "panes": [{"class": "view", "id": "canv", "frame": [0, 0, 400, 300]}]})"),
        nullptr));
    LView* canvas = window->FetchPaneByID<LView>('canv');
    CImageMedia slide(MakeMovie("clip.mov"));
    Movie movie = slide.GetMovie();
    ASSERT_NE(movie, nullptr);
    const SDimension16 size{64, 48};
    Rect r;
    CMyMovieController::CalcMovieControllerRect(SDimension16{400, 300}, size, r);
    SPaneInfo info;
    info.paneID = 'moov';
    info.width = SInt16(r.Width());
    info.height = SInt16(r.Height());
    info.left = r.left;
    info.top = r.top;
    info.superView = canvas;
    auto* controller = new CMyMovieController(info, movie, size);
    EXPECT_EQ(controller->GetFrame(), (Rect{118, 168, 118 + 64, 168 + 64}));

    // The view grows: the movie stays centred above its bar.
    canvas->ResizeFrameBy(100, 60, false);
    EXPECT_EQ(controller->GetFrame(), (Rect{148, 218, 148 + 64, 218 + 64}));
    Rect bounds;
    MCGetControllerBoundsRect(controller->GetMovieController(), &bounds);
    EXPECT_EQ(bounds, controller->GetFrame());

    // A click on the bar is the controller's; one beside it is not.
    EventRecord click;
    click.what = mouseDown;
    Point inside{SInt16(controller->GetFrame().bottom - 8), SInt16(controller->GetFrame().left + 8)};
    window->PortToGlobal(inside);
    click.where = inside;
    controller->SpendTime(click);
    EXPECT_EQ(controller->GetEventResult(), 1);
    click.where.h = SInt16(click.where.h - 40);
    controller->SpendTime(click);
    EXPECT_EQ(controller->GetEventResult(), 0);

    // Closed from inside its own work, it goes (with its movie) once that is done.
    MCSetActionFilterWithRefCon(controller->GetMovieController(), &CloseAtIdle, 0);
    sClosing = controller;
    sClosingMovie = movie;
    controller->SpendTime(EventRecord{});
    EXPECT_EQ(sClosing, nullptr);
    EXPECT_TRUE(canvas->GetSubPanes().empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
}
