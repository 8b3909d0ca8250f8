// The score palette as the New command builds it: scoring the current slide, stepping to the
// slides not scored yet, removing a slide, its menu command, its saved place, and the score
// report read back from the file it writes.
#include "app/CScoreHandler.h"
#include "app/CSlidaraApp.h"
#include "app/CThumbListView.h"
#include "tests/engine/TrackTestSupport.h"

#include "files/FinderInfo.h"
#include "framework/LRadioGroupView.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/SysBeep.h"
#include "framework/UModalAlerts.h"
#include "framework/UModalScript.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "resources/StringResources.h"
#include "toolbox/Ticks.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Scores = std::array<SInt8, ScoreRec::kCriteria>;

constexpr ResIDT kStopAlertID = 129;
constexpr SInt16 kErrorListID = 210;

std::string ErrorText(SInt16 n)
{
    Str255 text;
    GetIndString(text, kErrorListID, n);
    return text.ToString();
}

class CScoreHandlerTest : public ::testing::Test {
protected:
    CScoreHandlerTest()
    {
        // The splash animates on a clock that runs only as fast as it is asked to wait.
        TestClock::Install([this] { return mTicks; });
        TestClock::SetSleeper([this](UInt32 ticks) { mTicks += ticks; });
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        CSlidaraApp::RegisterClasses();
        mApp = std::make_unique<CSlidaraApp>();
        mApp->ObeyCommand(cmd_New, nullptr);
    }
    ~CScoreHandlerTest() override
    {
        UModalScript::Clear();
        mApp.reset();
        CloseResFile(mResRef);
        TestClock::SetSleeper(nullptr);
        TestClock::Uninstall();
    }

    LWindow& Palette() const { return *mApp->GetScoreHandler()->GetWindow(); }
    LPane& Pane(PaneIDT id) const { return *Palette().FindPaneByID(id); }
    void Click(PaneIDT id) const { dynamic_cast<LControl&>(Pane(id)).SimulateHotSpotClick(1); }
    std::string Text(PaneIDT id) const { return Pane(id).GetDescriptor(); }
    bool NotScoredShown() const { return Pane('nsco').IsVisibleFlag(); }
    SInt32 CurIdx() const { return mApp->GetTrack()->GetCurIdx(); }

    void ClickScores(const Scores& scores) const
    {
        for (SInt16 i = 1; i <= CScoreHandler::kCriteria; ++i)
            Click(CScoreHandler::RadioID(i, scores[std::size_t(i - 1)]));
    }
    Scores ShownScores() const
    {
        Scores out{};
        for (SInt16 i = 1; i <= CScoreHandler::kCriteria; ++i)
            out[std::size_t(i - 1)] = SInt8(dynamic_cast<LRadioGroupView&>(Pane(CScoreHandler::GroupID(i)))
                                                .GetCurrentRadioID()
                                            - CScoreHandler::RadioID(i, 0));
        return out;
    }

    // A picture slide of that file name (an empty name: a text slide), scored when given scores.
    void AddSlide(const std::string& name, const Scores* scores = nullptr)
    {
        auto slide = name.empty() ? std::make_unique<CImageMedia>(true)
                                  : std::make_unique<CImageMedia>(WritePicture(mFolder, "pictures/" + name));
        if (scores != nullptr) {
            ScoreRec score;
            score.scored = 1;
            score.scores = *scores;
            slide->SetScoreRec(score);
        }
        mApp->GetTrack()->AddMedia(CImageTrack::kAtEnd, std::move(slide));
        mApp->GetThumbListView()->UpdateTable();
    }
    void Select(SInt32 index) const
    {
        mApp->GetThumbListView()->SelectCell(STableCell(1, TableIndexT(index)));
    }
    ScoreRec StoredScore(SInt32 index) const
    {
        ScoreRec score;
        mApp->GetTrack()->GetMedia(index)->GetScoreRec(score);
        return score;
    }

    std::string ItemText(CommandT command) const
    {
        Boolean enabled = false;
        Boolean usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        mApp->FindCommandStatus(command, enabled, usesMark, mark, name);
        EXPECT_TRUE(enabled);
        return name.ToString();
    }

    // Finish, answering the save dialog with this file (and the alert that follows, if asked).
    void WriteReport(const fs::path& path, bool expectAlert = false) const
    {
        FSSpec file;
        FSpFromPath(path, file);
        UModalScript::ChooseFile(file);
        if (expectAlert)
            UModalScript::AnswerAlert(1);
        Click('fnsh');
        EXPECT_FALSE(UModalScript::HasAnswers());
    }

    UInt32 mTicks = 0;
    TempFolder mFolder;
    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
};

struct ReportLine {
    std::string name;
    Scores scores;
    int total;
};

