// The full-screen and preview shows played on Qt's offscreen platform with the test clock and
// scripted input: which slides are shown in which order for each key, palette control, link
// and preference; which transitions run; and that whatever ends a show brings everything back.
#include "tests/engine/TrackTestSupport.h"
#include "tests/engine/QtKeyPresses.h"

#include "engine/CShowLog.h"
#include "engine/CSlideControllerView.h"
#include "engine/CSlideControllerWindow.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "engine/CSlideWindow.h"
#include "engine/PrefRecords.h"
#include "engine/ShowOptions.h"
#include "events/KeyCodes.h"
#include "events/MenuBar.h"
#include "events/UScriptedInput.h"
#include "framework/LApplication.h"
#include "framework/LOverlayWindow.h"
#include "framework/LSlider.h"
#include "framework/StDialogHandler.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UModalScript.h"
#include "framework/LWindow.h"
#include "framework/URegistrar.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QtBridge.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <QImage>
#include <QSlider>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Rect kScreen{0, 0, 120, 160};
constexpr UInt32 kStep = 30; // ticks between scripted actions

// Notes each slide that waits (its index in the set and the position it waits at) and each
// transition that begins; transitions are then shown by a copy. Can throw from a slide.
class RecordingTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;

    void CheckTiming(SInt32& pos, CImageMedia* slide, UInt32 tick, Boolean preview) override
    {
        for (SInt32 i = 1; i <= GetMediaCount(); ++i)
            if (GetMedia(i) == slide)
                waited.push_back(i);
        positions.push_back(pos);
        if (throwAt != 0 && SInt32(waited.size()) == throwAt)
            Throw_(memFullErr);
        CImageTrack::CheckTiming(pos, slide, tick, preview);
    }
    SInt32 BeginEffect(CImageMedia*, CImageMedia*) override
    {
        effects.push_back(GetTransInForce()->GetParamsRec().type);
        return 1;
    }

    std::vector<SInt32> waited;
    std::vector<SInt32> positions;
    std::vector<OSType> effects;
    SInt32 throwAt = 0;
};

class Show : public ::testing::Test {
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

    Show()
    {
        UseResFile(sResRef);
        CEngineHost::sMainDeviceRect = kScreen;
        mHost.SetTrack(std::make_unique<RecordingTrack>(&mHost));
        mHost.GetShowOptions()->timeType = 1;
        UScriptedInput::Start(0);
    }
    ~Show() override { UScriptedInput::Stop(); }

public:
    RecordingTrack& Track() { return static_cast<RecordingTrack&>(*mHost.GetTrack()); }
    MiscPrefRec& Prefs() { return *mHost.GetPrefs(); }
    ShowOptions& Options() { return *mHost.GetShowOptions(); }

    void AddPictures(int n, int width = 8, int height = 6, const std::string& prefix = "p")
    {
        for (int i = 1; i <= n; ++i)
            Track().Add1File(WritePicture(mFolder, prefix + std::to_string(i) + ".bmp", width, height),
                             CImageTrack::kAtEnd);
    }
    // Key k pressed at the tick and released a moment later.
    static void KeyAt(UInt32 tick, UInt16 key, UInt32 held = 3)
    {
        UScriptedInput::At(tick, [key] { UScriptedInput::PressKey(key); });
        UScriptedInput::At(tick + held, [key] { UScriptedInput::ReleaseKey(key); });
    }
    static void EscapeAt(UInt32 tick)
    {
        UScriptedInput::At(tick, [] { UScriptedInput::PressKey(kKeyEscape); });
    }

protected:
    static inline SInt16 sResRef = 0;
    static inline LApplication* sApplication = nullptr;
    TempFolder mFolder;
    TestHost mHost;
};

struct PositionCase {
    const char* name;
    int slides;
    SInt32 start;
    std::function<void(Show&)> setUp;   // preferences, slides, script
    std::vector<SInt32> waited;         // slides (set order) that waited, in order
};

class ShowPositions : public Show, public ::testing::WithParamInterface<PositionCase> {};

using Script = Show;

