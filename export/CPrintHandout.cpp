/*
 * Takes a handout from its settings to the printed pages. DoSettings edits mOptions through the
 * dialog, and CheckLayout tests them against a trial printout on the current paper. DoPrint lets
 * the user change mPrintSpec, checks again, has LayOut build the real printout and runs the job.
 * GetCurrentSettings, SetControlStatus and UpdatePreview use mDialog or mPreview, which are set
 * only while DoSettings runs.
 */
#include "export/CPrintHandout.h"

#include "engine/CEngineHost.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "export/CHandoutPreviewView.h"
#include "export/CPrintFooterView.h"
#include "export/CPrintHeaderView.h"
#include "export/CPrintListView.h"
#include "export/StExportProgress.h"
#include "framework/LCheckBox.h"
#include "framework/LEditText.h"
#include "framework/LPlaceHolder.h"
#include "framework/LPrintout.h"
#include "framework/LRadioGroupView.h"
#include "framework/LWindow.h"
#include "framework/StDialogHandler.h"
#include "framework/UPrinting.h"
#include "resources/StringResources.h"
#include "toolbox/LException.h"
#include "toolbox/MacErrors.h"

#include <algorithm>

namespace {

constexpr PaneIDT kPreview = 'hdpr';
constexpr PaneIDT kLayoutGroup = 'hdlg';
constexpr PaneIDT kLayout1 = 'hdl1';
constexpr PaneIDT kLayout2 = 'hdl2';
constexpr PaneIDT kLayout3 = 'hdl3';
constexpr PaneIDT kOrderGroup = 'hdog';
constexpr PaneIDT kOrderAcross = 'hdol';
constexpr PaneIDT kOrderDown = 'hdot';
constexpr PaneIDT kRows = 'hdrw';
constexpr PaneIDT kColumns = 'hdcl';
constexpr PaneIDT kNotes = 'hdnt';
constexpr PaneIDT kFileInfo = 'hdfi';
constexpr PaneIDT kBackColor = 'hdbc';
constexpr PaneIDT kMasterSlide = 'hdms';
constexpr MessageT msg_SaveDefaults = 'save';

// The messages after which the miniature and the enabled panes follow the dialog.
bool IsChangeMessage(MessageT m)
{
    // The background and master slide boxes are not listed; they are read with the other panes at
    // the next listed message, or at OK or save.
    switch (m) {
    case kLayout1:
    case kLayout2:
    case kLayout3:
    case kOrderAcross:
    case kOrderDown:
    case kRows:
    case kColumns:
    case kNotes:
    case kFileInfo: return true;
    default: return false;
    }
}

// A cell of the body for the layout: the whole body, a row of it, or a grid cell.
void CellSize(const HandoutOptions& o, SInt16 width, SInt16 height, SInt16& cellWidth, SInt16& cellHeight)
{
    // A layout that is neither rows nor grid keeps the whole body. Divisions round down: a body
    // 540 wide and 700 high with 3 rows and 2 columns gives cells of 270 by 233. The lower bound
    // of 1 keeps a count of 0 from dividing.
    cellWidth = width;
    cellHeight = height;
    if (o.layout == CPrintListView::kLayoutRows)
        cellHeight = SInt16(height / std::max<SInt8>(o.rows, 1));
    else if (o.layout == CPrintListView::kLayoutGrid) {
        cellWidth = SInt16(width / std::max<SInt8>(o.columns, 1));
        cellHeight = SInt16(height / std::max<SInt8>(o.rows, 1));
    }
}

} // namespace

// Keeps the master slide's picture beside the printout, because the list gets only a bare pointer
// to it and uses it while the pages are drawn.
struct CPrintHandout::Pages {
    std::unique_ptr<LPrintout> printout;
    UniquePicture masterPoster;
};

// app, track and super are kept as bare pointers and not deleted here, so they must stay alive
// while this object is used. store may be empty; DoSettings tests it before the call.
CPrintHandout::CPrintHandout(CEngineHost* app, CImageTrack* track, const FSSpec& setFile,
                             const LPrintSpec& printSpec, const HandoutOptions& options, StoreOptions store,
                             LCommander* super)
    : mApp(app), mTrack(track), mSetFile(setFile), mPrintSpec(printSpec), mOptions(options),
      mStore(std::move(store)), mSuper(super)
{
}

CPrintHandout::~CPrintHandout() = default;

void CPrintHandout::Do()
{
    if (DoSettings())
        DoPrint();
}

// ---- Settings.