// The report's lines, each checked against the format as it is read.
std::vector<ReportLine> ReadReport(const fs::path& path)
{
    const std::vector<unsigned char> bytes = ReadAllBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with a line feed alone";
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    static const std::regex line(R"(([^\t\n]*)\t(-?\d+), (-?\d+), (-?\d+), (-?\d+), (-?\d+)\tTotal Score: (-?\d+)\n)");
    std::vector<ReportLine> out;
    auto it = text.cbegin();
    std::smatch m;
    while (it != text.cend() && std::regex_search(it, text.cend(), m, line, std::regex_constants::match_continuous)) {
        ReportLine row{m[1].str(), {}, std::stoi(m[7].str())};
        for (std::size_t i = 0; i < row.scores.size(); ++i)
            row.scores[i] = SInt8(std::stoi(m[i + 2].str()));
        out.push_back(row);
        it = m[0].second;
    }
    EXPECT_TRUE(it == text.cend()) << "unreadable from: " << std::string(it, text.cend());
    return out;
}

} // namespace

TEST_F(CScoreHandlerTest, ThePaletteCommandShowsAndHidesIt)
{
    // At first launch the score palette stays hidden until its command.
    EXPECT_FALSE(Palette().IsVisible());
    EXPECT_EQ(ItemText('shcp'), "Show Score Palette");
    EXPECT_TRUE(mApp->ObeyCommand('shcp', nullptr));
    EXPECT_TRUE(Palette().IsVisible());
    EXPECT_EQ(ItemText('shcp'), "Hide Score Palette");
    mApp->ObeyCommand('shcp', nullptr);
    EXPECT_FALSE(Palette().IsVisible());

    // Its close box only hides it.
    mApp->ObeyCommand('shcp', nullptr);
    LWindow* palette = &Palette();
    palette->AttemptClose();
    EXPECT_EQ(mApp->GetScoreHandler()->GetWindow(), palette);
    EXPECT_FALSE(palette->IsVisible());
    EXPECT_EQ(ItemText('shcp'), "Show Score Palette");

    // A show hides it only while it runs, and only when it was showing.
    mApp->TempHideScorePalette();
    mApp->TempRestoreScorePalette();
    EXPECT_FALSE(palette->IsVisible());
    mApp->ObeyCommand('shcp', nullptr);
    mApp->TempHideScorePalette();
    EXPECT_FALSE(palette->IsVisible());
    mApp->TempRestoreScorePalette();
    EXPECT_TRUE(palette->IsVisible());
}

TEST_F(CScoreHandlerTest, WithoutASlideEveryScoringControlIsOff)
{
    for (PaneIDT id : {'rset', 'scor', 'elim', 'prev', 'next', 'prv2', 'nxt2', 'fnsh', PaneIDT(10), PaneIDT(50)})
        EXPECT_FALSE(Pane(id).IsEnabled()) << FourCCToString(FourCharCode(id));
    EXPECT_TRUE(NotScoredShown());
    EXPECT_EQ(Text('tots'), "0");

    // With slides but none current, only the report can be asked for.
    AddSlide("a.bmp");
    mApp->SetCurMedia(nullptr);
    EXPECT_TRUE(Pane('fnsh').IsEnabled());
    EXPECT_FALSE(Pane('scor').IsEnabled());
}

TEST_F(CScoreHandlerTest, ScoringStoresTheRadiosAndMovesToTheNextSlide)
{
    AddSlide("beach.bmp");
    AddSlide("");
    Select(1);
    EXPECT_EQ(Text('anam'), "beach.bmp");
    EXPECT_TRUE(Pane('scor').IsEnabled());

    // The total follows the radio buttons at once; nothing is stored until Score.
    CSlidaraApp::SetDirty(false);
    ClickScores({3, 0, 10, 5, 2});
    EXPECT_EQ(Text('tots'), "20");
    EXPECT_EQ(StoredScore(1), ScoreRec{});
    EXPECT_FALSE(CSlidaraApp::sSetDirty);

    Click('scor');
    const ScoreRec stored = StoredScore(1);
    EXPECT_EQ(stored.scored, 1);
    EXPECT_EQ(stored.scores, (Scores{3, 0, 10, 5, 2}));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    // The next slide, a text slide, is shown unscored under the text slides' name.
    EXPECT_EQ(CurIdx(), 2);
    EXPECT_EQ(Text('anam'), "Text Slide");
    EXPECT_EQ(ShownScores(), (Scores{0, 0, 0, 0, 0}));
    EXPECT_EQ(Text('tots'), "0");
    EXPECT_TRUE(NotScoredShown());

    Click('prev');
    EXPECT_EQ(CurIdx(), 1);
    EXPECT_EQ(ShownScores(), (Scores{3, 0, 10, 5, 2}));
    EXPECT_EQ(Text('tots'), "20");
    EXPECT_FALSE(NotScoredShown());

    // Reset stores an all-zero record: the slide counts as not scored again.
    CSlidaraApp::SetDirty(false);
    Click('rset');
    EXPECT_EQ(StoredScore(1), ScoreRec{});
    EXPECT_EQ(ShownScores(), (Scores{0, 0, 0, 0, 0}));
    EXPECT_TRUE(NotScoredShown());
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    EXPECT_EQ(mApp->GetTrack()->FindNextNotScoredSlide(0), 1);
}

