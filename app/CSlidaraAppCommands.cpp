/*
 * Carries out the application's menu commands and decides how their menu items look. ObeyCommand
 * sends each command to its handler, and FindCommandStatus sets whether the item is enabled, its
 * mark and its text. Both consult the same test for commands that must wait while a show runs. The
 * handlers work on the slide track and then bring the thumbnail strip up to date, run an export
 * job, or toggle a window. The option and score palettes are hidden and kept, while the preview
 * palette is deleted and created anew, so a null pointer there means that it is closed.
 */
#include "app/CSlidaraApp.h"
#include "app/CBorderView.h"
#include "app/CThumbListView.h"
#include "engine/CSlideShowPreviewWindow.h"
#include "toolbox/LException.h"

#include "export/CExportHTML.h"
#include "export/CExportJPEG.h"
#include "export/CExportMovie.h"
#include "export/CExportXML.h"
#include "framework/LEditText.h"
#include "framework/LRadioButton.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/Resources.h"
#include "resources/StringResources.h"

#include <algorithm>

namespace {

// Items of string list 201: the chooser messages and the palette commands' item texts.
constexpr SInt16 kAddFolderMessageItem = 2;
constexpr SInt16 kAddFileMessageItem = 3;
// The palette texts come in pairs, show then hide, and the status code picks one of the pair by
// the palette's present state.
constexpr SInt16 kShowPreviewPaletteItem = 31;
constexpr SInt16 kHidePreviewPaletteItem = 32;
constexpr SInt16 kShowOptionPaletteItem = 33;
constexpr SInt16 kHideOptionPaletteItem = 34;
constexpr SInt16 kShowScorePaletteItem = 35;
constexpr SInt16 kHideScorePaletteItem = 36;

// The file types the add-file chooser offers ('open' resource).
constexpr ResIDT kAddFileTypesID = 2000;
// The file dialogs of both add commands start in the folder that either last chose from.
constexpr OSType kAddFilesDialogKey = 'adfl';
// The add-text-slides dialog and its panes.
constexpr ResIDT kAddSlidesDialogID = 202;
constexpr PaneIDT kSlideCountPane = 'scnt';
constexpr PaneIDT kAfterCurrentPane = 'acsl';
// Most text slides one command adds, whatever the count field lets through.
constexpr SInt32 kMaxTextSlidesAtOnce = 999;

// Menu marks.
constexpr UInt16 kCheckMark = 0xC3;
constexpr UInt16 kNoMark = 0x20;

// Makes the application's resource file current again when the command ends, also by an
// exception.
class StAppResFile {
public:
    // The file that was current before is not remembered: both ends select the application's file,
    // so a handler that switches files in between does not affect what follows the command.
    explicit StAppResFile(SInt16 refNum) : mRefNum(refNum) { UseResFile(refNum); }
    ~StAppResFile() { UseResFile(mRefNum); }
    StAppResFile(const StAppResFile&) = delete;
    StAppResFile& operator=(const StAppResFile&) = delete;

private:
    SInt16 mRefNum;
};

// A palette's show or hide command: enabled once the palette exists; the item says what the
// command does now.
void PaletteCommandStatus(const LWindow* palette, SInt16 showItem, SInt16 hideItem, Boolean& outEnabled,
                          Str255& outName)
{
    // A palette that does not exist yet gets a disabled item with the show text. For the option
    // palette, hidden gives item 33 and visible gives item 34.
    outEnabled = palette != nullptr;
    const SInt16 item = palette != nullptr && palette->IsVisible() ? hideItem : showItem;
    outName.Assign(IndText(CSlidaraApp::kStringListMisc, item));
}

// Commands that start a show or replace the set: off while a show runs.
bool StartsOrReplaces(CommandT command)
{
    // A command added here is both greyed in the menu and ignored by ObeyCommand during a show,
    // since both ask this function.
    return command == cmd_New || command == 'nset' || command == 'oset' || command == 'plsh' || command == 'plsc';
}

// Only the visibility changes; the window object stays, so its pointer remains valid for the next
// toggle. A palette not yet created is ignored.
void ShowOrHide(LWindow* palette)
{
    if (palette == nullptr)
        return;
    if (palette->IsVisible())
        palette->Hide();
    else
        palette->Show();
}

} // namespace

