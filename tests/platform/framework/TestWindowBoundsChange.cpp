// A window tells its event target when its size changes, and whether the user (the window
// manager) or the program changed it; and when it goes.
#include "FrameworkTestEnvironment.h"

#include "framework/MacWindows.h"
#include "toolbox/MacErrors.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One window event as the handler saw it. The fields start at zero because Record ignores the
// results of GetEventParameter.
struct SeenEvent {
    UInt32 kind = 0;
    UInt32 attributes = 0;
    Rect bounds{};
};

// Records the window events it sees and lets them go on.
OSStatus Record(EventHandlerCallRef, EventRef event, void* userData)
{
    SeenEvent seen;
    seen.kind = GetEventKind(event);
    GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof seen.attributes, nullptr,
                      &seen.attributes);
    GetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof seen.bounds, nullptr,
                      &seen.bounds);
    static_cast<std::vector<SeenEvent>*>(userData)->push_back(seen);
    // Returning eventNotHandledErr lets the event go on to other handlers, so watching does not
    // change what the window does.
    return eventNotHandledErr;
}

// The handler keeps the address of `seen` and still writes to it while the window is destroyed.
// Callers therefore declare the vector before the window, so that it is destroyed after it.
std::unique_ptr<LWindow> WatchedWindow(std::vector<SeenEvent>& seen)
{
    auto window = FrameworkTest::MakeWindowFromText(
        R"({"class": "wind", "kind": "plain", "frame": [100, 100, 200, 150], "visible": true, "resizable": true})");
    const EventTypeSpec types[] = {{kEventClassWindow, kEventWindowBoundsChanged}, {kEventClassWindow, kEventWindowClosed}};
    // Installed once the window exists, so events from building it are not recorded. The 2 must
    // match the length of `types`.
    EXPECT_EQ(InstallEventHandler(GetWindowEventTarget(window->GetMacWindow()), Record, 2, types, &seen, nullptr),
              noErr);
    return window;
}

} // namespace

TEST(WindowBoundsChange, ProgramResizeIsNotTheUsers)
{
    std::vector<SeenEvent> seen;
    auto window = WatchedWindow(seen);
    window->ResizeWindowTo(260, 180);
    FrameworkTest::Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, kEventWindowBoundsChanged);
    // Compared whole, not by mask: a user-resize bit beside the size bit would fail here.
    EXPECT_EQ(seen[0].attributes, kWindowBoundsChangeSizeChanged);
    EXPECT_EQ(seen[0].bounds.Width(), 260);
    EXPECT_EQ(seen[0].bounds.Height(), 180);
}

TEST(WindowBoundsChange, WindowManagerResizeIsTheUsers)
{
    std::vector<SeenEvent> seen;
    auto window = WatchedWindow(seen);
    // Resizing the Qt widget directly goes round ResizeWindowTo, as a window manager's resize
    // does.
    window->GetFrameWidget()->resize(240, 170);
    FrameworkTest::Pump();
    // The number of events is left open here; only the last must carry the final size, 240 by 170.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().attributes, kWindowBoundsChangeSizeChanged | kWindowBoundsChangeUserResize);
    EXPECT_EQ(seen.back().bounds.Width(), 240);
    EXPECT_EQ(seen.back().bounds.Height(), 170);
}

TEST(WindowBoundsChange, MoveSaysNothing)
{
    std::vector<SeenEvent> seen;
    auto window = WatchedWindow(seen);
    window->MoveWindowBy(30, 20);
    FrameworkTest::Pump();
    EXPECT_TRUE(seen.empty());
}

TEST(WindowBoundsChange, ClosingWindowSaysSoAndIsForgotten)
{
    std::vector<SeenEvent> seen;
    auto window = WatchedWindow(seen);
    // Copied out first, since `window` is null after the reset. From then on the pointer only
    // serves to show that each call turns down a closed window.
    const WindowPtr macWindow = window->GetMacWindow();
    EXPECT_EQ(LWindow::FetchWindowObject(macWindow), window.get());
    window.reset();
    // No Pump before this: the close event must arrive during the destruction itself.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, kEventWindowClosed);
    EXPECT_EQ(LWindow::FetchWindowObject(macWindow), nullptr);
    EXPECT_EQ(GetWindowEventTarget(macWindow), nullptr);
    EXPECT_EQ(ChangeWindowAttributes(macWindow, kWindowLiveResizeAttribute, kWindowNoAttributes), errInvalidWindowRef);
}