const PositionCase kPositionCases[] = {
    {"StartAtZero", 3, 0, [](Show&) { Script::EscapeAt(kStep); }, {1}},
    {"StartBeforeZero", 3, -4, [](Show&) { Script::EscapeAt(kStep); }, {1}},
    {"PreviousAtFirstIsIgnored", 3, 1,
     [](Show&) {
         Script::KeyAt(kStep, kKeyLeftArrow);
         Script::KeyAt(2 * kStep, kKeyRightArrow);
         Script::EscapeAt(3 * kStep);
     },
     {1, 2}},
    {"PreviousGoesBack", 3, 2,
     [](Show&) {
         Script::KeyAt(kStep, kKeyLeftArrow);
         Script::EscapeAt(2 * kStep);
     },
     {2, 1}},
    {"NextOnLastEndsTheShow", 3, 3, [](Show&) { Script::KeyAt(kStep, kKeyRightArrow); }, {3}},
    {"NextOnLastWrapsWhenLooping", 3, 3,
     [](Show& s) {
         s.Prefs().loopShow = true;
         Script::KeyAt(kStep, kKeySpace);
         Script::EscapeAt(2 * kStep);
     },
     {3, 1}},
    {"Rewind", 3, 3,
     [](Show&) {
         Script::KeyAt(kStep, kKeyUpArrow);
         Script::EscapeAt(2 * kStep);
     },
     {3, 1}},
    {"DownGoesToTheLast", 4, 1,
     [](Show&) {
         Script::KeyAt(kStep, kKeyDownArrow);
         Script::EscapeAt(2 * kStep);
     },
     {1, 4}},
    // A key pressed and released between two looks of the wait counts all the same.
    {"ATapOfRightGoesOn", 3, 1,
     [](Show&) {
         UScriptedInput::At(kStep, [] { UScriptedInput::TypeKey(kKeyRightArrow); });
         Script::EscapeAt(2 * kStep);
     },
     {1, 2}},
    {"ATapOfEscapeEndsTheShow", 3, 1,
     [](Show&) {
         UScriptedInput::At(kStep, [] { UScriptedInput::TypeKey(kKeyEscape); });
         Script::KeyAt(2 * kStep, kKeyRightArrow);
         Script::EscapeAt(3 * kStep);
     },
     {1}},
    {"AClickBeforeTheShowIsNotTheFirstSlidesClick", 3, 1,
     [](Show&) {
         UScriptedInput::Click(Point{30, 30});
         Script::EscapeAt(kStep);
     },
     {1}},
    {"ClickGoesOn", 3, 1,
     [](Show&) {
         UScriptedInput::At(kStep, [] { UScriptedInput::Click(Point{30, 30}); });
         Script::EscapeAt(2 * kStep);
     },
     {1, 2}},
    {"EmptySetShowsOnlyTheEndFrame", 0, 0, [](Show&) {}, {}},
    {"EmptyLoopingSetRunsUntilEscape", 0, 0,
     [](Show& s) {
         s.Prefs().loopShow = true;
         Script::EscapeAt(kStep);
     },
     {}},
    {"TimedSlidesAdvance", 3, 1,
     [](Show& s) {
         s.Options().timeType = 2;
         s.Options().duration = 1;
     },
     {1, 2, 3}},
    {"NegativeDurationCountsAsNone", 2, 1,
     [](Show& s) {
         s.Options().timeType = 2;
         s.Options().duration = -300;
     },
     {1, 2}},
    {"LinkTimingWithoutLinksWaitsForAClick", 2, 1,
     [](Show& s) {
         s.Options().timeType = 3;
         UScriptedInput::At(kStep, [] { UScriptedInput::Click(Point{30, 30}); });
         Script::EscapeAt(2 * kStep);
     },
     {1, 2}},
};

TEST_P(ShowPositions, ShowsTheSlidesInOrder)
{
    const PositionCase& c = GetParam();
    AddPictures(c.slides);
    c.setUp(*this);
    Track().PlayShow(c.start);
    EXPECT_EQ(Track().waited, c.waited);
    EXPECT_FALSE(Track().IsShowRunning());
}

INSTANTIATE_TEST_SUITE_P(Table, ShowPositions, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each press moves the show on once, however long the key is held and however late its
// release is read: four presses as Qt gives them to the show's window, one every kStep.
struct PressCase {
    const char* name;
    Qt::Key key;
    UInt32 held; // ticks from the key's press to its release
    UInt32 late; // ticks after that until the release is read (the next wait has begun)
};

class ShowPresses : public Show, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ShowPresses, EachPressMovesTheShowOnce)
{
    AddPictures(6);
    const PressCase& c = GetParam();
    for (UInt32 press = 1; press <= 4; ++press)
        QtPressAt(Track(), c.key, press * kStep, c.held, c.late);
    EscapeAt(5 * kStep + 5);
    // As a command starts it: inside the program's modal work, where windows pass keys on.
    UEventLoopGuard::Run([this] { Track().PlayShow(1); });
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2, 3, 4, 5}));
}

const PressCase kPressCases[] = {
    {"Tap", Qt::Key_Right, 1, 0},
    {"ShortPress", Qt::Key_Right, 5, 0},
    {"LongerThanAPoll", Qt::Key_Right, 12, 0},
    {"HeldAlmostToTheNext", Qt::Key_Right, 27, 0},
    {"ReleaseReadLate", Qt::Key_Right, 4, 20},
    {"SpaceTap", Qt::Key_Space, 6, 0},
    {"SpaceReleaseReadLate", Qt::Key_Space, 3, 24},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowPresses, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Show, WhateverEndsTheShowRestoresTheScreen)
{
    AddPictures(3);
    Track().throwAt = 2;
    UScriptedInput::At(kStep, [] { UScriptedInput::Click(Point{30, 30}); });
    EXPECT_THROW(Track().PlayShow(0), LException);
    EXPECT_FALSE(Track().IsShowRunning());
    EXPECT_TRUE(IsMenuBarVisible());
    EXPECT_EQ(mHost.paletteHides, 2);
    EXPECT_EQ(mHost.paletteRestores, 2);
    EXPECT_EQ(Track().GetSlideWindow(), nullptr);
    EXPECT_TRUE(UCursor::IsVisible());
    EXPECT_EQ(mHost.showStates, (std::vector<bool>{true, false}));
}

