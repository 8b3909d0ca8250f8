// The full-screen show of the slide set: each slide composed offscreen (background colour,
// master slide, picture, text layer, slide-number line) while the one before is on screen,
// brought on through the transition in force, its sounds and movie played, then its wait.
// Whatever ends a show, the screen, the menu bar, the palettes and the cursor come back.
#include "engine/CImageTrack.h"

#include "engine/CBGMList.h"
#include "engine/CChromatone.h"
#include "engine/CEngineHost.h"
#include "engine/CMyMovieController.h"
#include "engine/CShowLog.h"
#include "engine/CSlideControllerView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "engine/CSlideWindow.h"
#include "engine/PrefRecords.h"
#include "engine/ShowOptions.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "events/MenuBar.h"
#include "media/ImagePrefetch.h"
#include "framework/LOverlayWindow.h"
#include "framework/StModalInput.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDImaging.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QDText.h"
#include "quickdraw/Regions.h"
#include "quickdraw/StColorPenState.h"
#include "toolbox/LException.h"
#include "toolbox/QDRandom.h"
#include "toolbox/Ticks.h"
#include "files/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <future>
#include <optional>
#include <string>

namespace {

constexpr OSType kNoTransition = 'xxxx';
constexpr OSType kPlugInTransition = 'cvtp';
constexpr OSType kRandomTransition = '?\?\?\?';
// The slide-number line: Geneva 9 at (10, 20).
constexpr SInt16 kNumberFont = 3;
constexpr SInt16 kNumberSize = 9;
constexpr SInt16 kNumberLeft = 10;
constexpr SInt16 kNumberBaseline = 20;

// The slide's poster with no more pixels than DrawPictureMode draws of it in r: fitted into r
// (mode 2), or stretched to it (mode 3) at the least size of its own shape that covers r; at
// its own size (mode 1), whole.
PicHandle PosterToDraw(CImageMedia& slide, const Rect& r, SInt8 mode)
{
    if (mode == 2)
        return slide.GetPosterWithin(ClampCoordinate(r.Width()), ClampCoordinate(r.Height()));
    Rect poster;
    slide.GetPosterRect(poster);
    if (mode != 3 || EmptyRect(poster) || EmptyRect(r))
        return slide.GetPoster();
    const double scale = std::max(double(r.Width()) / poster.Width(), double(r.Height()) / poster.Height());
    if (scale >= 1.0)
        return slide.GetPoster();
    return slide.GetPosterWithin(ClampCoordinate(SInt64(std::ceil(poster.Width() * scale))),
                                 ClampCoordinate(SInt64(std::ceil(poster.Height() * scale))));
}
// Movies: time given per pass without a controller, and the pause between looks at Space.
constexpr SInt32 kMovieTaskTime = 5000;
constexpr UInt32 kMoviePauseTicks = 8;
constexpr PaneIDT kMoviePaneID = 'moov';

// The picture drawn fitted into the image, so that the next transition starts from it.
void DrawFitted(LGWorld& world, const Rect& r, PicHandle pic)
{
    if (pic == nullptr)
        return;
    StGWorldDrawing drawing(world);
    CImageMedia::DrawPictureMode(pic, r, 2, nullptr);
    KillPicture(pic);
}

// Whether the Space press that paused (or played on) a movie was held the pause's ticks, so
// that it means next too: decided by its own key-down and key-up, once its key-up has come
// (the press is then forgotten), however late the show reads it.
struct PausePress {
    bool pending = false;
    UInt32 when = 0; // its key-down's time
};

bool SpaceHeldPastPause(PausePress& press)
{
    if (!press.pending)
        return false;
    const std::optional<UInt32> held = KeyPressLength(kKeySpace, press.when);
    if (!held)
        return false;
    press.pending = false;
    return *held >= kMoviePauseTicks;
}

} // namespace

void CImageTrack::PaintBlack(LGWorld& world, const Rect& r)
{
    StGWorldDrawing drawing(world);
    StColorPenState pen;
    StColorPenState::Normalize();
    ForeColor(blackColor);
    PaintRect(r);
}

