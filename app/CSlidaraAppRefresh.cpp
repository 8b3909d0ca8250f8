// The refresh of the option palette and the main window's buttons: the controls show the set's
// show options, the general preferences, the current slide and its selected link area, and
// are enabled by what can act. Controls written "muted" send no message back; radio groups
// and a few boxes are written live, so that their own message stores the value again.
#include "app/CBGMListView.h"
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "app/UPaletteControls.h"
#include "app/CTextPosControl.h"
#include "app/CTextStyleListView.h"
#include "app/CTransListView.h"

#include "framework/LBevelButton.h"
#include "framework/LBroadcaster.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LPopupButton.h"
#include "framework/LPushButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "files/Files.h"

namespace {

// Title of the audio-file button of a slide without one (string list 201).
constexpr SInt16 kNoAudioFileItem = 18;

// Live writes store the value the control shows back into the model, unchanged: showing the
// set or a slide is no change of the set, so the modified flag stays as it was.
class StKeepModified {
public:
    // The flag is read here and put back when the scope ends, so the object has to be declared
    // before the first live write and needs a name: an unnamed one would restore the flag at once.
    StKeepModified() : mWas(CSlidaraApp::sSetDirty) {}
    // Writes back the earlier value rather than clearing the flag, so a set that was already
    // modified still counts as modified.
    ~StKeepModified() { CSlidaraApp::SetDirty(mWas); }
    // A copy would put the flag back a second time, over any change made between the two
    // destructions.
    StKeepModified(const StKeepModified&) = delete;
    StKeepModified& operator=(const StKeepModified&) = delete;

private:
    Boolean mWas;
};

void ShowNumber(LStaticText& text, SInt32 value)
{
    text.SetValue(value);
    text.UpdatePort();
}

// Turns a stored timing mode into the ID of its radio button. Modes outside 1 to 3 give 0, which
// the callers take as "leave the group as it is"; for the set, mode 2 gives 'ridl'.
PaneIDT RadioFor(SInt16 mode, PaneIDT one, PaneIDT two, PaneIDT three)
{
    switch (mode) {
    case 1: return one;
    case 2: return two;
    case 3: return three;
    default: return 0;
    }
}

} // namespace

using namespace UPaletteControls;

// ---- Set tab.

void CSlidaraApp::UpdateSoundControls()
{
    // The pane pointers in mPalette are used without a check below, so nothing may run before the
    // palette exists. The other palette functions begin with the same test.
    if (mOptionPalette == nullptr)
        return;
    SetMuted(*mPalette.allSound, mShowOptions.oneTransSound);
    FindStringInPopup(mPalette.allSoundMenu, Str255(mShowOptions.transSoundName), true);
}

void CSlidaraApp::UpdateBGMControls()
{
    if (mOptionPalette == nullptr)
        return;
    // Needed for the music source group, which is written live; the play-music box is muted.
    const StKeepModified keep;
    const OptionPalettePanes& p = mPalette;
    SetMuted(*p.music, mShowOptions.playMusic);
    // Only source 1 selects 'racd'; any other stored value shows 'rafl', so the group never ends
    // up without a choice.
    p.musicSource->SetCurrentRadioID(mShowOptions.musicSource == 1 ? 'racd' : 'rafl');
    // Rows count from 1 and 0 means no selection; deleting and moving need a row to act on.
    const bool selected = p.musicList->GetSelectedRow() != 0;
    for (LPushButton* button : {p.musicDelete, p.musicUp, p.musicDown})
        button->SetEnabled(selected);
}

void CSlidaraApp::UpdateTimingControls()
{
    if (mOptionPalette == nullptr)
        return;
    const StKeepModified keep;
    const OptionPalettePanes& p = mPalette;
    // The test skips the write for a mode without a button, and the group then keeps its earlier
    // choice.
    if (const PaneIDT radio = RadioFor(mShowOptions.timeType, 'rclk', 'ridl', 'rlnk'))
        p.timing->SetCurrentRadioID(radio);
    SetMuted(*p.timingSlider, mShowOptions.duration);
    ShowNumber(*p.timingSeconds, mShowOptions.duration);
}