TEST_F(Show, ASecondShowNeverStartsInsideTheFirst)
{
    AddPictures(2);
    UScriptedInput::At(kStep, [this] {
        Track().PlayShow(0); // from inside the wait: ignored
        UScriptedInput::PressKey(kKeyEscape);
    });
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1}));
    EXPECT_EQ(mHost.showStates, (std::vector<bool>{true, false}));
}

TEST_F(Show, ShuffledShowIsReshuffledAtEachWrap)
{
    AddPictures(6);
    Prefs().randomOrder = true;
    Prefs().loopShow = true;
    Options().timeType = 2;
    Options().duration = 1;
    std::vector<std::vector<SInt32>> orders;
    // Past two rounds, Escape.
    EscapeAt(60 * 13);
    Track().PlayShow(0);
    ASSERT_GE(Track().waited.size(), 12u);
    const std::vector<SInt32> first(Track().waited.begin(), Track().waited.begin() + 6);
    const std::vector<SInt32> second(Track().waited.begin() + 6, Track().waited.begin() + 12);
    for (const auto& round : {first, second}) {
        std::vector<SInt32> sorted = round;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<SInt32>{1, 2, 3, 4, 5, 6})) << "every slide once a round";
    }
}

TEST_F(Show, TransitionsInForceAndSkipped)
{
    AddPictures(5);
    const auto give = [this](SInt32 index, OSType type) {
        ImageTransData entry;
        entry.type = 'dslv';
        ASSERT_TRUE(Track().GetMedia(index)->TransApply(entry));
        Track().GetMedia(index)->GetTrans()->GetParamsRec().type = type;
    };
    give(1, 'dslv');
    // Slide 2 has none: the cross fade carries over. Slide 3 stops it; 4 has none; 5 is a
    // plug-in transition whose plug-in is not loaded.
    give(3, 'xxxx');
    give(5, 'cvtp');
    Options().timeType = 2;
    Options().duration = 0;
    Track().PlayShow(0);
    EXPECT_EQ(Track().effects, (std::vector<OSType>{'dslv', 'dslv'}));
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2, 3, 4, 5}));
}

TEST_F(Show, TransitionCarriesOverATextOnlySlide)
{
    AddPictures(2);
    Track().SetCurIdx(1);
    Track().AddSlides(1, true);
    ImageTransData entry;
    entry.type = 'dslv';
    ASSERT_TRUE(Track().GetMedia(1)->TransApply(entry));
    Options().timeType = 2;
    Options().duration = 0;
    Track().PlayShow(0);
    // Into 1, the text slide, the last slide and the end frame.
    EXPECT_EQ(Track().effects.size(), 4u);
}

TEST_F(Show, ControllerSliderAndStopButton)
{
    AddPictures(4);
    Prefs().showController = true;
    UScriptedInput::At(kStep, [this] {
        auto* palette = Track().GetControllerWindow();
        ASSERT_NE(palette, nullptr);
        palette->FetchPaneByID<LSlider>('slid')->SetValue(3);
    });
    UScriptedInput::At(2 * kStep, [this] {
        auto* view = Track().GetControllerWindow()->FetchPaneByID<CSlideControllerView>('scvw');
        view->ListenToMessage('stop', nullptr);
    });
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 3}));
    EXPECT_EQ(Track().GetControllerWindow(), nullptr);
    WinPosRec saved;
    mHost.GetWinBound_Slide(saved);
    EXPECT_FALSE(EmptyRect(saved.bounds)) << "the palette's place is kept";
}

// A drag of the palette's slider moves the show once, to where it is let go, with the counter
// following the drag meanwhile.
TEST_F(Show, ControllerSliderDragMovesTheShowOnRelease)
{
    AddPictures(6);
    Prefs().showController = true;
    const auto slider = [this] {
        return qobject_cast<QSlider*>(Track().GetControllerWindow()->FetchPaneByID<LSlider>('slid')->GetWidget());
    };
    std::string counter;
    UScriptedInput::At(kStep, [&] { slider()->setSliderDown(true); });
    for (int value = 2; value <= 5; ++value)
        UScriptedInput::At(kStep + UInt32(value) * 10, [&, value] { slider()->setSliderPosition(value); });
    UScriptedInput::At(kStep + 55, [&] {
        Str255 text;
        Track().GetControllerWindow()->FindPaneByID('cnt ')->GetDescriptor(text);
        counter = text.ToString();
    });
    UScriptedInput::At(kStep + 60, [&] { slider()->setSliderDown(false); });
    EscapeAt(kStep + 90);
    Track().PlayShow(0);
    EXPECT_EQ(counter, "5/6") << "the counter follows the drag";
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 5}));
}

