// Tables: geometry, storage and selection, with SelectionChanged for every change, by a
// click or by code.
#include "FrameworkTestEnvironment.h"

#include "framework/LTableArrayStorage.h"
#include "framework/LTableMonoGeometry.h"
#include "framework/LTableMultiSelector.h"
#include "framework/LTableView.h"
#include "framework/SMouseDownEvent.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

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

// A strip scrolled to its end that loses columns, or all of them, shows what is left from
// where the content now ends; a frame that grows past the end does the same.
TEST(TableTest, ScrollPositionFollowsTheContent)
{
    Strip strip; // 300 pixels wide, columns of 133
    auto firstAndLast = [&strip] {
        STableCell first;
        STableCell last;
        strip.FetchIntersectingCells(strip.GetFrame(), first, last);
        return std::pair(first.col, last.col);
    };
    SPoint32 pos;
    strip.InsertCols(30, 0);
    strip.ScrollCellIntoFrame(STableCell(1, 30));
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos.h, 30 * 133 - 300);

    strip.RemoveCols(10, 21);
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos.h, 20 * 133 - 300);
    EXPECT_EQ(firstAndLast().second, 20u);

    strip.ResizeFrameBy(200, 0, false);
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos.h, 20 * 133 - 500);
    EXPECT_EQ(firstAndLast().second, 20u);

    strip.RemoveCols(20, 1);
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{0, 0}));
    strip.InsertCols(5, 0);
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{0, 0}));
    EXPECT_EQ(firstAndLast(), std::pair(1u, 4u));

    // A position before the image's start (an image centred in a larger frame) is kept.
    strip.ScrollImageTo(-20, 0, false);
    strip.InsertCols(1, 0);
    strip.GetScrollPosition(pos);
    EXPECT_EQ(pos.h, -20);
}

// The wheel scrolls a view larger than its frame: a strip that only scrolls sideways takes the
// vertical wheel sideways, Shift turns it sideways anywhere, a horizontal wheel and a
// touchpad's pixels scroll as they come; at an edge the wheel goes on to the view around.
TEST(TableTest, WheelScrollsTheView)
{
    struct Case {
        QPoint angle;
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
        SPoint32 expected;
        bool taken;
    };
    Strip strip; // 300 x 99, one row
    strip.SetScrollUnit(SPoint32{133, 36});
    strip.InsertCols(30, 0);
    LView tall;
    tall.ResizeFrameTo(300, 100, false);
    tall.ResizeImageTo(300, 1000, false);
    const SInt32 lines = QApplication::wheelScrollLines();
    auto wheel = [](LView& view, const Case& c) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), c.pixels, c.angle, Qt::NoButton,
                          c.modifiers, Qt::NoScrollPhase, false);
        event.setAccepted(false);
        QApplication::sendEvent(view.GetWidget(), &event);
        SPoint32 pos;
        view.GetScrollPosition(pos);
        EXPECT_EQ(pos, c.expected) << c.angle.x() << "," << c.angle.y();
        EXPECT_EQ(event.isAccepted(), c.taken) << c.angle.x() << "," << c.angle.y();
    };
    const Case stripCases[] = {
        {{0, -120}, {}, Qt::NoModifier, {lines * 133, 0}, true},
        {{0, 120}, {}, Qt::ShiftModifier, {0, 0}, true},
        {{0, 120}, {}, Qt::NoModifier, {0, 0}, false}, // at the start already
        {{-120, 0}, {}, Qt::NoModifier, {lines * 133, 0}, true},
        {{}, {0, -50}, Qt::NoModifier, {lines * 133 + 50, 0}, true},
    };
    for (const Case& c : stripCases)
        wheel(strip, c);
    const Case tallCases[] = {
        {{0, -120}, {}, Qt::NoModifier, {0, lines * 20}, true},
        {{0, -120}, {}, Qt::ShiftModifier, {0, lines * 20}, false}, // nothing to the side
    };
    for (const Case& c : tallCases)
        wheel(tall, c);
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