CImageMedia* CImageTrack::SlideAtPosition(SInt32 pos) const
{
    if (pos < 1 || pos > ShowCount())
        return nullptr;
    return GetMedia(mSlideList[std::size_t(pos - 1)]);
}

void CImageTrack::PlayShow(SInt32 start)
{
    RunShow(start, nullptr, [this] { return BeginShow(); }, &CImageTrack::EndShow);
}

void CImageTrack::RunShow(SInt32 start, LWindow* previewWindow, const std::function<Boolean()>& begin,
                          void (CImageTrack::*end)())
{
    if (mShowRunning || mApp == nullptr)
        return;
    const Boolean preview = previewWindow != nullptr;
    // Nothing is dispatched while the show runs: the controls of the windows open before it
    // (the main window, the palettes) could change or free what the show holds. The preview
    // palette, in which the preview plays, keeps its stop button.
    const StModalInput onlyTheShow{previewWindow};
    // Ends the show however the loop is left: by its end, by Escape or by an exception.
    struct ShowScope {
        CImageTrack& track;
        void (CImageTrack::*end)();
        ShowScope(CImageTrack& t, void (CImageTrack::*e)()) : track(t), end(e)
        {
            track.mShowRunning = true;
            track.mApp->ShowStateChanged(true);
        }
        ~ShowScope()
        {
            track.mSlideList.clear();
            ImagePrefetch::Clear();
            try {
                (track.*end)();
            } catch (const std::exception& e) {
                CShowLog::Add(std::string("Ending the show failed: ") + e.what());
            }
            track.mShowRunning = false;
            track.mApp->ShowStateChanged(false);
        }
        ShowScope(const ShowScope&) = delete;
        ShowScope& operator=(const ShowScope&) = delete;
    };
    const ShowScope scope(*this, end);
    // What was clicked or typed before the show began (the click on a play button among it)
    // was for the windows: the show's waits take only what comes once it runs.
    FlushEvents(everyEvent, 0);
    // The first picture decodes while the screen is made ready.
    PrepareSlideList();
    if (!preview) {
        Rect screen;
        CEngineHost::GetMainDeviceRect(screen);
        PrefetchPosition(std::max<SInt32>(start, 1), screen);
    }
    if (begin())
        RunShowLoop(start, preview);
}

void CImageTrack::PrefetchPosition(SInt32 pos, const Rect& box) const
{
    CImageMedia* slide = SlideAtPosition(pos);
    if (slide == nullptr || slide->GetTextOnly() || slide->IsMovie())
        return;
    FSSpec file;
    slide->GetFile(file);
    ImagePrefetch::Prefetch({file}, SInt16(box.Width()), SInt16(box.Height()));
}

void CImageTrack::MakeShowImages()
{
    try {
        mWorld1 = std::make_unique<LGWorld>(mShowRect);
        mWorld2 = std::make_unique<LGWorld>(mShowRect);
    } catch (const LException&) {
        mWorld1.reset();
        mWorld2.reset();
        throw;
    }
}

void CImageTrack::ForgetShowImages()
{
    mPrevWorld = nullptr;
    mCurWorld = nullptr;
    mWorld1.reset();
    mWorld2.reset();
    mCurTrans = nullptr;
}

