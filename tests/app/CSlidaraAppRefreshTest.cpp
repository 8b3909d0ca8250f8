// The refresh of the option palette and the main window's buttons: what each control shows
// and whether it can act, for a picture, a movie, a text-only slide and no slide.
#include "tests/app/PaletteFixture.h"

#include "app/CTransListView.h"
#include "framework/LBevelButton.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LPopupButton.h"
#include "framework/LSlider.h"
#include "resources/StringResources.h"
#include "tests/support/FFmpegTool.h"

namespace {

enum ESlide { kPicture, kMovie, kTextOnly, kNone };

struct EnabledRow {
    PaneIDT pane;
    bool enabled[4]; // picture (slide 1 of 3), movie (2), text only (3), no slide
};

class CSlidaraAppRefreshTest : public PaletteFixture {
protected:
    CSlidaraAppRefreshTest()
    {
        AddPicture("a.bmp", 64, 48);
        const auto path = mFolder / "clip.mov";
        EXPECT_TRUE(RunFFmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x48:r=10:d=1", "-c:v", "png"}, path));
        FSSpec movie;
        EXPECT_EQ(FSpFromPath(path, movie), noErr);
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(movie));
        AddTextSlide();
        mApp->GetThumbListView()->UpdateTable();
    }
    void Show(ESlide which)
    {
        if (which == kNone) {
            mApp->GetThumbListView()->UnselectAllCells();
            mApp->SetCurMedia(nullptr);
        } else {
            MakeCurrent(SInt32(which) + 1);
        }
    }
};

} // namespace

TEST_F(CSlidaraAppRefreshTest, ControlsFollowTheCurrentSlide)
{
    ASSERT_TRUE(mApp->GetTrack()->GetMedia(2)->IsMovie());
    const std::vector<EnabledRow> rows = {
        // Slide tab.
        {'trcl', {false, false, false, false}},
        {'trap', {true, true, true, false}},
        {'trop', {false, false, false, false}},
        {'psum', {true, true, true, false}},
        {'psbc', {true, true, true, false}},
        {'pscb', {true, true, true, false}},
        {'pslm', {true, true, true, false}},
        {'cpsc', {true, true, true, false}},
        {'ppsc', {true, true, true, false}},
        {'cpsf', {true, true, true, false}},
        {'bpsf', {true, true, true, false}},
        {'stim', {true, true, true, false}},
        {'gchr', {true, true, true, false}},
        {'chst', {false, false, false, false}},
        // Slide-text tab: a movie has no text layer.
        {'hdon', {true, false, true, false}},
        {'shon', {true, false, true, false}},
        {'bdon', {true, false, true, false}},
        // Link tab: no area is selected.
        {'lkec', {false, false, false, false}},
        {'lkep', {false, false, false, false}},
        {'lkjc', {false, false, false, false}},
        {'lkjp', {false, false, false, false}},
        {'lknc', {false, false, false, false}},
        {'lkne', {false, false, false, false}},
        {'icap', {true, true, true, false}},
        {'ides', {true, true, true, false}},
        // The palette's frame.
        {'prsl', {false, true, true, false}},
        {'nxsl', {true, true, false, false}},
        {'fusd', {true, true, true, false}},
        {'fuop', {true, true, true, false}},
        {'futr', {true, true, true, false}},
        {'fugi', {false, false, false, false}},
        // Main window: the link tools, turning, and playing (the set has slides).
        {'arow', {true, true, true, false}},
        {'rect', {true, true, true, false}},
        {'circ', {true, true, true, false}},
        {'rotl', {true, false, false, false}},
        {'rotr', {true, false, false, false}},
        {'flph', {true, false, false, false}},
        {'flpv', {true, false, false, false}},
        {'plsh', {true, true, true, true}},
        {'plsc', {true, true, true, true}},
    };
    // The title of the audio button of a slide without an audio file.
    Str255 noAudio;
    GetIndString(noAudio, CEngineHost::kStringListMisc, 18);
    ASSERT_FALSE(noAudio.IsEmpty());

    for (ESlide which : {kPicture, kMovie, kTextOnly, kNone, kPicture}) {
        SCOPED_TRACE(which);
        Show(which);
        for (const EnabledRow& row : rows)
            EXPECT_EQ(Pane(row.pane).IsEnabled(), row.enabled[which]) << FourCCToString(row.pane);
        EXPECT_EQ(Pane('bpsf').GetDescriptor(), which == kNone ? std::string() : noAudio.ToString());
        EXPECT_FALSE(Pane('fugi').IsVisible());
        EXPECT_FALSE(Pane('psmc').IsVisible());
        if (which == kNone) {
            RGBColor color{1, 1, 1};
            Get<LGAColorSwatchControl>('pscb').GetSwatchColor(color);
            EXPECT_EQ(color, (RGBColor{0, 0, 0}));
            EXPECT_EQ(Pane('icap').GetDescriptor(), "");
        }
    }
}

