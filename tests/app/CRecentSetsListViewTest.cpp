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
        std::string names;
        for (const MyRecentSets& entry : mRecent)
            names += (names.empty() ? "" : ",") + entry.spec.name.ToString();
        return names;
    }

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

TEST_F(CRecentSetsListViewTest, AListedOrEmptyNameChangesNothingAndBeepsWhenAsked)
{
    mView->AddNewRecentSets(Entry("One", 10, 5), false);
    mView->AddNewRecentSets(Entry("Two"), false);
    struct Case { std::string name; Boolean beep; UInt32 beeps; };
    for (const Case& c : {Case{"ONE", true, 1}, Case{"one", false, 0}, Case{"", true, 1},
                          Case{"", false, 0}, Case{"Two", true, 1}}) {
        const UInt32 before = SysBeepCount();
        // Another folder and slide count: only the name counts.
        mView->AddNewRecentSets(Entry(c.name, 99, 42), c.beep);
        EXPECT_EQ(SysBeepCount() - before, c.beeps) << c.name;
        EXPECT_EQ(Names(), "Two,One") << c.name;
    }
    EXPECT_EQ(mRecent[1].spec.parID, 10);
    EXPECT_EQ(mRecent[1].slideCount, 5);
}

TEST_F(CRecentSetsListViewTest, TheThirtyFirstSetPushesTheOldestOut)
{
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
    ASSERT_TRUE(mView->GetRecentSetsData(2, current));
    EXPECT_EQ(current.spec.name.ToString(), "A");
    EXPECT_FALSE(mView->GetRecentSetsData(3, current));
}

} // namespace