Boolean CPrintHandout::DoSettings()
{
    // GetCurrentSettings overwrites mOptions while the user edits, so Cancel needs this copy to go
    // back to.
    const HandoutOptions kept = mOptions;
    StDialogHandler handler(kSettingsDialogID, mSuper);
    LWindow* dialog = handler.GetDialog();
    mDialog = &handler;
    mPreview = dialog->FetchPaneByID<CHandoutPreviewView>(kPreview);
    mPreview->SetOptions(mOptions);
    // A layout other than 1 or 2 is shown as the third, and an order other than 1 as down; reading
    // the panes back then stores 3 and 2.
    dialog->FetchPaneByID<LRadioGroupView>(kLayoutGroup)
        ->SetCurrentRadioID(mOptions.layout == 1 ? kLayout1 : mOptions.layout == 2 ? kLayout2 : kLayout3);
    dialog->FetchPaneByID<LRadioGroupView>(kOrderGroup)->SetCurrentRadioID(mOptions.order == 1 ? kOrderAcross : kOrderDown);
    dialog->FetchPaneByID<LEditText>(kRows)->SetDescriptor(std::to_string(mOptions.rows));
    dialog->FetchPaneByID<LEditText>(kColumns)->SetDescriptor(std::to_string(mOptions.columns));
    const std::pair<PaneIDT, Boolean> boxes[] = {{kNotes, mOptions.noteLines},
                                                 {kFileInfo, mOptions.fileInfo},
                                                 {kBackColor, mOptions.backColor},
                                                 {kMasterSlide, mOptions.masterSlide}};
    for (const auto& [pane, on] : boxes)
        dialog->FetchPaneByID<LCheckBox>(pane)->SetValue(on ? 1 : 0);
    SetControlStatus();
    dialog->Show();

    Boolean confirmed = false;
    for (bool running = true; running;) {
        const MessageT message = handler.DoDialog();
        if (IsChangeMessage(message)) {
            // Counts of 0 pass here, as the user may still be typing. After a refused number the
            // panes and the miniature stay at the last good options.
            if (GetCurrentSettings()) {
                SetControlStatus();
                UpdatePreview();
            }
        } else if (message == msg_OK || message == msg_SaveDefaults) {
            // Saving defaults passes the same checks as OK, so options that do not fit the current
            // paper are not stored. Either failure leaves the dialog open for a correction.
            if (!GetCurrentSettings(true))
                continue;
            const SInt16 fault = CheckLayout();
            if (fault != 0) {
                CEngineHost::GiveError(fault);
                continue;
            }
            if (mStore)
                mStore(mOptions);
            // Saving defaults alone keeps the dialog running; only OK leads on to the print.
            if (message == msg_OK) {
                confirmed = true;
                running = false;
            }
        } else if (message == msg_Cancel) {
            // This undoes the edits in mOptions, but not defaults that were already handed to
            // mStore.
            mOptions = kept;
            running = false;
        }
    }
    // The handler is local and its dialog goes with it, so neither pointer may outlive this call.
    mDialog = nullptr;
    mPreview = nullptr;
    return confirmed;
}

Boolean CPrintHandout::GetCurrentSettings(Boolean forPrinting)
{
    LWindow* dialog = mDialog->GetDialog();
    // The panes are read into a copy, so a refused number leaves mOptions as a whole untouched.
    HandoutOptions o = mOptions;
    const PaneIDT layout = dialog->FetchPaneByID<LRadioGroupView>(kLayoutGroup)->GetCurrentRadioID();
    o.layout = layout == kLayout1 ? 1 : layout == kLayout2 ? 2 : 3;
    o.order = dialog->FetchPaneByID<LRadioGroupView>(kOrderGroup)->GetCurrentRadioID() == kOrderAcross ? 1 : 2;
    // The typed numbers are checked before they are narrowed to the record's bytes.
    const SInt32 rows = dialog->FetchPaneByID<LEditText>(kRows)->GetValue();
    const SInt32 columns = dialog->FetchPaneByID<LEditText>(kColumns)->GetValue();
    // A count the layout divides the page by cannot be 0 once the pages are made.
    const SInt32 minRows = forPrinting && o.layout != 1 ? 1 : 0;
    // The first layout uses neither count, the second only the rows, the third both. The upper
    // limit holds in every layout, even for a count that is not used.
    const SInt32 minColumns = forPrinting && o.layout == 3 ? 1 : 0;
    bool valid = true;
    if (rows < minRows || rows > HandoutOptions::kMaxRowsOrColumns) {
        CEngineHost::GiveError(kErrRowsColumns);
        valid = false;
    }
    if (columns < minColumns || columns > HandoutOptions::kMaxRowsOrColumns) {
        CEngineHost::GiveError(kErrRowsColumns);
        valid = false;
    }
    if (!valid)
        return false;
    // Narrowing is sound only after the checks above: an unchecked 260 would become 4 in an SInt8.
    o.rows = SInt8(rows);
    o.columns = SInt8(columns);
    o.noteLines = dialog->FetchPaneByID<LCheckBox>(kNotes)->GetValue() != 0;
    o.fileInfo = dialog->FetchPaneByID<LCheckBox>(kFileInfo)->GetValue() != 0;
    o.backColor = dialog->FetchPaneByID<LCheckBox>(kBackColor)->GetValue() != 0;
    o.masterSlide = dialog->FetchPaneByID<LCheckBox>(kMasterSlide)->GetValue() != 0;
    o.reserved.fill(0);
    mOptions = o;
    return true;
}