Boolean CImageTrack::BeginShow()
{
    Rect screen;
    CEngineHost::GetMainDeviceRect(screen);
    mShowRect = Rect{0, 0, SInt16(screen.Height()), SInt16(screen.Width())};
    // The show's two images are made on another core while the window is made: the first
    // touch of their memory costs about as much as the window's own.
    std::future<void> images = std::async(std::launch::async, [this] { MakeShowImages(); });
    mPrevWorld = nullptr;
    mCurWorld = nullptr;
    mScreenPrepared = true;
    mApp->TempHideOptionPalette();
    mApp->TempHideScorePalette();
    HideMenuBar();

    mShowWindow = LWindow::CreateWindow(kShowWindowLayoutID, CEngineHost::sAppCommander);
    mSlideWindow = dynamic_cast<CSlideWindow*>(mShowWindow);
    if (mSlideWindow == nullptr)
        Throw_(err_NilPointer, "the show window is of the wrong class");
    mSlideWindow->SetImageTrack(this);
    mShowWindow->ResizeWindowTo(mShowRect.right, mShowRect.bottom);
    mShowWindow->MoveWindowTo(0, 0);
    try {
        images.get();
    } catch (const LException&) {
        CEngineHost::ShowMemoryWarning();
        return false;
    }
    mShowWindow->ShowFullScreen();
    mShowWindow->Select();
    SetPort(mShowWindow->GetMacPort());

    mCurTrans = nullptr;
    OpenSlideController();
    const ShowOptions& options = *mApp->GetShowOptions();
    if (options.playMusic) {
        mMusicIndex = 1;
        mMusicCount = mApp->GetBGMList() != nullptr ? SInt16(mApp->GetBGMList()->GetCount()) : 0;
        PlayBGM();
    }
    ObscureCursor();
    mChromatone = mApp->GetChromatone();
    if (mChromatone != nullptr)
        mChromatone->SetHotRect(mShowRect);
    mChromatoneOn = false;
    // The drawing overlay is made when it is first used.
    return true;
}

void CImageTrack::EndShow()
{
    FlushEvents(everyEvent, 0);
    if (mChromatone != nullptr)
        mChromatone->EndTask();
    mChromatone = nullptr;
    mChromatoneOn = false;
    ForgetShowImages();
    CloseSlideController();
    StopBGM();
    if (mSlideWindow != nullptr)
        mSlideWindow->SetImageTrack(nullptr);
    delete mShowWindow;
    mShowWindow = nullptr;
    mSlideWindow = nullptr;
    mOverlay.reset();
    if (!mScreenPrepared)
        return;
    mScreenPrepared = false;
    ShowMenuBar();
    mApp->TempRestoreOptionPalette();
    mApp->TempRestoreScorePalette();
    if (LWindow* main = mApp->GetMainWindow())
        main->Select();
    InitCursor();
}

void CImageTrack::PrepareSlideList()
{
    mSlideList.resize(std::size_t(GetMediaCount()));
    for (std::size_t i = 0; i < mSlideList.size(); ++i)
        mSlideList[i] = SInt32(i + 1);
    ShuffleSlideList();
}

void CImageTrack::ShuffleSlideList()
{
    if (mApp == nullptr || !mApp->GetPrefs()->randomOrder)
        return;
    QDRandSeed() = SInt32(TickCount());
    std::vector<SInt32> old = mSlideList;
    std::vector<SInt32> shuffled;
    shuffled.reserve(old.size());
    while (!old.empty()) {
        // A uniform pick among the entries left.
        const auto n = SInt32(old.size());
        const SInt32 r = SInt32((UInt32(UInt16(Random())) * UInt32(n)) >> 16);
        shuffled.push_back(old[std::size_t(r)]);
        old.erase(old.begin() + r);
    }
    mSlideList = std::move(shuffled);
}

void CImageTrack::UseEntireWindow(LWindow* window, const Rect* r)
{
    if (window == nullptr)
        return;
    GrafPtr port = window->GetMacPort();
    SetPort(port);
    Rect bounds;
    GetPortBounds(port, &bounds);
    RgnHandle region = NewRgn();
    RectRgn(region, r != nullptr ? *r : bounds);
    SetPortVisibleRegion(port, region);
    SetClip(region);
    DisposeRgn(region);
}

void CImageTrack::DrawCurrentSlide()
{
    if (mCurWorld == nullptr || mShowWindow == nullptr)
        return;
    // While a transition runs the window shows its step, not yet the incoming slide: an
    // update (the window's first showing, a resize by the window manager) draws the step again.
    if (mEffectStep > 0 && mStage.dest == mShowWindow->GetMacPort()) {
        Run1Effect(mEffectStep);
        return;
    }
    CopyCurrentToWindow(true);
}

