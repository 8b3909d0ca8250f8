// Control messages: every control of the main window and of the option palette reports here
// with its pane ID. Small actions are done inline; the rest goes to the panel handlers.
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CSlidaraApp.h"
#include "app/UPaletteControls.h"
#include "app/CThumbListView.h"

#include "files/Aliases.h"
#include "framework/LBevelButton.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "resources/Resources.h"

#include <algorithm>

namespace {

// The canvas tools and the two ways of drawing link areas.
constexpr SInt16 kToolArrow = 1;
constexpr SInt16 kToolRect = 2;
constexpr SInt16 kToolOval = 3;
constexpr SInt16 kLinksOutlined = 2;
constexpr SInt16 kLinksFilled = 3;

// The slide's Chromatone modes: leave the player as it is, switch it off, on.
constexpr SInt8 kChromatoneKeep = 0;
constexpr SInt8 kChromatoneOff = 1;
constexpr SInt8 kChromatoneOn = 2;

// The link colours as they come.
constexpr RGBColor kFactoryLinkColor{19635, 33915, 65025};
constexpr RGBColor kFactoryCurrentLinkColor{62220, 19380, 23715};
constexpr RGBColor kFactoryHandleColor{18870, 20145, 61455};

} // namespace

using namespace UPaletteControls;

// Messages pass through up to three switches: this one takes the window, the palette frame and the
// set tab, and hands what it doesn't know to ListenToSlideMessage. That one passes the rest to
// ListenToCurrentSlideMessage, but only while there is a current slide.
void CSlidaraApp::ListenToMessage(MessageT message, void* /*param*/)
{
    // The link panel's refresher sets the flag while it writes the panel's controls.
    if (mIgnoreMessages)
        return;
    CPreviewView* canvas = mMain.preview;
    const OptionPalettePanes& p = mPalette;
    switch (message) {
    // ---- Main window.
    case 'plsh': PlayShowFrom(0); break;
    // Starts at the current slide, whereas the case above passes 0, as OpenSet does.
    case 'plsc': PlayShowFrom(mTrack->GetCurIdx()); break;
    case 'rlim':
    case 'rlsc': {
        const LBevelButton* button = message == 'rlim' ? mMain.layoutImage : mMain.layoutScreen;
        // The button being switched off may report as well. Only the one that is now on sets the
        // layout, so a single change isn't handled twice.
        if (!IsOn(button))
            break;
        mShowOptions.screenLayout = message == 'rlsc' ? 1 : 0;
        // The layout is saved with the set.
        SetDirty(true);
        // The canvas is given the same slide again so that it is laid out for the new setting.
        if (mCurMedia != nullptr)
            canvas->SetCurMedia(mCurMedia, false, true, false);
        break;
    }
    case 'rotl':
    case 'rotr':
    case 'flph':
    case 'flpv':
        if (mCurMedia == nullptr)
            break;
        // The pane ID itself serves as the code of the turn or flip, so a new transform button
        // needs an ID that SetTransform knows.
        mCurMedia->SetTransform(SInt32(message));
        // The turn is stored with the slide: quitting without saving would lose it.
        SetDirty(true);
        canvas->SetCurMedia(mCurMedia, false, true, true);
        // The thumbnail shows the slide too, so its cell has to follow the turn.
        mMain.thumbList->UpdateCurCell();
        break;
    case 'arow': canvas->SetToolMode(kToolArrow); break;
    case 'rect': canvas->SetToolMode(kToolRect); break;
    case 'circ': canvas->SetToolMode(kToolOval); break;
    case 'lmol':
    case 'lmar':
        canvas->SetLinkDrawMode(message == 'lmol' ? kLinksOutlined : kLinksFilled);
        // Setting the mode is followed by an explicit redraw, so that links already on the canvas
        // change their look.
        canvas->Refresh();
        break;

    // ---- Option palette frame.
    case 'prsl': HandlePrevSlide(); break;
    case 'nxsl': HandleNextSlide(); break;
    case 'fusd': HandleShowAtFinder(); break;
    case 'fuop': HandleOpenFile(); break;
    case 'fugi': HandleGetInfo(); break;
    case 'futr': HandleDeleteFile(); break;
    case 'urlb': OpenURL(LStr255(kMakerURL)); break;

    // ---- Set tab: recent sets.
    case 'rsop': HandleRecentSetsOpen(); break;
    case 'rsdl': HandleRecentSetsDelete(); break;
    case 'rsad':
        // An untitled set has no file that could be listed, so the button does nothing for it.
        if (!mCurSetSpec.name.IsEmpty() && p.recentList != nullptr) {
            MyRecentSets entry;
            entry.spec = mCurSetSpec;
            // Limited to what 16 bits can hold, as in WriteSetDocument.
            entry.slideCount = SInt16(std::min<SInt32>(mTrack->GetStoredCount(), 0x7FFF));
            AliasHandle alias = nullptr;
            if (NewAlias(nullptr, mCurSetSpec, alias) == noErr)
                entry.AdoptAlias(alias);
            // Here the last argument is true, for an addition the user asked for; the one made
            // after a save passes false.
            p.recentList->AddNewRecentSets(std::move(entry), true);
        }
        break;

    // ---- Set tab: text styles, the one sound, music, timing.
    case 'psze': HandleTextSizePopup(); break;
    case 'esze': HandleTextSizeEdit(); break;
    case 'txmd': HandleTextModify(); break;
    case 'txnw': HandleTextNew(); break;
    case 'txdl': HandleTextDelete(); break;
    case 'cpsa': HandleSndSlideTransAllCheck(); break;
    case 'ppsa': HandleSndSlideTransAllPopUp(); break;
    case 'cpbm': HandleSndBGMPlay(); break;
    case 'racd': HandleSndBGMAudioCD(); break;
    case 'rafl': HandleSndBGMAudioFile(); break;
    case 'bbma': HandleSndBGMAdd(); break;
    case 'bbmd': HandleSndBGMDel(); break;
    case 'bbmu': HandleSndBGMUp(); break;
    case 'bbmn': HandleSndBGMDn(); break;
    case 'rclk': HandleTimeClick(); break;
    case 'ridl': HandleTimeIdleTime(); break;
    case 'rlnk': HandleTimeLinks(); break;
    case 'sidl': HandleTimeSlider(); break;

    // ---- Set tab: preferences.
    case 'imss': mPrefs.startShowOnOpen = IsOn(p.startShow); break;
    case 'loop': mPrefs.loopShow = IsOn(p.loopShow); break;
    case 'svpr': mPrefs.savePreview = IsOn(p.savePreview); break;
    case 'shin': mPrefs.showSlideNumber = IsOn(p.slideNumber); break;
    case 'rand': mPrefs.randomOrder = IsOn(p.randomOrder); break;
    case 'shpl': mPrefs.showController = IsOn(p.controller); break;
    case 'bgcb':
        // The check boxes above write to mPrefs and leave the set unchanged. The background colour
        // is in mShowOptions and belongs to the set, so the canvas is redrawn and the set marked
        // as changed.
        p.backColor->GetSwatchColor(mShowOptions.backColor);
        RedrawCanvas();
        SetDirty(true);
        break;
    case 'bmsf': HandleSelectMasterSlide(); break;

    // ---- Slide tab (enabled only while there is a current slide).
    case 'trcl': HandleTransClear(); break;
    case 'trap': HandleTransApply(); break;
    case 'trop': HandleTransOption(); break;
    case 'cpsc':
    // The check box and the popup share one handler, which is told by the message which of them
    // was used.
    case 'ppsc': HandleSndSlideTransCurrent(message); break;
    case 'cpsf': HandleSndSlideAudioCheck(); break;
    case 'bpsf': HandleSndSlideAudioButton(); break;
    case 'chst': HandleChromatoneSetting(); break;
    default: ListenToSlideMessage(message); break;
    }
    // A handler may have left another resource file current, such as the transition sounds; later
    // resource calls expect the application's.
    UseResFile(mAppResRef);
}

