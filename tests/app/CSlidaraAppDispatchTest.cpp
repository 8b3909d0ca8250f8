// Every control message of the main window and the option palette: the panel handler it
// reaches, the change it makes to the set, the preferences or the current slide, and whether
// it marks the set modified. The rows run in order on one set of two pictures.
#include "tests/app/PaletteFixture.h"

#include "app/CRecentSetsListView.h"
#include "app/CTextStyleListView.h"
#include "app/CTransListView.h"
#include "events/Events.h"
#include "events/KeyCodes.h"
#include "events/UScriptedInput.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LPopupButton.h"
#include "framework/LRadioGroupView.h"
#include "files/Files.h"
#include "framework/SysBeep.h"
#include "system/UInternetConfig.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each test starts with two pictures, slide 1 current, and one link area on that slide, selected
// in the canvas. The popup of slide files is built after both pictures are added, so that it lists
// them: item 1 is a.bmp and item 2 is b.bmp.
class CSlidaraAppDispatchTest : public PaletteFixture {
protected:
    CSlidaraAppDispatchTest()
    {
        AddPicture("a.bmp", 64, 48);
        AddPicture("b.bmp", 64, 48);
        mApp->BuildSlideFilePopup();
        MakeCurrent(1);
        Slide().AddLinkObject(Rect{4, 4, 20, 30}, 1.0, 1);
        Canvas().SelectLink(1, *mApp);
    }
    // The launcher set by a test refers to that test's local list, which is gone by now, so it
    // must not stay installed for later tests.
    ~CSlidaraAppDispatchTest() override { UInternetConfig::SetLauncher(nullptr); }

    CImageMedia& Slide() const { return *mApp->GetCurMedia(); }
    const ShowOptions& Options() const { return *mApp->GetShowOptions(); }
    const MiscPrefRec& Prefs() const { return *mApp->GetPrefs(); }
    // Gives a copy of area 1 as it is stored now. Changing the copy does not change the slide;
    // that takes SetLinkObject. A missing area is noted as a failure, and the caller then gets a
    // default record.
    ImageLinkRec Link() const
    {
        ImageLinkRec rec;
        EXPECT_TRUE(Slide().GetLinkObject(1, rec));
        return rec;
    }
    // A slide has no text layer until some text part is turned on; until then this gives a default
    // record instead of following a null pointer.
    TextLayerRec Text() const
    {
        const CTextLayer* layer = Slide().GetTextLayer();
        return layer != nullptr ? layer->GetData() : TextLayerRec();
    }
    TransStatus Turns() const
    {
        TransStatus status;
        Slide().GetTransStatus(status);
        return status;
    }
    // Changes the colour without a broadcast. The test sends the control's message itself, so a
    // message from the change would do the work too early and hide whether the later one does it.
    // Broadcasting is back on when the function returns.
    void Swatch(PaneIDT id, const RGBColor& color) const
    {
        auto& swatch = Get<LGAColorSwatchControl>(id);
        StStopBroadcasting mute(swatch);
        swatch.SetSwatchColor(color);
    }
    // Reads what the control shows, as opposed to the colour kept in the preferences or the slide,
    // so that a test can check that both agree.
    RGBColor SwatchColor(PaneIDT id) const
    {
        RGBColor color;
        Get<LGAColorSwatchControl>(id).GetSwatchColor(color);
        return color;
    }
    void Type(PaneIDT id, const std::string& text) const { Pane(id).SetDescriptor(text); }
};

// One message with what comes before and after it. Whatever prepare does to the modified flag or
// to the list of handlers is wiped before the message is sent, so the row judges the message
// alone.
struct Row {
    MessageT message;
    // An empty string is a demand too: the row fails if the message reaches a handler that the
    // fixture records.
    const char* handler;          // the handler reached; "" for a row done inline
    std::function<void()> prepare; // what the user did to the control
    std::function<void()> check;   // the change it made
    // Compared for equality, so a row with false fails when the message marks the set.
    bool marks;                    // the set is marked modified
};

