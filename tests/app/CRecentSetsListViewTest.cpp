/*
 * Checks the list view of recent sets through the array it works on: a test adds or deletes
 * through the view, then reads both the array and the view's rows, selection and count. The
 * fixture owns the array and lends the view its address, so each change the view makes shows up
 * there at once. The front of the array is row 1, the newest set. The tests cover adding, refusing
 * an empty name, adding a listed name again, the limit of 30 and deletion.
 */
#include "app/CRecentSetsListView.h"
#include "framework/SysBeep.h"
#include "tests/app/ListViewFixture.h"

namespace {

MyRecentSets Entry(const std::string& name, SInt32 folder = 10, SInt16 slides = 5)
{
    MyRecentSets entry;
    entry.spec.vRefNum = 1;
    entry.spec.parID = folder;
    entry.spec.name.Assign(name);
    entry.slideCount = slides;
    entry.alias = HandleBlock{{1, 2, 3}};
    return entry;
}

class CRecentSetsListViewTest : public ListViewFixture {
protected:
    CRecentSetsListViewTest()
    {
        mView = MakeView<CRecentSetsListView>();
        mView->SetApp(&App());
        mView->SetRecentSetsAry(&mRecent);
        mView->UpdateTable();
    }

    std::string Names() const
    {
        // Joins the names from front to back, so adding One and then Two gives "Two,One"; an empty
        // array gives an empty string.
        std::string names;
        for (const MyRecentSets& entry : mRecent)
            names += (names.empty() ? "" : ",") + entry.spec.name.ToString();
        return names;
    }

    // Declared before the view, which holds its address, so that it is destroyed after the view.
    CSlidaraPref::RecentSetsArray mRecent;
    std::unique_ptr<CRecentSetsListView> mView;
};

TEST_F(CRecentSetsListViewTest, ANewSetGoesToTheTopAndIsSelected)
{
    mView->AddNewRecentSets(Entry("One"), false);
    mView->AddNewRecentSets(Entry("Two"), false);
    EXPECT_EQ(Names(), "Two,One");
    EXPECT_EQ(mView->GetCount(), 2);
    EXPECT_EQ(mView->GetSelectedRow(), 1u);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mView->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(mView->GetColWidth(1), 207);
    MyRecentSets current;
    ASSERT_TRUE(mView->GetCurRecentSetsData(current));
    EXPECT_EQ(current.spec.name.ToString(), "Two");
    ASSERT_TRUE(current.alias.has_value());
    EXPECT_EQ(current.alias->bytes, (std::vector<UInt8>{1, 2, 3}));
}

TEST_F(CRecentSetsListViewTest, AnEmptyNameChangesNothingAndBeepsWhenAsked)
{
    mView->AddNewRecentSets(Entry("One", 10, 5), false);
    mView->AddNewRecentSets(Entry("Two"), false);
    for (const Boolean beep : {true, false}) {
        // The beep count keeps running across tests, so only the difference from this reading
        // means anything.
        const UInt32 before = SysBeepCount();
        mView->AddNewRecentSets(Entry("", 99, 42), beep);
        EXPECT_EQ(SysBeepCount() - before, beep ? 1u : 0u);
        EXPECT_EQ(Names(), "Two,One");
    }
}

// A set saved again (it may have grown, or moved to another folder) is shown as it is now, as
// the latest: never twice, never with its old slide count.
TEST_F(CRecentSetsListViewTest, AListedSetIsBroughtUpToDateAtTheTop)
{
    struct Case {
        std::string name;
        Boolean beep;
        UInt32 beeps;
        std::string names;
    };
    // The rows build on each other, starting from Three,Two,One. "one" matches "One" despite its
    // case, moves to the top and brings its own spelling, giving one,Three,Two. The repeated last
    // row adds a set that is already at the top.
    const Case cases[] = {
        {"one", false, 0, "one,Three,Two"},
        {"Two", true, 1, "Two,one,Three"},
        {"THREE", false, 0, "THREE,Two,one"},
        {"THREE", false, 0, "THREE,Two,one"},
    };
    for (const char* name : {"One", "Two", "Three"})
        mView->AddNewRecentSets(Entry(name, 10, 6), false);
    // Raised before each add, so the cases store 7, 8, 9 and 10 and a count left over from an
    // earlier add fails the check.
    SInt16 slides = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UInt32 before = SysBeepCount();
        mView->AddNewRecentSets(Entry(c.name, 99, ++slides), c.beep);
        EXPECT_EQ(SysBeepCount() - before, c.beeps);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(mView->GetSelectedRow(), 1u);
        EXPECT_EQ(mRecent.front().spec.parID, 99);
        EXPECT_EQ(mRecent.front().slideCount, slides);
    }
    EXPECT_EQ(mView->GetCount(), 3);
}

TEST_F(CRecentSetsListViewTest, TheThirtyFirstSetPushesTheOldestOut)
{
    // Set 1 drops out at the 31st add, leaving Set 31 down to Set 2. Adding Set 1 again then
    // pushes out Set 2, so Set 3 is last.
    for (int i = 1; i <= 31; ++i)
        mView->AddNewRecentSets(Entry("Set " + std::to_string(i)), false);
    ASSERT_EQ(mView->GetCount(), 30);
    EXPECT_EQ(mRecent.front().spec.name.ToString(), "Set 31");
    EXPECT_EQ(mRecent.back().spec.name.ToString(), "Set 2");
    // The oldest is gone, so its name is free again.
    mView->AddNewRecentSets(Entry("Set 1"), false);
    EXPECT_EQ(mRecent.front().spec.name.ToString(), "Set 1");
    EXPECT_EQ(mRecent.back().spec.name.ToString(), "Set 3");
}

TEST_F(CRecentSetsListViewTest, DeletingTheSelectedEntry)
{
    for (const char* name : {"A", "B", "C"})
        mView->AddNewRecentSets(Entry(name), false);
    // Adding selects row 1, so the selection must be cleared first to show that deleting without
    // one leaves the list alone.
    mView->UnselectAllCells();
    mView->DeleteCurRecentSets();
    MyRecentSets current;
    EXPECT_FALSE(mView->GetCurRecentSetsData(current));
    EXPECT_EQ(Names(), "C,B,A");
    mView->SelectRow(2);
    mView->DeleteCurRecentSets();
    EXPECT_EQ(Names(), "C,A");
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mView->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 2u);
    // Rows count from 1: with two entries left, row 2 is the last and row 3 is refused.
    ASSERT_TRUE(mView->GetRecentSetsData(2, current));
    EXPECT_EQ(current.spec.name.ToString(), "A");
    EXPECT_FALSE(mView->GetRecentSetsData(3, current));
}

} // namespace