// The slide tab's inline rows and the text and link tabs.
void CSlidaraApp::ListenToSlideMessage(MessageT message)
{
    const OptionPalettePanes& p = mPalette;
    switch (message) {
    case 'hdon':
    case 'hdov':
    case 'hdts':
    case 'hdps':
    case 'hdng':
    case 'shon':
    case 'shov':
    case 'shts':
    case 'shps':
    case 'shng':
    case 'bdon':
    case 'bdov':
    case 'bdts':
    case 'bdps':
    case 'bdng':
    case 'bled': HandleSlideTextChange(message); return;
    case 'hded':
    case 'shed':
    case 'bded': HandleSlideTextInput(); return;
    case 'bdbd':
    case 'bdbl': {
        // Two radio buttons outside any group: one on turns the other off.
        LRadioButton* on = message == 'bdbd' ? p.noBullets : p.bullets;
        LRadioButton* other = message == 'bdbd' ? p.bullets : p.noBullets;
        // Clearing the other button below may make it report too. It is off by then, so its
        // message ends here and the two don't call each other in turn.
        if (!IsOn(on))
            return;
        other->SetValue(0);
        HandleSlideTextChange(message);
        return;
    }
    case 'rltp':
        mShowOptions.textOnScreen = IsOn(p.textOnScreen) ? 1 : 0;
        // Text on the screen needs the screen layout. The layout is changed through its radio
        // button rather than by writing screenLayout, so that the 'rlsc' case does the work and
        // redraws; only otherwise is the canvas redrawn here.
        if (mShowOptions.textOnScreen != 0 && mShowOptions.screenLayout == 0)
            mMain.layoutGroup->SetCurrentRadioID('rlsc');
        else if (mCurMedia != nullptr)
            RedrawCanvas();
        SetDirty(true);
        return;
    case 'lkec':
    case 'lkep':
        // The radio button and the control beside it come to the same place. The command is stored
        // only while its button is on, so using the control of an unchosen action changes nothing;
        // the file and slide actions below work alike.
        if (IsOn(p.linkCommand))
            HandleLinkActionCommand();
        return;
    case 'lkjc':
    case 'lkjp':
        if (IsOn(p.linkFile))
            HandleLinkActionFile();
        return;
    case 'lknc':
    case 'lkne':
        if (IsOn(p.linkSlide))
            HandleLinkActionSlide();
        return;
    case 'lkot':
        // Highlighting is an option of the set and marks it as changed, while the link colours
        // below are preferences and don't.
        mShowOptions.highlightLinks = IsOn(p.highlightLinks) ? 1 : 0;
        SetDirty(true);
        return;
    case 'lcLI':
        p.linkColor->GetSwatchColor(mPrefs.linkColor);
        RedrawLinks();
        return;
    case 'lcCI':
        p.currentLinkColor->GetSwatchColor(mPrefs.currentLinkColor);
        RedrawLinks();
        return;
    case 'lcHD':
        p.handleColor->GetSwatchColor(mPrefs.handleColor);
        RedrawLinks();
        return;
    case 'lcFT':
        // All three preferences are set before the swatches are touched, and a single redraw at
        // the end serves all of them.
        mPrefs.linkColor = kFactoryLinkColor;
        mPrefs.currentLinkColor = kFactoryCurrentLinkColor;
        mPrefs.handleColor = kFactoryHandleColor;
        SetSwatchMuted(*p.linkColor, kFactoryLinkColor);
        SetSwatchMuted(*p.currentLinkColor, kFactoryCurrentLinkColor);
        SetSwatchMuted(*p.handleColor, kFactoryHandleColor);
        RedrawLinks();
        return;
    default: break;
    }
    // The next switch turns mCurMedia into a reference at once, so it must not be reached without
    // a current slide.
    if (mCurMedia == nullptr)
        return;
    ListenToCurrentSlideMessage(message);
}