TEST_F(CScoreHandlerTest, StepsToTheNearestSlideNotScoredYet)
{
    const Scores some{1, 2, 3, 4, 5};
    // Slides 2, 4 and 5 are scored.
    AddSlide("1.bmp");
    AddSlide("2.bmp", &some);
    AddSlide("3.bmp");
    AddSlide("4.bmp", &some);
    AddSlide("5.bmp", &some);
    const struct {
        SInt32 from;
        PaneIDT button;
        SInt32 to;
        UInt32 beeps;
    } cases[] = {
        {1, 'nxt2', 3, 0},
        {2, 'nxt2', 3, 0},
        {3, 'nxt2', 3, 1}, // none after it
        {5, 'nxt2', 5, 0}, // the last slide: nothing at all
        {5, 'prv2', 3, 0},
        {3, 'prv2', 1, 0},
        {2, 'prv2', 1, 0},
        {1, 'prv2', 1, 0}, // the first slide: nothing at all
        {1, 'prev', 1, 0},
        {4, 'prev', 3, 0},
        {4, 'next', 5, 0},
        {5, 'next', 5, 0},
    };
    for (const auto& c : cases) {
        Select(c.from);
        const UInt32 beeps = SysBeepCount();
        Click(c.button);
        EXPECT_EQ(CurIdx(), c.to) << FourCCToString(FourCharCode(c.button)) << " from " << c.from;
        EXPECT_EQ(SysBeepCount() - beeps, c.beeps) << FourCCToString(FourCharCode(c.button)) << " from " << c.from;
    }
}

TEST_F(CScoreHandlerTest, RemoveTakesTheSlideOutAndShowsTheNextOne)
{
    const Scores some{1, 1, 1, 1, 1};
    AddSlide("a.bmp");
    AddSlide("b.bmp", &some);
    AddSlide("c.bmp");
    Select(2);
    CSlidaraApp::SetDirty(false);
    Click('elim');
    EXPECT_EQ(SlideNames(*mApp->GetTrack()), (std::vector<std::string>{"a.bmp", "c.bmp"}));
    EXPECT_EQ(CurIdx(), 2);
    EXPECT_EQ(Text('anam'), "c.bmp");
    EXPECT_TRUE(fs::exists(mFolder / "pictures/b.bmp"));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
}

TEST_F(CScoreHandlerTest, TheReportIsRefusedWhileASlideIsNotScored)
{
    const Scores some{1, 1, 1, 1, 1};
    AddSlide("a.bmp", &some);
    AddSlide("b.bmp");
    AddSlide("c.bmp");
    Select(1);
    UModalScript::AnswerAlert(1);
    Click('fnsh');
    // The first unscored slide is made current; no file is asked for.
    EXPECT_EQ(CurIdx(), 2);
    EXPECT_EQ(UModalAlerts::AlertText(kStopAlertID), ErrorText(CScoreHandler::kErrUnscoredSlide));
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST_F(CScoreHandlerTest, TheReportListsTheBestTotalFirstAndEqualTotalsByName)
{
    const Scores beach{7, 8, 6, 9, 10};
    const Scores twentyFive{5, 5, 5, 5, 5};
    const Scores alsoTwentyFive{10, 10, 0, 5, 0};
    const Scores best{10, 10, 10, 10, 10};
    const Scores none{0, 0, 0, 0, 0};
    AddSlide("Zebra.bmp", &twentyFive);
    AddSlide("beach.bmp", &beach);
    AddSlide("nothing.bmp", &none);
    AddSlide("apple.bmp", &alsoTwentyFive);
    AddSlide("", &best);
    Select(1);

    const fs::path report = mFolder / "Score Report.txt";
    WriteReport(report);
    const std::vector<ReportLine> lines = ReadReport(report);
    ASSERT_EQ(lines.size(), 5u);
    // A text slide's line begins with the tab; "apple" goes before "Zebra" with case ignored.
    const std::vector<std::string> names{"", "beach.bmp", "apple.bmp", "Zebra.bmp", "nothing.bmp"};
    const std::vector<Scores> scores{best, beach, alsoTwentyFive, twentyFive, none};
    const std::vector<int> totals{50, 40, 25, 25, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].name, names[i]) << i;
        EXPECT_EQ(lines[i].scores, scores[i]) << i;
        EXPECT_EQ(lines[i].total, totals[i]) << i;
    }
    FInfo info;
    FSSpec file;
    FSpFromPath(report, file);
    ASSERT_EQ(FSpGetFInfo(file, info), noErr);
    EXPECT_EQ(info.fdType, OSType('TEXT'));
    EXPECT_EQ(info.fdCreator, kUnknownCreator);
}