// A timed slide paused from the palette waits for ever; a key that moves the show ends that
// wait, and the next slide waits its own time again, the palette showing it as not paused.
TEST_F(Show, APausedTimedSlideWaitsUntilTheShowIsMoved)
{
    AddPictures(4);
    Prefs().showController = true;
    Options().timeType = 2;
    Options().duration = 1;
    const auto button = [this](PaneIDT id) { return Track().GetControllerWindow()->FindPaneByID(id); };
    UScriptedInput::At(kStep, [this] {
        Track().GetControllerWindow()->FetchPaneByID<CSlideControllerView>('scvw')->ListenToMessage('paus', nullptr);
    });
    bool shownPaused = false;
    bool shownPlaying = false;
    UScriptedInput::At(150, [&] { shownPaused = button('play')->IsEnabled() && !button('paus')->IsEnabled(); });
    KeyAt(200, kKeyRightArrow);
    UScriptedInput::At(230, [&] { shownPlaying = !button('play')->IsEnabled() && button('paus')->IsEnabled(); });
    EscapeAt(290);
    Track().PlayShow(0);
    EXPECT_TRUE(shownPaused);
    EXPECT_TRUE(shownPlaying);
    // Slide 1 until the key, slide 2 for its second, slide 3 until Escape.
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2, 3}));
}

TEST_F(Show, ClosingThePaletteLeavesTheShowRunning)
{
    AddPictures(3);
    Prefs().showController = true;
    UScriptedInput::At(kStep, [this] { delete Track().GetControllerWindow(); });
    KeyAt(2 * kStep, kKeyRightArrow);
    EscapeAt(3 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2}));
}

TEST_F(Show, AClickOnThePaletteDoesNotAdvance)
{
    AddPictures(3);
    Prefs().showController = true;
    UScriptedInput::At(kStep, [this] {
        Rect bounds;
        Track().GetControllerWindow()->GetGlobalBounds(bounds);
        UScriptedInput::Click(Point{SInt16(bounds.bottom - 4), SInt16(bounds.right - 4)});
    });
    EscapeAt(2 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1}));
}

// Link areas are kept in the picture's own pixels; the picture is fitted to the screen.
class ShowLinks : public Show {
protected:
    // A 320 x 240 picture on the 160 x 120 screen (half size), with a link area at picture
    // (200, 100)-(300, 200) and the link record given.
    void AddLinkedSlide(ImageLinkRec link)
    {
        AddPictures(1, 320, 240, "large");
        AddPictures(3);
        CImageMedia* slide = Track().GetMedia(1);
        slide->AddLinkObject(Rect{100, 200, 200, 300}, 1.0, kLinkShapeRect);
        link.area = Rect{100, 200, 200, 300};
        ASSERT_TRUE(slide->SetLinkObject(1, link));
        slide->SetCustomTiming(true);
        slide->SetTimeType(3);
    }
    // Moves the mouse into the link area as drawn, then clicks.
    void ClickLinkAt(UInt32 tick)
    {
        UScriptedInput::At(tick, [] { UScriptedInput::MoveMouse(Point{75, 125}); });
        UScriptedInput::At(tick + 10, [] { UScriptedInput::Click(Point{75, 125}); });
    }
};

TEST_F(ShowLinks, LinkToASlideNumberOutOfRangeIsClamped)
{
    ImageLinkRec link;
    link.kind = kLinkKindSlide;
    link.SetTargetSlide(99);
    AddLinkedSlide(link);
    ClickLinkAt(kStep);
    EscapeAt(3 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 4}));
}

// The palette's slider follows the show: a link wait after a timed slide does not take the
// slider's place of the slide before for a move of the user's.
TEST_F(ShowLinks, ALinkWaitAfterATimedSlideStaysWithThePaletteOpen)
{
    ImageLinkRec link;
    link.kind = kLinkKindSlide;
    link.SetTargetSlide(3);
    AddLinkedSlide(link);
    Prefs().showController = true;
    Prefs().loopShow = true;
    Options().timeType = 2;
    Options().duration = 0;
    EscapeAt(2 * kStep);
    Track().PlayShow(4);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{4, 1}));
}

TEST_F(ShowLinks, BackOnTheFirstSlideReplaysIt)
{
    ImageLinkRec link;
    link.kind = kLinkKindCommand;
    link.SetTargetCommand('lcBS');
    AddLinkedSlide(link);
    ClickLinkAt(kStep);
    EscapeAt(3 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 1}));
}

TEST_F(ShowLinks, LinkToAFileNotInTheSetIsIgnored)
{
    ImageLinkRec link;
    link.kind = kLinkKindFile;
    link.SetTargetFileName(Str255("elsewhere.jpg"));
    AddLinkedSlide(link);
    ClickLinkAt(kStep);
    EscapeAt(3 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1}));
}

TEST_F(ShowLinks, LinkToAFileGoesToItsSlide)
{
    ImageLinkRec link;
    link.kind = kLinkKindFile;
    link.SetTargetFileName(Str255("P2.BMP"));
    AddLinkedSlide(link);
    ClickLinkAt(kStep);
    EscapeAt(3 * kStep);
    Track().PlayShow(0);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 3}));
}

// Notes the grey at the middle of the show window while each slide waits.
class WatchingTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    void CheckTiming(SInt32& pos, CImageMedia* slide, UInt32 tick, Boolean preview) override
    {
        const QImage& port = GrafPortImage(*mShowWindow->GetMacPort());
        waiting.push_back(qGray(port.pixel(mShowRect.right / 2, mShowRect.bottom / 2)));
        CImageTrack::CheckTiming(pos, slide, tick, preview);
    }
    std::vector<int> waiting;
};

