/*
 * Provides small services to the rest of the application: alerts, URL launching, lookups in the
 * track, popups and running processes, and the window position kept by the preference handler. The
 * palette helpers work in pairs, where hiding records in a flag whether the palette was visible
 * and restoring reads that flag, so the hide must come first. A change of show state refreshes the
 * commands and controls, and when the show has stopped it also posts the Apple events held back
 * meanwhile. Lookups report a miss through their result (0, false or nullptr), which callers have
 * to test.
 */
#include "app/CSlidaraApp.h"

#include "framework/LBroadcaster.h"
#include "framework/LPopupButton.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "framework/UModalAlerts.h"
#include "quickdraw/Regions.h"
#include "quickdraw/Screens.h"
#include "resources/Resources.h"
#include "resources/StringResources.h"
#include "system/UInternetConfig.h"

namespace {

constexpr ResIDT kCautionAlertID = 130;
constexpr ResIDT kVersionID = 1;
// The short version string follows the numeric version (4 bytes) and the region code (2).
constexpr std::size_t kVersShortStringOffset = 6;


} // namespace

// The text fills the first ParamText slot and the other three are emptied. Item 1 alone counts as
// consent; another item gives false.
Boolean CSlidaraApp::AskDelete(const Str255& text)
{
    ParamText(text, Str255(), Str255(), Str255());
    return UModalAlerts::CautionAlert(kCautionAlertID) == 1;
}

void CSlidaraApp::OpenURL(const LStr255& url)
{
    if (!UInternetConfig::PP_ICAvailable())
        return;
    SInt32 selStart = 0;
    SInt32 selEnd = 0;
    UInternetConfig::PP_ICLaunchURL(Str255(), url.Bytes().data(), SInt32(url.Length()), selStart, selEnd);
}

CImageMedia* CSlidaraApp::GetPrevMedia(SInt32 index) const
{
    // Index 0 stands for the current slide. Slides count from 1, so with slide 3 current the
    // result is slide 2, while slide 1, or no current slide, gives nullptr.
    if (index == 0)
        index = mTrack->GetCurIdx();
    return index > 1 ? mTrack->GetMedia(index - 1) : nullptr;
}

Boolean CSlidaraApp::EffectsDialogOn() const
{
    return mCurMedia != nullptr && mCurMedia->GetTrans() != nullptr && CImageTrans::GetEffectsDialog() != nullptr;
}

SInt16 CSlidaraApp::FindStringInPopup(LPopupButton* popup, const Str255& text, Boolean select)
{
    // Items count from 1, so 0 is free to mean "not found". The first match wins, ignoring case.
    SInt16 found = 0;
    const SInt16 count = popup->GetMenuItemCount();
    for (SInt16 item = 1; item <= count && found == 0; ++item) {
        Str255 itemText;
        popup->GetMenuItemText(item, itemText);
        if (itemText.CompareIgnoringCase(text) == 0)
            found = item;
    }
    if (select && found != 0) {
        // Selecting the item here is not a user's choice, so listeners must not hear of it.
        StStopBroadcasting quiet(*popup);
        popup->SetValue(found);
    }
    return found;
}

Boolean CSlidaraApp::FindProcess(OSType signature, ProcessSerialNumber& psn)
{
    // Starting from kNoProcess makes GetNextProcess begin at the head of the process list. psn is
    // written on a match and otherwise keeps its value.
    ProcessSerialNumber candidate{0, kNoProcess};
    while (GetNextProcess(candidate) == noErr) {
        ProcessInfoRec info;
        if (GetProcessInformation(candidate, info) == noErr && info.processSignature == signature) {
            psn = candidate;
            return true;
        }
    }
    return false;
}

void CSlidaraApp::GetVersShortString(LStr255& out)
{
    Handle vers = Get1Resource('vers', kVersionID);
    if (vers == nullptr)
        return;
    const std::vector<UInt8>& bytes = vers->bytes;
    // A resource of 6 bytes or fewer has no short string, and out then stays as it was, just as
    // when the resource is missing.
    if (bytes.size() > kVersShortStringOffset)
        out.AssignStored(bytes.data() + kVersShortStringOffset, bytes.size() - kVersShortStringOffset);
    ReleaseResource(vers);
}

void CSlidaraApp::PreviewPaletteClosed()
{
    mPreviewPalette = nullptr;
    LCommander::SetUpdateCommandStatus(true);
}

void CSlidaraApp::GetWinBound_Slide(WinPosRec& pos) const
{
    if (mPrefHandler != nullptr)
        mPrefHandler->GetWinBound_Slide(pos);
    else
        pos = WinPosRec();
}

void CSlidaraApp::SetWinBound_Slide(const WinPosRec& pos)
{
    if (mPrefHandler != nullptr)
        mPrefHandler->SetWinBound_Slide(pos);
}

void CSlidaraApp::ShowStateChanged(Boolean running)
{
    LCommander::SetUpdateCommandStatus(true);
    UpdateMiscControls();
    if (running)
        return;
    // Documents opened during the show are opened now, from the event loop.
    std::vector<AppleEvent> held;
    // The member is emptied before posting, so an event held again during the loop cannot disturb
    // the vector being walked.
    held.swap(mHeldAppleEvents);
    for (AppleEvent& event : held)
        PostAppleEvent(std::move(event));
}

void CSlidaraApp::TempHidePalette(LWindow* palette, Boolean& wasVisible)
{
    wasVisible = palette != nullptr && palette->IsVisible();
    if (wasVisible)
        palette->Hide();
}

void CSlidaraApp::TempRestorePalette(LWindow* palette, Boolean wasVisible)
{
    // The palette may have been closed since it was hidden, so the pointer is tested again along
    // with the flag.
    if (wasVisible && palette != nullptr)
        palette->Show();
}

void CSlidaraApp::TempHideOptionPalette()
{
    TempHidePalette(mOptionPalette, mOptionPaletteTempHidden);
}

void CSlidaraApp::TempRestoreOptionPalette()
{
    TempRestorePalette(mOptionPalette, mOptionPaletteTempHidden);
}

void CSlidaraApp::TempHideScorePalette()
{
    TempHidePalette(GetScorePalette(), mScorePaletteTempHidden);
}

void CSlidaraApp::TempRestoreScorePalette()
{
    TempRestorePalette(GetScorePalette(), mScorePaletteTempHidden);
}
