// The main window's zoom (a zoom back to a state of the same size only moves the window and
// keeps what it shows) and the live-resize attachment's handlers of the window's events.
#include "tests/app/ViewsFixture.h"

#include "framework/MacWindows.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/LException.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace {

// The attributes of a size change made by the user. Both bits count: the size bit alone stands for
// a change made by the program.
constexpr UInt32 kUserSizeChange = kWindowBoundsChangeUserResize | kWindowBoundsChangeSizeChanged;

// Counts the bounds the window is given.
class CountingWindow : public CSlidaraWindow {
public:
    using CSlidaraWindow::CSlidaraWindow;
    // The bounds are noted before the window takes them. Zooming, resizing by the program and the
    // attachment can all end here, so the length of the list shows how often the window was really
    // laid out.
    void DoSetBounds(const Rect& bounds) override
    {
        given.push_back(bounds);
        CSlidaraWindow::DoSetBounds(bounds);
    }
    std::vector<Rect> given;
};

// The layout gives a frame as left, top, width and height, while a Rect holds top, left, bottom
// and right. Rect{100, 100, 300, 400} therefore becomes [100, 100, 300, 200].
std::string WindowLayout(const Rect& frame, bool resizable, bool zoomable)
{
    return R"({"class": "saWN", "kind": "plain", "visible": true, "frame": [)" + std::to_string(frame.left) + ", "
           + std::to_string(frame.top) + ", " + std::to_string(frame.Width()) + ", " + std::to_string(frame.Height())
           + R"(], "resizable": )" + (resizable ? "true" : "false") + R"(, "zoomable": )"
           + (zoomable ? "true" : "false") + R"(, "attachments": [{"class": "RSiz"}]})";
}

class CSlidaraWindowTest : public ViewsFixture {
protected:
    // Registered under the class ID of CSlidaraWindow, so the layouts with "saWN" build the
    // counting window instead. This must happen before MakeWindow.
    CSlidaraWindowTest() { URegistrar::RegisterClass<CountingWindow>(CSlidaraWindow::class_ID); }

    // Valid only after MakeWindow, and only while the class registered above is the one that is
    // built.
    CountingWindow& Window() { return dynamic_cast<CountingWindow&>(*mWindow); }
    Rect Bounds()
    {
        Rect r;
        mWindow->GetGlobalBounds(r);
        return r;
    }
    // Drawing goes to the current port, so the window's own port is set first. The square covers
    // 10 to 20 both ways, and MarkShows reads the pixel at 15, 15 inside it. If the mark is still
    // there, the contents were neither erased nor drawn again.
    void PaintMark()
    {
        SetPort(mWindow->GetMacPort());
        const RGBColor red{0xFFFF, 0, 0};
        RGBForeColor(&red);
        PaintRect(Rect{10, 10, 20, 20});
    }
    bool MarkShows()
    {
        SetPort(mWindow->GetMacPort());
        RGBColor c;
        GetCPixel(15, 15, &c);
        return c == RGBColor{0xFFFF, 0, 0};
    }
    // Gives the attribute's own bit or 0, so the result is compared with the constant and not with
    // true.
    UInt32 LiveResizeAttribute() const
    {
        WindowAttributes attributes = 0;
        EXPECT_EQ(GetWindowAttributes(mWindow->GetMacWindow(), &attributes), noErr);
        return attributes & kWindowLiveResizeAttribute;
    }
    // Sends the window a bounds change with these attributes (none: without the parameter),
    // with or without its bounds; the handlers' answer.
    OSStatus SendBoundsChanged(std::optional<UInt32> attributes, bool withBounds)
    {
        // The event is made by hand and sent straight to the window's handlers, so attributes can
        // be combined or left out freely. Nothing really changes size; the caller sees the answer
        // and whether DoSetBounds was called.
        EventRef event = nullptr;
        CreateEvent(kCFAllocatorDefault, kEventClassWindow, kEventWindowBoundsChanged, 0, kEventAttributeNone, &event);
        if (attributes)
            SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof *attributes, &*attributes);
        Rect bounds{120, 110, 520, 420};
        if (withBounds)
            SetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, sizeof bounds, &bounds);
        const OSStatus result = SendEventToEventTarget(event, GetWindowEventTarget(mWindow->GetMacWindow()));
        // The event was created here, so it is released here once the handlers are done with it.
        ReleaseEvent(event);
        return result;
    }
    // Gives null when the window has no such attachment, which some tests check first.
    CLiveResizeAttachment* Attachment()
    {
        for (LAttachment* a : mWindow->GetAttachments())
            if (auto* live = dynamic_cast<CLiveResizeAttachment*>(a))
                return live;
        return nullptr;
    }
};

} // namespace