void CSlidaraApp::UpdatePrefsControls()
{
    if (mOptionPalette == nullptr)
        return;
    const StKeepModified keep;
    const OptionPalettePanes& p = mPalette;
    SetMuted(*p.startShow, mPrefs.startShowOnOpen);
    SetMuted(*p.loopShow, mPrefs.loopShow);
    SetMuted(*p.randomOrder, mPrefs.randomOrder);
    SetMuted(*p.savePreview, mPrefs.savePreview);
    SetMuted(*p.slideNumber, mPrefs.showSlideNumber);
    SetSwatchMuted(*p.linkColor, mPrefs.linkColor);
    SetSwatchMuted(*p.currentLinkColor, mPrefs.currentLinkColor);
    SetSwatchMuted(*p.handleColor, mPrefs.handleColor);
    // This swatch and the controller control below are written live, which is why the function
    // holds the modified flag. The back color also belongs to the set's show options, not to the
    // general preferences shown above it.
    p.backColor->SetSwatchColor(mShowOptions.backColor);
    p.controller->SetValue(mPrefs.showController);
    ShowMasterSlideName();
}

// ---- Slide tab.

void CSlidaraApp::UpdateTransControls(CImageMedia* /*slide*/)
{
    if (mOptionPalette == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    // The slide argument is ignored: the buttons follow mCurMedia, whichever slide the caller
    // passes.
    if (mCurMedia == nullptr) {
        for (LPushButton* button : {p.transClear, p.transApply, p.transOption})
            button->Disable();
        return;
    }
    const SInt32 row = SInt32(p.transList->GetSelectedRow());
    CImageTrans* trans = mCurMedia->GetTrans();
    // With no transition on the slide there is nothing to clear or to set options for, and Apply
    // is offered without looking at the list's selection.
    if (trans == nullptr) {
        p.transClear->Disable();
        p.transOption->Disable();
        p.transApply->Enable();
        return;
    }
    p.transClear->Enable();
    ImageTransData entry;
    // Row 0 means no selection. Without an entry to compare, Option and Apply keep the state they
    // had.
    if (row == 0 || !p.transList->GetTransData(row, entry))
        return;
    const MyEffectParamsRec& params = trans->GetParamsRec();
    // Built-in effects are told apart by type alone. Plug-ins share one type, so the entry's word
    // 40 must also equal the slide's p1: with 3 in the row and 5 in the slide, the row is a
    // different plug-in.
    const bool isSlidesEffect =
        entry.type == params.type && (entry.type != kEffectPlugIn || SInt32(entry.Word(40)) == params.p1);
    // Exactly one of the two is enabled: options for the effect the slide already has, Apply for a
    // different one.
    p.transOption->SetEnabled(isSlidesEffect);
    p.transApply->SetEnabled(!isSlidesEffect);
}

void CSlidaraApp::UpdateSlideOptionsControls(CImageMedia* slide)
{
    if (mOptionPalette == nullptr)
        return;
    const StKeepModified keep;
    // A null argument stands for the current slide. It can still be null afterwards, when there is
    // no current slide, and the branch below handles that before anything reads from it.
    if (slide == nullptr)
        slide = mCurMedia;
    const OptionPalettePanes& p = mPalette;
    UpdateTransControls(slide);

    const bool has = slide != nullptr;
    for (LControl* control : std::initializer_list<LControl*>{p.useMaster, p.useBackColor, p.slideColor,
                                                             p.loopMovie, p.movieController, p.transSound,
                                                             p.transSoundMenu, p.audioFile, p.audioFileButton})
        control->SetEnabled(has);
    // Without a slide the swatch turns black and the file button loses its title, so neither shows
    // the last slide's data; the boxes are only disabled and keep their marks.
    if (!has) {
        SetSwatchMuted(*p.slideColor, RGBColor{0, 0, 0});
        p.audioFileButton->SetDescriptor("");
        p.ownTiming->Disable();
        p.chromatone->Disable();
        p.chromatoneSettings->Disable();
        return;
    }
    SetMuted(*p.useMaster, slide->GetUseMasterSlide());
    SetMuted(*p.useBackColor, slide->GetUseBackColor());
    RGBColor color;
    slide->GetBackColor(color);
    SetSwatchMuted(*p.slideColor, color);
    SetMuted(*p.loopMovie, slide->GetLoopMovie());
    SetMuted(*p.movieController, slide->GetShowMovieController());

    SetMuted(*p.transSound, slide->GetPlayTransSnd());
    FindStringInPopup(p.transSoundMenu, Str255(slide->GetNameTransSnd()), true);
    SetMuted(*p.audioFile, slide->GetPlayAudioFile());
    FSSpec audio;
    slide->GetAudioFile(audio);
    // An empty name means the slide has no audio file; the button then takes its title from the
    // string list.
    if (!audio.name.IsEmpty()) {
        p.audioFileButton->SetDescriptor(Str255(FSpGetLongName(audio)));
    } else {
        Str255 title;
        // GetIndString searches from the current resource file, so the saver has to be in place
        // before the call.
        const StResFileSaver saver(mAppResRef);
        GetIndString(title, kStringListMisc, kNoAudioFileItem);
        p.audioFileButton->SetDescriptor(title);
    }

    p.ownTiming->Enable();
    // Written live, like the two radio groups below; the StKeepModified above covers all three.
    p.ownTiming->SetValue(slide->GetCustomTiming());
    if (const PaneIDT radio = RadioFor(slide->GetTimeType(), 'srcl', 'srid', 'srln'))
        p.slideTiming->SetCurrentRadioID(radio);
    SetMuted(*p.slideSlider, slide->GetTimeDuration());
    // The number is read back from the slider, not from the slide, so the two agree even if the
    // slider holds a different value from the one it was given.
    ShowNumber(*p.slideSeconds, p.slideSlider->GetValue());

    p.chromatone->Enable();
    const SInt8 mode = slide->GetChromatoneMode();
    // Modes 1 and 2 have their own buttons and every other value shows 'chpv'. The settings button
    // goes with mode 2 only.
    p.chromatone->SetCurrentRadioID(mode == 1 ? 'chof' : mode == 2 ? 'chnw' : 'chpv');
    p.chromatoneSettings->SetEnabled(mode == 2);
}

void CSlidaraApp::UpdateSlideTextControls(CImageMedia* /*slide*/)
{
    if (mOptionPalette == nullptr)
        return;
    const StKeepModified keep;
    const OptionPalettePanes& p = mPalette;
    // Movies take no text here; their boxes are disabled and the text controls are not refreshed.
    const bool editable = mCurMedia != nullptr && !mCurMedia->IsMovie();
    for (LCheckBoxGroupBox* box : {p.heading.on, p.subheading.on, p.body.on})
        box->SetEnabled(editable);
    if (editable) {
        TextLayerRec rec;
        // Without a text layer the record keeps its default values, and the controls show those.
        if (CTextLayer* layer = mCurMedia->GetTextLayer()) {
            rec = layer->GetData();
            bool continued = false;
            // A heading, subheading or body with ownStyle 0 takes its style from earlier slides.
            // The |= runs each lookup on its own, so a hit for the heading does not skip the other
            // two.
            if (rec.head.ownStyle == 0)
                continued |= mTrack->GetPrevHeadTextStyle(0, rec.head);
            if (rec.subhead.ownStyle == 0)
                continued |= mTrack->GetPrevSubTextStyle(0, rec.subhead);
            if (rec.body.ownStyle == 0)
                continued |= mTrack->GetPrevBodyTextStyle(0, rec.body);
            // The layer is written only when a style was found. SetData takes its argument by
            // move, so it gets a copy: rec is still needed for the controls below.
            if (continued) {
                TextLayerRec stored = rec;
                layer->SetData(std::move(stored));
            }
        }
        SetSlideTextControls(rec);
    }
    // An option of the whole set, so it is shown even when there is no slide or the slide is a
    // movie.
    p.textOnScreen->SetValue(mShowOptions.textOnScreen);
}

// ---- Link tab and main window.

void CSlidaraApp::UpdateMetaOptionControls()
{
    if (mOptionPalette == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    const SInt16 item = mMain.preview != nullptr ? mMain.preview->GetCurrentLinkItem() : 0;
    ImageLinkRec rec;
    // The tests run from left to right: the slide is checked before it is asked, and rec is read
    // below only when GetLinkObject has succeeded.
    const bool selected = mCurMedia != nullptr && item != 0 && mCurMedia->GetLinkObject(item, rec);
    for (LControl* control : std::initializer_list<LControl*>{p.linkCommand, p.linkCommandMenu, p.linkFile,
                                                             p.linkFileMenu, p.linkSlide, p.linkSlideNumber})
        control->SetEnabled(selected);
    if (selected) {
        // The link kind group is written live, so the flag is raised around the whole switch. Each
        // case must leave by break: a return from inside would leave the flag set.
        mIgnoreMessages = true;
        switch (rec.kind) {
        case kLinkKindCommand: {
            p.linkKind->SetCurrentRadioID('lkec');
            SInt16 found = 0;
            // The popup is searched by command, not by position. Items count from 1, so 0
            // afterwards means no item carries the command and the popup stays as it was.
            for (SInt16 i = 1; i <= p.linkCommandMenu->GetMenuItemCount(); ++i)
                if (p.linkCommandMenu->GetMenuItemCommand(i) == CommandT(rec.GetTargetCommand()))
                    found = i;
            if (found != 0)
                SetMuted(*p.linkCommandMenu, found);
            break;
        }
        case kLinkKindFile:
            p.linkKind->SetCurrentRadioID('lkjc');
            SelectLinkFileItem(rec.GetTargetFileName());
            break;
        case kLinkKindSlide:
            p.linkKind->SetCurrentRadioID('lknc');
            SetMuted(*p.linkSlideNumber, rec.GetTargetSlide());
            break;
        default: break;
        }
        mIgnoreMessages = false;
    }

    // Caption and description belong to the slide, not to the link area; they are enabled without
    // a selected area and emptied when there is no slide.
    const bool has = mCurMedia != nullptr;
    p.caption->SetEnabled(has);
    p.description->SetEnabled(has);
    p.caption->SetDescriptor(has ? Str255(mCurMedia->GetImageCaption()).ToString() : std::string());
    p.description->SetDescriptor(has ? ToShownLines(mCurMedia->GetImageDescription().ToString()) : std::string());
}

void CSlidaraApp::UpdateLinkToolControls()
{
    if (mMain.window == nullptr)
        return;
    const bool has = mCurMedia != nullptr;
    for (LBevelButton* tool : {mMain.toolArrow, mMain.toolRect, mMain.toolOval})
        tool->SetEnabled(has);
}

void CSlidaraApp::UpdateFileControls()
{
    if (mOptionPalette == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    const bool has = mCurMedia != nullptr;
    for (LBevelButton* button : {p.showFile, p.openFile, p.deleteFile})
        button->SetEnabled(has);
    // Only disabled here; with a current slide its state is left alone.
    if (!has)
        p.fileInfo->Disable();
}

void CSlidaraApp::UpdateMiscControls()
{
    if (mMain.window == nullptr)
        return;
    const StKeepModified keep;
    const SInt32 count = mTrack->GetMediaCount();
    const SInt32 current = mTrack->GetCurIdx();
    // A show needs slides; none starts while one runs.
    const bool canPlay = count > 0 && !mTrack->IsShowRunning();
    mMain.playShow->SetEnabled(canPlay);
    mMain.playCurrent->SetEnabled(canPlay);

    TransStatus status;
    // Text-only slides and movies cannot be rotated or flipped. For them status keeps its initial
    // values, which the flip buttons then show.
    const bool turnable = mCurMedia != nullptr && !mCurMedia->GetTextOnly() && !mCurMedia->IsMovie();
    if (turnable)
        mCurMedia->GetTransStatus(status);
    for (LBevelButton* button : {mMain.rotateLeft, mMain.rotateRight, mMain.flipHorizontal, mMain.flipVertical})
        button->SetEnabled(turnable);
    SetMuted(*mMain.flipHorizontal, status.flipHorizontal != 0);
    SetMuted(*mMain.flipVertical, status.flipVertical != 0);

    // The main window can be there without the palette, so the palette's controls get a test of
    // their own here and below.
    if (mOptionPalette != nullptr) {
        const bool has = mCurMedia != nullptr;
        // Slides count from 1: with five slides, slide 1 enables only the next button and slide 5
        // only the previous one.
        mPalette.prevSlide->SetEnabled(has && current > 1);
        mPalette.nextSlide->SetEnabled(has && current < count);
    }
    mMain.layoutGroup->SetCurrentRadioID(mShowOptions.screenLayout != 0 ? 'rlsc' : 'rlim');
    if (mOptionPalette != nullptr)
        mPalette.highlightLinks->SetValue(mShowOptions.highlightLinks);
}

void CSlidaraApp::UpdateScorePalette()
{
    if (mScoreHandler != nullptr)
        mScoreHandler->UpdateScore(mCurMedia);
}

// ---- Popups.

void CSlidaraApp::BuildSlideFilePopup()
{
    if (mOptionPalette == nullptr)
        return;
    LPopupButton& popup = *mPalette.linkFileMenu;
    // Stays in force to the end of the function, so emptying, filling and the final SetValue all
    // go unannounced.
    StStopBroadcasting mute(popup);
    popup.DeleteAllMenuItems();
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        FSSpec file;
        mTrack->GetMedia(i)->GetFile(file);
        // Slides without a file get no item, so item and slide numbers can differ: if slide 2 of
        // three has no file, item 2 is slide 3. LinkFileOfItem and SelectLinkFileItem must skip
        // the same slides.
        if (!file.name.IsEmpty())
            popup.AppendMenuItem(FSpGetLongName(file));
    }
    // The popup shows a file from the start, the one a link area would take.
    if (popup.GetMenuItemCount() > 0)
        popup.SetValue(1);
}

Str63 CSlidaraApp::LinkFileOfItem(SInt16 item) const
{
    SInt16 listed = 0;
    for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
        FSSpec file;
        mTrack->GetMedia(i)->GetFile(file);
        // The count goes up only for slides with a file, because && stops before it otherwise. The
        // result is the stored file name, not the long name the popup shows.
        if (!file.name.IsEmpty() && ++listed == item)
            return file.name;
    }
    // Reached for item 0, since the count is at least 1 when compared, and for an item past the
    // last file.
    return Str63();
}

void CSlidaraApp::SelectLinkFileItem(const Str255& target)
{
    const SInt32 slide = mTrack->FindLinkFile(target);
    SInt16 item = 0;
    // Turns the slide number into an item number by counting the slides with a file up to and
    // including it. For slide 0 the loop does not run, item stays 0 and the popup is left alone.
    for (SInt32 i = 1; i <= slide; ++i) {
        FSSpec file;
        mTrack->GetMedia(i)->GetFile(file);
        if (!file.name.IsEmpty())
            ++item;
    }
    if (slide != 0 && item != 0) {
        StStopBroadcasting quiet(*mPalette.linkFileMenu);
        mPalette.linkFileMenu->SetValue(item);
    }
}

void CSlidaraApp::BuildTextStylePopup()
{
    if (mOptionPalette == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    // The three popups get the same styles in list order. Nothing is selected here, so the choice
    // has to be shown again after a rebuild.
    for (LPopupButton* popup : {p.heading.style, p.subheading.style, p.body.style}) {
        StStopBroadcasting mute(*popup);
        popup->DeleteAllMenuItems();
        MyTextStyle style;
        for (SInt32 i = 1; i <= p.styleList->GetCount(); ++i)
            if (p.styleList->GetTextStyleData(i, style))
                popup->AppendMenuItem(Str255(style.name).ToString());
    }
}

void CSlidaraApp::RebuildSndPopups()
{
    if (mOptionPalette == nullptr)
        return;
    // Both popups list the same sounds. Their choice is set again by name in UpdateSoundControls
    // and UpdateSlideOptionsControls, which therefore have to run after a rebuild.
    for (LPopupButton* popup : {mPalette.transSoundMenu, mPalette.allSoundMenu}) {
        StStopBroadcasting mute(*popup);
        popup->DeleteAllMenuItems();
        for (const MyFileInfo& sound : *mSystemSounds)
            popup->AppendMenuItem(Str255(sound.spec.name).ToString());
    }
}

void CSlidaraApp::SetTimeType(SInt16 mode)
{
    if (mOptionPalette == nullptr)
        return;
    // The radio button is written live and without StKeepModified, unlike in UpdateTimingControls.
    // A mode outside 1 to 3 has no button and changes nothing.
    if (LRadioButton* radio = mode == 1 ? mPalette.timingClick
                              : mode == 2 ? mPalette.timingTime
                              : mode == 3 ? mPalette.timingLinks
                                          : nullptr)
        radio->SetValue(1);
}