// Leaves an update of the whole show window pending before every transition step (as the
// window's first showing does) and notes the middle of the window once the update has run.
class UpdatedStepsTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    OSErr Run1Effect(SInt32 step) override
    {
        if (step == drawn) // an update draws the step again
            return CImageTrack::Run1Effect(step);
        drawn = step;
        if (step > 1) {
            mShowWindow->UpdatePort();
            const QImage& port = GrafPortImage(*mShowWindow->GetMacPort());
            middle.push_back(qGray(port.pixel(mShowRect.right / 2, mShowRect.bottom / 2)));
        }
        mShowWindow->InvalPortRect(mShowRect);
        return CImageTrack::Run1Effect(step);
    }
    std::vector<int> middle;
    SInt32 drawn = 0;
};

// The window's update shows the step on screen, not the incoming slide drawn over it.
TEST_F(Show, AWindowUpdateDuringATransitionKeepsItsStep)
{
    mHost.SetTrack(std::make_unique<UpdatedStepsTrack>(&mHost));
    CImageTrack& track = *mHost.GetTrack(); // not the fixture's RecordingTrack
    track.Add1File(WritePicture(mFolder, "grey.bmp", 160, 120), CImageTrack::kAtEnd);
    ImageTransData entry;
    entry.type = 'dslv';
    ASSERT_TRUE(track.GetMedia(1)->TransApply(entry));
    track.GetMedia(1)->GetTrans()->GetParamsRec().percentEnd = 0x00010000; // a whole fade
    Options().timeType = 2;
    Options().duration = 0;
    track.PlayShow(0);
    const std::vector<int>& middle = static_cast<UpdatedStepsTrack&>(*mHost.GetTrack()).middle;
    ASSERT_GE(middle.size(), 29u);
    // The grey slide fades in from black: a step's grey, not the slide's 128.
    for (std::size_t i = 0; i < 29; ++i)
        EXPECT_NEAR(middle[i], 128 * int(i + 1) / 30, 3) << "after step " << i + 1;
}

struct RangeCase {
    const char* name;
    OSType type;
    Fixed start;
    Fixed end;
};

class ShowTransitionRanges : public Show, public ::testing::WithParamInterface<RangeCase> {};

// A slide is on screen while it waits, whatever part of its effect the transition runs: sets
// whose transitions were stored running from 0% to 0% showed each slide only when the next
// transition started from it.
TEST_P(ShowTransitionRanges, TheSlideIsOnScreenWhileItWaits)
{
    mHost.SetTrack(std::make_unique<WatchingTrack>(&mHost));
    CImageTrack& track = *mHost.GetTrack(); // not the fixture's RecordingTrack
    track.Add1File(WritePicture(mFolder, "grey.bmp", 160, 120), CImageTrack::kAtEnd);
    ImageTransData entry;
    entry.type = GetParam().type;
    ASSERT_TRUE(track.GetMedia(1)->TransApply(entry));
    MyEffectParamsRec& params = track.GetMedia(1)->GetTrans()->GetParamsRec();
    params.percentStart = GetParam().start;
    params.percentEnd = GetParam().end;
    Options().timeType = 2;
    Options().duration = 0;
    track.PlayShow(0);
    const std::vector<int>& waiting = static_cast<WatchingTrack&>(*mHost.GetTrack()).waiting;
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_NEAR(waiting[0], 128, 2) << "the grey slide, not the black before it";
}

const RangeCase kRangeCases[] = {
    {"FadeFromNoneToNone", 'dslv', 0, 0},
    {"FadeHeldAtAQuarter", 'dslv', 0x4000, 0x4000},
    {"FadeToHalfWay", 'dslv', 0, 0x8000},
    {"WholeFade", 'dslv', 0, 0x10000},
    {"WipeFromNoneToNone", 'smpt', 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ShowTransitionRanges, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes the colour at the middle of the preview's frame at every transition step (the frame
// shows the step before, which the step's flush brought into it).
class SteppingTrack : public CImageTrack {
public:
    using CImageTrack::CImageTrack;
    OSErr Run1Effect(SInt32 step) override
    {
        const OSErr err = CImageTrack::Run1Effect(step);
        const QImage& port = GrafPortImage(*mShowWindow->GetMacPort());
        middle.push_back(qGray(port.pixel((mShowRect.left + mShowRect.right) / 2, (mShowRect.top + mShowRect.bottom) / 2)));
        return err;
    }
    std::vector<int> middle;
};

TEST_F(Show, PreviewTransitionsStepIntoItsFrame)
{
    mHost.SetTrack(std::make_unique<SteppingTrack>(&mHost));
    CImageTrack& track = *mHost.GetTrack(); // not the fixture's RecordingTrack
    track.Add1File(WritePicture(mFolder, "white.bmp", 64, 48), CImageTrack::kAtEnd);
    ImageTransData entry;
    entry.type = 'dslv';
    ASSERT_TRUE(track.GetMedia(1)->TransApply(entry));
    track.GetMedia(1)->GetTrans()->GetParamsRec().percentEnd = 0x00010000; // a whole fade
    Options().timeType = 2;
    Options().duration = 0;
    LWindow* window = LWindow::CreateWindow(CSlideShowPreviewWindow::kLayoutID, nullptr);
    auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(window);
    ASSERT_NE(preview, nullptr);
    preview->SetApp(&mHost);
    preview->Show();
    preview->ListenToMessage('plsh', nullptr);
    const std::vector<int>& middle = static_cast<SteppingTrack&>(*mHost.GetTrack()).middle;
    ASSERT_EQ(middle.size(), 60u) << "into the slide and into the end frame";
    // The grey picture fades in from black, then out to black again.
    EXPECT_LT(middle[1], middle[14]);
    EXPECT_LT(middle[14], middle[29]);
    EXPECT_GT(middle[29], 100);
    EXPECT_GT(middle[31], middle[44]);
    EXPECT_LT(middle[59], 10);
    delete preview;
}

TEST_F(Show, PreviewForcesTimedAdvanceAndStops)
{
    AddPictures(3);
    Options().timeType = 1; // a click wait becomes a timed one in the preview
    Options().duration = 1;
    LWindow* window = LWindow::CreateWindow(CSlideShowPreviewWindow::kLayoutID, nullptr);
    auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(window);
    ASSERT_NE(preview, nullptr);
    preview->SetApp(&mHost);
    preview->Show();
    preview->ListenToMessage('plsh', nullptr);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2, 3}));
    EXPECT_FALSE(preview->IsPlaying());
    delete preview;
    EXPECT_EQ(mHost.previewClosings, 1);
}

