// Movie slides in the slide canvas (offscreen, on the test clock, without a sound device): the
// movie plays in its controller pane, which goes when another slide is shown (also from inside
// the controller's own work); a movie that cannot play leaves its poster on the canvas.
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "engine/CMyMovieController.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/app/WindowPixel.h"
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TrackTestSupport.h"

#include <QApplication>
#include <QToolButton>

#include <memory>

namespace {

constexpr const char* kLayout = R"({"class": "wind", "frame": [20, 40, 600, 500], "visible": true,
    "panes": [{"class": "prVW", "id": "prvw", "frame": [0, 0, 600, 500]}]})";

// A movie slide whose movie cannot be played (its poster still can be made).
class UnplayableSlide : public CImageMedia {
public:
    using CImageMedia::CImageMedia;
    Movie GetMovie() override { return nullptr; }
};

class CanvasMovie : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        ASSERT_EQ(OpenApplicationResFile(mResRef), noErr);
        mApp = std::make_unique<CSlidaraApp>();
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<CPreviewView>(CPreviewView::class_ID);
        mWindow.reset(LWindow::CreateWindow(LLayoutData::Parse(kLayout), mApp.get()));
        mPreview = mWindow->FetchPaneByID<CPreviewView>('prvw');
        mPreview->SetApp(mApp.get());
        // One second at ten frames a second, 64 x 48, frame n red at 20 + 20 n, with a tone.
        const auto path = mFolder / "clip.mov";
        ASSERT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=1", "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=1", "-vf",
                               "format=rgb24,geq=r='20+20*N':g='0':b='0'", "-c:v", "png", "-c:a", "pcm_s16le"},
                              path));
        ASSERT_EQ(FSpFromPath(path, mMovieFile), noErr);
    }
    void TearDown() override
    {
        mWindow.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mSlides.clear();
        mApp.reset();
        CloseResFile(mResRef);
        SoundFixture::TearDown();
    }

    template <typename Slide = CImageMedia>
    CImageMedia* Add(const FSSpec& file)
    {
        mSlides.push_back(std::make_unique<Slide>(file));
        return mSlides.back().get();
    }
    void Show(CImageMedia* slide)
    {
        mPreview->SetCurMedia(slide, false, true, false);
        mWindow->UpdatePort();
    }
    // The frame of the movie shown at the middle of the canvas.
    int FrameShown() const { return (WindowPixel(*mWindow, 300, 242).red / 0x101 - 20 + 10) / 20; }
    // Ticks of the event loop: the sound of a tick, then the repeaters' turn.
    void RunTicks(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            Tick();
            LPeriodical::DevoteTimeToRepeaters(EventRecord{});
        }
    }

    TempFolder mFolder;
    FSSpec mMovieFile;
    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    std::unique_ptr<LWindow> mWindow;
    CPreviewView* mPreview = nullptr;
};

// Shows the slide from inside the controller's first idle action.
CPreviewView* sCanvas = nullptr;
CImageMedia* sNext = nullptr;

Boolean ShowNextAtIdle(MovieController, SInt16 action, void*, SInt32)
{
    if (action != mcActionIdle || sCanvas == nullptr)
        return false;
    sCanvas->SetCurMedia(sNext, false, true, false);
    sCanvas = nullptr;
    return true;
}

} // namespace

TEST_F(CanvasMovie, AMovieSlidePlaysInItsControllerPane)
{
    CImageMedia* movie = Add(mMovieFile);
    Show(movie);
    CMyMovieController* controller = mPreview->GetMovieController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(mPreview->FindPaneByID('moov'), controller);
    // 64 x 48 centred in 600 x 484, the bar below it.
    EXPECT_EQ(controller->GetFrame(), (Rect{218, 268, 218 + 48 + 16, 268 + 64}));
    EXPECT_EQ(mPreview->GetImageSize().width, 600) << "the image is the frame: no zoom for movies";
    EXPECT_EQ(FrameShown(), 0) << "its first frame before it plays";

    // The bar's play button starts it; the event loop gives it time.
    auto* play = controller->GetWidget()->findChild<QToolButton*>();
    ASSERT_NE(play, nullptr);
    play->click();
    RunTicks(33);
    EXPECT_EQ(FrameShown(), 5);
    RunTicks(12);
    EXPECT_EQ(FrameShown(), 7);
    EXPECT_GT(Rms(0, MixFrames()), 0.05) << "its sound is heard";

    // Another slide: the controller and the movie go.
    Show(Add(WritePicture(mFolder, "pic.bmp", 40, 20)));
    EXPECT_EQ(mPreview->GetMovieController(), nullptr);
    EXPECT_TRUE(mPreview->GetSubPanes().empty());
    Show(movie);
    ASSERT_NE(mPreview->GetMovieController(), nullptr);
    Show(nullptr);
    EXPECT_TRUE(mPreview->GetSubPanes().empty());
}

TEST_F(CanvasMovie, ShowingAnotherSlideFromInsideTheControllersWorkIsSafe)
{
    Show(Add(mMovieFile));
    CImageMedia* picture = Add(WritePicture(mFolder, "pic.bmp", 40, 20));
    MCSetActionFilterWithRefCon(mPreview->GetMovieController()->GetMovieController(), &ShowNextAtIdle, 0);
    sCanvas = mPreview;
    sNext = picture;
    RunTicks(1);
    EXPECT_EQ(sCanvas, nullptr);
    EXPECT_EQ(mPreview->GetCurMedia(), picture);
    EXPECT_EQ(mPreview->GetMovieController(), nullptr);
    EXPECT_TRUE(mPreview->GetSubPanes().empty()) << "the controller went once its work was done";
    RunTicks(3);
}

TEST_F(CanvasMovie, AMovieThatCannotPlayShowsItsPoster)
{
    Show(Add<UnplayableSlide>(mMovieFile));
    EXPECT_EQ(mPreview->GetMovieController(), nullptr);
    EXPECT_TRUE(mPreview->GetSubPanes().empty());
    // The poster, the first frame, centred in the canvas.
    const RGBColor c = WindowPixel(*mWindow, 300, 250);
    EXPECT_NEAR(c.red / 0x101, 20, 2);
    EXPECT_EQ(WindowPixel(*mWindow, 10, 10).red, 0);
}