constexpr RGBColor kRed{0xFFFF, 0, 0};
// The link group's radios, given to Choose together with the one to turn on.
const std::initializer_list<PaneIDT> kLinkRadios{'lkec', 'lkjc', 'lknc'};

} // namespace

// Runs the table from top to bottom on one application, and rows build on earlier ones. 'nxsl'
// goes to slide 2 and 'prsl' comes back to slide 1, which the slide rows need; 'txdl' expects the
// style that 'txnw' made; 'shon' expects the title typed for 'hded'. A row that is moved, added or
// removed can therefore change what later rows find.
TEST_F(CSlidaraAppDispatchTest, EveryMessageReachesItsAction)
{
    std::vector<std::string> launched;
    // Addresses are collected instead of opened, and true tells the caller that the launch worked.
    UInternetConfig::SetLauncher([&](std::string_view url) {
        launched.emplace_back(url);
        return true;
    });
    // Starting counts for rows that check a difference: one beep more when nothing is selected,
    // one style more after 'txnw'. Fixed numbers would depend on earlier beeps and on the styles
    // the application starts with.
    const UInt32 beeps = SysBeepCount();
    const SInt32 styles = mApp->GetTextStyleListView()->GetCount();
    const auto none = [] {};
    // Pressed at the show's first wait: a key already down when it begins is no press of it.
    const auto escape = [this] {
        // The sleeper still adds the ticks to the fixture's clock, so time goes on during the
        // show. It presses Escape at the first wait only, since the key then counts as down.
        TestClock::SetSleeper([this](UInt32 ticks) {
            mTicks += ticks;
            if (!IsKeyDown(kKeyEscape))
                UScriptedInput::PressKey(kKeyEscape);
        });
    };
    // Puts back a sleeper that only moves the clock, and lets go of Escape. If the key stayed
    // down, the next play row would find it down already and would not press it, and its show
    // would not be ended.
    const auto showEnded = [this] {
        TestClock::SetSleeper([this](UInt32 ticks) { mTicks += ticks; });
        UScriptedInput::ReleaseKey(kKeyEscape);
        EXPECT_FALSE(mApp->GetTrack()->IsShowRunning());
    };
    // Makes a check for the given tool mode. The number is captured by value because the check
    // runs long after this call has returned.
    const auto mode = [this](SInt16 expected) { return [this, expected] { EXPECT_EQ(Canvas().GetToolMode(), expected); }; };

    // Several rows undo or oppose the one before, which shows that the message made the change:
    // 'rotl' brings the rotation of 'rotr' back to 0, and 'rlim' sets the layout back from 1 to 0.
    // The nudge controls turn a button value into a step of 4: 'hdng' with 5 gives a horizontal
    // offset of 4, 'shng' with 7 a vertical offset of 4, and 'bdng' with 1 a vertical offset of
    // -4. Rows without a check still test the handler, the modified mark and the resource file.
    const std::vector<Row> rows = {
        // Main window. The play buttons play the show, which Escape ends at once.
        {'plsh', "", escape, showEnded, false},
        {'plsc', "", escape, showEnded, false},
        {'rlsc', "", [this] { Choose('rlgp', 'rlsc', {'rlim', 'rlsc'}); }, [this] { EXPECT_EQ(Options().screenLayout, 1); }, true},
        {'rlim', "", [this] { Choose('rlgp', 'rlim', {'rlim', 'rlsc'}); }, [this] { EXPECT_EQ(Options().screenLayout, 0); }, true},
        {'rotr', "", none, [this] { EXPECT_NE(Turns().rotation, 0); }, true},
        {'rotl', "", none, [this] { EXPECT_EQ(Turns().rotation, 0); }, true},
        {'flph', "", none, [this] { EXPECT_EQ(Turns().flipHorizontal, 1); }, true},
        {'flpv', "", none, [this] { EXPECT_EQ(Turns().flipVertical, 1); }, true},
        {'rect', "", none, mode(2), false},
        {'circ', "", none, mode(3), false},
        {'arow', "", none, mode(1), false},
        {'lmol', "", none, [this] { EXPECT_EQ(Canvas().GetLinkDrawMode(), 2); }, false},
        {'lmar', "", none, [this] { EXPECT_EQ(Canvas().GetLinkDrawMode(), 3); }, false},
        // The palette's frame.
        {'nxsl', "HandleNextSlide", none, [this] { EXPECT_EQ(mApp->GetTrack()->GetCurIdx(), 2); }, false},
        {'prsl', "HandlePrevSlide", none, [this] { EXPECT_EQ(mApp->GetTrack()->GetCurIdx(), 1); }, false},
        {'fusd', "HandleShowAtFinder", none, none, false},
        {'fuop', "HandleOpenFile", none, none, false},
        {'fugi', "HandleGetInfo", none, none, false},
        {'futr', "HandleDeleteFile", none, none, false},
        {'urlb', "", none, [&] { EXPECT_EQ(launched, std::vector<std::string>{CSlidaraApp::kMakerURL}); }, false},
        // Set tab: recent sets. The set is untitled: nothing to add.
        {'rsop', "HandleRecentSetsOpen", none, none, false},
        {'rsdl', "HandleRecentSetsDelete", none, none, false},
        {'rsad', "", none, [this] { EXPECT_EQ(mApp->GetRecentSetsListView()->GetCount(), 0); }, false},
        // Text styles.
        {'psze', "HandleTextSizePopup", [this] { Put('psze', 8); },
         [this] { EXPECT_EQ(Pane('esze').GetValue(), 36); }, false},
        {'esze', "HandleTextSizeEdit", none, none, false},
        {'txnw', "HandleTextNew", [this] { Type('txed', "Quote"); },
         [&] { EXPECT_EQ(mApp->GetTextStyleListView()->GetCount(), styles + 1); }, true},
        {'txmd', "HandleTextModify", [this] { mApp->GetTextStyleListView()->UnselectAllCells(); },
         [&] { EXPECT_EQ(SysBeepCount(), beeps + 1) << "nothing selected"; }, false},
        {'txdl', "HandleTextDelete", none,
         [&] { EXPECT_EQ(mApp->GetTextStyleListView()->GetCount(), styles + 1); }, true},
        // One sound for all transitions, music, timing.
        {'cpsa', "HandleSndSlideTransAllCheck", [this] { Put('cpsa', 1); },
         [this] { EXPECT_EQ(Options().oneTransSound, 1); }, true},
        {'ppsa', "HandleSndSlideTransAllPopUp", none, none, true},
        {'cpbm', "HandleSndBGMPlay", [this] { Put('cpbm', 1); }, [this] { EXPECT_EQ(Options().playMusic, 1); }, true},
        {'racd', "HandleSndBGMAudioCD", none, [this] { EXPECT_EQ(Options().musicSource, 1); }, true},
        {'rafl', "HandleSndBGMAudioFile", none, [this] { EXPECT_EQ(Options().musicSource, 2); }, true},
        {'bbma', "HandleSndBGMAdd", none, none, false},
        {'bbmd', "HandleSndBGMDel", none, none, true},
        {'bbmu', "HandleSndBGMUp", none, none, true},
        {'bbmn', "HandleSndBGMDn", none, none, true},
        {'rlnk', "HandleTimeLinks", none, [this] { EXPECT_EQ(Options().timeType, 3); }, true},
        {'ridl', "HandleTimeIdleTime", none, [this] { EXPECT_EQ(Options().timeType, 2); }, true},
        {'rclk', "HandleTimeClick", none, [this] { EXPECT_EQ(Options().timeType, 1); }, true},
        {'sidl', "HandleTimeSlider", [this] { Put('sidl', 20); },
         [this] {
             // The slider's value goes to the show's options, and the field beside it must show
             // the same number as text.
             EXPECT_EQ(Options().duration, 20);
             EXPECT_EQ(Pane('tidl').GetDescriptor(), "20");
         },
         true},
        // Preferences: not part of the set.
        {'imss', "", [this] { Put('imss', 1); }, [this] { EXPECT_TRUE(Prefs().startShowOnOpen); }, false},
        {'loop', "", [this] { Put('loop', 1); }, [this] { EXPECT_TRUE(Prefs().loopShow); }, false},
        {'svpr', "", [this] { Put('svpr', 1); }, [this] { EXPECT_TRUE(Prefs().savePreview); }, false},
        {'shin', "", [this] { Put('shin', 1); }, [this] { EXPECT_TRUE(Prefs().showSlideNumber); }, false},
        {'rand', "", [this] { Put('rand', 1); }, [this] { EXPECT_TRUE(Prefs().randomOrder); }, false},
        {'shpl', "", [this] { Put('shpl', 1); }, [this] { EXPECT_TRUE(Prefs().showController); }, false},
        {'bgcb', "", [this] { Swatch('bgcb', kRed); }, [this] { EXPECT_EQ(Options().backColor, kRed); }, true},
        {'bmsf', "HandleSelectMasterSlide", none, none, false},
        // Slide tab.
        {'trap', "HandleTransApply", [this] { mApp->GetTransListView()->SelectRow(2); },
         [this] { EXPECT_NE(Slide().GetTrans(), nullptr); }, true},
        {'trop', "HandleTransOption", none, none, false},
        {'trcl', "HandleTransClear", none, [this] { EXPECT_EQ(Slide().GetTrans(), nullptr); }, true},
        {'psum', "", [this] { Put('psum', 1); }, [this] { EXPECT_TRUE(Slide().GetUseMasterSlide()); }, true},
        {'psbc', "", [this] { Put('psbc', 1); }, [this] { EXPECT_TRUE(Slide().GetUseBackColor()); }, true},
        {'pscb', "", [this] { Swatch('pscb', kRed); },
         [this] {
             // The colour is read back from the slide, not from the swatch, which prepare has
             // already made red.
             RGBColor color;
             Slide().GetBackColor(color);
             EXPECT_EQ(color, kRed);
         },
         true},
        {'pslm', "", [this] { Put('pslm', 1); }, [this] { EXPECT_TRUE(Slide().GetLoopMovie()); }, true},
        {'psmc', "", [this] { Put('psmc', 1); }, [this] { EXPECT_TRUE(Slide().GetShowMovieController()); }, true},
        {'cpsc', "HandleSndSlideTransCurrent", [this] { Put('cpsc', 1); },
         [this] { EXPECT_TRUE(Slide().GetPlayTransSnd()); }, true},
        {'ppsc', "HandleSndSlideTransCurrent", none, none, true},
        {'cpsf', "HandleSndSlideAudioCheck", [this] { Put('cpsf', 1); },
         [this] { EXPECT_TRUE(Slide().GetPlayAudioFile()); }, true},
        {'bpsf', "HandleSndSlideAudioButton", none, none, false},
        {'stim', "", [this] { Put('stim', 1); }, [this] { EXPECT_TRUE(Slide().GetCustomTiming()); }, true},
        {'srln', "", none, [this] { EXPECT_EQ(Slide().GetTimeType(), 3); }, true},
        {'srid', "", none, [this] { EXPECT_EQ(Slide().GetTimeType(), 2); }, true},
        {'srcl', "", none, [this] { EXPECT_EQ(Slide().GetTimeType(), 1); }, true},
        {'ssid', "", [this] { Put('ssid', 12); },
         [this] {
             // This is the slide's own time. The show's duration was set to 20 by 'sidl', so 12
             // cannot come from there.
             EXPECT_EQ(Slide().GetTimeDuration(), 12);
             EXPECT_EQ(Pane('stid').GetDescriptor(), "12");
         },
         true},
        {'chnw', "", none,
         [this] {
             // The settings button is enabled in this mode, which is why the 'chst' row follows
             // before 'chof' turns the button off again.
             EXPECT_EQ(Slide().GetChromatoneMode(), 2);
             EXPECT_TRUE(Pane('chst').IsEnabled());
         },
         true},
        {'chst', "HandleChromatoneSetting", none, none, false},
        {'chof', "", none,
         [this] {
             // Mode 1 has no use for the settings button, so it must go from enabled to disabled
             // here.
             EXPECT_EQ(Slide().GetChromatoneMode(), 1);
             EXPECT_FALSE(Pane('chst').IsEnabled());
         },
         true},
        {'chpv', "", none, [this] { EXPECT_EQ(Slide().GetChromatoneMode(), 0); }, true},
        // Slide text: the first part turned on makes the layer.
        {'hdon', "HandleSlideTextChange", [this] { Put('hdon', 1); },
         [this] { EXPECT_EQ(Text().head.enabled, 1); }, true},
        {'hdov', "HandleSlideTextChange", [this] { Put('hdov', 1); },
         [this] { EXPECT_EQ(Text().head.ownStyle, 1); }, true},
        {'hdps', "HandleSlideTextChange", [this] { Put('hdps', 8); },
         [this] { EXPECT_EQ(Text().head.position, 8); }, true},
        {'hdng', "HandleSlideTextChange", [this] { Put('hdng', 5); },
         [this] { EXPECT_EQ(Text().head.hOffset, 4); }, true},
        {'hdts', "HandleSlideTextChange", [this] { Put('hdts', 2); }, none, true},
        {'hded', "HandleSlideTextInput", [this] { Type('hded', "Title"); }, none, false},
        {'shon', "HandleSlideTextChange", [this] { Put('shon', 1); },
         [this] {
             // Typing in 'hded' reached its handler but did not mark the set. The title is looked
             // for here, after a change to another text part has stored the panel.
             EXPECT_EQ(Text().subhead.enabled, 1);
             EXPECT_EQ(Text().head.text.ToString(), "Title") << "the pending typing went along";
         },
         true},
        {'shov', "HandleSlideTextChange", [this] { Put('shov', 1); },
         [this] { EXPECT_EQ(Text().subhead.ownStyle, 1); }, true},
        {'shps', "HandleSlideTextChange", [this] { Put('shps', 3); },
         [this] { EXPECT_EQ(Text().subhead.position, 3); }, true},
        {'shng', "HandleSlideTextChange", [this] { Put('shng', 7); },
         [this] { EXPECT_EQ(Text().subhead.vOffset, 4); }, true},
        {'shts', "HandleSlideTextChange", none, none, true},
        {'shed', "HandleSlideTextInput", none, none, false},
        {'bdon', "HandleSlideTextChange", [this] { Put('bdon', 1); },
         [this] { EXPECT_EQ(Text().body.enabled, 1); }, true},
        {'bdov', "HandleSlideTextChange", [this] { Put('bdov', 1); },
         [this] { EXPECT_EQ(Text().body.ownStyle, 1); }, true},
        {'bdps', "HandleSlideTextChange", [this] { Put('bdps', 4); },
         [this] { EXPECT_EQ(Text().body.position, 4); }, true},
        {'bdng', "HandleSlideTextChange", [this] { Put('bdng', 1); },
         [this] { EXPECT_EQ(Text().body.vOffset, -4); }, true},
        {'bdts', "HandleSlideTextChange", none, none, true},
        {'bded', "HandleSlideTextInput", none, none, false},
        {'bdbl', "HandleSlideTextChange", [this] { Put('bdbl', 1); },
         [this] {
             // The two bullet radios exclude each other: turning this one on must turn 'bdbd' off
             // and clear the stored bulletsOff.
             EXPECT_EQ(Pane('bdbd').GetValue(), 0);
             EXPECT_EQ(Text().body.bulletsOff, 0);
         },
         true},
        {'bdbd', "HandleSlideTextChange", [this] { Put('bdbd', 1); },
         [this] {
             // The same pair the other way round, now with bulletsOff set to 1.
             EXPECT_EQ(Pane('bdbl').GetValue(), 0);
             EXPECT_EQ(Text().body.bulletsOff, 1);
         },
         true},
        {'bled', "HandleSlideTextChange", [this] { Type('bled', "*"); },
         [this] { EXPECT_EQ(Text().body.bulletChar, '*'); }, true},
        {'rltp', "", [this] { Put('rltp', 1); },
         [this] {
             // The 'rlim' row left the screen layout at 0, so the 1 below comes from this message.
             EXPECT_EQ(Options().textOnScreen, 1);
             EXPECT_EQ(Options().screenLayout, 1) << "the text needs the screen layout";
         },
         true},
        // Link tab: the selected area's action.
        {'lknc', "HandleLinkActionSlide",
         [this] {
             // Earlier rows went to another slide and back and changed the drawing tool, so the
             // area is selected afresh and not taken to be selected still.
             Canvas().SelectLink(1, *mApp);
             // The radio comes first: a link message whose radio is not chosen does nothing, as
             // LinkActionsWaitForTheirRadio shows.
             Choose('lkgp', 'lknc', kLinkRadios);
             Type('lkne', "2");
         },
         [this] {
             // The message has to store both the kind and the target; the text "2" becomes slide
             // number 2.
             EXPECT_EQ(Link().kind, kLinkKindSlide);
             EXPECT_EQ(Link().GetTargetSlide(), 2);
         },
         true},
        {'lkne', "HandleLinkActionSlide", [this] { Type('lkne', "1"); },
         [this] { EXPECT_EQ(Link().GetTargetSlide(), 1); }, true},
        {'lkjc', "HandleLinkActionFile",
         [this] {
             Choose('lkgp', 'lkjc', kLinkRadios);
             // Item 2 of the file popup is the second picture, so the link must name b.bmp. The
             // 'lkjp' row then picks item 1 and expects a.bmp.
             Put('lkjp', 2);
         },
         [this] {
             // The area was a slide link until this row, so the kind must change along with the
             // target.
             EXPECT_EQ(Link().kind, kLinkKindFile);
             EXPECT_EQ(Link().GetTargetFileName().ToString(), "b.bmp");
         },
         true},
        {'lkjp', "HandleLinkActionFile", [this] { Put('lkjp', 1); },
         [this] { EXPECT_EQ(Link().GetTargetFileName().ToString(), "a.bmp"); }, true},
        {'lkec', "HandleLinkActionCommand",
         [this] {
             Choose('lkgp', 'lkec', kLinkRadios);
             // Item 3 of the command popup stands for 'lcFS'; the next row picks item 1 and
             // expects 'lcNS'.
             Put('lkep', 3);
         },
         [this] {
             EXPECT_EQ(Link().kind, kLinkKindCommand);
             EXPECT_EQ(Link().GetTargetCommand(), OSType('lcFS'));
         },
         true},
        {'lkep', "HandleLinkActionCommand", [this] { Put('lkep', 1); },
         [this] { EXPECT_EQ(Link().GetTargetCommand(), OSType('lcNS')); }, true},
        {'lkot', "", [this] { Put('lkot', 1); }, [this] { EXPECT_EQ(Options().highlightLinks, 1); }, true},
        {'lcLI', "", [this] { Swatch('lcLI', kRed); }, [this] { EXPECT_EQ(Prefs().linkColor, kRed); }, false},
        {'lcCI', "", [this] { Swatch('lcCI', kRed); }, [this] { EXPECT_EQ(Prefs().currentLinkColor, kRed); }, false},
        {'lcHD', "", [this] { Swatch('lcHD', kRed); }, [this] { EXPECT_EQ(Prefs().handleColor, kRed); }, false},
        {'lcFT', "", none,
         [this] {
             // The three rows before made all these colours red, so the values here can only have
             // been put back by 'lcFT'.
             EXPECT_EQ(Prefs().linkColor, (RGBColor{19635, 33915, 65025}));
             EXPECT_EQ(Prefs().currentLinkColor, (RGBColor{62220, 19380, 23715}));
             EXPECT_EQ(Prefs().handleColor, (RGBColor{18870, 20145, 61455}));
             // The swatch must follow the preference, or the panel would go on showing red.
             EXPECT_EQ(SwatchColor('lcHD'), (RGBColor{18870, 20145, 61455}));
         },
         false},
        {'icap', "", [this] { Type('icap', "Harbour"); },
         [this] { EXPECT_EQ(Slide().GetImageCaption().ToString(), "Harbour"); }, true},
        {'ides', "", [this] { Type('ides', "At dawn\nin June"); },
         [this] { EXPECT_EQ(Slide().GetImageDescription().ToString(), "At dawn\rin June") << "lines end in CR"; },
         true},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(FourCCToString(row.message));
        // The order of these steps matters. Prepare may itself mark the set or reach a handler, so
        // the flag and the list are cleared after it and just before the message.
        row.prepare();
        CSlidaraApp::SetDirty(false);
        mApp->reached.clear();
        // Makes another resource file current, so that the check after Send proves that the
        // message brought the application's file back and did not merely find it there.
        UseResFile(0);
        Send(row.message);
        EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
        // The whole list is compared: one name means that this handler was reached once and no
        // other recorded one was, so a handler called twice fails the row.
        const std::vector<std::string> expected =
            *row.handler == '\0' ? std::vector<std::string>{} : std::vector<std::string>{row.handler};
        EXPECT_EQ(mApp->reached, expected);
        row.check();
        // Rows for preferences, tools and moving between slides expect false here, as those are
        // not changes to the set.
        EXPECT_EQ(CSlidaraApp::sSetDirty, row.marks);
    }
}

