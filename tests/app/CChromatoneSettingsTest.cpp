// The Chromatone settings dialog (offscreen, on the test clock, without a sound device): what it
// shows of a slide's settings, every change heard at once, OK storing and Cancel (or the close
// box) not, the colours of the picture played under the mouse and no note left after it; and
// settings read from a set file brought into their ranges.
#include "app/CSlidaraApp.h"
#include "engine/CChromatone.h"
#include "framework/LBevelButton.h"
#include "framework/LImageWell.h"
#include "framework/LPeriodical.h"
#include "framework/LPopupButton.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "media/NoteAllocatorObject.h"
#include "media/TimeManager.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/app/SetFileFixture.h"
#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/TrackTestSupport.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application object with a Chromatone player of its own, as start-up makes one.
class PlayerApp : public CSlidaraApp {
public:
    PlayerApp() : mPlayer(std::make_unique<CChromatone>()) {}
    CChromatone* GetChromatone() const override { return mPlayer.get(); }

private:
    std::unique_ptr<CChromatone> mPlayer;
};

using Step = std::function<void(LWindow&)>;

// Plays the user of the next dialog: one step at each pass of its loop.
class DialogUser : public LPeriodical {
public:
    explicit DialogUser(std::vector<Step> steps) : mSteps(std::move(steps)) { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        auto* dialog = dynamic_cast<LWindow*>(LCommander::GetTarget());
        if (dialog == nullptr || mNext >= mSteps.size())
            return;
        mSteps[mNext++](*dialog);
        if (mNext == mSteps.size())
            StopRepeating();
    }

private:
    std::vector<Step> mSteps;
    std::size_t mNext = 0;
};

template <class T>
T& Pane(LWindow& dialog, PaneIDT id)
{
    return *dialog.FetchPaneByID<T>(id);
}

Step SetSlider(PaneIDT id, SInt32 value)
{
    return [=](LWindow& d) { Pane<LSlider>(d, id).SetValue(value); };
}

// A pass in which the user does nothing (a clicked control's message comes in the pass after).
Step Idle()
{
    return [](LWindow&) {};
}

Step Click(PaneIDT id)
{
    return [=](LWindow&) { UModalScript::ClickPane(id); };
}

// The mouse at a point of the dialog's port.
Step MoveMouseTo(SInt16 h, SInt16 v)
{
    return [=](LWindow& d) {
        Point where{v, h};
        d.PortToGlobal(where);
        UScriptedInput::MoveMouse(where);
    };
}

class ChromatoneSettings : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        ASSERT_EQ(OpenApplicationResFile(mResRef), noErr);
        CSlidaraApp::RegisterClasses();
        mApp = std::make_unique<PlayerApp>();
        CSlidaraApp::SetDirty(false);
        FSSpec red;
        ASSERT_EQ(FSpFromPath(mFolder.Write("red.bmp", MakeBMP(64, 48, RGBColor{0xFFFF, 0, 0})), red), noErr);
        mSlide = std::make_unique<CImageMedia>(red);
        mSlide->SetChromatoneMode(2);
        mApp->SetCurMedia(mSlide.get());
    }
    void TearDown() override
    {
        UModalScript::Clear();
        mApp.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mSlide.reset();
        CloseResFile(mResRef);
        SoundFixture::TearDown();
    }

    // Runs the dialog with the user's steps.
    void RunDialog(std::vector<Step> steps)
    {
        DialogUser user(std::move(steps));
        mApp->HandleChromatoneSetting();
    }
    ChromatoneSet SlideSet() const
    {
        ChromatoneSet set;
        mSlide->GetChromatoneSet(set);
        return set;
    }

    // The player's task runs when the test moves the Time Manager's clock on.
    TestTimeManager::Scope mTaskClock;
    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<PlayerApp> mApp;
    std::unique_ptr<CImageMedia> mSlide;
};

} // namespace

