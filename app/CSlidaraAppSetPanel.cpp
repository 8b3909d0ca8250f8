// The set tab of the option palette: the set's text styles, one transition sound for all
// slides, background music, timing, the master slide and the recent sets.
#include "app/CBGMListView.h"
#include "app/CPreviewView.h"
#include "app/CRecentSetsListView.h"
#include "app/CSlidaraApp.h"
#include "app/UPaletteControls.h"
#include "app/CTextStyleGroupView.h"
#include "app/CTextStyleListView.h"
#include "app/CThumbListView.h"

#include "framework/LBevelButton.h"
#include "framework/LBroadcaster.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LEditText.h"
#include "framework/LFileTypeList.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LPopupButton.h"
#include "framework/LPushButton.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/SysBeep.h"
#include "framework/UNavServicesDialogs.h"
#include "media/Movies.h"
#include "resources/Resources.h"
#include "resources/StResFileSaver.h"
#include "resources/StringResources.h"
#include "files/Files.h"

#include <charconv>

namespace {

// The size popup's item for any size it does not list.
constexpr SInt16 kOtherSizeItem = 13;
// What a style's reserved field always holds.
constexpr SInt32 kStyleReserved = 255;

// The file types of the audio choosers and of the master-slide chooser ('open' resources).
constexpr ResIDT kAudioFileTypesID = 2001;
constexpr ResIDT kMasterSlideTypesID = 2002;
// The folders those choosers start in: audio files, and pictures as added ones.
constexpr OSType kAudioDialogKey = 'audi';
constexpr OSType kPictureDialogKey = 'adfl';

// Items of the palette's texts.
constexpr SInt16 kTextSizeRefusedItem = 1;
constexpr SInt16 kNoMasterSlideItem = 9;

// The music source: an audio CD or the files of the list.
constexpr SInt16 kMusicFromCD = 1;
constexpr SInt16 kMusicFromFiles = 2;

// Repoints one reference from a text layer to a renamed style. A reference to another style is
// left alone.
void RenameStyle(Str31& name, const Str31& oldName, const Str31& newName)
{
    if (name.CompareIgnoringCase(oldName) == 0)
        name = newName;
}

} // namespace

using namespace UPaletteControls;

// ---- Text styles.

void CSlidaraApp::HandleTextSizePopup()
{
    const OptionPalettePanes& p = mPalette;
    const SInt32 item = p.styleSizeMenu->GetValue();
    // The "other" item names no size, so the size field keeps its number.
    if (item == kOtherSizeItem || item < 1)
        return;
    // "24pt": the number before the two letters.
    const std::string text = p.styleSizeMenu->GetMenuItemText(SInt16(item));
    SInt32 size = 0;
    // For "24pt" this gives 2 digits and size becomes 24. A text shorter than two characters gives
    // 0 digits, and size stays 0.
    const std::size_t digits = text.size() >= 2 ? text.size() - 2 : 0;
    std::from_chars(text.data(), text.data() + digits, size);
    StStopBroadcasting mute(*p.styleSize);
    p.styleSize->SetValue(size);
    // Remembered so that TextSizeAccepted can put it back after refusing an entry.
    mShownTextSize = size;
}

void CSlidaraApp::GetTextControls(MyTextStyle& style)
{
    const OptionPalettePanes& p = mPalette;
    style.name.Assign(p.styleName->GetDescriptor());
    style.fontName = Str63(CurrentItemText(*p.styleFont));
    // The clamp just keeps the number within an SInt16. The real range is checked by
    // TextSizeAccepted, which the New and Modify handlers call before they read the controls.
    style.size = SInt16(std::clamp<SInt32>(p.styleSize->GetValue(), 0, 0x7FFF));
    style.face = p.styleFace->GetStyle();
    style.reserved = kStyleReserved;
    p.styleColor->GetSwatchColor(style.color);
}

