// The option palette: built once with the main window, every pane that a handler or a
// refresher touches kept in the application object, and placed where the preferences say.
#include "app/CBGMListView.h"
#include "app/CNudgeControl.h"
#include "app/CRecentSetsListView.h"
#include "app/CSlidaraApp.h"
#include "app/CTextPosControl.h"
#include "app/CTextStyleGroupView.h"
#include "app/CTextStyleListView.h"
#include "app/CTransListView.h"

#include "framework/LBevelButton.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LMultiPanelView.h"
#include "framework/LPictureControl.h"
#include "framework/LPopupButton.h"
#include "framework/LPushButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LTabsControl.h"
#include "framework/LWindow.h"
#include "quickdraw/Screens.h"
#include "toolbox/LException.h"

#include <algorithm>

namespace {

// Panels of 'opmp', 'lpan' and 'mpan'.
constexpr UInt16 kSetPanel = 1;
constexpr UInt16 kSlidePanel = 2;
constexpr UInt16 kSlideTextPanel = 3;
constexpr UInt16 kLinkPanel = 4;
// Numbering starts again in each multi-panel view: 1 is kSetPanel in 'opmp', kRecentSetsPanel in
// 'lpan' and kTextStylePanel in 'mpan'. An index means something only together with its view.
constexpr UInt16 kRecentSetsPanel = 1;
constexpr UInt16 kTextStylePanel = 1;
constexpr UInt16 kSoundPanel = 2;
constexpr UInt16 kMusicPanel = 3;
constexpr UInt16 kTimingPanel = 4;
constexpr UInt16 kPrefsPanel = 5;

// The Appearance Manager's rounded bevel, as the bevel-kind data of a bevel button.
constexpr FourCharCode kBevelKindTag = 'bebk';
constexpr SInt16 kRoundedBevel = 15;

// Space the main window keeps from the palette beside it.
constexpr SInt16 kGapToPalette = 8;

// Takes the broadcaster base class, so that push buttons, sliders, edit fields and the palette's
// own controls can all be registered through one call.
void Listen(LBroadcaster* control, LListener* listener)
{
    control->AddListener(listener);
}

// The panel, built now with its panes.
LView& Panel(LMultiPanelView& panels, UInt16 index)
{
    LView* panel = panels.GetPanel(index);
    // A layout without the panel ends the whole build: the exception passes through the handler in
    // BuildOptionPalette, which drops the half-filled pane record.
    if (panel == nullptr)
        Throw_(err_NilPointer, "the option palette lacks panel " + std::to_string(index));
    return *panel;
}

} // namespace

// Works from the outside in: the window, then its outer panels, then the two panel views nested in
// the set panel, and last the buttons outside the panels. The Fetch methods write their pane
// pointers straight into mPalette, while mOptionPalette is set only when every step has succeeded.
void CSlidaraApp::BuildOptionPalette()
{
    // The local owner deletes the window if any later step throws.
    std::unique_ptr<LWindow> palette(LWindow::CreateWindow(kOptionPaletteLayoutID, this));
    OptionPalettePanes& p = mPalette;
    try {
        p.tabs = palette->FetchPaneByID<LTabsControl>('optb');
        p.panels = palette->FetchPaneByID<LMultiPanelView>('opmp');
        // Panels have to exist before panes inside them can be fetched, so each multi-panel view
        // creates its panels before the first Panel call on it.
        p.panels->CreateAllPanels();

        LView& setPanel = Panel(*p.panels, kSetPanel);
        p.listTabs = setPanel.FetchPaneByID<LTabsControl>('ltab');
        p.listPanels = setPanel.FetchPaneByID<LMultiPanelView>('lpan');
        p.listPanels->CreateAllPanels();
        FetchRecentSetsPanel(Panel(*p.listPanels, kRecentSetsPanel));

        p.setTabs = setPanel.FetchPaneByID<LTabsControl>('mtab');
        p.setPanels = setPanel.FetchPaneByID<LMultiPanelView>('mpan');
        p.setPanels->CreateAllPanels();
        FetchTextStylePanel(Panel(*p.setPanels, kTextStylePanel));
        FetchSoundPanel(Panel(*p.setPanels, kSoundPanel));
        FetchMusicPanel(Panel(*p.setPanels, kMusicPanel));
        FetchTimingPanel(Panel(*p.setPanels, kTimingPanel));
        FetchPrefsPanel(Panel(*p.setPanels, kPrefsPanel));
        // Leaves only the text style panel unhidden. This comes before the tab value is set below,
        // because hiding afterwards would also hide the timing panel that the tab has just brought
        // up.
        for (UInt16 i : {kSoundPanel, kMusicPanel, kTimingPanel, kPrefsPanel})
            Panel(*p.setPanels, i).Hide();
        // The tabs switch their panels: the set's timing comes first.
        p.setTabs->SetValue(kTimingPanel);

        FetchSlidePanel(Panel(*p.panels, kSlidePanel));
        FetchSlideTextPanel(Panel(*p.panels, kSlideTextPanel));
        FetchLinkPanel(Panel(*p.panels, kLinkPanel));
        // The set panel is left out of this list, so it is the outer panel the palette starts
        // with.
        for (UInt16 i : {kSlidePanel, kSlideTextPanel, kLinkPanel})
            Panel(*p.panels, i).Hide();

        FetchPaletteButtons(*palette);
    } catch (...) {
        // The pointers gathered so far lead into the window, which is deleted when the rethrow
        // leaves this method. Clearing them first keeps mPalette from pointing at panes that are
        // gone.
        mPalette = {};
        throw;
    }
    // Ends the local ownership; without the release the window would be deleted on return.
    mOptionPalette = palette.release();
}

