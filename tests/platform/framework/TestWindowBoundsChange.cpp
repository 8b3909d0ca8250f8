// A window tells its attachments when its size changes, and whether the user (the window
// manager) or the program changed it.
#include "FrameworkTestEnvironment.h"

#include "framework/LAttachment.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BoundsWatcher : LAttachment {
    BoundsWatcher() : LAttachment(msg_BoundsChanged) {}
    void ExecuteSelf(MessageT, void* param) override { changes.push_back(*static_cast<SBoundsChange*>(param)); }
    std::vector<SBoundsChange> changes;
};

std::unique_ptr<LWindow> ResizableWindow(BoundsWatcher*& watcher)
{
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "kind": "plain", "frame": [100, 100, 200, 150], "visible": true, "resizable": true})");
    watcher = new BoundsWatcher;
    window->AddAttachment(watcher);
    return window;
}

} // namespace

TEST(WindowBoundsChange, ProgramResizeIsNotTheUsers)
{
    BoundsWatcher* watcher = nullptr;
    auto window = ResizableWindow(watcher);
    window->ResizeWindowTo(260, 180);
    FrameworkTest::Pump();
    ASSERT_EQ(watcher->changes.size(), 1u);
    EXPECT_FALSE(watcher->changes[0].userResize);
    EXPECT_EQ(watcher->changes[0].currentBounds.Width(), 260);
    EXPECT_EQ(watcher->changes[0].currentBounds.Height(), 180);
}

TEST(WindowBoundsChange, WindowManagerResizeIsTheUsers)
{
    BoundsWatcher* watcher = nullptr;
    auto window = ResizableWindow(watcher);
    window->GetFrameWidget()->resize(240, 170);
    FrameworkTest::Pump();
    ASSERT_FALSE(watcher->changes.empty());
    EXPECT_TRUE(watcher->changes.back().userResize);
    EXPECT_EQ(watcher->changes.back().currentBounds.Width(), 240);
    EXPECT_EQ(watcher->changes.back().currentBounds.Height(), 170);
}

TEST(WindowBoundsChange, MoveSaysNothing)
{
    BoundsWatcher* watcher = nullptr;
    auto window = ResizableWindow(watcher);
    window->MoveWindowBy(30, 20);
    FrameworkTest::Pump();
    EXPECT_TRUE(watcher->changes.empty());
}