void CSlidaraApp::SetTextControls(const MyTextStyle& style)
{
    const OptionPalettePanes& p = mPalette;
    p.styleName->SetDescriptor(Str255(style.name));
    // The popup is matched by name, so a font missing from it leaves the popup on its earlier
    // item.
    FindStringInPopup(p.styleFont, Str255(style.fontName), true);
    {
        StStopBroadcasting mute(*p.styleSize);
        p.styleSize->SetValue(style.size);
    }
    mShownTextSize = style.size;
    // A size of 24 looks for the item "24pt". When the popup lacks the size, it shows the "other"
    // item and the field alone tells the number.
    if (FindStringInPopup(p.styleSizeMenu, Str255(std::to_string(style.size) + "pt"), true) == 0) {
        StStopBroadcasting mute(*p.styleSizeMenu);
        p.styleSizeMenu->SetValue(kOtherSizeItem);
    }
    p.styleFace->SetStyle(style.face);
    {
        StStopBroadcasting mute(*p.styleColor);
        p.styleColor->SetSwatchColor(style.color);
    }
    // Row 0 means that no style is selected, and Modify and Delete have nothing to work on.
    const bool selected = p.styleList->GetSelectedRow() != 0;
    p.styleModify->SetEnabled(selected);
    p.styleDelete->SetEnabled(selected);
}

// A size outside its range is refused before a style takes it: the field shows the size it
// showed before.
Boolean CSlidaraApp::TextSizeAccepted()
{
    SInt32 size = 0;
    if (FieldNumber(*mPalette.styleSize, kMinTextSize, kMaxTextSize, size))
        return true;
    RefuseFieldValue(kTextSizeRefusedItem);
    StStopBroadcasting mute(*mPalette.styleSize);
    mPalette.styleSize->SetValue(mShownTextSize);
    return false;
}

void CSlidaraApp::HandleTextNew()
{
    // The size is checked first, so a refused number adds no style and leaves the set's dirty
    // state alone.
    if (!TextSizeAccepted())
        return;
    MyTextStyle style;
    GetTextControls(style);
    mPalette.styleList->AddNewTextStyle(style);
    // Rebuilt after the list has changed, so that the popup can take in the new style.
    BuildTextStylePopup();
    SetDirty(true);
}

void CSlidaraApp::HandleTextDelete()
{
    mPalette.styleList->DeleteCurTextStyle();
    BuildTextStylePopup();
    SetDirty(true);
}

void CSlidaraApp::HandleTextModify()
{
    CTextStyleListView& list = *mPalette.styleList;
    MyTextStyle old;
    // The old data is fetched before the style is overwritten, because its name is needed below to
    // find the text parts that refer to it.
    if (!list.GetCurTextStyleData(old)) {
        SysBeep(1);
        return;
    }
    if (!TextSizeAccepted())
        return;
    MyTextStyle style;
    GetTextControls(style);
    list.ModifyCurTextStyle(style);
    BuildTextStylePopup();

    // Text layers refer to a style by name, so a rename has to be carried into the slides of the
    // track. Changing "Title" to "TITLE" compares as equal and skips the loop, since names are
    // matched without regard to case.
    if (style.name.CompareIgnoringCase(old.name) != 0) {
        for (SInt32 i = 1; i <= mTrack->GetMediaCount(); ++i) {
            CTextLayer* layer = mTrack->GetMedia(i)->GetTextLayer();
            if (layer == nullptr)
                continue;
            // The parts are changed in a local copy, which then goes back to the layer in one
            // piece. Heading, subheading and body may each use a different style, so each is
            // tested by itself.
            TextLayerRec rec = layer->GetData();
            RenameStyle(rec.head.styleName, old.name, style.name);
            RenameStyle(rec.subhead.styleName, old.name, style.name);
            RenameStyle(rec.body.styleName, old.name, style.name);
            layer->SetData(std::move(rec));
        }
    }
    // Needed even without a rename: the current slide may use the style whose font, size or color
    // has just changed.
    if (mCurMedia != nullptr) {
        RedrawCanvas();
        UpdateSlideTextControls(mCurMedia);
    }
    SetDirty(true);
}

// ---- Set timing.

void CSlidaraApp::HandleTimeClick()
{
    // The three timing handlers write to the same field, so choosing one kind of timing replaces
    // the other.
    mShowOptions.timeType = 1;
    SetDirty(true);
}

void CSlidaraApp::HandleTimeIdleTime()
{
    mShowOptions.timeType = 2;
    SetDirty(true);
}

