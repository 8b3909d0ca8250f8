// The movie controller pane: the movie drawn into its window above the bar, the bar's play
// button, slider and volume acting on the movie, events, and a pane deleted while it is at work
// (a screenshot to /tmp/movie-controller.png).
#include "FFmpegTool.h"
#include "FrameworkTestEnvironment.h"
#include "TempFolder.h"

#include "files/Files.h"
#include "framework/LMovieController.h"
#include "framework/LMovieControllerBar.h"
#include "framework/MovieControllerObject.h"
#include "media/Movies.h"
#include "media/SoundOutput.h"
#include "quickdraw/QtBridge.h"
#include "toolbox/Ticks.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr const char* kLayout = R"({"class": "wind", "frame": [0, 0, 300, 240], "visible": true,
    "panes": [{"class": "view", "id": "canv", "frame": [20, 10, 260, 220]}]})";

class MovieControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClock::Install([this] { return mNow; });
        TestSound::Install();
        // One second at ten frames a second, frame n red at 20 + 20 n, with a tone.
        const auto path = mTmp / "clip.mov";
        ASSERT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=1", "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=1", "-vf",
                               "format=rgb24,geq=r='20+20*N':g='0':b='0'", "-c:v", "png", "-c:a", "pcm_s16le"},
                              path));
        FSSpec spec;
        ASSERT_EQ(FSpFromPath(path, spec), noErr);
        SInt16 ref = 0;
        ASSERT_EQ(OpenMovieFile(spec, &ref, fsRdPerm), noErr);
        ASSERT_EQ(NewMovieFromFile(&mMovie, ref, newMovieActive), noErr);
        CloseMovieFile(ref);
        mWindow = FrameworkTest::MakeWindowFromText(kLayout);
        mCanvas = mWindow->FetchPaneByID<LView>('canv');
    }
    void TearDown() override
    {
        delete mPane;
        mWindow.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DisposeMovie(mMovie);
        TestSound::Uninstall();
        TestClock::Uninstall();
    }

    LMovieController* MakePane()
    {
        SPaneInfo info;
        info.paneID = 'moov';
        info.width = 128;
        info.height = 96 + kMovieControllerBarHeight;
        info.left = 16;
        info.top = 8;
        info.superView = mCanvas;
        mPane = new LMovieController(info, mMovie);
        return mPane;
    }
    LMovieControllerBar* Bar() const { return mPane->GetWidget()->findChild<LMovieControllerBar*>(); }
    QToolButton* PlayButton() const { return Bar()->findChild<QToolButton*>(); }
    QSlider* Slider(int index) const { return Bar()->findChildren<QSlider*>().at(index); }
    // The frame on screen in the movie's part of the window.
    int FrameShown() const
    {
        const QRgb pixel = GrafPortImage(*mWindow->GetMacPort()).pixel(20 + 16 + 64, 10 + 8 + 48);
        return (qRed(pixel) - 20 + 10) / 20;
    }
    void Tick()
    {
        TestSound::Pull(kMixRate / 60);
        ++mNow;
        mPane->SpendTime(EventRecord{});
    }

    UInt32 mNow = 5000;
    TempFolder mTmp;
    Movie mMovie = nullptr;
    std::unique_ptr<LWindow> mWindow;
    LView* mCanvas = nullptr;
    LMovieController* mPane = nullptr;
};

// Deletes the pane it is given at the first action of that kind.
LMovieController* sDoomed = nullptr;
SInt16 sDoomAction = 0;

Boolean DeleteThePane(MovieController, SInt16 action, void*, SInt32)
{
    if (action != sDoomAction || sDoomed == nullptr)
        return false;
    delete sDoomed;
    sDoomed = nullptr;
    return true;
}

} // namespace

