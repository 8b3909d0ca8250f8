// The Chromatone settings dialog: a copy of the current slide's settings, edited with the
// player running so that every change is heard at once.
#include "app/CSlidaraApp.h"

#include "engine/CChromatone.h"
#include "framework/LBevelButton.h"
#include "framework/LImageWell.h"
#include "framework/LPopupButton.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "media/GMInstruments.h"
#include "quickdraw/QDPorts.h"

#include <string>

namespace {

// The key's names, by the number of semitones above C.
const char* const sKeyNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The player's task runs while the dialog is open and ends however the dialog ends, so that
// no note is left sounding.
class StChromaTask {
public:
    // The player is held by reference and not owned, so it must outlive this object.
    explicit StChromaTask(CChromatone& player) : mPlayer(player) { mPlayer.StartTask(); }
    ~StChromaTask() { mPlayer.EndTask(); }
    StChromaTask(const StChromaTask&) = delete;
    StChromaTask& operator=(const StChromaTask&) = delete;

private:
    CChromatone& mPlayer;
};

// The note allocator is asked first; if it returns an error, the name comes from the built-in
// General MIDI table, so a button gets its text either way.
std::string InstrumentName(SInt32 number)
{
    ToneDescription tone;
    if (NAStuffToneDescription(CChromatone::GetNoteAllocator(), number, &tone) == noErr)
        return tone.instrumentName.ToString();
    return GMInstruments::Name(number);
}

// A key outside 0 to kMaxKey is shown as "C": -1 reads entry 0, just as key 0 does. The name table
// has twelve entries, so kMaxKey must not go above 11.
const char* KeyName(SInt32 key)
{
    return sKeyNames[key >= 0 && key <= CChromatone::kMaxKey ? key : 0];
}

// The panes of layout 600 and the copy of the settings they edit.
class ChromatoneDialog {
public:
    // The panes are bound as references, so the layout must hold each of them with the class asked
    // for here, and the window must outlive this object. The settings are copied into mSet, which
    // leaves the caller's set untouched by later edits.
    ChromatoneDialog(LWindow& dialog, const ChromatoneSet& set)
        : mRed(*dialog.FetchPaneByID<LBevelButton>('rins'))
        , mGreen(*dialog.FetchPaneByID<LBevelButton>('gins'))
        , mBlue(*dialog.FetchPaneByID<LBevelButton>('bins'))
        , mSensitivity(*dialog.FetchPaneByID<LSlider>('sens'))
        , mSensitivityText(*dialog.FetchPaneByID<LStaticText>('sent'))
        , mTolerance(*dialog.FetchPaneByID<LSlider>('tolr'))
        , mToleranceText(*dialog.FetchPaneByID<LStaticText>('tolt'))
        , mKey(*dialog.FetchPaneByID<LSlider>('key '))
        , mKeyText(*dialog.FetchPaneByID<LStaticText>('keyt'))
        , mScale(*dialog.FetchPaneByID<LPopupButton>('sclp'))
        , mPicture(*dialog.FetchPaneByID<LImageWell>('prvw'))
        , mSet(set)
    {
    }

    const ChromatoneSet& GetSet() const { return mSet; }
    LImageWell& GetPicture() { return mPicture; }

    // Brings the controls in line with mSet. The values are set quietly, so filling the dialog
    // does not count as an edit by the user.
    void ShowSettings()
    {
        mRed.SetDescriptor(InstrumentName(mSet.redInstrument));
        mGreen.SetDescriptor(InstrumentName(mSet.greenInstrument));
        mBlue.SetDescriptor(InstrumentName(mSet.blueInstrument));
        SetQuietly(mSensitivity, mSet.sensitivity);
        mSensitivityText.SetDescriptor(std::to_string(mSet.sensitivity));
        SetQuietly(mTolerance, mSet.tolerance);
        mToleranceText.SetDescriptor(std::to_string(mSet.tolerance));
        SetQuietly(mKey, mSet.key);
        mKeyText.SetDescriptor(KeyName(mSet.key));
        // A scale the popup does not offer leaves it as the layout has it.
        for (std::size_t i = 0; i < CChromatone::gPopupScales.size(); ++i) {
            if (CChromatone::gPopupScales[i] == mSet.scale) {
                // Popup items count from 1 and the scale table from 0, so the scale at index 2
                // selects item 3.
                SetQuietly(mScale, SInt32(i + 1));
                break;
            }
        }
    }

