// Panes that follow their view's size: bound on both sides they stretch, on one side they move,
// through nested views and when the window itself is resized.
#include "FrameworkTestEnvironment.h"

#include "toolbox/LException.h"

#include <gtest/gtest.h>

namespace {

// Builds a window with nested views from layout text, resizes a view or the window, and compares
// the resulting frames with ones worked out by hand. Bindings are listed as left, top, right,
// bottom, each 0 or 1. A change in the parent's size moves the edges bound to its right or bottom,
// and a pane with no bindings stays put. Each test builds its own window, so no resize carries
// over.
const char* const kLayout = R"({ "class": "wind", "id": 1, "kind": "document", "title": "Bindings",
  "frame": [40, 40, 400, 300], "visible": false, "resizable": true, "panes": [
  { "class": "view", "id": "outr", "frame": [10, 10, 200, 100], "bindings": [1, 1, 1, 1], "panes": [
    { "class": "view", "id": "strc", "frame": [20, 20, 100, 30], "bindings": [1, 1, 1, 0] },
    { "class": "view", "id": "move", "frame": [150, 70, 20, 20], "bindings": [0, 0, 1, 1] },
    { "class": "view", "id": "stay", "frame": [20, 70, 20, 20] } ] },
  { "class": "view", "id": "foot", "frame": [0, 280, 400, 20], "bindings": [1, 0, 1, 1] } ] })";

// The id must exist, as the result is dereferenced unchecked. Layout frames read left, top, width,
// height, but Rect reads top, left, bottom, right, relative to the enclosing view.
Rect FrameOf(LWindow& window, PaneIDT id) { return window.FindPaneByID(id)->GetFrame(); }

TEST(FrameBindingsTest, ViewResizeStretchesAndMovesBoundSubpanes)
{
    auto window = FrameworkTest::MakeWindowFromText(kLayout);
    window->FindPaneByID('outr')->ResizeFrameBy(50, -20, false);
    EXPECT_EQ(FrameOf(*window, 'strc'), (Rect{20, 20, 50, 170})); // wider, same height
    EXPECT_EQ(FrameOf(*window, 'move'), (Rect{50, 200, 70, 220})); // moved right and up
    EXPECT_EQ(FrameOf(*window, 'stay'), (Rect{70, 20, 90, 40}));
}

TEST(FrameBindingsTest, WindowResizeReachesNestedPanes)
{
    auto window = FrameworkTest::MakeWindowFromText(kLayout);
    window->ResizeWindowTo(500, 350);
    EXPECT_EQ(FrameOf(*window, 'outr'), (Rect{10, 10, 160, 310}));
    EXPECT_EQ(FrameOf(*window, 'strc'), (Rect{20, 20, 50, 220}));
    // Height grows by 50 and width by 100: the top goes from 280 to 330, the right edge from 400
    // to 500.
    EXPECT_EQ(FrameOf(*window, 'foot'), (Rect{330, 0, 350, 500}));
}

TEST(FrameBindingsTest, DamagedBindingsAreRefused)
{
    // One list is too short, the other holds a value that is neither 0 nor 1.
    for (const char* bad : {R"("bindings": [1, 1])", R"("bindings": [1, 2, 0, 0])"}) {
        const std::string json = std::string(R"({ "class": "wind", "id": 1, "frame": [0, 0, 50, 50],
          "visible": false, "panes": [ { "class": "view", "id": "v", "frame": [0, 0, 5, 5], )")
            + bad + " } ] }";
        EXPECT_THROW(FrameworkTest::MakeWindowFromText(json), LException) << bad;
    }
}

} // namespace
