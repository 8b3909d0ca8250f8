/*
 * Runs the score palette between the radio buttons and the current slide's score record.
 * UpdateScore copies a slide's record into the panes; a click on a radio button changes only the
 * displayed total, and the record is written when the score or reset button is pressed. Button
 * messages arrive through ListenToMessage and are dispatched by their code. The finish button goes
 * another way: it checks that the whole track is scored, asks for a file and writes the sorted
 * report. Init must have built the window before the panes can be used.
 */
#include "app/CScoreHandler.h"
#include "app/CScoreReportComparator.h"
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"

#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "files/FinderInfo.h"
#include "files/Files.h"
#include "files/TypeMapping.h"
#include "framework/LPushButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/UNavServicesDialogs.h"
#include "resources/StringResources.h"
#include "streams/LFileStream.h"
#include "toolbox/LException.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr OSType kReportType = 'TEXT';
constexpr OSType kReportCreator = kUnknownCreator;
constexpr char kUntitledReportName[] = "Score Report.txt";
constexpr char kReportNameSuffix[] = " Score.txt";
constexpr char kReportDialogTitle[] = "Save Score Report";

// What the palette shows as the name of a text slide (item of string list 201).
constexpr SInt16 kTextSlideNameItem = 19;

// The buttons that act on the current slide, in the order of mSlideButtons.
constexpr PaneIDT kSlideButtonIDs[] = {'rset', 'scor', 'elim', 'prev', 'next', 'prv2', 'nxt2'};
constexpr PaneIDT kFinishButtonID = 'fnsh';

// Brings a score into the range that has radio buttons: -3 becomes 0 and 12 becomes 10. It serves
// both directions, showing a stored score and reading a selected button.
SInt16 ClampScore(SInt32 score)
{
    return SInt16(std::clamp<SInt32>(score, 0, CScoreHandler::kMaxScore));
}

// One row per slide, best total first, equal totals by name.
std::vector<ScoreReport> CollectRows(const CImageTrack& track)
{
    std::vector<ScoreReport> rows;
    for (SInt32 i = 1; i <= track.GetMediaCount(); ++i) {
        const CImageMedia& slide = *track.GetMedia(i);
        ScoreReport row;
        FSSpec file;
        slide.GetFile(file);
        // A slide without a file keeps an empty name in its row, which puts it before named slides
        // of the same total.
        if (!file.name.IsEmpty())
            row.name = FSpGetLongName(file);
        slide.GetScoreRec(row.score);
        row.total = row.score.Total();
        rows.push_back(row);
    }
    const CScoreReportComparator comparator;
    // The sort needs a yes or no for "goes before", so only a negative result counts. Being
    // stable, it leaves rows that tie on total and name in slide order.
    std::stable_sort(rows.begin(), rows.end(), [&comparator](const ScoreReport& a, const ScoreReport& b) {
        return comparator.Compare(a, b) < 0;
    });
    return rows;
}

// "Beach<tab>7, 8, 6, 9, 10<tab>Total Score: 40<LF>": lines end as text files do on this platform.
std::string ReportLine(const ScoreReport& row)
{
    std::string line = row.name;
    line += '\t';
    for (std::size_t i = 0; i < row.score.scores.size(); ++i) {
        if (i > 0)
            line += ", ";
        line += std::to_string(int(row.score.scores[i]));
    }
    line += "\tTotal Score: ";
    line += std::to_string(row.total);
    line += '\n';
    return line;
}

// A file that was replaced becomes a text file all the same.
void MarkAsReport(const FSSpec& file)
{
    FInfo info;
    // A file whose information can't be read is left as it is, and one already marked is not
    // written again. Neither case fails the report, whose text is on disk by now.
    if (FSpGetFInfo(file, info) != noErr || (info.fdType == kReportType && info.fdCreator == kReportCreator))
        return;
    info.fdType = kReportType;
    info.fdCreator = kReportCreator;
    FSpSetFInfo(file, info);
}

} // namespace

CScoreHandler::CScoreHandler(CSlidaraApp* app) : mApp(app) {}

CScoreHandler::~CScoreHandler()
{
    Dispose();
}

void CScoreHandler::Init(const WinPosRec& pos)
{
    // The local pointer owns the window while the panes are fetched, so a pane that throws gets
    // the window deleted here. Ownership passes to mWindow at the release below, and Dispose
    // deletes it from then on.
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(kLayoutID, mApp));
    mWindow = window.get();
    try {
        FetchPanes();
    } catch (...) {
        // The window is deleted as the exception leaves; clearing the member keeps Dispose from
        // deleting it a second time.
        mWindow = nullptr;
        throw;
    }
    CSlidaraApp::SetWinLoc(mWindow, pos.bounds);
    if (pos.visible)
        mWindow->Show();
    window.release();
}