TEST_F(CScoreHandlerTest, AReportNamesASlideByItsWholeName)
{
    // Longer than a stored name holds: the report gives the name the user sees.
    const std::string name = "Sommerferien am großen See mit der ganzen Familie und den Nachbarn, Bild 001.bmp";
    const Scores some{1, 2, 3, 4, 5};
    AddSlide(name, &some);
    Select(1);

    const fs::path report = mFolder / "Score Report.txt";
    WriteReport(report);
    const std::vector<ReportLine> lines = ReadReport(report);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, name);
}

TEST_F(CScoreHandlerTest, AReportReplacesAnOldFileWholeOrNotAtAll)
{
    const Scores some{2, 2, 2, 2, 2};
    AddSlide("a.bmp", &some);
    Select(1);

    const fs::path report = mFolder.Write("old.txt", std::string(500, 'x'));
    WriteReport(report);
    const std::vector<unsigned char> bytes = ReadAllBytes(report);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a.bmp\t2, 2, 2, 2, 2\tTotal Score: 10\n");

    // A place that cannot take the file: the user is told, and what was there stays.
    fs::create_directories(mFolder / "folder/inside");
    WriteReport(mFolder / "folder", true);
    EXPECT_EQ(UModalAlerts::AlertText(kStopAlertID), ErrorText(CScoreHandler::kErrReportNotWritten));
    EXPECT_TRUE(fs::is_directory(mFolder / "folder/inside"));

    // Cancelling the dialog writes nothing.
    UModalScript::Cancel();
    Click('fnsh');
    EXPECT_FALSE(UModalScript::HasAnswers());
}

TEST(CScoreHandlerReportName, FollowsTheSetsName)
{
    const struct {
        const char* set;
        const char* report;
    } cases[] = {
        {"", "Score Report.txt"},
        {"Holiday", "Holiday Score.txt"},
        {"Holiday.slidara", "Holiday Score.txt"},
        {"Holiday.SLIDARA", "Holiday Score.txt"},
        {"Trip 2.0", "Trip 2.0 Score.txt"},
        {".slidara", ".slidara Score.txt"},
    };
    for (const auto& c : cases) {
        FSSpec set;
        set.name = Str63(c.set);
        EXPECT_EQ(CScoreHandler::DefaultReportName(set), c.report) << c.set;
    }
}

// The palette's place and visibility go into the preferences file at quit and come back.
TEST(CScoreHandlerSavedPlace, ComesBackAtTheNextLaunch)
{
    TempFolder folder;
    UInt32 ticks = 0;
    TestClock::Install([&ticks] { return ticks; });
    TestClock::SetSleeper([&ticks](UInt32 wait) { ticks += wait; });
    SInt16 resRef = 0;
    ASSERT_EQ(OpenApplicationResFile(resRef), noErr);
    UseResFile(resRef);
    auto app = std::make_unique<CSlidaraApp>(CSlidaraApp::LaunchTag{});
    LWindow* palette = app->GetScoreHandler()->GetWindow();
    EXPECT_FALSE(palette->IsVisible());
    app->ObeyCommand('shcp', nullptr);
    palette->MoveWindowTo(200, 200); // well inside the test screen (800 x 600)
    Rect placed;
    palette->GetGlobalBounds(placed);
    app.reset();

    UseResFile(resRef);
    app = std::make_unique<CSlidaraApp>(CSlidaraApp::LaunchTag{});
    palette = app->GetScoreHandler()->GetWindow();
    EXPECT_TRUE(palette->IsVisible());
    Rect back;
    palette->GetGlobalBounds(back);
    EXPECT_EQ(back, placed);
    EXPECT_EQ(back.left, 200);
    EXPECT_EQ(back.top, 200);

    // Hidden at quit: hidden at the next launch, at the same place.
    app->ObeyCommand('shcp', nullptr);
    app.reset();
    UseResFile(resRef);
    app = std::make_unique<CSlidaraApp>(CSlidaraApp::LaunchTag{});
    palette = app->GetScoreHandler()->GetWindow();
    EXPECT_FALSE(palette->IsVisible());
    palette->GetGlobalBounds(back);
    EXPECT_EQ(back, placed);
    app.reset();
    CloseResFile(resRef);
    TestClock::SetSleeper(nullptr);
    TestClock::Uninstall();
}