TEST_F(ChromatoneSettings, TheDialogShowsTheSlidesSettingsAndOKStoresTheChanges)
{
    std::vector<std::string> seen;
    RunDialog({
        [&](LWindow& d) {
            seen = {Pane<LBevelButton>(d, 'rins').GetDescriptor(), Pane<LBevelButton>(d, 'gins').GetDescriptor(),
                    Pane<LBevelButton>(d, 'bins').GetDescriptor(), Pane<LStaticText>(d, 'sent').GetDescriptor(),
                    Pane<LStaticText>(d, 'tolt').GetDescriptor(), Pane<LStaticText>(d, 'keyt').GetDescriptor(),
                    std::to_string(Pane<LSlider>(d, 'sens').GetValue()),
                    std::to_string(Pane<LPopupButton>(d, 'sclp').GetValue())};
        },
        SetSlider('key ', 7),
        [](LWindow& d) {
            EXPECT_EQ(Pane<LStaticText>(d, 'keyt').GetDescriptor(), "G");
            EXPECT_EQ(CChromatone::GetKey(), 7) << "heard at once";
        },
        SetSlider('sens', 50),
        [](LWindow& d) {
            EXPECT_EQ(Pane<LStaticText>(d, 'sent').GetDescriptor(), "50");
            EXPECT_EQ(CChromatone::GetMasterDelay(), 20000);
        },
        SetSlider('tolr', 12),
        [](LWindow& d) { EXPECT_EQ(Pane<LStaticText>(d, 'tolt').GetDescriptor(), "12"); },
        [](LWindow& d) { Pane<LPopupButton>(d, 'sclp').SetValue(11); },
        [](LWindow&) { EXPECT_EQ(CChromatone::GetScale(), 17); },
        // The picker answers Violin for red; cancelled for blue.
        [](LWindow&) {
            UModalScript::ClickPane('rins');
            UModalScript::ChooseInstrument(41);
        },
        Idle(),
        [](LWindow& d) { EXPECT_EQ(Pane<LBevelButton>(d, 'rins').GetDescriptor(), "Violin"); },
        [](LWindow&) {
            UModalScript::ClickPane('bins');
            UModalScript::Cancel();
        },
        Idle(),
        [](LWindow& d) { EXPECT_EQ(Pane<LBevelButton>(d, 'bins').GetDescriptor(), "String Ensemble 1"); },
        Click(msg_OK),
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Acoustic Grand Piano", "Synth Bass 1", "String Ensemble 1", "20", "0",
                                              "C", "20", "1"}));
    EXPECT_EQ(SlideSet(), (ChromatoneSet{41, 49, 39, 50, 12, 7, 17}));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
}

// A set file may hold settings beyond the sliders' ranges (a sensitivity up to 499, any
// tolerance): the dialog shows them as they are and OK keeps them unless the user moves a slider.
TEST_F(ChromatoneSettings, SettingsBeyondTheSlidersAreShownAndKept)
{
    mSlide->SetChromatoneSet(ChromatoneSet{1, 49, 39, 300, 300, 0, 31});
    std::vector<std::string> seen;
    SInt32 delay = 0;
    RunDialog({
        [&](LWindow& d) {
            seen = {Pane<LStaticText>(d, 'sent').GetDescriptor(), Pane<LStaticText>(d, 'tolt').GetDescriptor()};
            delay = CChromatone::GetMasterDelay();
        },
        Click(msg_OK),
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"300", "300"}));
    EXPECT_EQ(delay, 3333) << "the player plays at the stored sensitivity";
    EXPECT_EQ(SlideSet(), (ChromatoneSet{1, 49, 39, 300, 300, 0, 31}));
}