void CImageTrack::CopyCurrentToWindow(Boolean flush)
{
    GrafPtr port = mShowWindow->GetMacPort();
    mCurWorld->CopyImage(port, mShowRect, srcCopy);
    if (flush)
        QDFlushPortBuffer(port, nullptr);
}

void CImageTrack::RunShowLoop(SInt32 start, Boolean preview)
{
    const SInt32 count = ShowCount();
    SInt32 pos = std::max<SInt32>(start, 1);
    SInt32 lastShown = pos;
    mPrevPos = pos;
    UpdateAllTextLayer();
    const MiscPrefRec& prefs = *mApp->GetPrefs();
    const Boolean loop = prefs.loopShow;
    const Boolean numberLine = !preview && prefs.showSlideNumber;

    PaintBlack(*mWorld1, mShowRect);
    mPrevWorld = mWorld1.get();
    PaintBlack(*mWorld2, mShowRect);
    mCurWorld = mWorld2.get();
    UseEntireWindow(mShowWindow, nullptr);
    CopyCurrentToWindow(true);
    UInt32 tick = TickCount();

    // The transition in force at the start: the nearest one before the start position.
    mCurTrans = nullptr;
    if (prefs.randomOrder) {
        if (CImageMedia* first = GetMedia(1))
            mCurTrans = first->GetTrans();
    } else {
        for (SInt32 p = std::min(pos - 1, count); p >= 1 && mCurTrans == nullptr; --p)
            mCurTrans = SlideAtPosition(p)->GetTrans();
    }

    CImageMedia* prevSlide = nullptr;
    while (pos <= count + 1) {
        mPaletteMessage = 0;
        SpendTime(EventRecord{});
        if (mControllerView != nullptr) {
            mControllerView->SetSlideCount(pos, count);
            // The slider now shows this slide: the value the last poll took from it (the slide
            // before) is no move of the user's.
            mSliderValue = pos;
            UseEntireWindow(mShowWindow, nullptr);
        }
        std::swap(mPrevWorld, mCurWorld);
        CImageMedia* slide = SlideAtPosition(pos);
        if (slide == nullptr) {
            PaintBlack(*mCurWorld, mShowRect);
        } else {
            if (!preview)
                UseCurChromatoneSet(slide);
            if (preview) {
                mPreviewWindow->UpdateInfo(slide);
            } else if (mControllerView != nullptr) {
                mControllerView->UpdateInfo(slide);
                UpdateSlideController(slide, false);
            }
            if (slide->GetTrans() != nullptr)
                mCurTrans = slide->GetTrans();
            ComposeSlide(slide, pos, preview, numberLine);
        }
        ShowComposedSlide(prevSlide, slide, preview);
        // The next picture decodes while this one is on screen.
        PrefetchPosition(pos + 1, mShowRect);
        if (CheckKey(kKeyEscape))
            break;

        const ShowOptions& options = *mApp->GetShowOptions();
        if (slide != nullptr && slide->GetPlayTransSnd())
            PlaySnd(Str255(slide->GetNameTransSnd()));
        else if (options.oneTransSound)
            PlaySnd(Str255(options.transSoundName));
        if (slide != nullptr && slide->GetPlayAudioFile())
            PlayAudioFile(slide);

        mPrevPos = lastShown;
        lastShown = pos;
        mNavigated = false;
        if (slide != nullptr && slide->IsMovie()) {
            PlayShowMovie(slide, pos, tick, preview);
            if (pos == -1 || CheckKey(kKeyEscape))
                break;
        }
        if (pos <= count && !mNavigated) {
            CheckTiming(pos, slide, tick, preview);
            if (pos == -1)
                break;
        } else if (count == 0 && loop) {
            // An empty looping show repeats its black frame until it is stopped (the poll may
            // have fetched the press of Escape).
            if (HandleController() == 'stop' || WaitKey(kKeyEscape))
                break;
        }
        tick = TickCount();
        prevSlide = slide;
        if (loop && pos >= count) {
            pos = 0;
            ShuffleSlideList();
        }
        if (mOverlay != nullptr)
            mOverlay->Hide();
        ++pos;
    }
}

