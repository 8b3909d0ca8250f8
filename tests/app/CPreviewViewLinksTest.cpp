// Link areas edited on the slide canvas with a scripted mouse: drawing new rectangles and
// ovals, selecting, moving and resizing them, all held inside the picture, and the modified
// flag each edit leaves.
#include "app/CPreviewView.h"
#include "app/CSlidaraApp.h"
#include "engine/CImageMedia.h"
#include "engine/CImageTrack.h"
#include "engine/ShowOptions.h"
#include "export/CExportHTML.h"
#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/URegistrar.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDPorts.h"
#include "quickdraw/QtBridge.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "tests/engine/TrackTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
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

// Where the pure red of a marked picture shows in an image (within `area`): the bounds of its
// pixels, blended edges left out.
std::optional<QRect> RedBounds(const QImage& image, const QRect& area)
{
    QRect bounds;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds.isEmpty() ? std::nullopt : std::optional<QRect>(bounds);
}

// A rectangle's edges against another's, each within the tolerance (in pixels).
void ExpectEdgesNear(const QRect& actual, const QRect& expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance) << what;
    EXPECT_NEAR(actual.top(), expected.top(), tolerance) << what;
    EXPECT_NEAR(actual.right(), expected.right(), tolerance) << what;
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance) << what;
}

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
    // A gray picture with a red block, the only slide of the application's set, shown.
    CImageMedia* ShowMarkedPicture(int width, int height, const QRect& block)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0x80, 0x80, 0x80));
        QPainter(&image).fillRect(block, Qt::red);
        const std::string name = "marked" + std::to_string(width) + ".png";
        const std::filesystem::path path = mFolder / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        FSSpec file;
        EXPECT_EQ(FSpFromPath(path, file), noErr);
        CImageTrack& set = *mApp->GetTrack();
        while (set.GetMediaCount() > 0)
            set.RemoveMedia(1, true);
        set.AddMedia(CImageTrack::kAtEnd, std::make_unique<CImageMedia>(file));
        CImageMedia* slide = set.GetMedia(1);
        mPreview->SetCurMedia(slide, false, true, false);
        return slide;
    }
    QImage WindowImage() const { return GrafPortImage(*mWindow->GetMacPort()).copy(); }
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
    SRect32 handles[4];
    const SRect32 unset{1, 2, 3, 4};
    for (SRect32& h : handles)
        h = unset;
    mPreview->GetHandleRects(0, handles[0], handles[1], handles[2], handles[3]);
    for (const SRect32& h : handles)
        EXPECT_EQ(h, unset);
    mPreview->GetHandleRects(1, handles[0], handles[1], handles[2], handles[3]);
    EXPECT_EQ(handles[0], (SRect32{260, 230, 268, 238}));
    EXPECT_EQ(handles[1], (SRect32{292, 230, 300, 238}));
    EXPECT_EQ(handles[2], (SRect32{260, 252, 268, 260}));
    EXPECT_EQ(handles[3], (SRect32{292, 252, 300, 260}));

    struct PointCase {
        SPoint32 in, out;
    };
    for (const PointCase& c : {PointCase{{300, 250}, {300, 250}}, PointCase{{10, 10}, {250, 220}},
                               PointCase{{500, 490}, {350, 280}}, PointCase{{200, 270}, {250, 270}}}) {
        SPoint32 p = c.in;
        mPreview->ConstrainPoint(p, 0);
        EXPECT_EQ(p, c.out) << c.in.h << "," << c.in.v;
    }
    struct RectCase {
        SRect32 in, out;
    };
    for (const RectCase& c : {RectCase{{260, 230, 300, 250}, {260, 230, 300, 250}},
                              RectCase{{240, 200, 280, 220}, {250, 220, 290, 240}},
                              RectCase{{330, 270, 370, 290}, {310, 260, 350, 280}},
                              // Larger than the picture: aligned with its right and bottom edges.
                              RectCase{{0, 0, 150, 100}, {200, 180, 350, 280}}}) {
        SRect32 r = c.in;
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

// The image maps of an exported site as lxml reads them: (picture, shape, coordinates).
struct MapArea {
    std::string picture, shape;
    std::vector<int> coords;
};

std::vector<MapArea> ReadImageMaps(const std::filesystem::path& site)
{
    const std::string command = "/usr/bin/python3 '" + std::string(std::getenv("SLIDARA_TEST_DATA"))
        + "/export/image_maps.py' '" + site.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << out;
    }
    std::vector<MapArea> areas;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        MapArea area;
        std::string coords;
        std::getline(fields, area.picture, '\t');
        std::getline(fields, area.shape, '\t');
        std::getline(fields, coords);
        std::istringstream numbers(coords);
        for (std::string n; std::getline(numbers, n, ',');)
            area.coords.push_back(std::stoi(n));
        areas.push_back(area);
    }
    return areas;
}