void CSlidaraApp::FetchRecentSetsPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.recentList = panel.FetchPaneByID<CRecentSetsListView>('rsls');
    p.recentList->SetApp(this);
    // The list gets the address of the preferences' own array, not a copy, and gets it before
    // UpdateTable runs. Without a preference handler this step is skipped and the list is still
    // updated.
    if (mPrefHandler != nullptr)
        p.recentList->SetRecentSetsAry(&mPrefHandler->mRecentSets);
    p.recentList->UpdateTable();
    p.recentOpen = panel.FetchPaneByID<LPushButton>('rsop');
    p.recentDelete = panel.FetchPaneByID<LPushButton>('rsdl');
    p.recentAdd = panel.FetchPaneByID<LPushButton>('rsad');
    for (LControl* button : {p.recentOpen, p.recentDelete, p.recentAdd})
        Listen(button, this);
    // Open and Delete start disabled, while Add stays available from the start.
    p.recentOpen->Disable();
    p.recentDelete->Disable();
}

// Fetches the panes that edit a text style and then the list of styles. The order matters towards
// the end: buttons and face group are made ready before the list is connected to the application.
void CSlidaraApp::FetchTextStylePanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.styleFont = panel.FetchPaneByID<LPopupButton>('pfnt');
    p.styleSizeMenu = panel.FetchPaneByID<LPopupButton>('psze');
    // The size can come from this menu or from the edit field below, so both are registered.
    Listen(p.styleSizeMenu, this);
    p.styleFace = panel.FetchPaneByID<CTextStyleGroupView>('tsgp');
    p.styleSize = panel.FetchPaneByID<LEditText>('esze');
    Listen(p.styleSize, this);
    p.styleColor = panel.FetchPaneByID<LGAColorSwatchControl>('ctxt');
    p.styleName = panel.FetchPaneByID<LEditText>('txed');
    p.styleModify = panel.FetchPaneByID<LPushButton>('txmd');
    p.styleNew = panel.FetchPaneByID<LPushButton>('txnw');
    p.styleDelete = panel.FetchPaneByID<LPushButton>('txdl');
    for (LControl* button : {p.styleModify, p.styleNew, p.styleDelete})
        Listen(button, this);
    // Modify and Delete act on the selected style: none is selected yet.
    p.styleModify->Disable();
    p.styleDelete->Disable();
    // The face buttons first: the list's selection notice shows a style with them.
    p.styleFace->InitMore();
    p.styleList = panel.FetchPaneByID<CTextStyleListView>('txls');
    p.styleList->SetApp(this);
    // Read after the list is connected, so it records the size the field shows once this setup is
    // done.
    mShownTextSize = p.styleSize->GetValue();
}

