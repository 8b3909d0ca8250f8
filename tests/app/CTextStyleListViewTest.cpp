/*
 * Exercises the list of text styles from its first filling to lookup, adding, changing, deleting
 * and saving. The fixture stores two style resources before it makes the view and then connects
 * the view to the application, and the tests expect both styles to be there at once. Most tests
 * then compare the names in list order, which shows additions, removals and order in one string.
 * Rows of the table are checked apart from the list, because after a block is read the table is
 * brought up to date by its own call.
 */
#include "app/CTextStyleListView.h"
#include "framework/SysBeep.h"
#include "streams/LDataStream.h"
#include "tests/app/ListViewFixture.h"

namespace {

MyTextStyle Style(const std::string& name, SInt16 size = 12)
{
    MyTextStyle style;
    style.name.Assign(name);
    style.fontName.Assign("Courier");
    style.size = size;
    // Not zero, so that a test can tell whether a failed lookup clears this field.
    style.reserved = 255;
    return style;
}

class CTextStyleListViewTest : public ListViewFixture {
protected:
    CTextStyleListViewTest()
    {
        // 129 is missing: skipped.
        AddTextStyle(128, "head");
        AddTextStyle(130, "body");
        mView = MakeView<CTextStyleListView>();
        mView->SetApp(&App());
    }

    std::string Names() const
    {
        std::string names;
        MyTextStyle style;
        // Indexes start at 1, and the first one without a style ends the loop.
        for (SInt32 i = 1; mView->GetTextStyleData(i, style); ++i)
            names += (names.empty() ? "" : ",") + style.name.ToString();
        return names;
    }

    std::unique_ptr<CTextStyleListView> mView;
};

TEST_F(CTextStyleListViewTest, StartsWithTheDefaultStylesThatExist)
{
    EXPECT_EQ(Names(), "head,body");
    EXPECT_EQ(mView->GetCount(), 2);
    EXPECT_EQ(App().GetTextStyleList()->GetCount(), 2);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mView->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(mView->GetColWidth(1), 83);
}

TEST_F(CTextStyleListViewTest, NamesAreFoundIgnoringCase)
{
    MyTextStyle found;
    EXPECT_TRUE(mView->GetTextStyleByName(Str255("HeAd"), found));
    EXPECT_EQ(found.name.ToString(), "head");
    EXPECT_EQ(found.size, 20);

    // Filled with junk first, because a failed lookup still writes the whole style: an empty name
    // and the default font, size, face and colour. Fields left untouched would show here.
    found = Style("junk", 99);
    EXPECT_FALSE(mView->GetTextStyleByName(Str255("title"), found));
    EXPECT_TRUE(found.name.IsEmpty());
    EXPECT_EQ(found.fontName.ToString(), "Helvetica");
    EXPECT_EQ(found.size, 24);
    EXPECT_EQ(found.face, 0);
    EXPECT_EQ(found.color, RGBColor{});
    EXPECT_EQ(found.reserved, 0);
}

TEST_F(CTextStyleListViewTest, AddingRefusesEmptyAndUsedNamesWithABeep)
{
    // The cases build on each other: "caption" is refused only because the case before it added
    // "Caption".
    struct Case { std::string name; bool added; };
    for (const Case& c : {Case{"BODY", false}, Case{"", false}, Case{"Caption", true},
                          Case{"caption", false}}) {
        const std::string before = Names();
        const UInt32 beeps = SysBeepCount();
        mView->AddNewTextStyle(Style(c.name));
        // The beep counter keeps running, so only its growth over this one call counts.
        EXPECT_EQ(SysBeepCount() - beeps, c.added ? 0u : 1u) << c.name;
        EXPECT_EQ(Names(), c.added ? before + "," + c.name : before) << c.name;
        if (c.added) {
            EXPECT_EQ(mView->GetSelectedRow(), TableIndexT(mView->GetCount()));
        }
    }
}

TEST_F(CTextStyleListViewTest, ModifyingAndDeletingTheSelectedStyle)
{
    MyTextStyle current;
    // No row is selected yet, so changing and deleting must both leave the list alone.
    mView->ModifyCurTextStyle(Style("ignored"));
    mView->DeleteCurTextStyle();
    EXPECT_FALSE(mView->GetCurTextStyleData(current));
    EXPECT_EQ(Names(), "head,body");

    mView->SelectRow(2);
    ASSERT_TRUE(mView->GetCurTextStyleData(current));
    EXPECT_EQ(current.name.ToString(), "body");
    // The new name is taken as it is, even one that another style has.
    mView->ModifyCurTextStyle(Style("HEAD", 30));
    EXPECT_EQ(Names(), "head,HEAD");
    mView->SelectRow(1);
    mView->DeleteCurTextStyle();
    EXPECT_EQ(Names(), "HEAD");
    EXPECT_EQ(mView->GetCount(), 1);
}

TEST_F(CTextStyleListViewTest, TheBlockOfTwoStylesIs228BytesAndReadsBackWhole)
{
    LDataStream stream;
    // Three bytes go ahead of the block, so the test also shows that Save writes on from the
    // current place.
    stream.WriteBlock("set", 3);
    mView->Save(stream);
    // A count of 4 bytes and two styles of 112 each: 4 + 2 * 112 = 228.
    ASSERT_EQ(stream.GetData().size(), 3u + 228);
    EXPECT_EQ(LoadS32(stream.GetData().data() + 3), 2);

    mView->InitAry();
    // This style must not come back: the list is emptied again before the saved block is read.
    mView->AddNewTextStyle(Style("other"));
    mView->InitAry();
    LDataStream in(std::vector<UInt8>(stream.GetData().begin() + 3, stream.GetData().end()));
    mView->Read(in);
    mView->UpdateTable();
    EXPECT_EQ(Names(), "head,body");
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    mView->GetTableSize(rows, cols);
    EXPECT_EQ(rows, 2u);
}

} // namespace
