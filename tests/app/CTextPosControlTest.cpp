// The position and nudge pads: hot spots of the 3 x 3 grid, clicks as a user gives them, and
// the current cell of the position pad drawn inverted over its picture.
#include "tests/app/ViewsFixture.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"

#include <vector>

namespace {

// Pads of 50 x 50 at (20, 20): the grid (inset by 1) has cells of 16 x 16 from (21, 21).
constexpr const char* kLayout = R"({"class": "wind", "kind": "plain", "frame": [60, 60, 160, 90], "visible": true,
    "panes": [{"class": "tpCN", "id": "tpos", "frame": [20, 20, 50, 50]},
              {"class": "ngCN", "id": "nudg", "frame": [90, 20, 50, 50]}]})";

// Keeps the values in the order they were sent, so tests can check both what was sent and how
// often. The message of a dying broadcaster is left out before its parameter is read as a number.
struct MessageLog : LListener {
    void ListenToMessage(MessageT message, void* param) override
    {
        if (message != msg_BroadcasterDied)
            values.push_back(*static_cast<SInt32*>(param));
    }
    std::vector<SInt32> values;
};

// The centre of cell h (1-9) of a pad whose frame starts at left.
Point CellCentre(SInt16 left, SInt16 hotSpot)
{
    // Hot spots count from 1, row by row, and a Point takes v before h. For hot spot 6 of the pad
    // at 90, the row is 5 / 3 = 1 and the column 5 % 3 = 2, which gives v = 21 + 16 + 8 = 45 and h
    // = 91 + 32 + 8 = 131. Only left varies, since both pads start at the same height.
    return Point{SInt16(21 + ((hotSpot - 1) / 3) * 16 + 8), SInt16(left + 1 + ((hotSpot - 1) % 3) * 16 + 8)};
}

class CTextPosControlTest : public ViewsFixture {
protected:
    CTextPosControlTest()
    {
        MakeWindow(kLayout);
        mPos = mWindow->FetchPaneByID<CTextPosControl>('tpos');
        mNudge = mWindow->FetchPaneByID<CNudgeControl>('nudg');
        mPos->AddListener(&mPosLog);
        mNudge->AddListener(&mNudgeLog);
        // The presses and releases of the tests come from the scripted mouse, whose clock starts
        // here.
        UScriptedInput::Start(1000);
    }

    CTextPosControl* mPos = nullptr;
    CNudgeControl* mNudge = nullptr;
    MessageLog mPosLog;
    MessageLog mNudgeLog;
};

} // namespace

TEST_F(CTextPosControlTest, CellsAreThirdsOfTheInsetFrame)
{
    Rect cell;
    mPos->GetHotSpotRect(1, cell);
    // The inset frame runs from 21 to 69, 48 pixels, so each third is 16 wide.
    EXPECT_EQ(cell, (Rect{21, 21, 37, 37}));
    mPos->GetHotSpotRect(9, cell);
    EXPECT_EQ(cell, (Rect{53, 53, 69, 69}));
}

TEST_F(CTextPosControlTest, LiveCellsOfEachPad)
{
    // Indexed by cell number less one: the middle row and the middle column are live, the corners
    // answer 0.
    const SInt16 nudgeHotSpots[] = {0, 2, 0, 4, 5, 6, 0, 8, 0};
    for (SInt16 h = 1; h <= 9; ++h) {
        EXPECT_EQ(mPos->FindHotSpot(CellCentre(20, h)), h);
        EXPECT_EQ(mNudge->FindHotSpot(CellCentre(90, h)), nudgeHotSpots[h - 1]) << "cell " << h;
    }
    EXPECT_EQ(mPos->FindHotSpot(Point{20, 20}), 0) << "the outline is no cell";
}

TEST_F(CTextPosControlTest, ClickInTheBottomRightCellSetsEight)
{
    PressAndRelease(*mPos, CellCentre(20, 9), CellCentre(20, 9));
    // The value is the hot spot less one, as hot spots count from 1 and values from 0.
    EXPECT_EQ(mPos->GetValue(), 8);
    EXPECT_EQ(mPosLog.values, std::vector<SInt32>{8});
}

TEST_F(CTextPosControlTest, ReleaseInAnotherCellChangesNothing)
{
    mPos->SetValue(4);
    // Clears whatever SetValue sent, so the log shows only what the click does.
    mPosLog.values.clear();
    PressAndRelease(*mPos, CellCentre(20, 1), CellCentre(20, 2));
    EXPECT_EQ(mPos->GetValue(), 4);
    EXPECT_TRUE(mPosLog.values.empty());
}

TEST_F(CTextPosControlTest, NudgeClicksOnlyInLiveCells)
{
    PressAndRelease(*mNudge, CellCentre(90, 1), CellCentre(90, 1));
    EXPECT_EQ(mNudge->GetValue(), 0);
    EXPECT_TRUE(mNudgeLog.values.empty()) << "a corner is no hot spot";

    const struct {
        SInt16 hotSpot;
        SInt32 value;
    } clicks[] = {{5, 4}, {2, 1}, {4, 3}, {6, 5}, {8, 7}};
    // Each click asks for a value other than the one before, so a click that did nothing could not
    // pass on an old value.
    for (const auto& c : clicks) {
        PressAndRelease(*mNudge, CellCentre(90, c.hotSpot), CellCentre(90, c.hotSpot));
        EXPECT_EQ(mNudge->GetValue(), c.value);
        ASSERT_FALSE(mNudgeLog.values.empty());
        EXPECT_EQ(mNudgeLog.values.back(), c.value);
    }
}

TEST_F(CTextPosControlTest, CurrentCellShowsInverted)
{
    // Value 4 is hot spot 5, the middle cell, so cell 1 serves as the cell that is not current.
    mPos->SetValue(4);
    mWindow->Refresh();
    mWindow->UpdatePort();
    SetPort(mWindow->GetMacPort());
    RGBColor current;
    RGBColor other;
    // Both samples lie at the same place in their cells, 6 pixels right of and above the centre.
    // In cell 5 that is h = 51, v = 39, still inside its 37 to 53.
    GetCPixel(CellCentre(20, 5).h + 6, CellCentre(20, 5).v - 6, &current);
    GetCPixel(CellCentre(20, 1).h + 6, CellCentre(20, 1).v - 6, &other);
    EXPECT_GT(other.red, 0xC000) << "the picture's paper is light";
    EXPECT_LT(current.red, 0x4000) << "the current cell is inverted";

    mNudge->Draw();
    GetCPixel(CellCentre(90, 5).h + 6, CellCentre(90, 5).v - 6, &current);
    EXPECT_GT(current.red, 0xC000) << "the nudge pad shows no current cell";
}
