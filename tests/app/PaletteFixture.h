// The main window and the option palette as the New command builds them, with an application
// object that notes which panel handler a control message reaches. Handlers that open a
// chooser, a dialog or the desktop are only noted; the others also run.
#pragma once

#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"
#include "tests/engine/TrackTestSupport.h"

#include "framework/LControl.h"
#include "framework/LRadioGroupView.h"
#include "framework/LWindow.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// The canvas with a way to select a link area as a click on it would.
class SelectingPreview : public CPreviewView {
public:
    using CPreviewView::CPreviewView;
    // Sets the inherited selection field directly, so no mouse event is needed. The item is stored
    // before the controls are updated, so an update that looks at the selection finds the new one.
    void SelectLink(SInt16 item, CSlidaraApp& app)
    {
        mCurrentLinkItem = item;
        app.UpdateMetaOptionControls();
    }
};

// Each probed handler writes its own name to reached and then, unless the name stands in noted,
// runs the real handler of CSlidaraApp. A test sends a message and reads reached to learn where it
// was routed.
class ProbeApp : public CSlidaraApp {
public:
    // Names in call order, one entry per call, repeats included. Nothing here empties it, so a
    // test interested in one message clears it first or looks at the last entry.
    std::vector<std::string> reached;
    // Handlers that only note their call.
    std::set<std::string> noted{"HandleSndBGMAdd",    "HandleSelectMasterSlide", "HandleSndSlideAudioButton",
                                "HandleTransOption",  "HandleGetInfo",           "HandleDeleteFile",
                                "HandleShowAtFinder", "HandleOpenFile",          "HandleChromatoneSetting",
                                "HandleRecentSetsOpen"};

// The name is both the method and, through #name, the text looked up in noted, so an entry there
// must be spelled exactly like its handler or the real one runs. The name is recorded before the
// base call, so handlers reached from inside it come later in the list. HandleGetInfo is recorded
// and stops; HandlePrevSlide is recorded and runs.
#define PROBE(name)                                                                                                  \
    void name() override                                                                                             \
    {                                                                                                                \
        reached.emplace_back(#name);                                                                                 \
        if (noted.count(#name) == 0)                                                                                 \
            CSlidaraApp::name();                                                                                     \
    }
    PROBE(HandlePrevSlide)
    PROBE(HandleNextSlide)
    PROBE(HandleShowAtFinder)
    PROBE(HandleOpenFile)
    PROBE(HandleGetInfo)
    PROBE(HandleDeleteFile)
    PROBE(HandleRecentSetsOpen)
    PROBE(HandleRecentSetsDelete)
    PROBE(HandleTextSizePopup)
    PROBE(HandleTextSizeEdit)
    PROBE(HandleTextModify)
    PROBE(HandleTextNew)
    PROBE(HandleTextDelete)
    PROBE(HandleSndSlideTransAllCheck)
    PROBE(HandleSndSlideTransAllPopUp)
    PROBE(HandleSndBGMPlay)
    PROBE(HandleSndBGMAudioCD)
    PROBE(HandleSndBGMAudioFile)
    PROBE(HandleSndBGMAdd)
    PROBE(HandleSndBGMDel)
    PROBE(HandleSndBGMUp)
    PROBE(HandleSndBGMDn)
    PROBE(HandleTimeClick)
    PROBE(HandleTimeIdleTime)
    PROBE(HandleTimeLinks)
    PROBE(HandleTimeSlider)
    PROBE(HandleSelectMasterSlide)
    PROBE(HandleTransClear)
    PROBE(HandleTransApply)
    PROBE(HandleTransOption)
    PROBE(HandleSndSlideAudioCheck)
    PROBE(HandleSndSlideAudioButton)
    PROBE(HandleSlideTextInput)
    PROBE(HandleLinkActionCommand)
    PROBE(HandleLinkActionFile)
    PROBE(HandleLinkActionSlide)
    PROBE(HandleChromatoneSetting)
#undef PROBE
    void HandleSndSlideTransCurrent(MessageT message) override
    {
        // Written out because PROBE makes only handlers without a parameter. This one and
        // HandleSlideTextChange do not look at noted: they run the real handler whatever the set
        // holds.
        reached.emplace_back("HandleSndSlideTransCurrent");
        CSlidaraApp::HandleSndSlideTransCurrent(message);
    }
    void HandleSlideTextChange(MessageT message) override
    {
        reached.emplace_back("HandleSlideTextChange");
        CSlidaraApp::HandleSlideTextChange(message);
    }
};

class PaletteFixture : public ::testing::Test {
protected:
    // The order matters: clock, resource file and pane classes must be in place before the New
    // command builds the windows from them.
    PaletteFixture()
    {
        // The splash animates on a clock that runs only as fast as it is asked to wait.
        TestClock::Install([this] { return mTicks; });
        // A wait of 30 ticks moves mTicks from 0 to 30 at once, without real time passing. Both
        // lambdas hold this, so the destructor has to take them out again.
        TestClock::SetSleeper([this](UInt32 ticks) { mTicks += ticks; });
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        CSlidaraApp::RegisterClasses();
        // Registered after the application's own classes and under the ID of CPreviewView, so that
        // a layout asking for the ordinary canvas gets a SelectingPreview. Canvas() depends on
        // this.
        URegistrar::RegisterClass<SelectingPreview>(CPreviewView::class_ID);
        mApp = std::make_unique<ProbeApp>();
        mApp->ObeyCommand(cmd_New, nullptr);
    }
    // Unused modal answers are dropped so that they do not reach the next test. The application
    // goes while its resource file and the clock are still there.
    ~PaletteFixture() override
    {
        UModalScript::Clear();
        mApp.reset();
        CloseResFile(mResRef);
        TestClock::SetSleeper(nullptr);
        TestClock::Uninstall();
        // The class registry outlives the fixture: registering again gives the ID of CPreviewView
        // back to the ordinary canvas.
        CSlidaraApp::RegisterClasses();
    }

    LWindow& Palette() const { return *mApp->GetOptionPalette(); }
    LWindow& Main() const { return *mApp->GetMainWindow(); }
    // A pane of either window.
    LPane& Pane(PaneIDT id) const
    {
        // The palette is searched first, so it wins if both windows have a pane with this ID.
        LPane* pane = Palette().FindPaneByID(id);
        if (pane == nullptr)
            pane = Main().FindPaneByID(id);
        EXPECT_NE(pane, nullptr) << std::string(FourCCToString(id));
        return *pane;
    }
    template <class T>
    T& Get(PaneIDT id) const
    {
        // A pane of another class makes the reference cast throw std::bad_cast, which ends the
        // test as a failure.
        return dynamic_cast<T&>(Pane(id));
    }
    // The control takes the value without telling anyone.
    void Put(PaneIDT id, SInt32 value) const
    {
        LPane& pane = Pane(id);
        // Muted until the function returns, which covers SetValue. To act like a user, a test puts
        // the value and then calls Send.
        StStopBroadcasting mute(dynamic_cast<LBroadcaster&>(pane));
        pane.SetValue(value);
    }
    // The group's radio turns on, without a message from any of its radios.
    void Choose(PaneIDT group, PaneIDT radio, std::initializer_list<PaneIDT> radios) const
    {
        // The group itself hears its radios: only the application is kept out.
        for (PaneIDT id : radios)
            dynamic_cast<LBroadcaster&>(Pane(id)).RemoveListener(mApp.get());
        // The group still hears its radios and can keep its own state in step. List every radio
        // that may change: one left out still reports to the application. Each one listed ends up
        // with the application as a listener, so name only radios it listened to before.
        dynamic_cast<LRadioGroupView&>(Pane(group)).SetCurrentRadioID(radio);
        for (PaneIDT id : radios)
            dynamic_cast<LBroadcaster&>(Pane(id)).AddListener(mApp.get());
    }
    // Goes straight to the application with a null parameter and no pane behind it, so whatever a
    // handler reads from a control must be put there beforehand.
    void Send(MessageT message) const { mApp->ListenToMessage(message, nullptr); }

    // Writes a real picture file into the test's folder and appends it as a slide. Slides count
    // from 1, so the count after adding is the new slide's index. The track owns the slide; the
    // pointer is only borrowed.
    CImageMedia* AddPicture(const std::string& name, int width = 8, int height = 6)
    {
        CImageTrack& track = *mApp->GetTrack();
        track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(WritePicture(mFolder, name, width, height)));
        return track.GetMedia(track.GetMediaCount());
    }
    CImageMedia* AddTextSlide()
    {
        CImageTrack& track = *mApp->GetTrack();
        track.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(true));
        return track.GetMedia(track.GetMediaCount());
    }
    // The table is updated first so that slides added since the last update have cells to select.
    // The slide index is the second coordinate of the cell; the first stays 1.
    void MakeCurrent(SInt32 index)
    {
        mApp->GetThumbListView()->UpdateTable();
        mApp->GetThumbListView()->SelectCell(STableCell(1, TableIndexT(index)));
    }
    SelectingPreview& Canvas() const { return dynamic_cast<SelectingPreview&>(*mApp->GetPreview()); }

    // The clock's time, moved only by the sleeper.
    UInt32 mTicks = 0;
    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<ProbeApp> mApp;
};