void CPrintHandout::SetControlStatus()
{
    LWindow* dialog = mDialog->GetDialog();
    const bool rows = mOptions.layout != 1;
    // Any layout but 1 and 2 counts as a grid, in step with how DoSettings and GetCurrentSettings
    // treat it.
    const bool grid = mOptions.layout != 1 && mOptions.layout != 2;
    dialog->FetchPaneByID<LPane>(kRows)->SetEnabled(rows);
    for (PaneIDT pane : {kColumns, kOrderAcross, kOrderDown})
        dialog->FetchPaneByID<LPane>(pane)->SetEnabled(grid);
}

void CPrintHandout::UpdatePreview()
{
    mPreview->SetOptions(mOptions);
    mPreview->Refresh();
}

// ---- Pages.

SInt16 CPrintHandout::LayoutFault(const HandoutOptions& o, SInt16 bodyWidth, SInt16 bodyHeight) const
{
    // Counts the layout does not use are taken as 1, so a 0 left in a disabled field does not
    // refuse the options.
    const SInt8 rows = o.layout == 1 ? 1 : o.rows;
    const SInt8 columns = o.layout == 3 ? o.columns : 1;
    // This must come before the page count below, which divides by rows times columns.
    if (rows < 1 || columns < 1)
        return kErrRowsColumns;
    SInt16 cellWidth = 0;
    SInt16 cellHeight = 0;
    CellSize(o, bodyWidth, bodyHeight, cellWidth, cellHeight);
    // Rect takes top, left, bottom, right, so the cell's height goes before its width. The test is
    // on the picture's frame, not the cell, since note lines and file information also enter into
    // it.
    const Rect frame = CPrintListView::PictureFrameOf(Rect{0, 0, cellHeight, cellWidth}, o.layout, rows, columns,
                                                      o.noteLines, o.fileInfo);
    if (frame.Width() < kMinPictureSide || frame.Height() < kMinPictureSide)
        return kErrSlideTooSmall;
    const SInt32 slides = mTrack != nullptr ? mTrack->GetMediaCount() : 0;
    const SInt32 perPage = SInt32(rows) * columns;
    // Rounds up to whole pages: 25 slides at 6 a page give (25 + 5) / 6 = 5. Without a track there
    // are 0 slides and so 0 pages, which passes.
    if ((slides + perPage - 1) / perPage > kMaxPages)
        return kErrTooManyPages;
    return 0;
}

std::unique_ptr<LPrintout> CPrintHandout::MakePrintout()
{
    std::unique_ptr<LPrintout> printout = LPrintout::CreatePrintout(kPrintoutID);
    // The print record is set before anyone measures the placeholders, because the body's size has
    // to be that of the chosen paper.
    printout->SetPrintSpec(mPrintSpec);
    // The results are dropped on purpose: the lookup itself is the test, so a missing placeholder
    // fails here and not later in CheckLayout or LayOut.
    for (PaneIDT place : {'body', 'head', 'foot'})
        printout->FetchPaneByID<LPlaceHolder>(place);
    return printout;
}

SInt16 CPrintHandout::CheckLayout()
{
    // A trial printout is made for each check, because mPrintSpec may have changed since the last
    // one; it is gone again on return.
    const std::unique_ptr<LPrintout> printout = MakePrintout();
    const LPane* body = printout->FetchPaneByID<LPlaceHolder>('body');
    return LayoutFault(mOptions, body->GetFrameWidth(), body->GetFrameHeight());
}

