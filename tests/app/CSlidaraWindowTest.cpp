// The main window's zoom (a zoom back to a state of the same size only moves the window and
// keeps what it shows) and the live-resize attachment.
#include "tests/app/ViewsFixture.h"

#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "toolbox/LException.h"

#include <QWidget>

#include <vector>

namespace {

// Counts the bounds the window is given.
class CountingWindow : public CSlidaraWindow {
public:
    using CSlidaraWindow::CSlidaraWindow;
    void DoSetBounds(const Rect& bounds) override
    {
        given.push_back(bounds);
        CSlidaraWindow::DoSetBounds(bounds);
    }
    std::vector<Rect> given;
};

std::string WindowLayout(const Rect& frame, bool resizable, bool zoomable)
{
    return R"({"class": "saWN", "kind": "plain", "visible": true, "frame": [)" + std::to_string(frame.left) + ", "
           + std::to_string(frame.top) + ", " + std::to_string(frame.Width()) + ", " + std::to_string(frame.Height())
           + R"(], "resizable": )" + (resizable ? "true" : "false") + R"(, "zoomable": )"
           + (zoomable ? "true" : "false") + R"(, "attachments": [{"class": "RSiz"}]})";
}

class CSlidaraWindowTest : public ViewsFixture {
protected:
    CSlidaraWindowTest() { URegistrar::RegisterClass<CountingWindow>(CSlidaraWindow::class_ID); }

    CountingWindow& Window() { return dynamic_cast<CountingWindow&>(*mWindow); }
    Rect Bounds()
    {
        Rect r;
        mWindow->GetGlobalBounds(r);
        return r;
    }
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
    OffsetRect(user, 40, 30);
    mWindow->DoSetBounds(user);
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
    mWindow->UpdatePort();

    mWindow->DoSetZoom(false);
    EXPECT_EQ(Bounds(), user);
}

TEST_F(CSlidaraWindowTest, NoZoomWithoutTheZoomBox)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    try {
        mWindow->DoSetZoom(true);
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
    Window().given.clear();

    mWindow->GetFrameWidget()->resize(360, 250);
    ASSERT_EQ(Window().given.size(), 1u);
    EXPECT_EQ(Window().given[0].Width(), 360);
    EXPECT_EQ(Window().given[0].Height(), 250);
    EXPECT_FALSE(mWindow->HasInvalidArea()) << "drawn at once";

    // A size the program sets goes through DoSetBounds once, not again by the attachment.
    Window().given.clear();
    mWindow->ResizeWindowTo(320, 220);
    EXPECT_EQ(Window().given.size(), 1u);
}

TEST_F(CSlidaraWindowTest, FixedSizeWindowGetsNoLiveResizing)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, false, false));
    ASSERT_NE(Attachment(), nullptr);
    EXPECT_EQ(Attachment()->GetWindow(), nullptr);
    SBoundsChange change;
    change.userResize = true;
    EXPECT_FALSE(Attachment()->HandleResize(change));
}

TEST_F(CSlidaraWindowTest, OnlyTheUsersResizeIsHandled)
{
    MakeWindow(WindowLayout(Rect{100, 100, 300, 400}, true, false));
    SBoundsChange change;
    mWindow->GetGlobalBounds(change.currentBounds);
    change.userResize = false;
    EXPECT_FALSE(Attachment()->HandleResize(change));
    change.userResize = true;
    EXPECT_TRUE(Attachment()->HandleResize(change));
}