// Refreshing the panel from the selected area sets the same controls that a user would. If those
// changes were taken for the user's, the refresh would write the panel's old state into the link
// and mark the set modified.
TEST_F(CSlidaraAppDispatchTest, TheLinkTabsRefreshSendsNothingBack)
{
    // The area goes to slide 2 while the panel shows a file link.
    ImageLinkRec rec = Link();
    // Link gives a copy, so the changed record has to be stored again below.
    rec.kind = kLinkKindSlide;
    rec.SetTargetSlide(2);
    Slide().SetLinkObject(1, rec);
    // The panel is left out of step with the area on purpose; a panel that agreed already would
    // give the refresh nothing to change.
    Put('lkjc', 1);
    Put('lkjp', 2);
    CSlidaraApp::SetDirty(false);
    mApp->reached.clear();
    UseResFile(0);
    // Control messages make the application's resource file current. The file being the same after
    // the refresh is one more sign that no message was handled.
    const SInt16 before = CurResFile();

    // The panel must follow the area, to the slide radio and the number 2, and the area must stay
    // as it is.
    mApp->UpdateMetaOptionControls();
    EXPECT_EQ(Get<LRadioGroupView>('lkgp').GetCurrentRadioID(), PaneIDT('lknc'));
    EXPECT_EQ(Pane('lkne').GetValue(), 2);
    EXPECT_TRUE(mApp->reached.empty());
    EXPECT_EQ(Link().kind, kLinkKindSlide);
    EXPECT_EQ(Link().GetTargetSlide(), 2);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(CurResFile(), before);

    // A message without a row does nothing but make the application's resources current.
    Send('zzzz');
    // An unknown message still goes through the step that sets the resource file, in contrast to
    // the refresh above.
    EXPECT_EQ(CurResFile(), mApp->GetAppResRef());
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
}

