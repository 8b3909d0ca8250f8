// The score palette: the current slide's five scores (0 to 10 each) as five rows of radio
// buttons, their total and whether the slide is scored. Its buttons store or reset the scores,
// step through the slides (also to the nearest slide not scored yet), remove the slide from
// the set and write the score report: one line per slide, best total first. The palette is
// shown and hidden, never closed; it keeps its place and visibility in the preferences.
#pragma once

#include "engine/PrefRecords.h"
#include "engine/SlideRecords.h"
#include "files/FSSpec.h"
#include "framework/LListener.h"

#include <array>
#include <string>

class CImageMedia;
class CSlidaraApp;
class LPushButton;
class LRadioGroupView;
class LStaticText;
class LWindow;

class CScoreHandler : public LListener {
public:
    static constexpr ResIDT kLayoutID = 133;
    static constexpr SInt16 kCriteria = SInt16(ScoreRec::kCriteria);
    static constexpr SInt16 kMaxScore = 10;
    // Errors of the application's error list.
    static constexpr SInt16 kErrUnscoredSlide = 13;
    static constexpr SInt16 kErrReportNotWritten = 14;
    // The message every score radio button sends.
    static constexpr MessageT msg_ScoreChanged = 'rdsc';

    // Radio group of criterion 1 to 5, and the radio button of a score in it.
    static constexpr PaneIDT GroupID(SInt16 criterion) { return 10 * criterion; }
    static constexpr PaneIDT RadioID(SInt16 criterion, SInt16 score) { return 100 * criterion + score; }

    explicit CScoreHandler(CSlidaraApp* app);
    ~CScoreHandler() override;
    CScoreHandler(const CScoreHandler&) = delete;
    CScoreHandler& operator=(const CScoreHandler&) = delete;

    // Builds the palette at the saved place, shown when the record says so.
    void Init(const WinPosRec& pos);
    // Stores the palette's place and visibility in the preferences and deletes it.
    void Dispose();

    void ListenToMessage(MessageT message, void* param) override;
    void HandleMessages(MessageT message);
    // Shows the slide's scores, or the empty, disabled palette for nullptr.
    void UpdateScore(CImageMedia* slide);

    LWindow* GetWindow() const { return mWindow; }

    // The name the report is offered under: "Score Report.txt" for an untitled set, else the
    // set's name (without the set-file extension) followed by " Score.txt".
    static std::string DefaultReportName(const FSSpec& set);

private:
    void FetchPanes();
    void HandleScoreChange();
    void HandleScore();
    void HandleReset();
    void HandleEliminate();
    void HandleFinish();
    void HandlePrev();
    void HandleNext();
    void HandlePrevNotEvaluated();
    void HandleNextNotEvaluated();

    // The score the radio group of the criterion (1 to 5) shows.
    SInt16 CurrentScore(SInt16 criterion) const;
    SInt32 CurrentTotal() const;
    void ShowScores(const ScoreRec& score);
    void ShowSlideName(const CImageMedia& slide);
    void RedrawCurrentThumbnail() const;
    // Makes the first slide without a score current; false when every slide has one.
    bool SelectUnscoredSlide() const;
    bool AskReportFile(FSSpec& file) const;
    void WriteReport(const FSSpec& file) const;

    CSlidaraApp* mApp;
    LWindow* mWindow = nullptr;
    std::array<LRadioGroupView*, ScoreRec::kCriteria> mGroups{};
    // The buttons that act on the current slide: reset, score, remove, and the four steps.
    std::array<LPushButton*, 7> mSlideButtons{};
    LPushButton* mFinish = nullptr;
    LStaticText* mSlideName = nullptr;
    LStaticText* mTotal = nullptr;
    LStaticText* mNotScored = nullptr;
};