void CSlidaraApp::FetchSoundPanel(LView& panel)
{
    mPalette.allSound = panel.FetchPaneByID<LCheckBox>('cpsa');
    mPalette.allSoundMenu = panel.FetchPaneByID<LPopupButton>('ppsa');
    Listen(mPalette.allSound, this);
    Listen(mPalette.allSoundMenu, this);
}

void CSlidaraApp::FetchMusicPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.music = panel.FetchPaneByID<LCheckBoxGroupBox>('cpbm');
    Listen(p.music, this);
    p.musicSource = panel.FetchPaneByID<LRadioGroupView>('bmgp');
    p.musicCD = panel.FetchPaneByID<LRadioButton>('racd');
    p.musicFiles = panel.FetchPaneByID<LRadioButton>('rafl');
    // The two buttons are registered, not the group view around them, so a change of source
    // arrives as a message from the button. The timing, chromatone and link groups are wired the
    // same way.
    Listen(p.musicCD, this);
    Listen(p.musicFiles, this);
    // The CD button stays in the group and in mPalette but cannot be clicked, which leaves the
    // files button as the source a user can choose.
    p.musicCD->Disable();
    p.musicList = panel.FetchPaneByID<CBGMListView>('bmls');
    p.musicList->SetApp(this);
    p.musicAdd = panel.FetchPaneByID<LPushButton>('bbma');
    p.musicDelete = panel.FetchPaneByID<LPushButton>('bbmd');
    p.musicUp = panel.FetchPaneByID<LPushButton>('bbmu');
    p.musicDown = panel.FetchPaneByID<LPushButton>('bbmn');
    for (LControl* button : {p.musicAdd, p.musicDelete, p.musicUp, p.musicDown})
        Listen(button, this);
}

void CSlidaraApp::FetchTimingPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.timing = panel.FetchPaneByID<LRadioGroupView>('tmgp');
    p.timingClick = panel.FetchPaneByID<LRadioButton>('rclk');
    p.timingTime = panel.FetchPaneByID<LRadioButton>('ridl');
    p.timingLinks = panel.FetchPaneByID<LRadioButton>('rlnk');
    p.timingSeconds = panel.FetchPaneByID<LStaticText>('tidl');
    p.timingSlider = panel.FetchPaneByID<LSlider>('sidl');
    // A braced list in a range-for needs a single element type. LRadioButton and LSlider pointers
    // differ, so each is cast to their common base; the seconds text is not registered.
    for (LControl* control : {static_cast<LControl*>(p.timingClick), static_cast<LControl*>(p.timingTime),
                              static_cast<LControl*>(p.timingLinks), static_cast<LControl*>(p.timingSlider)})
        Listen(control, this);
}

void CSlidaraApp::FetchPrefsPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.startShow = panel.FetchPaneByID<LCheckBox>('imss');
    p.loopShow = panel.FetchPaneByID<LCheckBox>('loop');
    p.randomOrder = panel.FetchPaneByID<LCheckBox>('rand');
    p.savePreview = panel.FetchPaneByID<LCheckBox>('svpr');
    p.slideNumber = panel.FetchPaneByID<LCheckBox>('shin');
    p.controller = panel.FetchPaneByID<LCheckBox>('shpl');
    p.backColor = panel.FetchPaneByID<LGAColorSwatchControl>('bgcb');
    p.masterSlide = panel.FetchPaneByID<LBevelButton>('bmsf');
    // Every control fetched here is registered. Note that p.masterSlide is the button, whereas
    // mShowOptions.masterSlide is the file.
    for (LControl* control : {static_cast<LControl*>(p.startShow), static_cast<LControl*>(p.loopShow),
                              static_cast<LControl*>(p.randomOrder), static_cast<LControl*>(p.savePreview),
                              static_cast<LControl*>(p.slideNumber), static_cast<LControl*>(p.controller),
                              static_cast<LControl*>(p.backColor), static_cast<LControl*>(p.masterSlide)})
        Listen(control, this);
}