// A link area drawn over the red block of a picture, in either layout, at any zoom, larger or
// smaller than the screen, is kept in the picture's own pixels: the show finds it under the
// block where the picture is fitted into the screen, and the web page's image map puts it on
// the block of the exported picture.
TEST_F(CPreviewViewLinksTest, AnAreaDrawnOverThePictureStaysThereInTheShowAndTheWebPage)
{
    struct Case {
        SInt8 layout;
        double zoom;
        int width, height;
        QRect block;
    };
    const QRect large(900, 700, 200, 150); // in a picture twice the 1024 x 768 screen's size
    const QRect small(120, 100, 80, 60);   // in a picture smaller than the screen
    std::vector<Case> cases;
    for (const SInt8 layout : {0, 1})
        for (const double zoom : {0.5, 1.0, 2.0}) {
            cases.push_back({layout, zoom, 2048, 1536, large});
            cases.push_back({layout, zoom, 400, 300, small});
        }
    const Rect screen = CSlidaraApp::sMainDeviceRect;
    for (const Case& c : cases) {
        const std::string name = (c.layout == 1 ? "screen layout " : "picture layout ") + std::to_string(c.zoom)
            + " " + std::to_string(c.width);
        SCOPED_TRACE(name);
        mApp->GetShowOptions()->screenLayout = c.layout;
        CImageMedia* slide = ShowMarkedPicture(c.width, c.height, c.block);
        mPreview->ChangeViewScale(c.zoom);
        // Scroll to where the block shows on the canvas: the picture is fitted into the screen
        // in screen layout, which is centred on it.
        const double fit = c.layout == 1 ? std::min({1.0, 1024.0 / c.width, 768.0 / c.height}) : 1.0;
        const double left = c.layout == 1 ? (1024 - int(c.width * fit)) / 2 : 0;
        const double top = c.layout == 1 ? (768 - int(c.height * fit)) / 2 : 0;
        mPreview->ScrollImageTo(SInt32((left + c.block.left() * fit) * c.zoom) - 50,
                                SInt32((top + c.block.top() * fit) * c.zoom) - 50, false);
        Redraw();
        const std::optional<QRect> shown = RedBounds(WindowImage(), QRect(0, 0, 600, 500));
        ASSERT_TRUE(shown.has_value());

        // Drawn over the block as the user sees it.
        mPreview->SetToolMode(CPreviewView::kToolRect);
        Drag(At(shown->left(), shown->top()), {At(shown->left() + 4, shown->top() + 4),
                                               At(shown->right() + 1, shown->bottom() + 1)});
        ASSERT_EQ(slide->GetLinkCount(), 1);
        const Rect area = Area(1);
        const double canvasPixel = 1.0 / (c.zoom * fit);
        ExpectEdgesNear(ToQRect(area), c.block, canvasPixel + 2, "stored");

        // The show: the picture fitted into the screen, the area placed and found from there.
        LGWorld world(screen);
        Rect pictRect;
        double pictScale = 1.0;
        {
            StGWorldDrawing drawing(world);
            mApp->GetTrack()->ComposeSlideImage(slide, screen, CImageTrack::SlideLayout{2, screen, false}, pictRect,
                                                pictScale);
        }
        const std::optional<QRect> inShow = RedBounds(GrafPortImage(*world.GetMacGWorld()), ToQRect(screen));
        ASSERT_TRUE(inShow.has_value());
        const auto placed = [&](SInt16 x) { return SInt32(std::trunc(x * pictScale)); };
        const QRect outline(QPoint(placed(area.left) + pictRect.left, placed(area.top) + pictRect.top),
                            QPoint(placed(area.right) + pictRect.left - 1, placed(area.bottom) + pictRect.top - 1));
        ExpectEdgesNear(outline, *inShow, pictScale * canvasPixel + 3, "outlined in the show");
        SInt32 hit = 0;
        const QPoint middle = inShow->center();
        EXPECT_TRUE(slide->FindLinkObject(
            Point{SInt16(middle.y() - pictRect.top), SInt16(middle.x() - pictRect.left)}, pictScale, hit));
        EXPECT_EQ(hit, 1);
        const Point beside{SInt16(middle.y() - pictRect.top), SInt16(inShow->left() - 12 - pictRect.left)};
        EXPECT_FALSE(slide->FindLinkObject(beside, pictScale, hit)) << "left of the block";

        // The web page: the map's coordinates are the block's in the exported picture.
        const std::filesystem::path site = mFolder / "site";
        std::filesystem::remove_all(site);
        std::filesystem::create_directories(site);
        FSSpec folder;
        ASSERT_EQ(FSpFromPath(site, folder), noErr);
        HTMLOptions html;
        InitHTMLOptions(html);
        {
            CExportHTML job(mApp.get(), mApp->GetTrack(), html, nullptr, nullptr);
            job.SetDestinationFolder(folder);
            job.BuildPages();
        }
        const std::vector<MapArea> maps = ReadImageMaps(site);
        ASSERT_EQ(maps.size(), 1u);
        ASSERT_EQ(maps[0].coords.size(), 4u);
        const QImage picture((site / maps[0].picture).c_str());
        ASSERT_EQ(picture.size(), QSize(c.width, c.height));
        const std::optional<QRect> inPicture = RedBounds(picture, picture.rect());
        ASSERT_TRUE(inPicture.has_value());
        const QRect coords(QPoint(maps[0].coords[0], maps[0].coords[1]),
                           QPoint(maps[0].coords[2] - 1, maps[0].coords[3] - 1));
        ExpectEdgesNear(coords, *inPicture, canvasPixel + 3, "web image map");
    }
}

