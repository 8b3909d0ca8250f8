/*
 * Exercises the music file list through a view attached to the fixture's application: adding,
 * reordering, deleting, saving and reading back. File names are single letters, so the whole order
 * can be compared as one string. After an edit the tests compare names, row count and selection,
 * which shows whether the table still matches the list behind it.
 */
#include "app/CBGMListView.h"
#include "streams/LDataStream.h"
#include "tests/app/ListViewFixture.h"

#include <algorithm>
#include <filesystem>

namespace {

class CBGMListViewTest : public ListViewFixture {
protected:
    CBGMListViewTest()
    {
        mView = MakeView<CBGMListView>();
        mView->SetApp(&App());
    }

    FSSpec MusicFile(const std::string& name)
    {
        FSSpec spec;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(FSpFromPath(mFolder.Write("music/" + name, "sound"), spec), noErr);
        return spec;
    }

    // The listed file names in row order.
    std::string Names() const
    {
        std::string names;
        FSSpec file;
        // Rows count from 1, and the false result past the last row ends the loop.
        for (SInt32 i = 1; mView->GetBGMFile(i, file); ++i)
            names += file.name.ToString();
        return names;
    }

    TableIndexT Rows() const
    {
        TableIndexT rows = 0;
        TableIndexT cols = 0;
        mView->GetTableSize(rows, cols);
        return rows;
    }

    void Fill(const std::string& names)
    {
        for (char c : names)
            mView->AddNewBGMFile(MusicFile(std::string(1, c)));
    }

    std::unique_ptr<CBGMListView> mView;
};

TEST_F(CBGMListViewTest, AddingAppendsSelectsAndAllowsTheSameFileTwice)
{
    Fill("ab");
    // Writes the same path again, so two entries refer to one file.
    mView->AddNewBGMFile(MusicFile("a"));
    EXPECT_EQ(Names(), "aba");
    EXPECT_EQ(mView->GetCount(), 3);
    EXPECT_EQ(App().GetBGMList()->GetCount(), 3);
    EXPECT_EQ(Rows(), 3u);
    EXPECT_EQ(mView->GetSelectedRow(), 3u);
    EXPECT_EQ(mView->GetRowHeight(1), 16);
    EXPECT_EQ(mView->GetColWidth(1), 115);
}

TEST_F(CBGMListViewTest, MovingAndDeletingTheSelectedFile)
{
    enum Op { kUp, kDown, kDelete };
    struct Case { TableIndexT selected; Op op; const char* names; TableIndexT selectedAfter; };
    // Selection 0 means no row. Moving row 2 up turns "abcd" into "bacd" and the selection follows
    // to row 1; deleting row 2 leaves it on row 2, now "c", but deleting the last row leaves none.
    for (const Case& c : {Case{2, kUp, "bacd", 1}, Case{1, kUp, "abcd", 1},
                          Case{3, kDown, "abdc", 4}, Case{4, kDown, "abcd", 4},
                          Case{0, kUp, "abcd", 0}, Case{0, kDown, "abcd", 0},
                          Case{2, kDelete, "acd", 2}, Case{4, kDelete, "abc", 0},
                          Case{0, kDelete, "abcd", 0}}) {
        // All cases share one view, so the previous case's files and rows must go first.
        mView->InitAry();
        mView->UpdateTable();
        Fill("abcd");
        // Adding selects the new row, so without this the cases with selection 0 would act on row
        // 4.
        mView->UnselectAllCells();
        if (c.selected)
            mView->SelectRow(c.selected);
        switch (c.op) {
        case kUp: mView->UpCurBGM(); break;
        case kDown: mView->DnCurBGM(); break;
        case kDelete: mView->DeleteCurBGM(); break;
        }
        EXPECT_EQ(Names(), c.names) << c.selected << " " << c.op;
        EXPECT_EQ(Rows(), TableIndexT(mView->GetCount()));
        EXPECT_EQ(mView->GetSelectedRow(), c.selectedAfter) << c.selected << " " << c.op;
    }
}

// A file not found (a drive not mounted) is not listed, but it keeps its place in the set's
// list while the files found are moved and written back as it was read, so that it is there
// again once its file is back.
TEST_F(CBGMListViewTest, AMissingFileIsKeptInItsPlaceWhileTheListIsEdited)
{
    Fill("abcd");
    LDataStream saved;
    mView->Save(saved);
    // A 4-byte count, then 70 bytes for each file.
    EXPECT_EQ(saved.GetData().size(), 4u + 4 * 70);
    std::filesystem::remove(mFolder / "music/b");

    mView->InitAry();
    LDataStream in(saved.GetData());
    mView->Read(in);
    mView->UpdateTable();
    EXPECT_EQ(Names(), "acd");
    EXPECT_EQ(Rows(), 3u);
    EXPECT_EQ(App().GetBGMList()->GetNotFoundCount(), 1);
    // Row 3 is "d", as "b" has no row.
    mView->SelectRow(3);
    mView->UpCurBGM();
    EXPECT_EQ(Names(), "adc");

    LDataStream again;
    mView->Save(again);
    const std::vector<UInt8>& bytes = again.GetData();
    ASSERT_EQ(bytes.size(), 4u + 4 * 70);
    EXPECT_EQ(LoadS32(bytes.data()), 4);
    // The second record, bytes 74 to 143, is still that of "b".
    EXPECT_TRUE(std::equal(bytes.begin() + 4 + 70, bytes.begin() + 4 + 140, saved.GetData().begin() + 4 + 70));

    MusicFile("b");
    mView->InitAry();
    LDataStream back(bytes);
    mView->Read(back);
    EXPECT_EQ(Names(), "abdc");
}

} // namespace
