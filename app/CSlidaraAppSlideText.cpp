// The slide-text tab of the option palette: heading, subheading and body of the current
// slide's text layer, each on or off, in its own style or continuing an earlier slide's.
#include "app/CNudgeControl.h"
#include "app/CSlidaraApp.h"
#include "app/UPaletteControls.h"
#include "app/CTextPosControl.h"

#include "framework/LBroadcaster.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LPopupButton.h"
#include "framework/LRadioButton.h"
#include "toolbox/TextEncoding.h"
#include "toolbox/Ticks.h"

#include <algorithm>

namespace {

// How far one click on a nudge pad moves a part.
constexpr SInt16 kNudgeStep = 4;
// The nudge pad's cells: up, left, back to the place, right, down.
constexpr SInt32 kNudgeUp = 1;
constexpr SInt32 kNudgeLeft = 3;
constexpr SInt32 kNudgeReset = 4;
constexpr SInt32 kNudgeRight = 5;
constexpr SInt32 kNudgeDown = 7;

// Item of the palette's texts.
constexpr SInt16 kBulletRefusedItem = 3;

// The bullet as the text layer keeps it: one Mac Roman character, typed as UTF-8. False for a
// character that has none; an empty field is no bullet (0).
bool BulletFromText(const std::string& text, UInt8& bullet)
{
    if (text.empty()) {
        bullet = 0;
        return true;
    }
    // A UTF-8 character takes at most 4 bytes, so no more than that is looked at.
    const std::size_t first = TextEncoding::CutLength(text, std::min<std::size_t>(text.size(), 4));
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a character. The bullet "•" is E2 80 A2, so length grows
    // from 1 to 3. Whatever was typed after the first character is ignored.
    while (length < first && (UInt8(text[length]) & 0xC0) == 0x80)
        ++length;
    const std::string_view character(text.data(), length);
    // There is no reverse table here: each printable Mac Roman code is converted to UTF-8 and
    // compared with the typed character. "•" matches at 0xA5. Control codes are left out, so a tab
    // is refused, and bullet keeps its value when nothing matches.
    for (unsigned code = 0x20; code <= 0xFF; ++code) {
        if (code == 0x7F)
            continue;
        const char raw = char(code);
        if (TextEncoding::MacRomanToUTF8(std::string_view(&raw, 1)) == character) {
            bullet = UInt8(code);
            return true;
        }
    }
    return false;
}

std::string BulletText(UInt8 bullet)
{
    // The reverse of BulletFromText: 0 becomes an empty field, which that function reads as 0
    // again.
    if (bullet == 0)
        return {};
    const char raw = char(bullet);
    return TextEncoding::MacRomanToUTF8(std::string_view(&raw, 1));
}

// Moves the part as the nudge pad's cell says.
template <class Part>
void Nudge(Part& part, SInt32 cell)
{
    // Vertical offsets grow downward, so moving up subtracts. From 0,0, two clicks right and one
    // up give hOffset 8 and vOffset -4. A value that is not one of the five cells moves nothing.
    switch (cell) {
    case kNudgeUp: part.vOffset = SInt16(part.vOffset - kNudgeStep); break;
    case kNudgeLeft: part.hOffset = SInt16(part.hOffset - kNudgeStep); break;
    case kNudgeReset: part.hOffset = part.vOffset = 0; break;
    case kNudgeRight: part.hOffset = SInt16(part.hOffset + kNudgeStep); break;
    case kNudgeDown: part.vOffset = SInt16(part.vOffset + kNudgeStep); break;
    default: break;
    }
}

} // namespace

using namespace UPaletteControls;