// Returning true means the command is dealt with, even where a handler found nothing to do.
// Commands without a case go on to LApplication.
Boolean CSlidaraApp::ObeyCommand(CommandT command, void* param)
{
    const StAppResFile appResFile(mAppResRef);
    // A blocked command is swallowed: it reports true, so it is not offered to another handler.
    if (mTrack->IsShowRunning() && StartsOrReplaces(command))
        return true;
    switch (command) {
    case cmd_New: HandleNew(); return true;
    case 'nset': NewSet(); return true;
    case 'oset': OpenSet(); return true;
    case 'sset': SaveSet(); return true;
    case 'ssea': SaveSetAs(); return true;
    case 'afdr': HandleAddFromFolder(); return true;
    case 'afle': HandleAddFile(); return true;
    case 'adsl': HandleAddSlides(); return true;
    case 'exph': HandleExportAsHTML(); return true;
    case 'expx': HandleExportAsXML(); return true;
    case 'expm': HandleExportAsMovie(); return true;
    case 'expc': HandleExportAsJPEGContact(); return true;
    case 'clct': CreatePackage(); return true;
    case 'encp': CreateEncapsulated(); return true;
    case cmd_PageSetup: HandlePageSetup(); return true;
    case cmd_Print: HandlePrint(); return true;
    case 'shop': HandleShowHideOptionPalette(); return true;
    case 'shcp': HandleShowHideScorePalette(); return true;
    case 'shsp': HandleShowHidePreviewPalette(); return true;
    case 'plsh': PlayShowFrom(0); return true;
    case 'plsc': PlayShowFrom(mTrack->GetCurIdx()); return true;
    case 'lgtm':
        // HandleSwitchThumbSize is a toggle, so each size command first checks that the strip has
        // the other size. Without the test, choosing the size already in use would switch away
        // from it.
        if (mMain.thumbList != nullptr && mMain.thumbList->GetSmallThumb())
            HandleSwitchThumbSize();
        return true;
    case 'smtm':
        if (mMain.thumbList != nullptr && !mMain.thumbList->GetSmallThumb())
            HandleSwitchThumbSize();
        return true;
    default: return LApplication::ObeyCommand(command, param);
    }
}

void CSlidaraApp::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark,
                                    UInt16& outMark, Str255& outName)
{
    // With the effects dialog up, every command asked about here is disabled, including those
    // LApplication would answer for. The early return leaves mark and text as the caller passed
    // them.
    if (EffectsDialogOn() || (mTrack->IsShowRunning() && StartsOrReplaces(command))) {
        outEnabled = false;
        return;
    }
    switch (command) {
    case cmd_New:
    case 'nset':
    case 'oset':
    case 'afdr':
    case 'afle':
    case 'adsl': outEnabled = true; break;
    case 'sset': outEnabled = sSetDirty; break;
    case 'exph':
    case 'expx':
    case 'expc': outEnabled = mTrack->GetMediaCount() > 0; break;
    // The movie's transitions are drawn by the show's runner: not while a show uses it.
    case 'expm': outEnabled = mTrack->GetMediaCount() > 0 && !mTrack->IsShowRunning(); break;
    case cmd_PageSetup:
    case cmd_Print: outEnabled = mTrack->GetMediaCount() > 0; break;
    // Depends on the set having a file name, not on unsaved changes as the plain save does.
    case 'ssea': outEnabled = !mCurSetSpec.name.IsEmpty(); break;
    case 'shop':
        PaletteCommandStatus(mOptionPalette, kShowOptionPaletteItem, kHideOptionPaletteItem, outEnabled, outName);
        break;
    case 'shcp':
        PaletteCommandStatus(GetScorePalette(), kShowScorePaletteItem, kHideScorePaletteItem, outEnabled, outName);
        break;
    case 'lgtm':
    case 'smtm': {
        // The strip starts with large thumbnails.
        const bool small = mMain.thumbList != nullptr && mMain.thumbList->GetSmallThumb();
        outEnabled = true;
        outUsesMark = true;
        const bool checked = command == 'smtm' ? small : !small;
        outMark = checked ? kCheckMark : kNoMark;
        break;
    }
    // A saved set with slides; the player copy also needs both player programs.
    case 'clct': outEnabled = mTrack->GetMediaCount() > 0 && !mCurSetSpec.name.IsEmpty(); break;
    case 'encp':
        outEnabled = mTrack->GetMediaCount() > 0 && !mCurSetSpec.name.IsEmpty() && !mClassicPlayerSpec.name.IsEmpty()
                     && !mOSXPlayerSpec.name.IsEmpty();
        break;
    case 'plsh':
    case 'plsc': outEnabled = mTrack->GetMediaCount() > 0; break;
    case 'shsp': {
        outEnabled = true;
        // Existence decides the text here, not visibility, because hiding this palette deletes it.
        const SInt16 item = mPreviewPalette != nullptr ? kHidePreviewPaletteItem : kShowPreviewPaletteItem;
        outName.Assign(IndText(CSlidaraApp::kStringListMisc, item));
        break;
    }
    default: LApplication::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName); break;
    }
}