    // Acts on a message of the dialog's controls.
    void Handle(MessageT message)
    {
        // Each edit goes both into mSet and to the player, so what is heard is also what OK
        // stores. Messages without a case here, such as Cancel, change nothing.
        switch (message) {
        case 'rins':
            PickInstrument(mRed, mSet.redInstrument, CChromatone::kRed);
            break;
        case 'gins':
            PickInstrument(mGreen, mSet.greenInstrument, CChromatone::kGreen);
            break;
        case 'bins':
            PickInstrument(mBlue, mSet.blueInstrument, CChromatone::kBlue);
            break;
        case 'sens':
            mSet.sensitivity = mSensitivity.GetValue();
            CChromatone::UpdateSensitivity(mSet.sensitivity);
            ShowNow(mSensitivityText, std::to_string(mSet.sensitivity));
            break;
        case 'tolr':
            mSet.tolerance = mTolerance.GetValue();
            CChromatone::SetTolerances(mSet.tolerance);
            ShowNow(mToleranceText, std::to_string(mSet.tolerance));
            break;
        case 'key ':
            mSet.key = mKey.GetValue();
            CChromatone::SetKey(mSet.key);
            ShowNow(mKeyText, KeyName(mSet.key));
            break;
        case 'sclp': {
            const SInt32 item = mScale.GetValue();
            // An item outside the table is ignored, which also keeps the index valid: item 1 reads
            // entry 0, while item 0 would read before the start.
            if (item >= 1 && item <= SInt32(CChromatone::gPopupScales.size())) {
                mSet.scale = CChromatone::gPopupScales[std::size_t(item - 1)];
                CChromatone::SetScale(mSet.scale);
            }
            break;
        }
        default:
            break;
        }
    }

private:
    // The guard silences the control for the length of this call. Without it, setting a value from
    // code could come back through Handle as if the user had moved the control.
    static void SetQuietly(LControl& control, SInt32 value)
    {
        StStopBroadcasting quiet(control);
        control.SetValue(value);
    }
    // Draws at once instead of waiting for an update event, so the text keeps up with its slider.
    static void ShowNow(LStaticText& text, const std::string& value)
    {
        text.SetDescriptor(value);
        text.Draw();
    }
    // A cancelled picker changes nothing.
    static void PickInstrument(LBevelButton& button, SInt32& instrument, SInt32 channel)
    {
        // The instrument parameter refers to a field of mSet, so assigning to it below changes the
        // edited copy. Zero is the picker's answer for no choice, and the button, copy and player
        // then stay as they were.
        const SInt32 picked = CChromatone::HandlePickInstrument(instrument, channel);
        if (picked == 0)
            return;
        instrument = picked;
        button.SetDescriptor(InstrumentName(picked));
        CChromatone::SetInstrument(picked, channel);
    }

    LBevelButton& mRed;
    LBevelButton& mGreen;
    LBevelButton& mBlue;
    LSlider& mSensitivity;
    LStaticText& mSensitivityText;
    LSlider& mTolerance;
    LStaticText& mToleranceText;
    LSlider& mKey;
    LStaticText& mKeyText;
    LPopupButton& mScale;
    LImageWell& mPicture;
    ChromatoneSet mSet;
};

} // namespace

void CSlidaraApp::HandleChromatoneSetting()
{
    CImageMedia* slide = GetCurMedia();
    CChromatone* player = GetChromatone();
    if (slide == nullptr || player == nullptr)
        return;
    StDialogHandler handler(kChromatoneDialogID, this);
    LWindow* window = handler.GetDialog();
    ChromatoneSet set;
    slide->GetChromatoneSet(set);
    // Clamping comes before the set is handed on, so the dialog and the player start from the same
    // values.
    CChromatone::ClampChromatoneSet(set);
    ChromatoneDialog dialog(*window, set);
    player->UseChromatoneSet(set);
    dialog.ShowSettings();
    {
        const UniquePicture poster(slide->GetPoster());
        dialog.GetPicture().SetPicture(poster.get());
    }
    // The colours of the picture as the well shows it are the ones played.
    player->SetHotRect(dialog.GetPicture().GetContentRect());
    window->Show();
    window->Draw();

    // Declared after the handler and the dialog, so it is destroyed before them: the task ends
    // while the window still exists.
    const StChromaTask playing(*player);
    MessageT message = msg_Nothing;
    while (message != msg_OK && message != msg_Cancel) {
        message = handler.DoDialog();
        if (message == msg_OK) {
            // The slide is written to here alone, so Cancel leaves its stored settings as they
            // were and does not mark the set as changed.
            slide->SetChromatoneSet(dialog.GetSet());
            SetDirty(true);
        } else {
            dialog.Handle(message);
        }
        // The colour is read in the dialog's port, where the well drew the picture.
        GrafPtr saved = GetQDPort();
        // Focusing the well switches the current port, which is why the old one is saved before
        // and restored after. If the focus fails, no colour is read on this pass.
        if (dialog.GetPicture().FocusDraw())
            player->GetChromaPoint();
        SetPort(saved);
    }
}