// Rows that store a control's value into the current slide.
void CSlidaraApp::ListenToCurrentSlideMessage(MessageT message)
{
    const OptionPalettePanes& p = mPalette;
    CImageMedia& slide = *mCurMedia;
    switch (message) {
    // Using the master slide redraws the canvas only; the background rows below redraw the
    // thumbnail as well.
    case 'psum':
        slide.SetUseMasterSlide(IsOn(p.useMaster));
        RedrawCanvas();
        break;
    case 'psbc':
        slide.SetUseBackColor(IsOn(p.useBackColor));
        RedrawThumbnail();
        RedrawCanvas();
        break;
    case 'pscb':
        slide.SetBackColor(p.slideColor->GetSwatchColor());
        RedrawThumbnail();
        RedrawCanvas();
        break;
    case 'pslm': slide.SetLoopMovie(IsOn(p.loopMovie)); break;
    case 'psmc': slide.SetShowMovieController(IsOn(p.movieController)); break;
    case 'stim': slide.SetCustomTiming(IsOn(p.ownTiming)); break;
    case 'srcl': slide.SetTimeType(1); break;
    case 'srid': slide.SetTimeType(2); break;
    case 'srln': slide.SetTimeType(3); break;
    case 'ssid':
        // The slider's value goes to the slide and to the number shown beside it. UpdatePort draws
        // that number at once instead of waiting for the next update event.
        slide.SetTimeDuration(SInt16(p.slideSlider->GetValue()));
        p.slideSeconds->SetValue(p.slideSlider->GetValue());
        p.slideSeconds->UpdatePort();
        break;
    case 'chof':
    case 'chpv':
    case 'chnw':
        // 'chpv' matches neither test and so gives kChromatoneKeep. The settings button is enabled
        // only for 'chnw', the mode that switches the player on.
        slide.SetChromatoneMode(message == 'chof' ? kChromatoneOff : message == 'chnw' ? kChromatoneOn : kChromatoneKeep);
        p.chromatoneSettings->SetEnabled(message == 'chnw');
        RedrawThumbnail();
        break;
    case 'icap': {
        Str255 text;
        p.caption->GetDescriptor(text);
        slide.SetImageCaption(text);
        break;
    }
    case 'ides':
        // The description passes through ToStoredLines before it is stored, while the caption
        // above is taken as it is.
        slide.SetImageDescription(Str255(ToStoredLines(p.description->GetDescriptor())));
        break;
    // Returns rather than breaks, so that a message without a row here doesn't mark the set as
    // changed.
    default: return;
    }
    // Every row here changes what the set file keeps of the slide.
    SetDirty(true);
}

// A null mCurMedia is passed on as well, just as ShowTrack passes null to empty the canvas.
void CSlidaraApp::RedrawCanvas()
{
    if (mMain.preview != nullptr)
        mMain.preview->SetCurMedia(mCurMedia, false, false, false);
}

void CSlidaraApp::RedrawThumbnail()
{
    if (mMain.thumbList != nullptr)
        mMain.thumbList->UpdateCurCell();
}

void CSlidaraApp::RedrawLinks()
{
    // The link colours show only on links, so a slide without any needs no redraw.
    if (mMain.preview != nullptr && mCurMedia != nullptr && mCurMedia->GetLinkCount() != 0)
        mMain.preview->Refresh();
}