// Closing the option or score palette only hides it. Returning false refuses the removal, so the
// window is not destroyed and the pointers to it stay good. The menu status is marked for updating
// because the item must now offer to show the palette. Other subcommanders, the preview palette
// among them, get the inherited answer.
Boolean CSlidaraApp::AllowSubRemoval(LCommander* sub)
{
    for (LWindow* palette : {mOptionPalette, GetScorePalette()}) {
        if (palette != nullptr && sub == static_cast<LCommander*>(palette)) {
            palette->Hide();
            LCommander::SetUpdateCommandStatus(true);
            return false;
        }
    }
    return LApplication::AllowSubRemoval(sub);
}

// Cancelling the chooser returns before the track is touched, so the set and the selection stay as
// they are.
void CSlidaraApp::HandleAddFromFolder()
{
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetMessage(IndText(CSlidaraApp::kStringListMisc, kAddFolderMessageItem));
    chooser.SetPreferenceKey(kAddFilesDialogKey);
    FSSpec folder;
    if (!chooser.AskChooseFolder(folder))
        return;
    mTrack->AddFromFolder(folder, CImageTrack::kAtEnd);
    ShowAddedSlides();
}

void CSlidaraApp::HandleAddFile()
{
    // The list of file types is read from a resource by its ID, so the application's resource file
    // has to be current when the chooser opens.
    UseResFile(mAppResRef);
    UNavServicesDialogs::LFileChooser chooser;
    chooser.SetMessage(IndText(CSlidaraApp::kStringListMisc, kAddFileMessageItem));
    chooser.SetPreferenceKey(kAddFilesDialogKey);
    FSSpec file;
    if (!chooser.AskChooseOneFile(LFileTypeList(kAddFileTypesID), file))
        return;
    mTrack->Add1File(file, CImageTrack::kAtEnd);
    ShowAddedSlides();
}

// The table is updated before the selection is made, so that the cell exists when it is selected.
// The selection goes to the first cell, not to the slides just added at the end; an empty set is
// left with nothing selected.
void CSlidaraApp::ShowAddedSlides()
{
    if (mMain.thumbList == nullptr)
        return;
    mMain.thumbList->UpdateTable();
    mMain.thumbList->UnselectAllCells();
    if (mTrack->GetMediaCount() > 0)
        mMain.thumbList->SelectCell(STableCell(1, 1));
}

void CSlidaraApp::HandleAddSlides()
{
    StDialogHandler dialog(kAddSlidesDialogID, this);
    LWindow* window = dialog.GetDialog();
    auto* count = window->FetchPaneByID<LEditText>(kSlideCountPane);
    auto* afterCurrent = window->FetchPaneByID<LRadioButton>(kAfterCurrentPane);
    // With the text selected and focused, the first key typed replaces the count.
    count->SelectAll();
    count->SetKeyboardFocus();

    MessageT message = msg_Nothing;
    while (message != msg_OK && message != msg_Cancel)
        message = dialog.DoDialog();
    // A count of zero or less ends the command just as Cancel does.
    if (message != msg_OK || count->GetValue() <= 0)
        return;
    // The count is capped, so 1500 adds 999 slides. A radio button value other than 0 asks for
    // them after the current slide.
    mTrack->AddSlides(std::min(count->GetValue(), kMaxTextSlidesAtOnce), afterCurrent->GetValue() != 0);
    if (mMain.thumbList != nullptr)
        mMain.thumbList->UpdateTable();
}