TEST_F(CSlidaraWindowTest, ZoomsOfTheSameSizeOnlyMoveTheWindow)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, true));
    Rect standard;
    ASSERT_TRUE(mWindow->CalcStandardBounds(standard));
    // A window of the standard size elsewhere: both zooms only move it.
    Rect user = standard;
    // The shift of 40 across and 30 down leaves the size alone, so only the position differs
    // between the two zoom states.
    OffsetRect(user, 40, 30);
    mWindow->DoSetBounds(user);
    // Clears what is still waiting to be drawn, so an invalid area found later can only come from
    // the zoom.
    mWindow->UpdatePort();

    PaintMark();
    mWindow->DoSetZoom(true);
    EXPECT_EQ(Bounds(), standard);
    EXPECT_TRUE(MarkShows());
    EXPECT_FALSE(mWindow->HasInvalidArea()) << "nothing is erased";

    mWindow->DoSetZoom(false);
    EXPECT_EQ(Bounds(), user);
    EXPECT_TRUE(MarkShows());
    EXPECT_FALSE(mWindow->HasInvalidArea()) << "nothing is erased";
}

TEST_F(CSlidaraWindowTest, ZoomToANewSizeAndBack)
{
    const Rect user{100, 100, 300, 400};
    MakeWindow(WindowLayout(user, true, true));
    Rect standard;
    ASSERT_TRUE(mWindow->CalcStandardBounds(standard));
    mWindow->UpdatePort();

    mWindow->DoSetZoom(true);
    EXPECT_EQ(Bounds(), standard);
    EXPECT_TRUE(mWindow->HasInvalidArea()) << "a new size is drawn anew";
    // Cleared again before zooming back, since the growth has just marked an area for drawing.
    mWindow->UpdatePort();

    mWindow->DoSetZoom(false);
    EXPECT_EQ(Bounds(), user);
}

TEST_F(CSlidaraWindowTest, NoZoomWithoutTheZoomBox)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    try {
        mWindow->DoSetZoom(true);
        // Reached only if DoSetZoom returns; without it a missing exception would pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_AttributeNotModifiable);
    }
}

TEST_F(CSlidaraWindowTest, UserResizeLaysTheWindowOutAndDrawsIt)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    ASSERT_NE(Attachment(), nullptr);
    EXPECT_EQ(Attachment()->GetWindow(), mWindow.get());
    // Building the window may already have set its bounds, so the count starts again from here.
    Window().given.clear();

    // Resizing the Qt widget directly stands for the user dragging the frame, since it does not go
    // through the window's own methods.
    mWindow->GetFrameWidget()->resize(360, 250);
    ASSERT_EQ(Window().given.size(), 1u);
    EXPECT_EQ(Window().given[0].Width(), 360);
    EXPECT_EQ(Window().given[0].Height(), 250);
    EXPECT_FALSE(mWindow->HasInvalidArea()) << "drawn at once";

    // A size the program sets goes through DoSetBounds once, not again by the attachment.
    Window().given.clear();
    mWindow->ResizeWindowTo(320, 220);
    // A count of 2 would mean that the attachment had answered the program's own change and laid
    // the window out a second time.
    EXPECT_EQ(Window().given.size(), 1u);
}

