// Link areas edited on the slide canvas with a scripted mouse: drawing new rectangles and
// ovals, selecting, moving and resizing them, all held inside the picture, and the modified
// flag each edit leaves.
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageMedia.h"
#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/URegistrar.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/TrackTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class LinkPreview : public CPreviewView {
public:
    using CPreviewView::CPreviewView;
    void Select(SInt16 item) { mCurrentLinkItem = item; }
};

constexpr const char* kLayout = R"({"class": "wind", "frame": [20, 40, 600, 500], "visible": true,
    "panes": [{"class": "prVW", "id": "prvw", "frame": [0, 0, 600, 500]}]})";

// Picture coordinates written left, top, right, bottom as the tables read best.
Rect LTRB(int left, int top, int right, int bottom)
{
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// A window point.
Point At(int h, int v) { return Point{SInt16(v), SInt16(h)}; }

// The mouse of one tracking: each step of the script runs on one Qt pump, and the canvas
// pumps every time it polls the mouse. Each position is held for a few polls; the button goes
// up at the last one. probe runs while the button is still down at the last position.
struct MouseScript {
    static constexpr std::size_t kPumpsPerStep = 4;
    std::vector<Point> path;
    std::function<void()> probe;
    std::size_t pumps = 0;
    bool done = false;

    static void Step(const std::shared_ptr<MouseScript>& s)
    {
        ++s->pumps;
        const std::size_t index = s->pumps / kPumpsPerStep;
        if (s->pumps % kPumpsPerStep == 0) {
            if (index > s->path.size()) {
                UScriptedInput::MouseUp(s->path.back());
                s->done = true;
                return;
            }
            UScriptedInput::MoveMouse(s->path[index - 1]);
        } else if (s->probe && index == s->path.size() && s->pumps % kPumpsPerStep == kPumpsPerStep - 1) {
            s->probe();
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [s] { Step(s); }, Qt::QueuedConnection);
    }
};

class CPreviewViewLinksTest : public ::testing::Test {
protected:
    CPreviewViewLinksTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        mApp = std::make_unique<CSlidaraApp>();
        mSavedScreen = CSlidaraApp::sMainDeviceRect;
        CSlidaraApp::sMainDeviceRect = Rect{0, 0, 768, 1024};
        mApp->GetShowOptions()->screenLayout = 0;
        mApp->GetPrefs()->linkColor = RGBColor{0, 0, 0xFFFF};
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<LinkPreview>(CPreviewView::class_ID);
        mWindow.reset(LWindow::CreateWindow(LLayoutData::Parse(kLayout), mApp.get()));
        mPreview = mWindow->FetchPaneByID<LinkPreview>('prvw');
        mPreview->SetApp(mApp.get());
        CSlidaraApp::SetDirty(false);
    }
    ~CPreviewViewLinksTest() override
    {
        mWindow.reset();
        mSlides.clear();
        mApp.reset();
        CloseResFile(mResRef);
        CSlidaraApp::sMainDeviceRect = mSavedScreen;
        CSlidaraApp::SetDirty(false);
    }

    // A gray picture of that size, shown at the zoom; the origin is where its (0, 0) lies in
    // the window (the picture is centred in the 600 x 500 canvas).
    CImageMedia* ShowPicture(int width, int height, double scale)
    {
        const std::string name = "pic" + std::to_string(mSlides.size()) + ".bmp";
        mSlides.push_back(std::make_unique<CImageMedia>(WritePicture(mFolder, name, width, height)));
        mPreview->SetCurMedia(mSlides.back().get(), false, true, false);
        mPreview->ChangeViewScale(scale);
        Redraw();
        mOrigin = At((600 - int(width * scale)) / 2, (500 - int(height * scale)) / 2);
        return mSlides.back().get();
    }
    void Redraw()
    {
        mPreview->Refresh();
        mWindow->UpdatePort();
    }
    // A window point at that offset from the picture's origin.
    Point FromOrigin(int h, int v) const { return At(mOrigin.h + h, mOrigin.v + v); }

    SMouseDownEvent ClickEvent(Point local) const
    {
        SMouseDownEvent click;
        click.macEvent.what = mouseDown;
        click.macEvent.where = local;
        mWindow->PortToGlobal(click.macEvent.where);
        click.wherePort = click.whereLocal = local;
        return click;
    }
    // Presses at from, moves through path and lets go at its last point (at from when empty).
    void Drag(Point from, const std::vector<Point>& path, std::function<void()> probe = {})
    {
        UScriptedInput::Start(10);
        SMouseDownEvent click = ClickEvent(from);
        UScriptedInput::MouseDown(click.macEvent.where);
        EventRecord taken;
        GetNextEvent(mDownMask, taken);
        auto script = std::make_shared<MouseScript>();
        for (Point p : path.empty() ? std::vector<Point>{from} : path) {
            mWindow->PortToGlobal(p);
            script->path.push_back(p);
        }
        script->probe = std::move(probe);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [script] { MouseScript::Step(script); },
                                  Qt::QueuedConnection);
        mPreview->Click(click);
        while (!script->done)
            QCoreApplication::processEvents();
        UScriptedInput::Stop();
    }
    // A press and a release at once: no tracking follows.
    void Click(Point local)
    {
        UScriptedInput::Start(10);
        SMouseDownEvent click = ClickEvent(local);
        UScriptedInput::Click(click.macEvent.where);
        mPreview->Click(click);
        UScriptedInput::Stop();
    }
    Rect Area(SInt32 index) const
    {
        ImageLinkRec rec;
        EXPECT_TRUE(mPreview->GetCurMedia()->GetLinkObject(index, rec));
        return rec.area;
    }
    RGBColor Pixel(Point p) const
    {
        GrafPtr saved = GetQDPort();
        SetPort(mWindow->GetMacPort());
        SetOrigin(0, 0);
        RGBColor c;
        GetCPixel(p.h, p.v, &c);
        SetPort(saved);
        return c;
    }

    TempFolder mFolder;
    Rect mSavedScreen;
    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    std::unique_ptr<LWindow> mWindow;
    LinkPreview* mPreview = nullptr;
    Point mOrigin;
};