// At 3200 % a 3840 x 2160 picture is 122,880 pixels wide, and the 1920 x 1080 screen of the
// screen layout 61,440: far past 16 bits. Scrolled near the picture's bottom-right corner, the
// canvas shows that corner where it lies, and an area there, old or newly drawn, is drawn,
// picked, moved and stored in the picture's own pixels.
TEST_F(CPreviewViewLinksTest, TheHighestZoomPlacesPictureAndAreasPast16Bits)
{
    CSlidaraApp::sMainDeviceRect = Rect{0, 0, 1080, 1920};
    const QRect block(3800, 2120, 4, 4);
    for (const SInt8 layout : {0, 1}) {
        SCOPED_TRACE(layout == 1 ? "screen layout" : "picture layout");
        mApp->GetShowOptions()->screenLayout = layout;
        CImageMedia* slide = ShowMarkedPicture(3840, 2160, block);
        slide->AddLinkObject(LTRB(3801, 2115, 3804, 2119), 1.0, kLinkShapeRect);
        mPreview->ChangeViewScale(CPreviewView::kMaxScale);
        // Canvas pixels per picture pixel: the screen layout fits the picture into the screen
        // at one half.
        const int unit = layout == 1 ? 16 : 32;
        mPreview->ScrollImageTo(3795 * unit, 2115 * unit, false);
        Redraw();
        SPoint32 scroll;
        mPreview->GetScrollPosition(scroll);
        ASSERT_EQ(scroll, (SPoint32{3795 * unit, 2115 * unit}));
        // The block shows 5 picture pixels in from the frame's corner, at its zoomed size (its
        // edges smoothed over a zoomed pixel).
        const std::optional<QRect> shown = RedBounds(WindowImage(), QRect(0, 0, 600, 500));
        ASSERT_TRUE(shown.has_value());
        ExpectEdgesNear(*shown, QRect(5 * unit, 5 * unit, 4 * unit, 4 * unit), unit / 2.0 + 1, "the block");
        // The area beside it is laid over the picture where its pixels are.
        const RGBColor gray = Pixel(At(2, 2));
        EXPECT_NE(Pixel(At(7 * unit, 2 * unit)), gray);
        EXPECT_EQ(Pixel(At(5 * unit, 2 * unit)), gray);

        // Picked there by a click, and moved two picture pixels to the left.
        Click(At(7 * unit, 2 * unit));
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), 1);
        Drag(At(7 * unit, 2 * unit), {At(7 * unit - 8, 2 * unit), At(5 * unit, 2 * unit)});
        EXPECT_EQ(Area(1), LTRB(3799, 2115, 3802, 2119));

        // Drawn over the block.
        mPreview->SetToolMode(CPreviewView::kToolRect);
        Drag(At(shown->left(), shown->top()),
             {At(shown->left() + 4, shown->top() + 4), At(shown->right() + 1, shown->bottom() + 1)});
        mPreview->SetToolMode(CPreviewView::kToolArrow);
        ASSERT_EQ(slide->GetLinkCount(), 2);
        ExpectEdgesNear(ToQRect(Area(2)), block, 1.0, "the new area");
    }
}

} // namespace