void CSlidaraApp::HandleTimeLinks()
{
    mShowOptions.timeType = 3;
    SetDirty(true);
}

void CSlidaraApp::HandleTimeSlider()
{
    const SInt32 seconds = mPalette.timingSlider->GetValue();
    mShowOptions.duration = SInt16(seconds);
    mPalette.timingSeconds->SetValue(seconds);
    // Draws the number at once instead of leaving it to a later update event, so that it keeps up
    // with the slider.
    mPalette.timingSeconds->UpdatePort();
    SetDirty(true);
}

// ---- One sound for all transitions.

void CSlidaraApp::HandleSndSlideTransAllCheck()
{
    const bool on = mPalette.allSound->GetValue() != 0;
    mShowOptions.oneTransSound = on ? 1 : 0;
    // The popup's name is taken over when the option is switched on. Switching it off leaves the
    // stored name in place.
    if (on)
        mShowOptions.transSoundName = Str63(CurrentItemText(*mPalette.allSoundMenu));
    SetDirty(true);
}

void CSlidaraApp::HandleSndSlideTransAllPopUp()
{
    const Str255 name = CurrentItemText(*mPalette.allSoundMenu);
    // Stored whether or not the checkbox is on; oneTransSound alone records that state.
    mShowOptions.transSoundName = Str63(name);
    // The user hears what was chosen.
    mTrack->PlaySnd(name);
    SetDirty(true);
}

// ---- Background music.

void CSlidaraApp::HandleSndBGMPlay()
{
    mShowOptions.playMusic = mPalette.music->GetValue() != 0 ? 1 : 0;
    SetDirty(true);
}

void CSlidaraApp::HandleSndBGMAudioCD()
{
    mShowOptions.musicSource = kMusicFromCD;
    SetDirty(true);
}

void CSlidaraApp::HandleSndBGMAudioFile()
{
    mShowOptions.musicSource = kMusicFromFiles;
    SetDirty(true);
}

// Asks for a file and accepts it if it opens as a movie that has sound and no pictures. The
// chooser fills file before these tests run, so callers may use it only when the result is true.
Boolean CSlidaraApp::AskAudioFile(FSSpec& file)
{
    // The file type list is read from an 'open' resource by ID, so the application's resource file
    // must be current.
    UseResFile(mAppResRef);
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetPreferenceKey(kAudioDialogKey);
    if (!chooser.AskChooseOneFile(LFileTypeList(kAudioFileTypesID), file))
        return false;
    SInt16 refNum = 0;
    // Nothing has been opened on this path, so there is nothing to close. From here on the
    // function runs through to CloseMovieFile, whatever the checks find.
    if (OpenMovieFile(file, &refNum, fsRdPerm) != noErr)
        return false;
    Movie movie = nullptr;
    const OSErr err = NewMovieFromFile(&movie, refNum, newMovieActive);
    // Sounds only: a file with pictures is no music.
    const bool audioOnly = err == noErr && movie != nullptr && !QTUtils_MovieHasMovieTrack(movie)
                           && QTUtils_MovieHasSoundTrack(movie);
    // Tested apart from err, so a movie that was created is disposed of whatever the outcome. It
    // goes before the file it was read from is closed.
    if (movie != nullptr)
        DisposeMovie(movie);
    CloseMovieFile(refNum);
    return audioOnly;
}

void CSlidaraApp::HandleSndBGMAdd()
{
    FSSpec file;
    if (!AskAudioFile(file))
        return;
    mPalette.musicList->AddNewBGMFile(file);
    SetDirty(true);
}

void CSlidaraApp::HandleSndBGMDel()
{
    mPalette.musicList->DeleteCurBGM();
    SetDirty(true);
}

void CSlidaraApp::HandleSndBGMUp()
{
    mPalette.musicList->UpCurBGM();
    SetDirty(true);
}

void CSlidaraApp::HandleSndBGMDn()
{
    mPalette.musicList->DnCurBGM();
    SetDirty(true);
}

// ---- Master slide.