// The drawing overlay: entered with T from a wait, a stroke drawn with the mouse, left with R.
// Its keys are held a while here, as a person holds them.
class ShowOverlay : public Show {
protected:
    static constexpr UInt32 kHeld = 10;
    void DrawStrokeFrom(UInt32 tick)
    {
        KeyAt(tick, kKeyT);
        UScriptedInput::At(tick + 10, [] { UScriptedInput::MouseDown(Point{20, 20}); });
        UScriptedInput::At(tick + 14, [] { UScriptedInput::MoveMouse(Point{40, 60}); });
        UScriptedInput::At(tick + 18, [] { UScriptedInput::MoveMouse(Point{60, 100}); });
        UScriptedInput::At(tick + 22, [] { UScriptedInput::MouseUp(Point{60, 100}); });
        KeyAt(tick + 30, kKeyR, kHeld);
    }
    // The overlay's opacity at a point of its port (0: clear).
    int AlphaAt(int h, int v)
    {
        return GrafPortImage(*Track().GetOverlay()->GetMacPort()).pixelColor(h, v).alpha();
    }
};

TEST_F(ShowOverlay, AStrokeIsDrawnAndHiddenOnLeaving)
{
    AddPictures(2);
    DrawStrokeFrom(kStep);
    int onStroke = -1;
    int offStroke = -1;
    bool visibleAfter = true;
    UScriptedInput::At(3 * kStep, [&] {
        onStroke = AlphaAt(60, 40);
        offStroke = AlphaAt(150, 10);
        visibleAfter = Track().GetOverlay()->IsVisible();
    });
    KeyAt(4 * kStep, kKeyRightArrow);
    EscapeAt(5 * kStep);
    Track().PlayShow(0);
    EXPECT_GT(onStroke, 0) << "the stroke is on the overlay";
    EXPECT_EQ(offStroke, 0);
    EXPECT_FALSE(visibleAfter) << "without keep-visible the drawing goes on leaving";
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2})) << "the show goes on";
    EXPECT_FALSE(Prefs().keepDrawing);
}

// The pen of the cursor shown (by its resource) is in the colour the pen draws with, for the
// colour the overlay starts with and for the next one (C).
TEST_F(ShowOverlay, ThePenCursorShowsThePensColour)
{
    AddPictures(2);
    struct Pen {
        ResIDT cursor = 0;
        QColor stroke;
    };
    Pen pens[2];
    const auto strokeAt = [this](UInt32 tick, SInt16 v, Pen& pen) {
        UScriptedInput::At(tick, [v] { UScriptedInput::MouseDown(Point{v, 20}); });
        UScriptedInput::At(tick + 4, [v] { UScriptedInput::MoveMouse(Point{v, 120}); });
        UScriptedInput::At(tick + 8, [v] { UScriptedInput::MouseUp(Point{v, 120}); });
        UScriptedInput::At(tick + 12, [this, v, &pen] {
            pen.cursor = UCursor::GetCurrentID();
            pen.stroke = GrafPortImage(*Track().GetOverlay()->GetMacPort()).pixelColor(70, v);
        });
    };
    KeyAt(kStep, kKeyT);
    strokeAt(kStep + 10, 30, pens[0]);
    KeyAt(kStep + 30, kKeyC, 7);
    strokeAt(kStep + 40, 80, pens[1]);
    KeyAt(kStep + 60, kKeyR, kHeld);
    EscapeAt(4 * kStep);
    Track().PlayShow(0);
    EXPECT_NE(pens[0].cursor, pens[1].cursor);
    for (const Pen& pen : pens) {
        SCOPED_TRACE(pen.cursor);
        Handle h = GetResource('crsr', pen.cursor);
        ASSERT_NE(h, nullptr);
        const QImage cursor = QImage::fromData(h->bytes.data(), int(h->bytes.size()));
        ASSERT_FALSE(cursor.isNull());
        const QColor body = cursor.pixelColor(8, 5);
        EXPECT_EQ(body.rgb(), pen.stroke.rgb()) << "the cursor " << body.name().toStdString() << ", the stroke "
                                                << pen.stroke.name().toStdString();
    }
}