TEST_F(CSlidaraAppRefreshTest, TheSlideTabShowsTheSlidesSettings)
{
    CImageMedia& slide = *mApp->GetTrack()->GetMedia(1);
    slide.SetUseBackColor(true);
    slide.SetBackColor(RGBColor{0x1111, 0x2222, 0x3333});
    slide.SetCustomTiming(true);
    slide.SetTimeType(2);
    slide.SetTimeDuration(42);
    slide.SetChromatoneMode(2);
    slide.SetPlayAudioFile(true);
    slide.SetAudioFile(WritePicture(mFolder, "tune.wav"));
    slide.SetImageCaption(Str255("Harbour"));
    CSlidaraApp::SetDirty(false);
    Show(kPicture);

    EXPECT_EQ(Pane('psbc').GetValue(), 1);
    RGBColor color;
    Get<LGAColorSwatchControl>('pscb').GetSwatchColor(color);
    EXPECT_EQ(color, (RGBColor{0x1111, 0x2222, 0x3333}));
    EXPECT_EQ(Pane('stim').GetValue(), 1);
    EXPECT_EQ(Get<LRadioGroupView>('stmg').GetCurrentRadioID(), PaneIDT('srid'));
    EXPECT_EQ(Pane('ssid').GetValue(), 42);
    EXPECT_EQ(Pane('stid').GetDescriptor(), "42");
    EXPECT_EQ(Get<LRadioGroupView>('gchr').GetCurrentRadioID(), PaneIDT('chnw'));
    EXPECT_EQ(Pane('chst').IsEnabled(), true);
    EXPECT_EQ(Pane('cpsf').GetValue(), 1);
    EXPECT_EQ(Pane('bpsf').GetDescriptor(), "tune.wav");
    EXPECT_EQ(Pane('icap').GetDescriptor(), "Harbour");
    // Showing a slide is no change of it.
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
}

TEST_F(CSlidaraAppRefreshTest, TransitionButtonsFollowTheSelectedRow)
{
    Show(kPicture);
    CTransListView& list = *mApp->GetTransListView();
    ASSERT_GE(list.GetCount(), 3);
    // No transition: Apply even without a row.
    list.UnselectAllCells();
    mApp->UpdateTransControls(nullptr);
    EXPECT_TRUE(Pane('trap').IsEnabled());
    EXPECT_FALSE(Pane('trcl').IsEnabled());

    list.SelectRow(2);
    Send('trap');
    ASSERT_NE(mApp->GetCurMedia()->GetTrans(), nullptr);
    // The slide's own effect: its options, not Apply.
    EXPECT_TRUE(Pane('trcl').IsEnabled());
    EXPECT_TRUE(Pane('trop').IsEnabled());
    EXPECT_FALSE(Pane('trap').IsEnabled());
    // Another effect: Apply, not its options.
    list.SelectRow(3);
    EXPECT_TRUE(Pane('trap').IsEnabled());
    EXPECT_FALSE(Pane('trop').IsEnabled());
    // The slide becoming current again selects its effect.
    Show(kMovie);
    Show(kPicture);
    EXPECT_EQ(list.GetSelectedRow(), 2u);
    EXPECT_TRUE(Pane('trop').IsEnabled());
}