TEST_F(CPreviewViewLinksTest, NewAreasAreStoredInPictureCoordinates)
{
    struct Case {
        double scale;
        SInt16 tool;
        Point from, to;
        Rect stored;
        SInt16 shape;
    };
    const Case cases[] = {
        {1.0, CPreviewView::kToolRect, At(5, 5), At(25, 15), LTRB(5, 5, 25, 15), kLinkShapeRect},
        {2.0, CPreviewView::kToolRect, At(10, 10), At(51, 31), LTRB(5, 5, 25, 15), kLinkShapeRect},
        {1.0, CPreviewView::kToolOval, At(10, 20), At(60, 50), LTRB(10, 20, 60, 50), kLinkShapeOval},
        {2.0, CPreviewView::kToolOval, At(10, 20), At(61, 51), LTRB(5, 10, 30, 25), kLinkShapeOval},
        // Drawn up and to the left; a band 1 pixel high but 50 wide still makes an area.
        {1.0, CPreviewView::kToolRect, At(30, 30), At(10, 20), LTRB(10, 20, 30, 30), kLinkShapeRect},
        {1.0, CPreviewView::kToolRect, At(10, 10), At(60, 11), LTRB(10, 10, 60, 11), kLinkShapeRect},
    };
    for (const Case& c : cases) {
        CImageMedia* slide = ShowPicture(100, 60, c.scale);
        mPreview->SetToolMode(c.tool);
        CSlidaraApp::SetDirty(false);
        Drag(FromOrigin(c.from.h, c.from.v), {FromOrigin(c.from.h + 4, c.from.v + 4), FromOrigin(c.to.h, c.to.v)});
        ASSERT_EQ(slide->GetLinkCount(), 1) << c.scale;
        const ImageLinkRec& link = slide->GetLinks()[0];
        EXPECT_EQ(link.area, c.stored) << c.scale << " " << c.stored.left << "," << c.stored.top;
        EXPECT_EQ(link.shape, c.shape);
        EXPECT_EQ(link.kind, kLinkKindSlide);
        EXPECT_EQ(link.GetTargetSlide(), 1);
        // The new area is not selected, and the set is modified.
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), 0);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
    }
}