std::string CSlidaraApp::ToShownLines(std::string text)
{
    // The layer separates lines with carriage returns and the edit field with line feeds. One
    // character replaces another, so the text keeps its length.
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

std::string CSlidaraApp::ToStoredLines(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

void CSlidaraApp::GetSlideTextControls(TextLayerRec& rec)
{
    const OptionPalettePanes& p = mPalette;
    // The record is built afresh, so a part that is switched off does not carry over its text,
    // style or position. rec is read for what the controls cannot supply and is replaced at the
    // end.
    TextLayerRec out;
    out.body.bulletChar = 0;
    // The nudge pads report clicks, not distances, so the offsets have to come from the old
    // record, for parts that are off as well.
    out.head.hOffset = rec.head.hOffset;
    out.head.vOffset = rec.head.vOffset;
    out.subhead.hOffset = rec.subhead.hOffset;
    out.subhead.vOffset = rec.subhead.vOffset;
    out.body.hOffset = rec.body.hOffset;
    out.body.vOffset = rec.body.vOffset;

    const auto readHead = [](const OptionPalettePanes::TextPart& controls, TextStyleHead& part) {
        if (!IsOn(controls.on))
            return;
        part.enabled = 1;
        part.ownStyle = IsOn(controls.ownStyle) ? 1 : 0;
        // At most the field's bytes, cut on a character boundary.
        part.text.Assign(controls.text->GetDescriptor());
        part.styleName = Str31(CurrentItemText(*controls.style));
        part.position = SInt16(controls.position->GetValue());
    };
    readHead(p.heading, out.head);
    readHead(p.subheading, out.subhead);

    if (IsOn(p.body.on)) {
        TextStyleBody& body = out.body;
        body.enabled = 1;
        body.bulletsOff = IsOn(p.bullets) ? 0 : 1;
        // A character without a Mac Roman code keeps the bullet the layer had. This can happen
        // when another control sends the message, since the bullet's own message checks the field
        // beforehand.
        if (!BulletFromText(p.bulletChar->GetDescriptor(), body.bulletChar))
            body.bulletChar = rec.body.bulletChar;
        body.ownStyle = IsOn(p.body.ownStyle) ? 1 : 0;
        body.styleName = Str31(CurrentItemText(*p.body.style));
        body.position = SInt16(p.body.position->GetValue());
        out.SetBodyText(ToStoredLines(p.body.text->GetDescriptor()));
    }
    rec = std::move(out);
}

void CSlidaraApp::SetSlideTextControls(const TextLayerRec& rec)
{
    const OptionPalettePanes& p = mPalette;
    const auto showHead = [this](const OptionPalettePanes::TextPart& controls, const TextStyleHead& part) {
        // The switches and positions are set muted: showing a record must not come back as an edit
        // through HandleSlideTextChange.
        SetMuted(*controls.on, part.enabled);
        SetMuted(*controls.ownStyle, part.ownStyle);
        controls.text->SetDescriptor(Str255(part.text));
        FindStringInPopup(controls.style, Str255(part.styleName), true);
        SetMuted(*controls.position, part.position);
    };
    showHead(p.heading, rec.head);
    showHead(p.subheading, rec.subhead);

    const TextStyleBody& body = rec.body;
    SetMuted(*p.body.on, body.enabled);
    // The two controls are opposites of a single field, so both are set from bulletsOff.
    SetMuted(*p.bullets, body.bulletsOff == 0);
    SetMuted(*p.noBullets, body.bulletsOff != 0);
    p.bulletChar->SetDescriptor(BulletText(body.bulletChar));
    p.body.text->SetDescriptor(ToShownLines(rec.bodyText));
    SetMuted(*p.body.ownStyle, body.ownStyle);
    FindStringInPopup(p.body.style, Str255(body.styleName), true);
    SetMuted(*p.body.position, body.position);
    // Comes last, so that what can be edited matches the record just shown.
    EnableTextParts(rec);
}

void CSlidaraApp::EnableTextParts(const TextLayerRec& rec)
{
    const OptionPalettePanes& p = mPalette;
    // A part that continues an earlier slide takes its look from there, so its controls are
    // disabled. The "on" and "own style" switches are not in the list and remain usable, or the
    // user could not turn back.
    const auto enableHead = [](const OptionPalettePanes::TextPart& controls, bool own) {
        for (LPane* pane : std::initializer_list<LPane*>{controls.text, controls.style, controls.position,
                                                         controls.nudge})
            pane->SetEnabled(own);
    };
    enableHead(p.heading, rec.head.ownStyle != 0);
    enableHead(p.subheading, rec.subhead.ownStyle != 0);
    const bool own = rec.body.ownStyle != 0;
    for (LPane* pane : std::initializer_list<LPane*>{p.noBullets, p.bullets, p.bulletChar, p.body.style,
                                                     p.body.position, p.body.nudge})
        pane->SetEnabled(own);
    // The body's text is the slide's own, whatever its look.
    p.body.text->Enable();
}

// Brings a change in the text tab to the current slide. The message names the control: a nudge
// moves one part, while other messages read the whole tab back into the record. A part that
// continues is then refilled from an earlier slide before the layer takes the record and the
// canvas is redrawn.
void CSlidaraApp::HandleSlideTextChange(MessageT message)
{
    if (mCurMedia == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    if (message == 'bled') {
        // A bullet the layer cannot keep is refused; the field shows the one it had.
        UInt8 bullet = 0;
        // Checked before SetDirty, so a refused bullet does not mark the set as changed.
        if (!BulletFromText(p.bulletChar->GetDescriptor(), bullet)) {
            const CTextLayer* layer = mCurMedia->GetTextLayer();
            RefuseFieldValue(kBulletRefusedItem);
            p.bulletChar->SetDescriptor(BulletText(layer != nullptr ? layer->GetData().body.bulletChar : 0));
            return;
        }
    }
    SetDirty(true);

    CTextLayer* layer = mCurMedia->GetTextLayer();
    if (layer == nullptr) {
        // The first part turned on: all three continue the nearest earlier slides.
        TextLayerRec rec;
        rec.body.bulletChar = 0;
        mTrack->GetPrevHeadTextStyle(0, rec.head);
        mTrack->GetPrevSubTextStyle(0, rec.subhead);
        mTrack->GetPrevBodyTextStyle(0, rec.body);
        rec.head.enabled = IsOn(p.heading.on) ? 1 : 0;
        rec.subhead.enabled = IsOn(p.subheading.on) ? 1 : 0;
        rec.body.enabled = IsOn(p.body.on) ? 1 : 0;
        // With ownStyle at 0 the parts start out continuing, even if the earlier slide they were
        // copied from has a style of its own.
        rec.head.ownStyle = rec.subhead.ownStyle = rec.body.ownStyle = 0;
        rec.bodyText.clear();
        // TextApply takes rec by move, so the controls are filled from a copy made beforehand.
        TextLayerRec shown = rec;
        mCurMedia->TextApply(std::move(rec));
        RedrawThumbnail();
        RedrawCanvas();
        SetSlideTextControls(shown);
        return;
    }

    // A copy is edited; the layer sees nothing until TextApply. For a nudge, the rest of the
    // record thus stays exactly as stored.
    TextLayerRec rec = layer->GetData();
    bool redrawThumbnail = false;
    switch (message) {
    case 'hdng': Nudge(rec.head, p.heading.nudge->GetValue()); break;
    case 'shng': Nudge(rec.subhead, p.subheading.nudge->GetValue()); break;
    case 'bdng': Nudge(rec.body, p.body.nudge->GetValue()); break;
    case 'hdon':
    case 'shon':
    case 'bdon':
        // Switching a part on or off redraws the thumbnail as well; the other messages redraw just
        // the canvas.
        GetSlideTextControls(rec);
        redrawThumbnail = true;
        break;
    default: GetSlideTextControls(rec); break;
    }

    // A part turned on, or back to continuing, takes the nearest earlier slide's look.
    bool continued = false;
    // Tested after the controls have been read, so enabled and ownStyle hold the new state. The
    // lookup reports whether it filled the part, and the controls are rewritten only if at least
    // one part was.
    if ((message == 'hdon' || message == 'hdov') && rec.head.enabled && rec.head.ownStyle == 0)
        continued |= mTrack->GetPrevHeadTextStyle(0, rec.head);
    if ((message == 'shon' || message == 'shov') && rec.subhead.enabled && rec.subhead.ownStyle == 0)
        continued |= mTrack->GetPrevSubTextStyle(0, rec.subhead);
    if ((message == 'bdon' || message == 'bdov') && rec.body.enabled && rec.body.ownStyle == 0)
        continued |= mTrack->GetPrevBodyTextStyle(0, rec.body);
    if (continued)
        SetSlideTextControls(rec);
    // Needed also when no earlier slide was found, as the switch itself changes which controls may
    // be used.
    switch (message) {
    case 'hdon':
    case 'hdov':
    case 'shon':
    case 'shov':
    case 'bdon':
    case 'bdov': EnableTextParts(rec); break;
    default: break;
    }

    mCurMedia->TextApply(std::move(rec));
    if (redrawThumbnail)
        RedrawThumbnail();
    RedrawCanvas();
}

void CSlidaraApp::HandleSlideTextInput()
{
    // A keystroke does not change the slide yet. It sets the flag, restarts the time measured from
    // the last key and starts idling; ApplyPendingTyping does the actual work.
    mTypingPending = true;
    mLastKeyTick = TickCount();
    StartIdling();
}

// Typed text not applied yet goes to the slide it was typed for.
void CSlidaraApp::ApplyPendingTyping()
{
    if (!mTypingPending)
        return;
    // Cleared before the text is applied, so a nested call finds nothing pending and does not
    // apply it twice.
    mTypingPending = false;
    // 'hded' has no case of its own, so the tab is read back as a whole, which covers typing in
    // any of the text fields. If the slide has no text layer yet, this call creates one.
    HandleSlideTextChange('hded');
}