TEST_F(ChromatoneSettings, CancelAndTheCloseBoxStoreNothing)
{
    ChromatoneSet before = SlideSet();
    for (const Step& ending : {Click(msg_Cancel), Step([](LWindow& d) { d.AttemptClose(); })}) {
        RunDialog({SetSlider('key ', 3), SetSlider('sens', 80), ending});
        EXPECT_EQ(SlideSet(), before);
        EXPECT_FALSE(CSlidaraApp::sSetDirty);
        EXPECT_FALSE(mApp->GetChromatone()->IsTaskInstalled());
    }

    // A scale the popup does not offer stays unless the user picks one.
    before.scale = 5;
    mSlide->SetChromatoneSet(before);
    SInt32 shown = 0;
    RunDialog({[&](LWindow& d) { shown = Pane<LPopupButton>(d, 'sclp').GetValue(); }, Click(msg_OK)});
    EXPECT_EQ(shown, 1) << "the layout's item";
    EXPECT_EQ(SlideSet().scale, 5);
}

TEST_F(ChromatoneSettings, ThePictureIsPlayedUnderTheMouseAndNoNoteIsLeftAfterwards)
{
    Rect picture{};
    RunDialog({
        [&](LWindow& d) { picture = Pane<LImageWell>(d, 'prvw').GetContentRect(); },
        [&](LWindow& d) { MoveMouseTo(SInt16((picture.left + picture.right) / 2), SInt16((picture.top + picture.bottom) / 2))(d); },
        [](LWindow&) { EXPECT_EQ(CChromatone::GetNote(CChromatone::kRed), 89) << "full red, first scale, key C"; },
        SetSlider('key ', 7),
        Idle(),
        [](LWindow&) { EXPECT_EQ(CChromatone::GetNote(CChromatone::kRed), 96) << "transposed by 7 at once"; },
        [](LWindow&) {
            TestTimeManager::Advance(CChromatone::GetMasterDelay());
            EXPECT_EQ(CChromatone::GetPlayedNote(CChromatone::kRed), 96) << "the task plays it";
        },
        MoveMouseTo(2, 2),
        Click(msg_Cancel),
    });
    for (SInt32 channel : {CChromatone::kRed, CChromatone::kGreen, CChromatone::kBlue})
        EXPECT_EQ(CChromatone::GetPlayedNote(channel), 0);
    for (int i = 0; i < 360; ++i)
        Tick();
    EXPECT_EQ(CChromatone::GetNoteAllocator()->SoundingVoices(), 0) << "no note hangs after the dialog";
}

TEST_F(SetFileFixture, ChromatoneSettingsReadFromASetAreBroughtIntoTheirRanges)
{
    struct Case {
        ChromatoneSet stored;
        ChromatoneSet read;
    };
    const Case cases[] = {
        {{999, -1, 16513, 0, 400, 30, 77}, {1, 49, 39, 1, 400, 11, 31}},
        {{1, 49, 39, 300, 300, 4, 31}, {1, 49, 39, 300, 300, 4, 31}},
        {{1, 49, 39, 499, 0, 0, 31}, {1, 49, 39, 499, 0, 0, 31}},
        {{1, 49, 39, 500, 0, 0, 31}, {1, 49, 39, 499, 0, 0, 31}},
    };
    for (const Case& c : cases) {
        auto slide = std::make_unique<CImageMedia>(true);
        slide->SetChromatoneMode(2);
        slide->SetChromatoneSet(c.stored);
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
    }
    // Read, then saved and read again: what the player can use comes back unchanged.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<UInt8> saved = Saved();
        mApp = MakeApp();
        ASSERT_EQ(Load(saved), 0);
    }
    ASSERT_EQ(mApp->GetTrack()->GetMediaCount(), SInt32(std::size(cases)));
    for (SInt32 i = 1; i <= mApp->GetTrack()->GetMediaCount(); ++i) {
        ChromatoneSet read;
        mApp->GetTrack()->GetMedia(i)->GetChromatoneSet(read);
        EXPECT_EQ(read, cases[i - 1].read) << "slide " << i;
    }
}