TEST_F(CPreviewViewLinksTest, AScrolledCanvasEditsWhereThePictureIsShown)
{
    // 400 x 300 at 200 % is larger than the canvas; scrolled by (100, 50) the window point
    // (10, 10) shows the picture's (55, 30).
    CImageMedia* slide = ShowPicture(400, 300, 2.0);
    mPreview->ScrollImageTo(100, 50, false);
    Redraw();
    mPreview->SetToolMode(CPreviewView::kToolRect);
    Drag(At(10, 10), {At(20, 20), At(51, 31)});
    ASSERT_EQ(slide->GetLinkCount(), 1);
    EXPECT_EQ(Area(1), LTRB(55, 30, 75, 40));
    mPreview->SetToolMode(CPreviewView::kToolArrow);
    Drag(At(20, 20), {At(30, 30), At(60, 40)});
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
    EXPECT_EQ(Area(1), LTRB(75, 40, 95, 50));
    SPoint32 scroll;
    mPreview->GetScrollPosition(scroll);
    EXPECT_EQ(scroll, (SPoint32{100, 50}));
}

TEST_F(CPreviewViewLinksTest, NewAreaGoesOnTopAndIsShownAfterTheBand)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    slide->AddLinkObject(LTRB(0, 0, 10, 10), 1.0, kLinkShapeRect);
    mPreview->Select(1);
    mPreview->SetToolMode(CPreviewView::kToolRect);
    // While the button is down the band runs around the last rectangle only: the pixels
    // where an earlier band lay are the picture's again.
    bool bandShown = false;
    bool earlierBandErased = true;
    const auto probe = [&] {
        // Bottom edges: rows 48-49 of the last band, 43-44 and 38-39 of the earlier ones.
        for (int h = 25; h < 60; ++h) {
            bandShown = bandShown || Pixel(FromOrigin(h, 49)) != Pixel(FromOrigin(30, 30));
            for (const int v : {43, 38})
                earlierBandErased = earlierBandErased && Pixel(FromOrigin(h, v)) == Pixel(FromOrigin(30, 30));
        }
    };
    Drag(FromOrigin(20, 20), {FromOrigin(60, 40), FromOrigin(70, 45), FromOrigin(80, 50)}, probe);
    EXPECT_TRUE(bandShown);
    EXPECT_TRUE(earlierBandErased);
    ASSERT_EQ(slide->GetLinkCount(), 2);
    EXPECT_EQ(Area(2), LTRB(20, 20, 80, 50));
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
    // The canvas is drawn again with the new area laid over the picture.
    mWindow->UpdatePort();
    EXPECT_NE(Pixel(FromOrigin(50, 35)), Pixel(FromOrigin(90, 55)));
    EXPECT_EQ(Pixel(FromOrigin(50, 52)), Pixel(FromOrigin(90, 55)));
}

TEST_F(CPreviewViewLinksTest, ClicksTinyBandsAndUnshownPicturesEditNothing)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    for (const SInt16 tool : {CPreviewView::kToolRect, CPreviewView::kToolOval}) {
        mPreview->SetToolMode(tool);
        Click(FromOrigin(20, 20));
        Drag(FromOrigin(20, 20), {FromOrigin(24, 24), FromOrigin(21, 21)});
        EXPECT_EQ(slide->GetLinkCount(), 0);
        EXPECT_FALSE(CSlidaraApp::sSetDirty);
    }
    // A slide whose picture could not be composed shows nothing to draw on.
    FSSpec file;
    slide->GetFile(file);
    ASSERT_EQ(FSpDelete(file), noErr);
    mPreview->SetCurMedia(slide, false, true, false);
    Redraw();
    Drag(FromOrigin(20, 20), {FromOrigin(30, 30), FromOrigin(60, 50)});
    EXPECT_EQ(slide->GetLinkCount(), 0);
    // Nor can its areas be picked.
    slide->AddLinkObject(LTRB(0, 0, 1000, 1000), 1.0, kLinkShapeRect);
    mPreview->SetToolMode(CPreviewView::kToolArrow);
    Click(FromOrigin(20, 20));
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 0);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
}