// Switching between two radios concerns both: one goes on and the other goes off. A message from
// the one that went off must be ignored, or it would store a state the user did not choose.
TEST_F(CSlidaraAppDispatchTest, BulletRadiosActOnlyWhenTurnedOn)
{
    // The body part is turned on first, so that there is a text layer whose bullet setting can be
    // compared.
    Put('bdon', 1);
    Send('bdon');
    Put('bdbl', 1);
    Send('bdbl');
    const TextLayerRec before = Text();
    mApp->reached.clear();
    // Value 0 makes 'bdbd' the radio that went off when its message arrives.
    Put('bdbd', 0);
    Send('bdbd');
    EXPECT_TRUE(mApp->reached.empty());
    EXPECT_EQ(Text().body.bulletsOff, before.body.bulletsOff);
    // The ignored message must not touch the other radio either.
    EXPECT_EQ(Pane('bdbl').GetValue(), 1);
}

// The field and the popups beside the link radios each belong to one radio. Changing one whose
// radio is not chosen must not turn the link into that kind: with the command radio on, the slide
// number and file popup are ignored, and with the slide radio on, the command popup is.
TEST_F(CSlidaraAppDispatchTest, LinkActionsWaitForTheirRadio)
{
    const ImageLinkRec before = Link();
    mApp->reached.clear();
    Choose('lkgp', 'lkec', kLinkRadios);
    Send('lkne');
    Send('lkjp');
    Choose('lkgp', 'lknc', kLinkRadios);
    Send('lkep');
    EXPECT_TRUE(mApp->reached.empty());
    EXPECT_EQ(Link().kind, before.kind);
}