void CSlidaraApp::FetchSlidePanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.transList = panel.FetchPaneByID<CTransListView>('trlv');
    p.transList->SetApp(this);
    // The plug-in manager is lent, not handed over: the application keeps ownership. It has to be
    // set before InitTransAry so that the list has it while setting up its transitions, which also
    // means the manager must be created before the palette is built.
    p.transList->SetTransPlugInManager(mPlugInManager.get());
    p.transList->InitTransAry();
    p.transClear = panel.FetchPaneByID<LPushButton>('trcl');
    p.transApply = panel.FetchPaneByID<LPushButton>('trap');
    p.transOption = panel.FetchPaneByID<LPushButton>('trop');
    p.useMaster = panel.FetchPaneByID<LCheckBox>('psum');
    p.useBackColor = panel.FetchPaneByID<LCheckBox>('psbc');
    p.slideColor = panel.FetchPaneByID<LGAColorSwatchControl>('pscb');
    p.loopMovie = panel.FetchPaneByID<LCheckBox>('pslm');
    p.movieController = panel.FetchPaneByID<LCheckBox>('psmc');
    p.transSound = panel.FetchPaneByID<LCheckBox>('cpsc');
    p.transSoundMenu = panel.FetchPaneByID<LPopupButton>('ppsc');
    p.audioFile = panel.FetchPaneByID<LCheckBox>('cpsf');
    p.audioFileButton = panel.FetchPaneByID<LBevelButton>('bpsf');
    p.ownTiming = panel.FetchPaneByID<LCheckBoxGroupBox>('stim');
    p.slideTiming = panel.FetchPaneByID<LRadioGroupView>('stmg');
    p.slideClick = panel.FetchPaneByID<LRadioButton>('srcl');
    p.slideTime = panel.FetchPaneByID<LRadioButton>('srid');
    p.slideLinks = panel.FetchPaneByID<LRadioButton>('srln');
    p.slideSeconds = panel.FetchPaneByID<LStaticText>('stid');
    p.slideSlider = panel.FetchPaneByID<LSlider>('ssid');
    p.chromatone = panel.FetchPaneByID<LRadioGroupView>('gchr');
    p.chromatoneOff = panel.FetchPaneByID<LRadioButton>('chof');
    p.chromatoneKeep = panel.FetchPaneByID<LRadioButton>('chpv');
    p.chromatoneOn = panel.FetchPaneByID<LRadioButton>('chnw');
    p.chromatoneSettings = panel.FetchPaneByID<LBevelButton>('chst');
    // Naming the element type lets pointers to different pane classes convert to LBroadcaster by
    // themselves, so no casts are needed. A control added to this panel reports to the application
    // only if it is listed here too.
    for (LBroadcaster* control :
         std::initializer_list<LBroadcaster*>{p.transClear, p.transApply, p.transOption, p.useMaster, p.useBackColor,
                                              p.slideColor, p.loopMovie, p.movieController, p.transSound,
                                              p.transSoundMenu, p.audioFile, p.audioFileButton, p.ownTiming,
                                              p.slideClick, p.slideTime, p.slideLinks, p.slideSlider,
                                              p.chromatoneOff, p.chromatoneKeep, p.chromatoneOn,
                                              p.chromatoneSettings})
        Listen(control, this);
    // Hidden only after being fetched and registered, so the pointer is valid and messages arrive
    // as soon as the pane is shown.
    p.movieController->Hide();
}

void CSlidaraApp::FetchSlideTextPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    // Heading, subheading and body have the same six panes, so one lambda fills a TextPart for
    // each and registers all six.
    const auto fetchPart = [&](OptionPalettePanes::TextPart& part, PaneIDT on, PaneIDT own, PaneIDT text,
                               PaneIDT style, PaneIDT position, PaneIDT nudge) {
        part.on = panel.FetchPaneByID<LCheckBoxGroupBox>(on);
        part.ownStyle = panel.FetchPaneByID<LCheckBox>(own);
        part.text = panel.FetchPaneByID<LEditText>(text);
        part.style = panel.FetchPaneByID<LPopupButton>(style);
        part.position = panel.FetchPaneByID<CTextPosControl>(position);
        part.nudge = panel.FetchPaneByID<CNudgeControl>(nudge);
        for (LBroadcaster* control : std::initializer_list<LBroadcaster*>{part.on, part.ownStyle, part.text,
                                                                          part.style, part.position, part.nudge})
            Listen(control, this);
    };
    // The IDs go in the order on, own style, text, style, position, nudge: 'hdon' ends up in
    // p.heading.on and 'hdng' in p.heading.nudge. All six parameters have the same type, so the
    // compiler will not notice two that are swapped.
    fetchPart(p.heading, 'hdon', 'hdov', 'hded', 'hdts', 'hdps', 'hdng');
    fetchPart(p.subheading, 'shon', 'shov', 'shed', 'shts', 'shps', 'shng');
    fetchPart(p.body, 'bdon', 'bdov', 'bded', 'bdts', 'bdps', 'bdng');
    // The bullet panes belong to no TextPart, although their IDs resemble those of the body, so
    // they are fetched and registered separately.
    p.noBullets = panel.FetchPaneByID<LRadioButton>('bdbd');
    p.bullets = panel.FetchPaneByID<LRadioButton>('bdbl');
    p.bulletChar = panel.FetchPaneByID<LEditText>('bled');
    p.textOnScreen = panel.FetchPaneByID<LCheckBox>('rltp');
    for (LBroadcaster* control :
         std::initializer_list<LBroadcaster*>{p.noBullets, p.bullets, p.bulletChar, p.textOnScreen})
        Listen(control, this);
}