TEST_F(CPreviewViewLinksTest, NewAreasStayInsideThePictureInScreenLayout)
{
    // A 1024 x 768 screen at 50 % centred in the canvas at (44, 58); the 40 x 20 picture in
    // the middle of the screen shows at (290, 245) to (310, 255).
    mApp->GetShowOptions()->screenLayout = 1;
    CImageMedia* slide = ShowPicture(40, 20, 0.5);
    mPreview->SetToolMode(CPreviewView::kToolRect);
    Drag(At(295, 250), {At(300, 252), At(400, 400)});
    ASSERT_EQ(slide->GetLinkCount(), 1);
    EXPECT_EQ(Area(1), LTRB(10, 10, 40, 20));
    // A band started beside the picture starts at its edge.
    mPreview->SetToolMode(CPreviewView::kToolOval);
    Drag(At(100, 100), {At(200, 200), At(300, 250)});
    ASSERT_EQ(slide->GetLinkCount(), 2);
    EXPECT_EQ(Area(2), LTRB(0, 0, 20, 10));
}

TEST_F(CPreviewViewLinksTest, MovingKeepsTheSizeAndStaysInsideThePicture)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    slide->AddLinkObject(LTRB(10, 10, 50, 30), 1.0, kLinkShapeRect);
    Drag(FromOrigin(20, 20), {FromOrigin(26, 26), FromOrigin(35, 32)});
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
    EXPECT_EQ(Area(1), LTRB(25, 22, 65, 42));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    // The canvas shows it at its new place.
    mWindow->UpdatePort();
    EXPECT_NE(Pixel(FromOrigin(60, 40)), Pixel(FromOrigin(15, 15)));
    // Far beyond the picture's bottom-right corner it stops at the picture's edges.
    Drag(FromOrigin(30, 30), {FromOrigin(40, 40), At(590, 490)});
    EXPECT_EQ(Area(1), LTRB(60, 40, 100, 60));
    Drag(FromOrigin(70, 50), {FromOrigin(60, 40), At(5, 5)});
    EXPECT_EQ(Area(1), LTRB(0, 0, 40, 20));
    // Deleting the area afterwards leaves the modified flag as it is.
    CSlidaraApp::SetDirty(false);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Clear, nullptr));
    EXPECT_EQ(slide->GetLinkCount(), 0);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);
}

TEST_F(CPreviewViewLinksTest, MovingAt75PercentNeverChangesTheSize)
{
    // 80 x 40 at 75 % shows as 60 x 30 at (270, 235).
    CImageMedia* slide = ShowPicture(80, 40, 0.75);
    slide->AddLinkObject(LTRB(10, 10, 50, 30), 1.0, kLinkShapeOval);
    for (const Point by : {At(7, 5), At(-5, -4), At(11, 2), At(-9, -8), At(13, 6), At(-4, 7)}) {
        const Rect area = Area(1);
        // The middle of the area as shown, which lies inside the oval.
        const Point middle =
            FromOrigin(int((area.left + area.right) / 2 * 0.75), int((area.top + area.bottom) / 2 * 0.75));
        Drag(middle, {At(middle.h + by.h / 2 + 4, middle.v + 4), At(middle.h + by.h, middle.v + by.v)});
        const Rect moved = Area(1);
        EXPECT_NE(moved, area);
        EXPECT_EQ(moved.Width(), 40);
        EXPECT_EQ(moved.Height(), 20);
        EXPECT_GE(moved.left, 0);
        EXPECT_GE(moved.top, 0);
        EXPECT_LE(moved.right, 80);
        EXPECT_LE(moved.bottom, 40);
    }
}