TEST_F(CSlidaraWindowTest, FixedSizeWindowGetsNoHandlersAndNoLiveResizing)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, false, false));
    ASSERT_NE(Attachment(), nullptr);
    // The attachment knows its window even here; what it leaves out is the handlers and the
    // attribute.
    EXPECT_EQ(Attachment()->GetWindow(), mWindow.get());
    EXPECT_EQ(LiveResizeAttribute(), 0u);
    Window().given.clear();
    EXPECT_EQ(SendBoundsChanged(kUserSizeChange, true), eventNotHandledErr);
    EXPECT_TRUE(Window().given.empty());
}

TEST_F(CSlidaraWindowTest, OnlyTheUsersResizeIsHandled)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    EXPECT_EQ(LiveResizeAttribute(), kWindowLiveResizeAttribute);
    struct Case {
        const char* what;
        std::optional<UInt32> attributes;
        bool bounds;
        OSStatus result;
    };
    // Handling needs the user's resize, the size change and the bounds together. An extra origin
    // bit does no harm, as when the top or left edge is dragged. If one of the three is missing,
    // the event must be left to others.
    const Case cases[] = {
        {"the user's resize", kUserSizeChange, true, noErr},
        {"the user's resize that also moved it", kUserSizeChange | kWindowBoundsChangeOriginChanged, true, noErr},
        {"the program's resize", kWindowBoundsChangeSizeChanged, true, eventNotHandledErr},
        {"a move only", kWindowBoundsChangeUserDrag | kWindowBoundsChangeOriginChanged, true, eventNotHandledErr},
        {"no attributes", std::nullopt, true, eventNotHandledErr},
        {"no bounds", kUserSizeChange, false, eventNotHandledErr},
    };
    for (const Case& c : cases) {
        Window().given.clear();
        EXPECT_EQ(SendBoundsChanged(c.attributes, c.bounds), c.result) << c.what;
        // A handled event sets the bounds exactly once, and one passed on does not set them at
        // all.
        EXPECT_EQ(Window().given.size(), c.result == noErr ? 1u : 0u) << c.what;
    }
}

TEST_F(CSlidaraWindowTest, RemovedAttachmentLeavesNoHandlersAndSwitchesLiveResizingOff)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    // The handlers must go together with the attachment; a later event would otherwise reach an
    // object that no longer exists.
    delete Attachment();
    EXPECT_EQ(LiveResizeAttribute(), 0u);
    Window().given.clear();
    EXPECT_EQ(SendBoundsChanged(kUserSizeChange, true), eventNotHandledErr);
    EXPECT_TRUE(Window().given.empty());
}

TEST_F(CSlidaraWindowTest, ClosingTheWindowRemovesTheHandlersAndPassesTheEventOn)
{
    // A window whose attachment comes after a handler of its own, which must still see the close.
    MakeWindow(R"({"class": "saWN", "kind": "plain", "visible": true, "frame": [100, 100, 300, 400], "resizable": true})");
    int closes = 0;
    const EventTypeSpec closed{kEventClassWindow, kEventWindowClosed};
    // It captures nothing, so that it can serve as a plain handler function; the counter comes in
    // through the user data pointer.
    const auto countClose = [](EventHandlerCallRef, EventRef, void* count) -> OSStatus {
        ++*static_cast<int*>(count);
        return noErr;
    };
    // Installed before the attachment's handlers. The newest handler is asked first, so this one
    // sees the close only if the attachment passes it on.
    InstallEventHandler(GetWindowEventTarget(mWindow->GetMacWindow()), countClose, 1, &closed, &closes, nullptr);
    auto* attachment = new CLiveResizeAttachment(LLayoutData::Parse("{}"));
    mWindow->AddAttachment(attachment);
    // The window was finished before the attachment was added, so the message that sets it up is
    // sent by hand. The pointer travels as void*, so it must first be turned into the LPane* that
    // the receiver expects.
    attachment->Execute(msg_FinishCreate, static_cast<LPane*>(mWindow.get()));
    ASSERT_EQ(LiveResizeAttribute(), kWindowLiveResizeAttribute);

    // Destroying the window closes it. The counter is a local variable and is still alive when the
    // handler runs.
    mWindow.reset();
    EXPECT_EQ(closes, 1);
}