// A dialog class that cannot be built, as when the options sheet's layout is damaged.
class BrokenDialog : public LWindow {
public:
    explicit BrokenDialog(const LLayoutData& data) : LWindow(data) { Throw_(err_NilPointer, "damaged"); }
};

TEST_F(ShowOverlay, AnOptionsSheetThatCannotBeBuiltLeavesTheShowRunning)
{
    AddPictures(2);
    URegistrar::RegisterClass<BrokenDialog>('dlog');
    KeyAt(kStep, kKeyT);
    KeyAt(kStep + 10, kKeyO, kHeld);
    KeyAt(kStep + 30, kKeyR, kHeld);
    KeyAt(3 * kStep, kKeyRightArrow);
    EscapeAt(4 * kStep);
    CShowLog::Clear();
    Track().PlayShow(0);
    URegistrar::RegisterFrameworkClasses();
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2}));
    const std::vector<std::string> log = CShowLog::GetLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("drawing options could not be shown"), std::string::npos) << log[0];
}

// Every key of the overlay counts however short its press: a tap (press and release between
// two looks) of R or Escape leaves it, C changes the pen, E erases, O opens the options.
class OverlayKeys;

struct OverlayKeyCase {
    const char* name;
    UInt16 key;
    // What the tap did, seen a moment later: true when it was done.
    std::function<bool(OverlayKeys&, ResIDT penBefore)> done;
};

class OverlayKeys : public ShowOverlay, public ::testing::WithParamInterface<OverlayKeyCase> {
public:
    using ShowOverlay::AlphaAt;
};

TEST_P(OverlayKeys, ATapCounts)
{
    const OverlayKeyCase& c = GetParam();
    AddPictures(2);
    UScriptedInput::At(kStep, [] { UScriptedInput::TypeKey(kKeyT); });
    // A stroke over the slide, for the eraser to find.
    UScriptedInput::At(kStep + 10, [] { UScriptedInput::MouseDown(Point{20, 20}); });
    UScriptedInput::At(kStep + 14, [] { UScriptedInput::MoveMouse(Point{60, 100}); });
    UScriptedInput::At(kStep + 18, [] { UScriptedInput::MouseUp(Point{60, 100}); });
    ResIDT penBefore = 0;
    int strokeBefore = 0;
    bool done = false;
    UScriptedInput::At(kStep + 25, [&] {
        penBefore = UCursor::GetCurrentID();
        strokeBefore = AlphaAt(60, 40);
        if (c.key == kKeyO)
            UModalScript::ClickPane('ok  ');
        UScriptedInput::TypeKey(c.key);
    });
    UScriptedInput::At(kStep + 40, [&] { done = c.done(*this, penBefore); });
    KeyAt(kStep + 50, kKeyR, kHeld);
    KeyAt(4 * kStep, kKeyRightArrow);
    EscapeAt(5 * kStep);
    Track().PlayShow(0);
    UModalScript::Clear();
    EXPECT_GT(strokeBefore, 0) << "the stroke was drawn";
    EXPECT_TRUE(done);
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2})) << "the show goes on after the overlay";
}

const OverlayKeyCase kOverlayKeyCases[] = {
    {"RLeaves", kKeyR, [](OverlayKeys& s, ResIDT) { return !s.Track().GetOverlay()->IsVisible(); }},
    {"EscapeLeaves", kKeyEscape, [](OverlayKeys& s, ResIDT) { return !s.Track().GetOverlay()->IsVisible(); }},
    {"CChangesThePen", kKeyC,
     [](OverlayKeys&, ResIDT before) { return UCursor::GetCurrentID() == (before == 2004 ? 2000 : before + 1); }},
    {"EErases", kKeyE, [](OverlayKeys& s, ResIDT) { return s.AlphaAt(60, 40) == 0; }},
    {"OOpensTheOptions", kKeyO, [](OverlayKeys&, ResIDT) { return !UModalScript::HasAnswers(); }},
};