TEST_F(CPreviewViewLinksTest, ClickingAnAreaWithoutMovingSelectsItAndMarksTheSet)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    slide->AddLinkObject(LTRB(10, 10, 50, 30), 1.0, kLinkShapeRect);
    Click(FromOrigin(20, 20));
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
    EXPECT_EQ(Area(1), LTRB(10, 10, 50, 30));
    EXPECT_TRUE(CSlidaraApp::sSetDirty);
    // A click outside every area (on the picture or beside it) selects none and edits nothing.
    for (const Point miss : {FromOrigin(70, 40), At(10, 10)}) {
        mPreview->Select(1);
        CSlidaraApp::SetDirty(false);
        Click(miss);
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), 0);
        EXPECT_FALSE(CSlidaraApp::sSetDirty);
        EXPECT_EQ(Area(1), LTRB(10, 10, 50, 30));
    }
}

TEST_F(CPreviewViewLinksTest, TheTopmostAreaUnderTheClickIsSelected)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    slide->AddLinkObject(LTRB(10, 10, 60, 50), 1.0, kLinkShapeRect);
    slide->AddLinkObject(LTRB(40, 30, 90, 58), 1.0, kLinkShapeOval);
    struct Case {
        Point where;
        SInt16 selected;
    };
    // In the overlap the later area wins; in the corner of the oval's box the rectangle
    // beneath is hit; outside both nothing.
    for (const Case& c : {Case{At(50, 40), 2}, Case{At(42, 32), 1}, Case{At(20, 20), 1}, Case{At(65, 44), 2},
                          Case{At(87, 56), 0}}) {
        mPreview->Select(0);
        Click(FromOrigin(c.where.h, c.where.v));
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), c.selected) << c.where.h << "," << c.where.v;
    }
}

TEST_F(CPreviewViewLinksTest, ResizingByAHandleKeepsTheOppositeCorner)
{
    struct Case {
        double scale;
        Rect area;
        Point from, to; // from the picture's origin on the canvas
        Rect resized;
    };
    const Case cases[] = {
        // Bottom-right handle outwards.
        {1.0, LTRB(10, 10, 50, 40), At(47, 37), At(70, 50), LTRB(10, 10, 70, 50)},
        // Top-left handle far beyond the picture: it stops at the picture's corner.
        {1.0, LTRB(10, 10, 50, 40), At(12, 12), At(-200, -200), LTRB(0, 0, 50, 40)},
        // Top-right handle beyond the picture's right edge.
        {1.0, LTRB(10, 10, 50, 40), At(46, 12), At(300, 5), LTRB(10, 5, 100, 40)},
        // Bottom-left handle at 200 %: stored back in picture coordinates.
        {2.0, LTRB(10, 10, 30, 20), At(23, 37), At(1, 61), LTRB(0, 10, 30, 30)},
        // On an area smaller than 16 x 16 the handles overlap; the bottom-right one wins.
        {1.0, LTRB(10, 10, 20, 20), At(15, 15), At(30, 35), LTRB(10, 10, 30, 35)},
        // Back onto the fixed corner: less than 2 x 2, so nothing changes.
        {1.0, LTRB(10, 10, 50, 40), At(47, 37), At(11, 11), LTRB(10, 10, 50, 40)},
    };
    for (const Case& c : cases) {
        CImageMedia* slide = ShowPicture(100, 60, c.scale);
        slide->AddLinkObject(c.area, 1.0, kLinkShapeOval);
        slide->AddLinkObject(LTRB(0, 0, 100, 60), 1.0, kLinkShapeRect);
        mPreview->Select(1);
        CSlidaraApp::SetDirty(false);
        Drag(FromOrigin(c.from.h, c.from.v), {FromOrigin(c.from.h + 5, c.from.v + 5), FromOrigin(c.to.h, c.to.v)});
        EXPECT_EQ(Area(1), c.resized) << c.resized.left << "," << c.resized.top;
        // The area on top was not touched, the selection stays and the set is modified.
        EXPECT_EQ(Area(2), LTRB(0, 0, 100, 60));
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
        EXPECT_TRUE(CSlidaraApp::sSetDirty);
    }
}