// The link panel's popup shows the real name of a file whose name is too long to store; a link
// to it keeps the name the file is stored under, and finds its slide by that long name whatever
// inode the stored name carries (the file saved anew, a set stored in the earlier form).
TEST_F(CSlidaraAppDispatchTest, LinkTargetsShowAndFindLongNames)
{
    // In UTF-8 this name is longer than the 63 bytes a stored name can have, and it has letters of
    // more than one byte, so both the shortening and the popup's full text are put to use.
    const std::string longName = "Ünïcødé — Sommerferien am großen See mit der ganzen Familie, Bild 001.bmp";
    AddPicture(longName, 64, 48);
    // The popup was built for two pictures, so it has to be built again to list the third.
    mApp->BuildSlideFilePopup();
    Canvas().SelectLink(1, *mApp);
    auto& files = Get<LPopupButton>('lkjp');
    ASSERT_EQ(files.GetMenuItemCount(), 3);
    EXPECT_EQ(files.GetMenuItemText(3), longName);

    Choose('lkgp', 'lkjc', kLinkRadios);
    Put('lkjp', 3);
    Send('lkjp');
    FSSpec file;
    mApp->GetTrack()->GetMedia(3)->GetFile(file);
    // The link holds the name from the file's FSSpec, not the longer text that the popup shows for
    // the same file.
    EXPECT_EQ(Link().GetTargetFileName(), Str255(file.name));
    {
        // Moves the popup off the target without a message; with one, the link would be changed to
        // item 1. The refresh then has to find item 3 from the stored name.
        StStopBroadcasting mute(files);
        files.SetValue(1);
    }
    mApp->UpdateMetaOptionControls();
    EXPECT_EQ(files.GetValue(), 3) << "the link's target is selected";

    // The file saved anew by its editor: another inode in its stored name.
    const fs::path path = *FSpGetPath(file);
    // Copying and renaming over the old path leaves the name alone but gives the file another
    // inode. Writing into the existing file would keep the inode and test nothing.
    fs::copy_file(path, path.string() + ".new");
    fs::rename(path.string() + ".new", path);
    FSSpec saved;
    ASSERT_EQ(FSpFromPath(path, saved), noErr);
    // The stored name carries the inode, so the same path now gives a different one. Without this
    // difference the search below would be a plain comparison of equal names.
    ASSERT_NE(saved.name, file.name);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Room for the longest tag: "#", 16 hex digits, ".bmp" and the closing zero make 22 bytes.
    char tag[24];
    std::snprintf(tag, sizeof tag, "#%llX.bmp", static_cast<unsigned long long>(st.st_ino));
    // Builds the earlier form of a stored name: the start of the long name, then the tag, within
    // 63 bytes. For an inode of 0x1A2B the tag is "#1A2B.bmp", 9 bytes, which leaves at most 54
    // for the start.
    const std::string earlier = longName.substr(0, TextEncoding::CutLength(longName, 63 - std::strlen(tag))) + tag;
    // Both forms carry the new inode, while the slide was added under the old one. Each must still
    // lead to slide 3.
    for (const Str255& target : {Str255(saved.name), Str255(earlier)}) {
        SCOPED_TRACE(target.ToString());
        EXPECT_EQ(mApp->GetTrack()->FindLinkFile(target), 3);
    }
}