// Pane IDs are computed from the criterion and score: criterion 3 has group 30, and its score 7 is
// button 307. Each button gets this object as listener, which is how its message reaches
// HandleMessages.
void CScoreHandler::FetchPanes()
{
    for (SInt16 criterion = 1; criterion <= kCriteria; ++criterion) {
        mGroups[criterion - 1] = mWindow->FetchPaneByID<LRadioGroupView>(GroupID(criterion));
        for (SInt16 score = 0; score <= kMaxScore; ++score)
            mWindow->FetchPaneByID<LRadioButton>(RadioID(criterion, score))->AddListener(this);
    }
    for (std::size_t i = 0; i < mSlideButtons.size(); ++i) {
        mSlideButtons[i] = mWindow->FetchPaneByID<LPushButton>(kSlideButtonIDs[i]);
        mSlideButtons[i]->AddListener(this);
    }
    mFinish = mWindow->FetchPaneByID<LPushButton>(kFinishButtonID);
    mFinish->AddListener(this);
    mSlideName = mWindow->FetchPaneByID<LStaticText>('anam');
    mTotal = mWindow->FetchPaneByID<LStaticText>('tots');
    mNotScored = mWindow->FetchPaneByID<LStaticText>('nsco');
}

// Does nothing when there is no window, so the destructor can call it after an explicit Dispose.
// The preferences object has to be alive still for the position to be kept; without one the window
// is just deleted.
void CScoreHandler::Dispose()
{
    if (mWindow == nullptr)
        return;
    if (CSlidaraPref* prefs = mApp->GetPrefHandler()) {
        WinPosRec pos;
        // The stored record is read first so that only the bounds and the visibility are replaced
        // in it.
        prefs->GetWinBound_Score(pos);
        mWindow->GetGlobalBounds(pos.bounds);
        pos.visible = mWindow->IsVisible();
        prefs->SetWinBound_Score(pos);
    }
    delete mWindow;
    mWindow = nullptr;
}

void CScoreHandler::ListenToMessage(MessageT message, void*)
{
    HandleMessages(message);
}

void CScoreHandler::HandleMessages(MessageT message)
{
    switch (message) {
    case 'rset': HandleReset(); break;
    case 'scor': HandleScore(); break;
    case 'elim': HandleEliminate(); break;
    case 'fnsh': HandleFinish(); break;
    case 'prev': HandlePrev(); break;
    case 'next': HandleNext(); break;
    case 'prv2': HandlePrevNotEvaluated(); break;
    case 'nxt2': HandleNextNotEvaluated(); break;
    case msg_ScoreChanged: HandleScoreChange(); break;
    default: break;
    }
}

void CScoreHandler::UpdateScore(CImageMedia* slide)
{
    if (mWindow == nullptr)
        return;
    // With no slide this default record is what the panes show.
    ScoreRec score;
    if (slide != nullptr) {
        slide->GetScoreRec(score);
        ShowSlideName(*slide);
    } else {
        mSlideName->SetDescriptor("");
    }
    ShowScores(score);
    for (LRadioGroupView* group : mGroups)
        group->SetEnabled(slide != nullptr);
    for (LPushButton* button : mSlideButtons)
        button->SetEnabled(slide != nullptr);
    // The report covers the whole set, so this button depends on the slide count and not on a
    // current slide.
    mFinish->SetEnabled(mApp->GetTrack()->GetMediaCount() > 0);
}

void CScoreHandler::ShowScores(const ScoreRec& score)
{
    for (SInt16 criterion = 1; criterion <= kCriteria; ++criterion)
        mGroups[criterion - 1]->SetCurrentRadioID(RadioID(criterion, ClampScore(score.scores[criterion - 1])));
    mTotal->SetValue(score.Total());
    mNotScored->SetVisible(score.scored == 0);
}

void CScoreHandler::ShowSlideName(const CImageMedia& slide)
{
    FSSpec file;
    slide.GetFile(file);
    if (!file.name.IsEmpty()) {
        mSlideName->SetDescriptor(FSpGetLongName(file));
        return;
    }
    // A text slide has no file; it is named as the progress window names it.
    Str255 name;
    GetIndString(name, CSlidaraApp::kStringListMisc, kTextSlideNameItem);
    mSlideName->SetDescriptor(name);
}

SInt16 CScoreHandler::CurrentScore(SInt16 criterion) const
{
    // The score is the button's distance from the group's first button: 307 - 300 = 7 for
    // criterion 3. An ID below the first button gives a negative number, which the clamp turns
    // into 0.
    return ClampScore(SInt32(mGroups[criterion - 1]->GetCurrentRadioID()) - RadioID(criterion, 0));
}

SInt32 CScoreHandler::CurrentTotal() const
{
    SInt32 total = 0;
    for (SInt16 criterion = 1; criterion <= kCriteria; ++criterion)
        total += CurrentScore(criterion);
    return total;
}

// The slide's record is untouched here; the new choice is lost if another slide is shown before
// HandleScore stores it.
void CScoreHandler::HandleScoreChange()
{
    if (mApp->GetCurMedia() != nullptr)
        mTotal->SetValue(CurrentTotal());
}