// Each export is one job over the slide set and a copy of its options; the options its
// settings dialog confirms become the working copy.
void CSlidaraApp::HandleExportAsHTML()
{
    // The track is lent to the job and stays owned by the application. The job is local, so it and
    // the callback that captures this are gone when the command returns.
    CExportHTML job(this, mTrack.get(), mHTMLOptions, [this](const HTMLOptions& o) { SetHTMLOptions(o); }, this);
    job.DoExport();
}

void CSlidaraApp::HandleExportAsXML()
{
    CExportXML job(this, mTrack.get(), mXMLOptions, [this](const XMLOptions& o) { SetXMLOptions(o); }, this);
    job.DoExport();
}

void CSlidaraApp::HandleExportAsMovie()
{
    CExportMovie job(this, mTrack.get(), mMovieOptions, [this](const MovieOptions& o) { SetMovieOptions(o); }, this);
    job.DoExport();
}

void CSlidaraApp::HandleExportAsJPEGContact()
{
    CExportJPEG job(this, mTrack.get(), mJPEGOptions, [this](const JPEGOptions& o) { SetJPEGOptions(o); }, this);
    job.DoExport();
}

void CSlidaraApp::HandleShowHideOptionPalette()
{
    ShowOrHide(mOptionPalette);
}

void CSlidaraApp::HandleShowHideScorePalette()
{
    ShowOrHide(GetScorePalette());
}

// Closes the preview palette if there is one and creates it otherwise. While it is playing, the
// command does nothing.
void CSlidaraApp::HandleShowHidePreviewPalette()
{
    if (mPreviewPalette != nullptr) {
        if (auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(mPreviewPalette); preview && preview->IsPlaying())
            return;
        // Its destructor tells the application, which forgets it.
        delete mPreviewPalette;
        mPreviewPalette = nullptr;
        return;
    }
    LWindow* window = LWindow::CreateWindow(CSlideShowPreviewWindow::kLayoutID, this);
    // The layout decides which class is built, so the cast checks it. On a mismatch the window is
    // deleted before the throw, so it does not leak; deleting null is harmless if none was made.
    auto* preview = dynamic_cast<CSlideShowPreviewWindow*>(window);
    if (preview == nullptr) {
        delete window;
        Throw_(err_NilPointer, "the show-preview palette is of the wrong class");
    }
    // Placed before it is shown, so it does not appear in one spot and then jump.
    PlaceBesideMainWindow(*preview);
    preview->Show();
    preview->SetApp(this);
    // Stored last: if creation throws above, the pointer is still null and the next command tries
    // again.
    mPreviewPalette = preview;
}

// The index counts from 0. The checks are repeated here, so an empty set or a running show is
// refused whichever way the call arrives.
void CSlidaraApp::PlayShowFrom(SInt32 index)
{
    if (mTrack->IsShowRunning() || mTrack->GetMediaCount() == 0)
        return;
    mTrack->PlayShow(index);
}

void CSlidaraApp::HandleSwitchThumbSize()
{
    if (mMain.thumbList == nullptr)
        return;
    // Large thumbnails take their extra height from the canvas; small ones give it back.
    const SInt16 step = mMain.thumbList->GetSmallThumb() ? SInt16(-kThumbSizeStep) : kThumbSizeStep;
    // The strip's top moves while its bottom edge stays: were kThumbSizeStep 40, going from small
    // to large would give a step of -40, making the canvas 40 shorter and the strip start 40
    // higher and grow by 40. The borders travel with the strip's top.
    mMain.previewHolder->ResizeFrameBy(0, step, false);
    mMain.thumbHolder->MoveBy(0, step, false);
    mMain.thumbHolder->ResizeFrameBy(0, SInt16(-step), false);
    mMain.bottomBorder1->MoveBy(0, step, false);
    mMain.bottomBorder2->MoveBy(0, step, false);
    // Must follow the computation of the step, which reads the size still in use.
    mMain.thumbList->SwitchThumbSize();
    // The moves above pass false to hold back their own redrawing, so the window is refreshed
    // once, after the panes are in place.
    mMain.window->Refresh();
}
