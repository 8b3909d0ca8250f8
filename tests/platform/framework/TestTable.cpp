// Tables: geometry, storage and selection, with SelectionChanged for every change, by a
// click or by code.
#include "FrameworkTestEnvironment.h"

#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableMultiSelector.h"
#include "framework/LTableView.h"
#include "framework/SMouseDownEvent.h"

#include <gtest/gtest.h>

namespace {

struct Strip : LTableView {
    std::vector<STableCell> changes;
    Strip()
    {
        MoveBy(10, 10, false);
        ResizeFrameTo(300, 99, false);
        SetTableGeometry(new LTableMonoGeometry(this, 133, 99));
        SetTableStorage(new LTableArrayStorage(this, 4));
        InsertRows(1, 0, nullptr, 0, false);
    }
    void SelectionChanged() override { changes.push_back(GetFirstSelectedCell()); }
};

SMouseDownEvent ClickAt(SInt16 h, SInt16 v, EventModifiers mods = 0)
{
    SMouseDownEvent e;
    e.whereLocal = e.wherePort = Point{v, h};
    e.macEvent.what = mouseDown;
    e.macEvent.modifiers = mods;
    return e;
}

TEST(TableTest, SelectionChangedForClicksAndCode)
{
    Strip strip;
    const SInt32 one = 1;
    strip.InsertCols(5, 0, &one, 4);
    TableIndexT rows = 0;
    TableIndexT cols = 0;
    strip.GetTableSize(rows, cols);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(cols, 5u);
    EXPECT_EQ(strip.GetImageSize().width, 5 * 133);

    strip.ClickSelf(ClickAt(10 + 133 + 5, 20)); // column 2
    strip.SelectCell(STableCell(1, 4));
    strip.SelectCell(STableCell(1, 4)); // no change: no call
    strip.SelectCell(STableCell(1, 9)); // not a cell: ignored
    strip.UnselectAllCells();
    ASSERT_EQ(strip.changes.size(), 3u);
    EXPECT_EQ(strip.changes[0], STableCell(1, 2));
    EXPECT_EQ(strip.changes[1], STableCell(1, 4));
    EXPECT_TRUE(strip.changes[2].IsNullCell());

    // Removing the selected column clears the selection and says so; removing another keeps it.
    strip.SelectCell(STableCell(1, 3));
    strip.RemoveCols(1, 1);
    EXPECT_EQ(strip.GetFirstSelectedCell(), STableCell(1, 2));
    strip.RemoveCols(1, 2);
    EXPECT_TRUE(strip.GetFirstSelectedCell().IsNullCell());
    EXPECT_EQ(strip.changes.size(), 5u);

    SInt32 value = 0;
    UInt32 size = 4;
    strip.GetCellData(STableCell(1, 1), &value, size);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 1);
}

TEST(TableTest, ScrollingACellIntoTheFrame)
{
    Strip strip;
    strip.InsertCols(10, 0);
    strip.ScrollCellIntoFrame(STableCell(1, 7));
    Rect cell;
    ASSERT_TRUE(strip.GetLocalCellRect(STableCell(1, 7), cell));
    EXPECT_GE(cell.left, strip.GetFrame().left);
    EXPECT_LE(cell.right, strip.GetFrame().right);
    STableCell first;
    STableCell last;
    strip.FetchIntersectingCells(strip.GetFrame(), first, last);
    EXPECT_EQ(last.col, 7u);
    strip.ScrollCellIntoFrame(STableCell(1, 1));
    strip.FetchIntersectingCells(strip.GetFrame(), first, last);
    EXPECT_EQ(first.col, 1u);
}

TEST(TableTest, MultipleSelectorExtendsAndToggles)
{
    Strip strip;
    strip.SetTableSelector(new LTableMultiSelector(&strip));
    strip.InsertCols(6, 0);
    strip.ClickSelf(ClickAt(15, 20));                        // column 1
    strip.ClickSelf(ClickAt(10 + 2 * 133 + 5, 20, shiftKey)); // columns 1 to 3
    EXPECT_TRUE(strip.CellIsSelected(STableCell(1, 2)));
    EXPECT_TRUE(strip.CellIsSelected(STableCell(1, 3)));
    strip.ClickSelf(ClickAt(10 + 133 + 5, 20, cmdKey)); // column 2 off
    EXPECT_FALSE(strip.CellIsSelected(STableCell(1, 2)));
    EXPECT_EQ(strip.changes.size(), 3u);
    strip.RemoveCols(1, 1); // the selected first column goes: the change is told
    EXPECT_EQ(strip.changes.size(), 4u);
    EXPECT_TRUE(strip.CellIsSelected(STableCell(1, 2))); // old column 3
}

} // namespace