void CSlidaraApp::FetchLinkPanel(LView& panel)
{
    OptionPalettePanes& p = mPalette;
    p.linkKind = panel.FetchPaneByID<LRadioGroupView>('lkgp');
    p.linkCommand = panel.FetchPaneByID<LRadioButton>('lkec');
    p.linkCommandMenu = panel.FetchPaneByID<LPopupButton>('lkep');
    p.linkFile = panel.FetchPaneByID<LRadioButton>('lkjc');
    p.linkFileMenu = panel.FetchPaneByID<LPopupButton>('lkjp');
    p.linkSlide = panel.FetchPaneByID<LRadioButton>('lknc');
    p.linkSlideNumber = panel.FetchPaneByID<LEditText>('lkne');
    p.highlightLinks = panel.FetchPaneByID<LCheckBox>('lkot');
    p.linkColor = panel.FetchPaneByID<LGAColorSwatchControl>('lcLI');
    p.currentLinkColor = panel.FetchPaneByID<LGAColorSwatchControl>('lcCI');
    p.handleColor = panel.FetchPaneByID<LGAColorSwatchControl>('lcHD');
    p.factoryColors = panel.FetchPaneByID<LPushButton>('lcFT');
    p.caption = panel.FetchPaneByID<LEditText>('icap');
    p.description = panel.FetchPaneByID<LEditText>('ides');
    // The link colors, caption and description are registered together with the link choices; only
    // the group view linkKind is left out.
    for (LBroadcaster* control : std::initializer_list<LBroadcaster*>{
             p.linkCommand, p.linkCommandMenu, p.linkFile, p.linkFileMenu, p.linkSlide, p.linkSlideNumber,
             p.highlightLinks, p.linkColor, p.currentLinkColor, p.handleColor, p.factoryColors, p.caption,
             p.description})
        Listen(control, this);
}

// These buttons are looked up from the window itself rather than from a panel, so switching panels
// does not affect them.
void CSlidaraApp::FetchPaletteButtons(LWindow& palette)
{
    OptionPalettePanes& p = mPalette;
    p.prevSlide = palette.FetchPaneByID<LBevelButton>('prsl');
    p.nextSlide = palette.FetchPaneByID<LBevelButton>('nxsl');
    p.showFile = palette.FetchPaneByID<LBevelButton>('fusd');
    p.openFile = palette.FetchPaneByID<LBevelButton>('fuop');
    p.fileInfo = palette.FetchPaneByID<LBevelButton>('fugi');
    p.deleteFile = palette.FetchPaneByID<LBevelButton>('futr');
    // Hidden, yet still in the loop below, so it is registered and styled like the other five.
    p.fileInfo->Hide();
    for (LBevelButton* button : {p.prevSlide, p.nextSlide, p.showFile, p.openFile, p.fileInfo, p.deleteFile}) {
        Listen(button, this);
        // The control takes the value as raw data, so the size passed must be that of the SInt16
        // constant.
        button->SetDataTag(0, kBevelKindTag, sizeof(kRoundedBevel), &kRoundedBevel);
    }
    p.webButton = palette.FetchPaneByID<LPictureControl>('urlb');
    Listen(p.webButton, this);
}