void CImageTrack::ComposeSlide(CImageMedia* slide, SInt32 pos, Boolean preview, Boolean numberLine)
{
    StGWorldDrawing drawing(*mCurWorld);
    // The full-screen show draws text for the screen it fills; the preview scales it to its frame.
    const SlideLayout layout{2, mScreenRect, preview};
    ComposeSlideImage(slide, mShowRect, layout, mPictRect, mPictScale);

    if (numberLine) {
        char line[320];
        FSSpec file;
        slide->GetFile(file);
        if (slide->GetTextOnly())
            std::snprintf(line, sizeof line, "Slide: %d of %d", int(pos), int(ShowCount()));
        else
            std::snprintf(line, sizeof line, "Slide: %d of %d, File: %s", int(pos), int(ShowCount()),
                          FSpGetLongName(file).c_str());
        StColorPenState pen;
        ForeColor(whiteColor);
        TextMode(srcXor);
        TextFont(kNumberFont);
        TextSize(kNumberSize);
        MoveTo(kNumberLeft, kNumberBaseline);
        DrawUTF8(line);
        TextMode(srcOr);
    }
}

void CImageTrack::ComposeSlideImage(CImageMedia* slide, const Rect& r, const SlideLayout& layout, Rect& pictRect,
                                   double& pictScale) const
{
    const ShowOptions& options = *mApp->GetShowOptions();
    {
        StColorPenState pen;
        RGBColor back = options.backColor;
        if (slide->GetUseBackColor())
            slide->GetBackColor(back);
        RGBForeColor(&back);
        PaintRect(r);
    }
    if (slide->GetUseMasterSlide() && mApp->GetMasterSlide() != nullptr && mApp->GetMasterSlidePoster() != nullptr)
        CImageMedia::DrawPictureMode(mApp->GetMasterSlidePoster(), r, 2, nullptr);

    pictRect = r;
    pictScale = 1.0;
    UniquePicture poster{PosterToDraw(*slide, r, layout.fitMode)};
    if (poster) {
        CImageMedia::DrawPictureMode(poster.get(), r, layout.fitMode, &pictRect);
        // The picture's own size: link areas are kept in its pixels and follow the scale at
        // which it was drawn.
        Rect posterFrame;
        slide->GetPosterRect(posterFrame);
        if (posterFrame.Width() > 0)
            pictScale = double(pictRect.Width()) / posterFrame.Width();
    }

    if (const CTextLayer* text = slide->GetTextLayer()) {
        if (!layout.scaleText) {
            text->DrawText(options.textOnScreen ? r : pictRect, 1.0, 1.0);
        } else if (options.textOnScreen) {
            text->DrawText(r, double(r.Width()) / std::max<SInt32>(layout.screen.Width(), 1),
                           double(r.Height()) / std::max<SInt32>(layout.screen.Height(), 1));
        } else {
            slide->DrawTextAsShown(pictRect, layout.screen);
        }
    }
}

void CImageTrack::TakeKeyPress()
{
    mGotEvent = false;
    EventRecord event;
    while (GetNextEvent(keyDownMask | keyUpMask | autoKeyMask, event)) {
        if (event.what == keyDown) {
            mEvent = event;
            mGotEvent = true;
            return;
        }
    }
}

Boolean CImageTrack::TransitionRuns(const CImageTrans* trans)
{
    if (trans == nullptr)
        return false;
    const OSType type = trans->GetParamsRec().type;
    return type != kNoTransition && (type != kPlugInTransition || trans->GetPlugIn() != nullptr);
}