// Call this only after CheckLayout has passed and with a track present: the trimming below divides
// by the cell height, and the slide count is read without a test.
std::unique_ptr<CPrintHandout::Pages> CPrintHandout::LayOut()
{
    auto pages = std::make_unique<Pages>();
    pages->printout = MakePrintout();
    LPrintout& printout = *pages->printout;
    auto* body = printout.FetchPaneByID<LPlaceHolder>('body');
    auto* head = printout.FetchPaneByID<LPlaceHolder>('head');
    auto* foot = printout.FetchPaneByID<LPlaceHolder>('foot');

    auto* list = new CPrintListView;
    // The list goes into its placeholder first, so the frame sizes read below are those it has on
    // the page.
    body->InstallOccupant(list);
    list->SetApp(mApp);
    list->SetTrack(mTrack);
    list->SetPrintOut(&printout);
    if (mOptions.masterSlide && mApp != nullptr && mApp->GetMasterSlide() != nullptr) {
        // The Pages record takes ownership of the poster, and the list gets the bare pointer.
        pages->masterPoster.reset(mApp->GetMasterSlide()->GetPoster());
        list->SetMasterSlidePoster(pages->masterPoster.get());
    }
    const SInt16 w = list->GetFrameWidth();
    const SInt16 h = list->GetFrameHeight();
    SInt16 cellWidth = 0;
    SInt16 cellHeight = 0;
    // Rounding can leave a strip under the last row: a body 700 high with cells of 233 has 700 %
    // 233 = 1 left over, which is cut off below so that no page shows the start of another row.
    CellSize(mOptions, w, h, cellWidth, cellHeight);
    list->SetTableInfo(mOptions.layout, mOptions.order, mOptions.rows, mOptions.columns, cellWidth, cellHeight,
                       mOptions.noteLines, mOptions.fileInfo, mOptions.backColor, mOptions.masterSlide);
    // A page holds whole cells.
    list->ResizeFrameBy(0, SInt16(-(h % cellHeight)), false);

    UInt32 across = 1;
    UInt32 down = 1;
    // Panels can be counted only now, as their number follows from the table and the trimmed
    // frame. Header and footer come later because they need the count.
    printout.CountPanels(across, down);
    const UInt32 pageCount = across * down;
    const SInt32 imageWidth = list->GetImageSize().width;

    Str255 name(mSetFile.name);
    if (name.IsEmpty())
        GetIndString(name, CEngineHost::kStringListMisc, kUntitledSetItem);
    auto* header = new CPrintHeaderView;
    head->InstallOccupant(header);
    header->SetHeaderInfo(name, pageCount, mTrack->GetMediaCount());
    // Header and footer take part in every page.
    header->ResizeImageTo(imageWidth, SInt32(down) * header->GetFrameHeight(), false);

    auto* footer = new CPrintFooterView;
    foot->InstallOccupant(footer);
    footer->SetPageCount(pageCount);
    footer->SetSlideCount(mTrack->GetMediaCount());
    // The image is one frame height for each page down: with 5 pages and a footer 20 high it is
    // 100 high, so each panel finds a strip of its own.
    footer->ResizeImageTo(imageWidth, SInt32(down) * footer->GetFrameHeight(), false);
    return pages;
}

void CPrintHandout::DoPrint()
{
    // An empty set ends here before the print dialog appears, and LayOut can then rely on mTrack.
    if (mTrack == nullptr || mTrack->GetMediaCount() == 0)
        return;
    if (!UPrinting::AskPrintJob(mPrintSpec))
        return;
    // The print dialog may have chosen other paper: the layout is checked again for it.
    if (const SInt16 fault = CheckLayout(); fault != 0) {
        CEngineHost::GiveError(fault);
        return;
    }
    const std::unique_ptr<Pages> pages = LayOut();
    try {
        // The progress object lives inside the try block, so it is already destroyed when a
        // handler below shows its alert.
        const StExportProgress progress(*mTrack, mTrack->GetMediaCount(), kPrintingTitleItem);
        pages->printout->DoPrintJob();
    } catch (const LException& e) {
        // A nil pointer is not a printing failure to tell the user about, so it goes on to the
        // caller. Exceptions other than LException pass through as well.
        if (e.GetErrorCode() == err_NilPointer)
            throw;
        // Stopped by the user: the print ends there, and a PDF file is left as it was.
        if (e.GetErrorCode() == userCanceledErr)
            return;
        Str255 text;
        GetIndString(text, 210, kErrPrintFailed);
        // The reason is joined to the list's text, so GiveError gets the finished string here and
        // not an item number as elsewhere.
        text.Assign(text.ToString() + " " + e.what());
        CEngineHost::GiveError(text);
    }
}