// Needs the palette built by BuildOptionPalette. The position starts from the InitWinPos defaults,
// which stand when there is no preference handler.
void CSlidaraApp::PlaceOptionPalette()
{
    WinPosRec pos;
    InitWinPos(pos, true);
    if (mPrefHandler != nullptr)
        mPrefHandler->GetWinBound_Option(pos);
    SetWinLoc(mOptionPalette, pos.bounds);
    // A palette that was left closed still gets its place, but the main window is not moved or
    // narrowed for it.
    if (!pos.visible)
        return;
    // Runs after SetWinLoc because it measures the palette where it now stands, and before Show so
    // that the main window has already made way when the palette appears.
    MakeRoomForPalette();
    mOptionPalette->Show();
}

// The palette comes first to the top right of the screen, and later where the user left it.
// The main window, which opens at its own place, narrows (never below its smallest size) or
// moves left where it would lie under a palette at its right; a palette elsewhere is left over
// it.
void CSlidaraApp::MakeRoomForPalette()
{
    Rect palette;
    Rect main;
    mOptionPalette->GetGlobalBounds(palette);
    mMain.window->GetGlobalBounds(main);
    // Nothing to do if the gap is already there or the two windows share no height. With
    // palette.left at 1000, a main window ending at 992 is left alone and one ending at 993 goes
    // on.
    if (main.right + kGapToPalette <= palette.left || palette.bottom <= main.top || main.bottom <= palette.top)
        return;
    const Rect screen = GetMainDevice().gdRect;
    // The width available between the screen's left edge and the gap before the palette. It is
    // small or negative for a palette near the left edge, and then the main window stays as it is.
    const SInt16 room = SInt16(palette.left - kGapToPalette - screen.left);
    if (room < mMain.window->GetMinWidth())
        return;
    // Narrows only a window wider than the room. As room is at least the minimum width here, the
    // outer max matters only for a window that is already below its minimum.
    const SInt16 width = std::max<SInt16>(std::min<SInt16>(main.Width(), room), mMain.window->GetMinWidth());
    // Moves left just as far as needed. With the screen at 0 and the palette at 1000, a window
    // from 400 to 1000 keeps its width of 600 and goes to 392, ending at 992. One from 100 to 1100
    // is cut to 992 and starts at 0.
    const SInt16 left = std::max<SInt16>(
        screen.left, SInt16(std::min<SInt32>(main.left, SInt32(palette.left) - kGapToPalette - width)));
    Rect bounds;
    SetRect(bounds, left, main.top, SInt16(left + width), main.bottom);
    mMain.window->DoSetBounds(bounds);
}

// At the right of the main window, else at its left, level with its top: a side where the
// palette would leave the screen or lie over the option palette has no room. Where neither
// has, the palette keeps its own place.
void CSlidaraApp::PlaceBesideMainWindow(LWindow& palette)
{
    Rect own;
    Rect main;
    palette.GetGlobalBounds(own);
    mMain.window->GetGlobalBounds(main);
    // Stays empty when the option palette is missing or hidden. An empty rectangle intersects
    // nothing, so then only the screen limits the choice of side.
    Rect options{};
    if (mOptionPalette != nullptr && mOptionPalette->IsVisible())
        mOptionPalette->GetGlobalBounds(options);
    Rect screen;
    GetMainDeviceRect(screen);
    // Right side first, then left. For a main window from 300 to 900 and a palette 200 wide, the
    // candidates are 908 and 92, the second ending at 292. The sums are made in 32 bits so that
    // they cannot wrap before the screen test.
    for (const SInt32 left : {SInt32(main.right) + kGapToPalette, SInt32(main.left) - kGapToPalette - own.Width()}) {
        const SInt32 right = left + own.Width();
        const SInt32 bottom = main.top + own.Height();
        // Touching the screen edge is allowed: a right side equal to screen.right still fits.
        if (left < screen.left || right > screen.right || bottom > screen.bottom)
            continue;
        // Rect lists its fields as top, left, bottom, right, unlike the left, top, right, bottom
        // arguments of SetRect. The casts are harmless because the values have passed the screen
        // test.
        const Rect placed{main.top, SInt16(left), SInt16(bottom), SInt16(right)};
        Rect overlap;
        if (!SectRect(placed, options, overlap)) {
            // The first side that fits is taken. If neither does, the loop ends without a move.
            palette.MoveWindowTo(placed.left, placed.top);
            return;
        }
    }
}