void CScoreHandler::HandleScore()
{
    CImageMedia* slide = mApp->GetCurMedia();
    if (slide == nullptr)
        return;
    ScoreRec score;
    for (SInt16 criterion = 1; criterion <= kCriteria; ++criterion)
        score.scores[criterion - 1] = SInt8(CurrentScore(criterion));
    // The flag is separate from the scores, so a slide given 0 for all criteria still counts as
    // scored.
    score.scored = 1;
    mTotal->SetValue(score.Total());
    mNotScored->Hide();
    slide->SetScoreRec(score);
    RedrawCurrentThumbnail();
    CSlidaraApp::SetDirty(true);
    // Moving on comes last, because the thumbnail redraw above works on the current cell, which
    // must still be this slide's.
    HandleNext();
}

// Writes a default record over the slide's scores and, unlike HandleScore, stays on the slide.
void CScoreHandler::HandleReset()
{
    CImageMedia* slide = mApp->GetCurMedia();
    if (slide == nullptr)
        return;
    const ScoreRec cleared;
    ShowScores(cleared);
    slide->SetScoreRec(cleared);
    RedrawCurrentThumbnail();
    CSlidaraApp::SetDirty(true);
}

void CScoreHandler::HandleEliminate()
{
    CThumbListView* strip = mApp->GetThumbListView();
    if (mApp->GetCurMedia() != nullptr && strip != nullptr)
        strip->RemoveCurMedia(true);
}

void CScoreHandler::HandlePrev()
{
    mApp->HandlePrevSlide();
}

void CScoreHandler::HandleNext()
{
    mApp->HandleNextSlide();
}

void CScoreHandler::HandlePrevNotEvaluated()
{
    mApp->HandlePrevNotScoredSlide();
}

void CScoreHandler::HandleNextNotEvaluated()
{
    mApp->HandleNextNotScoredSlide();
}

void CScoreHandler::RedrawCurrentThumbnail() const
{
    if (CThumbListView* strip = mApp->GetThumbListView())
        strip->UpdateCurCell();
}

void CScoreHandler::HandleFinish()
{
    // Every slide must be scored before a report is written.
    if (SelectUnscoredSlide()) {
        CSlidaraApp::GiveError(kErrUnscoredSlide);
        return;
    }
    FSSpec file;
    // No file was chosen, so it ends without an error message.
    if (!AskReportFile(file))
        return;
    try {
        WriteReport(file);
    } catch (const std::exception&) {
        CSlidaraApp::GiveError(kErrReportNotWritten);
    }
}

bool CScoreHandler::SelectUnscoredSlide() const
{
    // Searching from 0, before the first slide, covers the whole track; 0 as the result means that
    // none was found.
    const SInt32 index = mApp->GetTrack()->FindNextNotScoredSlide(0);
    if (index == 0)
        return false;
    // The strip is needed only to show the slide. Without it the result is still true, and
    // HandleFinish refuses the report.
    if (CThumbListView* strip = mApp->GetThumbListView()) {
        const STableCell cell(1, TableIndexT(index));
        strip->SelectCell(cell);
        strip->ScrollCellIntoFrame(cell);
    }
    return true;
}

std::string CScoreHandler::DefaultReportName(const FSSpec& set)
{
    if (set.name.IsEmpty())
        return kUntitledReportName;
    // The set's name without the extension that marks set files.
    std::string name = FSpGetLongName(set);
    const std::size_t dot = name.rfind('.');
    OSType type = 0;
    OSType creator = 0;
    // The ending goes only when the file mapping knows it as a set file's, so a dot inside a plain
    // name survives: "Trip v1.2" becomes "Trip v1.2 Score.txt" unless ".2" is mapped to that type.
    // A dot in first place is not taken for the start of an extension.
    if (dot != std::string::npos && dot > 0 && ICMapFilename(Str255(set.name), type, creator) == noErr
        && type == CSlidaraApp::kSetFileType)
        name.erase(dot);
    return name + kReportNameSuffix;
}

bool CScoreHandler::AskReportFile(FSSpec& file) const
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType(kReportType);
    designator.SetFileCreator(kReportCreator);
    designator.SetTitle(kReportDialogTitle);
    designator.SetPreferenceKey(kReportType);
    FSSpec set;
    mApp->GetCurSetSpec(set);
    return designator.AskDesignateFile(DefaultReportName(set), file);
}

void CScoreHandler::WriteReport(const FSSpec& file) const
{
    // The whole text is put together before the file is opened, so a failure while collecting rows
    // leaves an existing file alone.
    std::string text;
    for (const ScoreReport& row : CollectRows(*mApp->GetTrack()))
        text += ReportLine(row);
    const bool isNew = LFileStream::WriteWhole(file, kReportCreator, kReportType, [&text](LStream& stream) {
        stream.WriteBlock(text.data(), SInt32(text.size()));
    });
    if (!isNew)
        MarkAsReport(file);
}