TEST_F(MovieControllerTest, TheMovieShowsAboveTheBarAndPlaysFromIt)
{
    LMovieController* pane = MakePane();
    EXPECT_EQ(pane->GetFrame(), (Rect{18, 36, 18 + 112, 36 + 128}));
    Rect box;
    GetMovieBox(mMovie, &box);
    EXPECT_EQ(box, (Rect{18, 36, 18 + 96, 36 + 128})) << "the movie fills what the bar leaves";
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->geometry(), QRect(0, 96, 128, kMovieControllerBarHeight));
    mWindow->UpdatePort();
    EXPECT_EQ(FrameShown(), 0) << "the first frame before it plays";

    PlayButton()->click();
    EXPECT_EQ(GetMovieRate(mMovie), kFixed1);
    EXPECT_TRUE(pane->GetMovieController()->IsPlaying());
    for (int i = 0; i < 24; ++i)
        Tick();
    EXPECT_EQ(FrameShown(), 4);
    EXPECT_NEAR(Slider(0)->value(), 240, 2) << "the slider follows the movie";
    PlayButton()->click();
    EXPECT_EQ(GetMovieRate(mMovie), 0);

    // A page step on the slider goes to that time and shows its frame.
    Slider(0)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    FrameworkTest::Pump();
    EXPECT_NEAR(GetMovieTime(mMovie), 300, 2);
    EXPECT_EQ(FrameShown(), 5);
    // The volume slider sets the movie's volume.
    Slider(1)->setValue(0x40);
    EXPECT_EQ(GetMovieVolume(mMovie), 0x40);

    // Played to its end, play starts it again from the beginning.
    PlayButton()->click();
    for (int i = 0; i < 40 && !IsMovieDone(mMovie); ++i)
        Tick();
    ASSERT_TRUE(IsMovieDone(mMovie));
    EXPECT_FALSE(pane->GetMovieController()->IsPlaying());
    PlayButton()->click();
    EXPECT_FALSE(IsMovieDone(mMovie));
    EXPECT_LT(GetMovieTime(mMovie), 10);

    // Clicks within the controller's bounds are its own.
    EventRecord click;
    click.what = mouseDown;
    const QPoint inside = pane->GetWidget()->mapToGlobal(QPoint(10, 100));
    click.where = Point{SInt16(inside.y()), SInt16(inside.x())};
    EXPECT_EQ(MCIsPlayerEvent(pane->GetMovieController(), &click), 1);
    const QPoint outside = pane->GetWidget()->mapToGlobal(QPoint(-5, 100));
    click.where = Point{SInt16(outside.y()), SInt16(outside.x())};
    EXPECT_EQ(MCIsPlayerEvent(pane->GetMovieController(), &click), 0);

    // Wide enough, the bar also shows the time and the volume.
    pane->MoveBy(-14, -6, false);
    pane->ResizeFrameBy(128, 96, false);
    for (int i = 0; i < 30; ++i)
        Tick();
    mWindow->UpdatePort();
    FrameworkTest::Pump();
    EXPECT_TRUE(mWindow->GetFrameWidget()->grab().save(QStringLiteral("/tmp/movie-controller.png")));
}

TEST_F(MovieControllerTest, BoundsFollowThePaneAndNothingIsDrawnOutsideIt)
{
    LMovieController* pane = MakePane();
    pane->ResizeFrameBy(-64, -48, false);
    Rect bounds;
    MCGetControllerBoundsRect(pane->GetMovieController(), &bounds);
    EXPECT_EQ(bounds, pane->GetFrame());
    EXPECT_EQ(Bar()->geometry(), QRect(0, 48, 64, kMovieControllerBarHeight));
    // The canvas hides most of a pane moved past its edge: frames stay inside the canvas.
    pane->MoveBy(200, 0, false);
    mWindow->UpdatePort();
    QImage& port = GrafPortImage(*mWindow->GetMacPort());
    port.fill(Qt::white);
    pane->Draw();
    const int canvasRight = 20 + 260;
    EXPECT_EQ(port.pixel(canvasRight + 4, 30), qRgb(255, 255, 255)) << "right of the canvas";
    EXPECT_EQ(qRed(port.pixel(canvasRight - 4, 30)), 20) << "the first frame, inside it";
}

TEST_F(MovieControllerTest, APaneDeletedWhileItsControllerIsAtWorkGoesAfterwards)
{
    for (const SInt16 action : {mcActionPlay, mcActionIdle}) {
        SCOPED_TRACE(action);
        LMovieController* pane = MakePane();
        QPointer<LMovieControllerBar> bar = Bar();
        QToolButton* play = PlayButton();
        MCSetActionFilterWithRefCon(pane->GetMovieController(), &DeleteThePane, 0);
        sDoomed = pane;
        sDoomAction = action;
        mPane = nullptr; // the filter deletes it
        if (action == mcActionPlay)
            play->click();
        else
            pane->SpendTime(EventRecord{});
        EXPECT_EQ(sDoomed, nullptr);
        EXPECT_TRUE(mCanvas->GetSubPanes().empty());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(bar.isNull()) << "the bar went once Qt was done with it";
        EXPECT_EQ(GetMovieRate(mMovie), 0) << "the action the filter took over was not carried out";
    }
}