void CSlidaraApp::HandleSelectMasterSlide()
{
    UseResFile(mAppResRef);
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetPreferenceKey(kPictureDialogKey);
    FSSpec file;
    if (!chooser.AskChooseOneFile(LFileTypeList(kMasterSlideTypesID), file))
        return;
    // The new slide is held locally until it proves usable. Cancelling or choosing an unsupported
    // picture leaves the present master slide and its poster untouched.
    auto slide = std::make_unique<CImageMedia>(file);
    if (slide->GetUnsupported())
        return;
    // The old poster is dropped before the slide it was taken from is destroyed by the next
    // assignment. The new poster can be fetched once the new slide is in place, and
    // mMasterSlidePoster owns it.
    mMasterSlidePoster.reset();
    mMasterSlide = std::move(slide);
    mShowOptions.masterSlide = file;
    mMasterSlidePoster.reset(mMasterSlide->GetPoster());
    ShowMasterSlideName();
    // The canvas and the thumbnails are both refreshed, since a master slide concerns more than
    // the current slide.
    if (mCurMedia != nullptr)
        RedrawCanvas();
    if (mMain.thumbList != nullptr)
        mMain.thumbList->Refresh();
    SetDirty(true);
}

// The master-slide button shows the picture's name, or asks for one.
void CSlidaraApp::ShowMasterSlideName()
{
    // The panes in mPalette are used only while the option palette exists.
    if (mOptionPalette == nullptr)
        return;
    if (mMasterSlide != nullptr) {
        FSSpec file;
        mMasterSlide->GetFile(file);
        mPalette.masterSlide->SetDescriptor(Str255(FSpGetLongName(file)));
        return;
    }
    Str255 title;
    // GetIndString reads from the current resource file, so the application's own is made current
    // for the rest of this scope.
    const StResFileSaver saver(mAppResRef);
    GetIndString(title, kPaletteTextsID, kNoMasterSlideItem);
    mPalette.masterSlide->SetDescriptor(title);
}

// ---- Recent sets.

void CSlidaraApp::HandleRecentSetsOpen()
{
    MyRecentSets entry;
    // The entry is copied out first, so what happens to the list during CheckSave or the opening
    // cannot change which set is opened.
    if (!mPalette.recentList->GetCurRecentSetsData(entry))
        return;
    // A false result calls the opening off while the strip and the old set are still untouched.
    if (!CheckSave())
        return;
    // The strip lets go of the old slides while the set is read; when the set is not opened
    // it shows them again, with the slide that was current.
    const SInt32 current = mTrack->GetCurIdx();
    CThumbListView* strip = GetThumbListView();
    const auto showOldSet = [&] {
        if (strip == nullptr)
            return;
        strip->UpdateTable();
        // The strip has one row with a column for each slide, so slide 5 is the cell in row 1,
        // column 5. An index of 0 means there was no current slide to select.
        if (current > 0)
            strip->SelectCell(STableCell(1, TableIndexT(current)));
    };
    if (strip != nullptr) {
        TableIndexT rows = 0;
        TableIndexT cols = 0;
        strip->UnselectAllCells();
        strip->GetTableSize(rows, cols);
        // Removes all columns, counting from column 1, and asks for no redraw.
        strip->RemoveCols(cols, 1, false);
    }
    try {
        // A nonzero result and an exception both mean that the old set stays, so either way the
        // strip is filled again. The exception is then passed on to the caller.
        if (_OpenSet(entry.spec, false) != 0) {
            showOldSet();
            return;
        }
    } catch (...) {
        showOldSet();
        throw;
    }
    // Reached only after the set has opened; a failed opening has already returned or thrown.
    if (mPrefs.startShowOnOpen)
        PlayShowFrom(0);
}

void CSlidaraApp::HandleRecentSetsDelete()
{
    mPalette.recentList->DeleteCurRecentSets();
}

void CSlidaraApp::SetRecentSetsControls(const MyRecentSets* entry)
{
    if (mOptionPalette == nullptr)
        return;
    const OptionPalettePanes& p = mPalette;
    // Without an entry, Open and Delete keep their state and Add alone is brought up to date. Add
    // depends on the current set having a file name, not on the list's selection.
    if (entry != nullptr) {
        const bool named = !entry->spec.name.IsEmpty();
        p.recentOpen->SetEnabled(named);
        p.recentDelete->SetEnabled(named);
    }
    p.recentAdd->SetEnabled(!mCurSetSpec.name.IsEmpty());
}