TEST_F(CPreviewViewLinksTest, HandlesAndConfinement)
{
    ShowPicture(100, 60, 1.0); // at (250, 220) to (350, 280)
    mPreview->GetCurMedia()->AddLinkObject(LTRB(10, 10, 50, 40), 1.0, kLinkShapeRect);
    Rect handles[4];
    const Rect unset = LTRB(1, 2, 3, 4);
    for (Rect& h : handles)
        h = unset;
    mPreview->GetHandleRects(0, handles[0], handles[1], handles[2], handles[3]);
    for (const Rect& h : handles)
        EXPECT_EQ(h, unset);
    mPreview->GetHandleRects(1, handles[0], handles[1], handles[2], handles[3]);
    EXPECT_EQ(handles[0], LTRB(260, 230, 268, 238));
    EXPECT_EQ(handles[1], LTRB(292, 230, 300, 238));
    EXPECT_EQ(handles[2], LTRB(260, 252, 268, 260));
    EXPECT_EQ(handles[3], LTRB(292, 252, 300, 260));

    struct PointCase {
        Point in, out;
    };
    for (const PointCase& c : {PointCase{At(300, 250), At(300, 250)}, PointCase{At(10, 10), At(250, 220)},
                               PointCase{At(500, 490), At(350, 280)}, PointCase{At(200, 270), At(250, 270)}}) {
        Point p = c.in;
        mPreview->ConstrainPoint(p, 0);
        EXPECT_EQ(p, c.out) << c.in.h << "," << c.in.v;
    }
    struct RectCase {
        Rect in, out;
    };
    for (const RectCase& c : {RectCase{LTRB(260, 230, 300, 250), LTRB(260, 230, 300, 250)},
                              RectCase{LTRB(240, 200, 280, 220), LTRB(250, 220, 290, 240)},
                              RectCase{LTRB(330, 270, 370, 290), LTRB(310, 260, 350, 280)},
                              // Larger than the picture: aligned with its right and bottom edges.
                              RectCase{LTRB(0, 0, 150, 100), LTRB(200, 180, 350, 280)}}) {
        Rect r = c.in;
        mPreview->ConstrainRect(r);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
    }
}

TEST_F(CPreviewViewLinksTest, ArrowOverAreasAndHandlesHandElsewhere)
{
    CImageMedia* slide = ShowPicture(100, 60, 1.0);
    slide->AddLinkObject(LTRB(10, 10, 50, 40), 1.0, kLinkShapeOval);
    mPreview->Select(1);
    EventRecord idle;
    LPane& pane = *mPreview;
    struct Case {
        Point where;
        ResIDT cursor;
    };
    // The oval's middle and its corner handle (outside the oval) show the arrow.
    for (const Case& c :
         {Case{At(30, 25), 0}, Case{At(11, 11), 0}, Case{At(70, 50), 1001}, Case{At(-50, -50), 1001}}) {
        pane.AdjustMouse(FromOrigin(c.where.h, c.where.v), idle);
        EXPECT_EQ(UCursor::GetCurrentID(), c.cursor) << c.where.h << "," << c.where.v;
    }
    // Without a selection the corner is just picture.
    mPreview->Select(0);
    pane.AdjustMouse(FromOrigin(11, 11), idle);
    EXPECT_EQ(UCursor::GetCurrentID(), 1001);
    mPreview->SetToolMode(CPreviewView::kToolOval);
    pane.AdjustMouse(FromOrigin(30, 25), idle);
    EXPECT_EQ(UCursor::GetCurrentID(), 1006);
}

} // namespace