void CImageTrack::ShowComposedSlide(CImageMedia* from, CImageMedia* to, Boolean preview)
{
    if (TransitionRuns(mCurTrans)) {
        if (mCurTrans->GetParamsRec().type == kRandomTransition)
            mCurTrans->BuildRandomEffect();
        GrafPtr window = mShowWindow->GetMacPort();
        EffectStage stage{mCurTrans, window, mShowRect, mPrevWorld, mCurWorld};
        // The runner draws from its port's top-left corner: a frame elsewhere in the window
        // (the preview's) is drawn beside it and copied into place at every step shown.
        std::unique_ptr<LGWorld> beside;
        if (mShowRect.left != 0 || mShowRect.top != 0) {
            stage.rect = Rect{0, 0, SInt16(mShowRect.Height()), SInt16(mShowRect.Width())};
            beside = std::make_unique<LGWorld>(stage.rect);
            stage.dest = beside->GetMacGWorld();
            stage.dest->SetFlushHook([this, &beside, window](const Rect*, GrafPort::FlushPace) {
                beside->CopyImage(window, mShowRect, srcCopy);
                QDFlushPortBuffer(window, nullptr);
            });
        }
        SetEffectStage(stage);
        if (BeginEffect(from, to) == 0) {
            UseEntireWindow(mShowWindow, nullptr);
            RunEffect();
            EndEffect();
        }
        SetEffectStage(EffectStage{});
    }
    // The slide itself stays on screen for its time: an effect whose stored range stops short
    // of its end (a set whose transitions run from 0% to 0%) leaves its last step elsewhere.
    UseEntireWindow(mShowWindow, preview ? &mShowRect : nullptr);
    CopyCurrentToWindow(true);
}

void CImageTrack::UseCurChromatoneSet(CImageMedia* slide)
{
    if (slide == nullptr || mChromatone == nullptr)
        return;
    switch (slide->GetChromatoneMode()) {
    case 1:
        mChromatone->EndTask();
        mChromatoneOn = false;
        UCursor::SetArrow();
        break;
    case 2: {
        ChromatoneSet set;
        slide->GetChromatoneSet(set);
        mChromatone->UseChromatoneSet(set);
        mChromatone->StartTask();
        mChromatoneOn = true;
        UCursor::Set(kChromatoneCursorID);
        break;
    }
    default: break;
    }
}

