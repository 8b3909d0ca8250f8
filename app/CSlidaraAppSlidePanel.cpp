// The slide tab and the link tab of the option palette: the current slide's transition, its
// two sounds and the action of its selected link area; and the checks of the palette's
// number fields.
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "app/CTransListView.h"
#include "app/UPaletteControls.h"

#include "framework/LBevelButton.h"
#include "framework/LCheckBox.h"
#include "framework/LEditText.h"
#include "framework/LPopupButton.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "files/Files.h"

#include <charconv>

using namespace UPaletteControls;

namespace {

// Item of the palette's texts.
constexpr SInt16 kLinkSlideRefusedItem = 2;

} // namespace

// ---- Transition.

void CSlidaraApp::HandleTransClear()
{
    // TransClear reports whether it did anything. When it did not, the thumbnail, the controls and
    // the dirty state are left alone.
    if (mCurMedia == nullptr || !mCurMedia->TransClear())
        return;
    RedrawThumbnail();
    UpdateTransControls(nullptr);
    SetDirty(true);
}

void CSlidaraApp::HandleTransApply()
{
    if (mCurMedia == nullptr)
        return;
    const SInt32 row = SInt32(mPalette.transList->GetSelectedRow());
    ImageTransData entry;
    // Row 0 means nothing is selected in the list. The entry is used only if the list could supply
    // its data.
    if (row == 0 || !mPalette.transList->GetTransData(row, entry))
        return;
    // As with clearing, a transition the slide does not take over leaves the set unmarked.
    if (!mCurMedia->TransApply(entry))
        return;
    RedrawThumbnail();
    UpdateTransControls(nullptr);
    SetDirty(true);
}

void CSlidaraApp::HandleTransOption()
{
    if (mCurMedia == nullptr)
        return;
    mCurMedia->TransOption();
    SetDirty(true);
}

// ---- The slide's sounds.

void CSlidaraApp::HandleSndSlideTransCurrent(MessageT message)
{
    if (mCurMedia == nullptr)
        return;
    const Str255 name = CurrentItemText(*mPalette.transSoundMenu);
    // Serves the checkbox and the popup alike: both values are applied together whichever of them
    // sent the message. The message decides only whether the thumbnail is redrawn or the sound is
    // played.
    mCurMedia->SoundApply(IsOn(mPalette.transSound), name);
    if (message == 'cpsc')
        RedrawThumbnail();
    // Picking a sound lets the user hear it, also while it is not switched on.
    if (message == 'ppsc')
        mTrack->PlaySnd(name);
    SetDirty(true);
}

void CSlidaraApp::HandleSndSlideAudioCheck()
{
    if (mCurMedia == nullptr)
        return;
    mCurMedia->SetPlayAudioFile(IsOn(mPalette.audioFile));
    RedrawThumbnail();
    SetDirty(true);
}

void CSlidaraApp::HandleSndSlideAudioButton()
{
    FSSpec file;
    // The slide is tested first, so the file chooser does not open when there is no slide to
    // receive the sound.
    if (mCurMedia == nullptr || !AskAudioFile(file))
        return;
    mCurMedia->SetAudioFile(file);
    mPalette.audioFileButton->SetDescriptor(Str255(FSpGetLongName(file)));
    SetDirty(true);
}

// ---- Action of the selected link area.

void CSlidaraApp::HandleLinkActionCommand()
{
    // Without a preview the item is 0, and GetLinkObject then decides whether there is a link to
    // change. The three link handlers share this pattern: read the whole record, change the kind
    // and target, write it back.
    const SInt16 item = mMain.preview != nullptr ? mMain.preview->GetCurrentLinkItem() : 0;
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(item, rec))
        return;
    rec.kind = kLinkKindCommand;
    // The popup's value is an item number; what the link stores is the command attached to that
    // item, not its place in the menu.
    rec.SetTargetCommand(OSType(mPalette.linkCommandMenu->GetMenuItemCommand(
        SInt16(mPalette.linkCommandMenu->GetValue()))));
    mCurMedia->SetLinkObject(item, rec);
    SetDirty(true);
}

void CSlidaraApp::HandleLinkActionFile()
{
    const SInt16 item = mMain.preview != nullptr ? mMain.preview->GetCurrentLinkItem() : 0;
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(item, rec))
        return;
    rec.kind = kLinkKindFile;
    // LinkFileOfItem turns the popup's item number into a file name, and the name is what the link
    // keeps.
    rec.SetTargetFileName(Str255(LinkFileOfItem(SInt16(mPalette.linkFileMenu->GetValue()))));
    mCurMedia->SetLinkObject(item, rec);
    SetDirty(true);
}

void CSlidaraApp::HandleLinkActionSlide()
{
    const SInt16 item = mMain.preview != nullptr ? mMain.preview->GetCurrentLinkItem() : 0;
    ImageLinkRec rec;
    if (mCurMedia == nullptr || !mCurMedia->GetLinkObject(item, rec))
        return;
    LEditText& field = *mPalette.linkSlideNumber;
    // An empty field is a number still being typed.
    if (field.GetDescriptor().empty())
        return;
    SInt32 slide = 0;
    if (!FieldNumber(field, kMinLinkSlide, kMaxLinkSlide, slide)) {
        RefuseFieldValue(kLinkSlideRefusedItem);
        // After a refusal the field returns to the slide the link already leads to. A link of
        // another kind has no slide number, so the lowest allowed one is shown. The value is set
        // muted so that the correction is not taken for a new entry.
        SetMuted(field, rec.kind == kLinkKindSlide ? rec.GetTargetSlide() : kMinLinkSlide);
        return;
    }
    rec.kind = kLinkKindSlide;
    rec.SetTargetSlide(SInt16(slide));
    mCurMedia->SetLinkObject(item, rec);
    SetDirty(true);
}

// ---- Number fields.

Boolean CSlidaraApp::FieldNumber(const LEditText& field, SInt32 min, SInt32 max, SInt32& value)
{
    const std::string text = field.GetDescriptor();
    // The 64-bit number lets an entry such as 3000000000 be read whole and then fail the range
    // test.
    SInt64 number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The entire text has to be a number: for "12a" the reading ends at the "a", before the end of
    // the text, and the field is refused. A leading space or plus sign is refused too, as
    // from_chars takes neither. On refusal value is not written.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < min || number > max)
        return false;
    value = SInt32(number);
    return true;
}

// Builds a message from a template in the palette's texts. With the parameters "3" and "12", the
// text "Slide ^0 of ^1" becomes "Slide 3 of 12".
std::string CSlidaraApp::PaletteText(SInt16 item, std::initializer_list<std::string> params) const
{
    Str255 text;
    {
        const StResFileSaver saver(mAppResRef);
        GetIndString(text, kPaletteTextsID, item);
    }
    std::string out = text.ToString();
    SInt32 n = 0;
    for (const std::string& param : params) {
        // The number goes up even if its mark is absent from the text, so a later parameter still
        // meets its own mark. One occurrence of each mark is replaced.
        const std::string mark = "^" + std::to_string(n++);
        if (const std::size_t at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), param);
    }
    return out;
}

void CSlidaraApp::RefuseFieldValue(SInt16 item)
{
    // Just tells the user; putting an acceptable value back into the field is left to the caller.
    GiveError(Str255(PaletteText(item)));
}