TEST_F(CSlidaraAppRefreshTest, SetPanelsShowTheSet)
{
    ShowOptions& options = *mApp->GetShowOptions();
    options.timeType = 2;
    options.duration = 17;
    options.playMusic = 1;
    options.musicSource = 2;
    options.textOnScreen = 1;
    options.screenLayout = 1;
    options.highlightLinks = 1;
    mApp->GetPrefs()->loopShow = true;
    mApp->GetPrefs()->linkColor = RGBColor{1, 2, 3};
    mApp->UpdateBGMControls();
    mApp->UpdateTimingControls();
    mApp->UpdatePrefsControls();
    Show(kPicture);

    EXPECT_EQ(Get<LRadioGroupView>('tmgp').GetCurrentRadioID(), PaneIDT('ridl'));
    EXPECT_EQ(Pane('sidl').GetValue(), 17);
    EXPECT_EQ(Pane('tidl').GetDescriptor(), "17");
    EXPECT_EQ(Pane('cpbm').GetValue(), 1);
    EXPECT_EQ(Get<LRadioGroupView>('bmgp').GetCurrentRadioID(), PaneIDT('rafl'));
    // Nothing selected in the music list: nothing to delete or move.
    for (PaneIDT id : {'bbmd', 'bbmu', 'bbmn'})
        EXPECT_FALSE(Pane(id).IsEnabled()) << FourCCToString(id);
    EXPECT_EQ(Pane('loop').GetValue(), 1);
    RGBColor color;
    Get<LGAColorSwatchControl>('lcLI').GetSwatchColor(color);
    EXPECT_EQ(color, (RGBColor{1, 2, 3}));
    EXPECT_EQ(Pane('rltp').GetValue(), 1);
    EXPECT_EQ(Get<LRadioGroupView>('rlgp').GetCurrentRadioID(), PaneIDT('rlsc'));
    EXPECT_EQ(Pane('lkot').GetValue(), 1);
    // Right after start-up the recent sets cannot be opened or deleted, nor an audio CD used.
    EXPECT_FALSE(Pane('rsop').IsEnabled());
    EXPECT_FALSE(Pane('rsdl').IsEnabled());
    EXPECT_FALSE(Pane('rsad').IsEnabled()) << "an untitled set cannot be listed";
    EXPECT_FALSE(Pane('racd').IsEnabled());
}

TEST_F(CSlidaraAppRefreshTest, TheStylePopupsListTheSetsStyles)
{
    auto& heading = Get<LPopupButton>('hdts');
    const SInt32 styles = mApp->GetTextStyleList()->GetCount();
    EXPECT_EQ(heading.GetMenuItemCount(), styles);
    Pane('txed').SetDescriptor("Caption & <b>Notes</b>");
    Send('txnw');
    for (PaneIDT id : {'hdts', 'shts', 'bdts'}) {
        auto& popup = Get<LPopupButton>(id);
        ASSERT_EQ(popup.GetMenuItemCount(), styles + 1);
        EXPECT_EQ(popup.GetMenuItemText(SInt16(styles + 1)), "Caption & <b>Notes</b>");
    }
    // The link panel's popup lists the slides' file names, text-only slides none.
    mApp->BuildSlideFilePopup();
    auto& files = Get<LPopupButton>('lkjp');
    ASSERT_EQ(files.GetMenuItemCount(), 2);
    EXPECT_EQ(files.GetMenuItemText(1), "a.bmp");
    EXPECT_EQ(files.GetMenuItemText(2), "clip.mov");
}