INSTANTIATE_TEST_SUITE_P(Table, OverlayKeys, ::testing::ValuesIn(kOverlayKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The options dialog shows the pen width and keep-drawing as they are and stays open until the
// user changes something; a drag of the pen width is one change, ending where it is let go.
class DrawingOptions : public ShowOverlay {
protected:
    // The options dialog while it is open, else nullptr.
    static LWindow* Options()
    {
        return StDialogHandler::IsRunning() ? dynamic_cast<LWindow*>(LCommander::GetTarget()) : nullptr;
    }
    static LSlider* PenWidth() { return Options() != nullptr ? Options()->FetchPaneByID<LSlider>(10) : nullptr; }
    static QSlider* PenWidthWidget() { return qobject_cast<QSlider*>(PenWidth()->GetWidget()); }
    // At the tick: whether the options are open and, when they are, what they show.
    struct Look {
        bool open = false;
        SInt32 width = 0;
        SInt32 keep = -1;
    };
    static void LookAt(UInt32 tick, Look& look)
    {
        UScriptedInput::At(tick, [&look] {
            LWindow* options = Options();
            look.open = options != nullptr;
            if (options != nullptr) {
                look.width = options->FindPaneByID(10)->GetValue();
                look.keep = options->FindPaneByID(20)->GetValue();
            }
        });
    }
    static void OpenAt(UInt32 tick)
    {
        UScriptedInput::At(tick, [] { UScriptedInput::TypeKey(kKeyO); });
    }
};

TEST_F(DrawingOptions, TheyShowTheStateAndStayOpenUntilAChange)
{
    AddPictures(2);
    Prefs().keepDrawing = true;
    Look first;
    Look afterWidth;
    Look second;
    Look afterKeep;
    KeyAt(kStep, kKeyT);
    OpenAt(kStep + 10);
    LookAt(kStep + 20, first);
    UScriptedInput::At(kStep + 22, [] { PenWidth()->SetValue(14); });
    LookAt(kStep + 30, afterWidth);
    OpenAt(kStep + 40);
    LookAt(kStep + 50, second);
    UScriptedInput::At(kStep + 52, [] { Options()->FindPaneByID(20)->SetValue(0); });
    LookAt(kStep + 60, afterKeep);
    KeyAt(kStep + 70, kKeyR, kHeld);
    KeyAt(4 * kStep, kKeyRightArrow);
    EscapeAt(5 * kStep);
    Track().PlayShow(0);
    EXPECT_TRUE(first.open) << "open with keep-drawing on";
    EXPECT_EQ(first.keep, 1);
    EXPECT_FALSE(afterWidth.open) << "a change closes them";
    EXPECT_TRUE(second.open) << "open with a pen width other than 10";
    EXPECT_EQ(second.width, 14);
    EXPECT_EQ(second.keep, 1);
    EXPECT_FALSE(afterKeep.open);
    EXPECT_FALSE(Prefs().keepDrawing) << "keep-drawing can be switched off, and that is kept";
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2}));
}

TEST_F(DrawingOptions, ADragOfThePenWidthEndsWhereItIsLetGo)
{
    AddPictures(2);
    Look during;
    Look afterDrag;
    Look reopened;
    KeyAt(kStep, kKeyT);
    OpenAt(kStep + 10);
    UScriptedInput::At(kStep + 20, [] {
        PenWidthWidget()->setSliderDown(true);
        PenWidthWidget()->setSliderPosition(12);
    });
    UScriptedInput::At(kStep + 25, [] { PenWidthWidget()->setSliderPosition(17); });
    LookAt(kStep + 30, during);
    UScriptedInput::At(kStep + 32, [] { PenWidthWidget()->setSliderDown(false); });
    LookAt(kStep + 40, afterDrag);
    OpenAt(kStep + 45);
    LookAt(kStep + 55, reopened);
    UScriptedInput::At(kStep + 57, [] { UModalScript::ClickPane('ok  '); });
    KeyAt(kStep + 70, kKeyR, kHeld);
    KeyAt(4 * kStep, kKeyRightArrow);
    EscapeAt(5 * kStep);
    Track().PlayShow(0);
    UModalScript::Clear();
    EXPECT_TRUE(during.open) << "open while the slider is dragged";
    EXPECT_EQ(during.width, 17);
    EXPECT_FALSE(afterDrag.open) << "closed once it is let go";
    EXPECT_TRUE(reopened.open);
    EXPECT_EQ(reopened.width, 17) << "the pen has the width where the drag ended";
    EXPECT_EQ(Track().waited, (std::vector<SInt32>{1, 2}));
}

TEST_F(Show, ControllerPaletteCollapsesAndCounts)
{
    {
        std::unique_ptr<LWindow> palette(LWindow::CreateWindow(CImageTrack::kControllerLayoutID, nullptr));
        auto* view = palette->FetchPaneByID<CSlideControllerView>('scvw');
        const SInt16 height = palette->GetFrameHeight();
        view->ListenToMessage('arow', nullptr);
        EXPECT_EQ(palette->GetFrameHeight(), height - CSlideControllerView::kCollapseHeight);
        EXPECT_EQ(view->GetTheMessage(), SInt32('arow'));
        view->ListenToMessage('arow', nullptr);
        EXPECT_EQ(palette->GetFrameHeight(), height);
        view->SetSlideCount(7, 12);
        Str255 counter;
        palette->FindPaneByID('cnt ')->GetDescriptor(counter);
        EXPECT_EQ(counter.ToString(), "7/12");
        view->UpdateControls(1, false);
        EXPECT_FALSE(palette->FindPaneByID('play')->IsEnabled());
        EXPECT_FALSE(palette->FindPaneByID('paus')->IsEnabled());
        view->UpdateControls(2, true);
        EXPECT_TRUE(palette->FindPaneByID('play')->IsEnabled());
        EXPECT_FALSE(palette->FindPaneByID('paus')->IsEnabled());
    }
}

} // namespace