void CImageTrack::PlayShowMovie(CImageMedia* slide, SInt32& pos, UInt32 tick, Boolean preview)
{
    Movie movie = slide->PlayMovie(mShowWindow->GetMacPort());
    if (movie == nullptr)
        return;
    {
        // Fitted into the frame the slides are composed for as a picture is (the preview's
        // frame rather than the palette; the screen's, whatever size the window manager gave
        // the show window), and never drawn outside it.
        Rect box;
        GetMovieBox(movie, &box);
        Rect fitted;
        CImageMedia::CalcFitInRect(box, fitted, SInt16(mShowRect.Width()), SInt16(mShowRect.Height()));
        Rect placed;
        CImageMedia::CalcCenterRect(fitted, mShowRect, placed, 1.0);
        SetMovieBox(movie, &placed);
        const StRegion frame(mShowRect);
        SetMovieDisplayClipRgn(movie, frame);
    }
    const SInt32 count = ShowCount();
    CMyMovieController* controller = nullptr;
    if (slide->GetShowMovieController()) {
        Rect poster;
        slide->GetPosterRect(poster);
        const SDimension16 frame{SInt16(mShowRect.Width()), SInt16(mShowRect.Height())};
        const SDimension16 movieSize{SInt16(std::max<SInt32>(poster.Width(), 0)),
                                     SInt16(std::max<SInt32>(poster.Height(), 0))};
        Rect r;
        CMyMovieController::CalcMovieControllerRect(frame, movieSize, r);
        SPaneInfo info;
        info.paneID = kMoviePaneID;
        info.width = SInt16(r.Width());
        info.height = SInt16(r.Height());
        info.left = r.left + (preview ? mShowRect.left : 0);
        info.top = r.top + (preview ? mShowRect.top : 0);
        info.superView = mShowWindow;
        controller = new CMyMovieController(info, movie, movieSize);
        controller->SetCurMedia(slide);
        controller->Draw();
    }
    // The controller goes and the last frame stays in the image, however the movie ends.
    struct MovieScope {
        CImageTrack& track;
        CImageMedia* slide;
        CMyMovieController*& controller;
        Movie movie;
        ~MovieScope()
        {
            DrawFitted(*track.mCurWorld, track.mShowRect, slide->GetCurFrame());
            CMyMovieController::Close(controller, movie);
            slide->ForgetMovie();
        }
    };
    const MovieScope scope{*this, slide, controller, movie};

    const SInt16 timeType = slide->GetCustomTiming() ? slide->GetTimeType() : mApp->GetShowOptions()->timeType;
    const SInt32 duration = std::max<SInt32>(
        slide->GetCustomTiming() ? slide->GetTimeDuration() : mApp->GetShowOptions()->duration, 0);
    const Boolean loops = slide->GetLoopMovie();
    Boolean done = false;
    Boolean paused = false;
    Boolean pauseRequest = false;
    // The Space press that last paused or played the movie on, until its release tells
    // whether it was held long enough to mean next as well.
    PausePress pausePress;
    while (!done && !IsMovieDone(movie)) {
        // The music goes on from file to file beside the movie; the Chromatone player plays
        // the colour under the mouse.
        SpendTime(EventRecord{});
        Boolean polled = false;
        if (controller != nullptr) {
            polled = true;
            if (HandleController() == 0)
                controller->SpendTime(mEvent);
        } else {
            TakeKeyPress();
            if (!paused)
                MoviesTask(movie, kMovieTaskTime);
        }
        if (controller == nullptr)
            Delay(1, nullptr); // the movie plays on its own clock: a tick between looks
        if (mPaletteMessage == 0) {
            if (WaitKey(kKeyEscape)) {
                // The show ends after the movie, however short the press.
                done = true;
                pos = -1;
            } else if (CheckMouse()) {
                done = true;
                if (loops)
                    mNavigated = true;
            } else if (!preview) {
                if (pauseRequest || WaitKey(kKeySpace)) {
                    pausePress = PausePress{!pauseRequest, mEvent.when};
                    pauseRequest = false;
                    if (paused) {
                        StartMovie(movie);
                        paused = false;
                    } else {
                        StopMovie(movie);
                        DrawFitted(*mCurWorld, mShowRect, slide->GetImageFromMovie(movie));
                        paused = true;
                    }
                    Delay(kMoviePauseTicks, nullptr);
                }
                if (paused && WaitKey(kKeyT)) {
                    pauseRequest = DoTelestrator(true);
                    SetWaitCursor(0);
                    Delay(kMoviePauseTicks, nullptr);
                }
            }
        }
        if (done)
            break;
        if (loops || paused) {
            const auto navigate = [&](SInt32 newPos) {
                pos = newPos;
                done = true;
                mNavigated = true;
            };
            if (mPaletteMessage == 'prev' || WaitKey(kKeyLeftArrow)) {
                if (pos != 1)
                    navigate(pos - 2);
            } else if (mPaletteMessage == 'next' || WaitKey(kKeyRightArrow) || (preview && WaitKey(kKeySpace))
                       || SpaceHeldPastPause(pausePress)) {
                navigate(pos);
            } else if (mPaletteMessage == 'rwnd' || WaitKey(kKeyUpArrow)) {
                navigate(0);
            } else if (WaitKey(kKeyDownArrow)) {
                navigate(count - 1);
            } else if (polled && !preview && mControllerView != nullptr && mSliderValue != pos) {
                navigate(std::clamp<SInt32>(mSliderValue, 1, std::max<SInt32>(count, 1)) - 1);
            }
            if (!done && loops && timeType == 2 && TickCount() - tick >= UInt32(duration) * 60)
                navigate(pos);
        }
        if (!done && IsMovieDone(movie)) {
            if (loops)
                SetMovieTimeValue(movie, 0);
            else
                done = true;
        }
    }
}
