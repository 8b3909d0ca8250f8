// The slide canvas and its zoom placard in a real window (offscreen): composition in both
// layouts, zoom steps, the screen-size outline, Copy and Clear, and slides without a poster.
#include "app/CPreviewView.h"
#include "app/CScalePanelView.h"
#include "app/CSlidaraApp.h"
#include "engine/ShowOptions.h"
#include "events/KeyCodes.h"
#include "events/UScriptedInput.h"
#include "files/Files.h"
#include "framework/LClipboard.h"
#include "framework/LLayoutData.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "framework/SMouseDownEvent.h"
#include "framework/UModalScript.h"
#include "framework/URegistrar.h"
#include "quickdraw/Cursors.h"
#include "quickdraw/LGWorld.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/QDPorts.h"
#include "resources/ApplicationResFile.h"
#include "resources/Resources.h"
#include "streams/LDataStream.h"
#include "tests/app/WindowPixel.h"
#include "tests/engine/TrackTestSupport.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a small window from a layout text, shows slides generated in a temporary folder and
// judges the canvas mainly by reading single pixels back from the drawn window. The fixture wires
// app, canvas and zoom placard together and fixes the screen at 1024 x 768, so positions can be
// worked out by hand. A typical test sets the layout and options, calls Show, which draws, and
// then samples with Pixel; an option changed after Show is not seen until the canvas is drawn
// again. Coordinates need care: Rect is top, left, bottom, right and Point is v, h, while Pixel
// takes h before v.
constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlack{0, 0, 0};

// Compares only the high byte of each component and lets it differ by 8 of 255, so rounding in
// blending or scaling does not fail a test. For example 0x6666 matches anything whose high byte is
// 0x5E to 0x6E.
bool Near(const RGBColor& a, const RGBColor& b)
{
    auto close = [](UInt16 x, UInt16 y) { return std::abs(int(x >> 8) - int(y >> 8)) <= 8; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

// The canvas may have its link selection set, as the link editing does.
class TestPreview : public CPreviewView {
public:
    using CPreviewView::CPreviewView;
    // Items count from 1 and 0 means no selection. Only the field is set and nothing is redrawn,
    // so a test that samples pixels must refresh and update the window itself.
    void Select(SInt16 item) { mCurrentLinkItem = item; }
};

// Frames are left, top, width, height. The label's frame is given in window coordinates, not
// relative to its panel: its top of 510 lies 10 below the panel's 500. The canvas starts at 0, 0,
// so its own coordinates equal the window's.
constexpr const char* kLayout = R"({"class": "wind", "frame": [20, 40, 600, 540], "visible": true,
    "panes": [
      {"class": "prVW", "id": "prvw", "frame": [0, 0, 600, 500]},
      {"class": "spVW", "id": "spvw", "frame": [0, 500, 120, 40], "panes": [
        {"class": "stxt", "id": "vscl", "frame": [30, 510, 60, 20], "title": "100%"}]}]})";

class CPreviewViewTest : public ::testing::Test {
protected:
    // The classes must be registered before the window is created from the layout. TestPreview is
    // registered under the canvas's own class ID, so the 'prVW' entry yields a TestPreview and the
    // typed fetch below finds it.
    CPreviewViewTest()
    {
        EXPECT_EQ(OpenApplicationResFile(mResRef), noErr);
        mApp = std::make_unique<CSlidaraApp>();
        mSavedScreen = CSlidaraApp::sMainDeviceRect;
        // 768 high and 1024 wide; tests that need another screen overwrite this static, and the
        // destructor puts the saved value back.
        CSlidaraApp::sMainDeviceRect = Rect{0, 0, 768, 1024};
        URegistrar::RegisterFrameworkClasses();
        URegistrar::RegisterClass<TestPreview>(CPreviewView::class_ID);
        URegistrar::RegisterClass<CScalePanelView>(CScalePanelView::class_ID);
        mWindow.reset(LWindow::CreateWindow(LLayoutData::Parse(kLayout), mApp.get()));
        mPreview = mWindow->FetchPaneByID<TestPreview>('prvw');
        mPanel = mWindow->FetchPaneByID<CScalePanelView>('spvw');
        mPanel->SetViewScale(mWindow->FetchPaneByID<LStaticText>('vscl'));
        mPanel->SetPreview(mPreview);
        mPreview->SetApp(mApp.get());
        mPreview->SetScalePanel(mPanel);
    }
    // The window goes first because its canvas was handed plain pointers to the app and the
    // slides. The resource file is closed after everything that was created while it was open, and
    // unused dialog answers are dropped so that they cannot reach the next test.
    ~CPreviewViewTest() override
    {
        mWindow.reset();
        mSlides.clear();
        mApp.reset();
        CloseResFile(mResRef);
        UModalScript::Clear();
        CSlidaraApp::sMainDeviceRect = mSavedScreen;
    }

    // The file name uses the number of slides so far, which only grows during a test, so no
    // picture overwrites another. The fixture owns the slide; the returned pointer stays valid
    // when the vector grows, since only the unique_ptrs move.
    CImageMedia* PictureSlide(int width, int height, const RGBColor& color)
    {
        FSSpec spec;
        const std::string name = "pic" + std::to_string(mSlides.size()) + ".bmp";
        EXPECT_EQ(FSpFromPath(mFolder.Write(name, MakeBMP(width, height, color)), spec), noErr);
        mSlides.push_back(std::make_unique<CImageMedia>(spec));
        return mSlides.back().get();
    }
    CImageMedia* TextSlide()
    {
        mSlides.push_back(std::make_unique<CImageMedia>(true));
        return mSlides.back().get();
    }
    // Reads an empty set whose master slide is that picture.
    void UseMasterSlide(CImageMedia* picture)
    {
        ShowOptions header = ShowOptions::MakeDefault();
        picture->GetFile(header.masterSlide);
        // The buffer is zeroed and only its front is filled by Store, so the 12 bytes after the
        // header are read as zeros.
        std::vector<UInt8> bytes(ShowOptions::kStoredSize + 12, 0);
        header.Store(bytes.data());
        LDataStream stream(bytes);
        // A failing ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(mApp->ReadSet(stream, FSSpec()), 0);
        ASSERT_NE(mApp->GetMasterSlidePoster(), nullptr);
    }
    // Layout 0 shows the picture alone, 1 places it on the whole screen area filled with the back
    // colour. It only changes the options, so call it before Show.
    void SetLayout(UInt8 screen, const RGBColor& back)
    {
        mApp->GetShowOptions()->screenLayout = screen;
        mApp->GetShowOptions()->backColor = back;
    }
    // SetCurMedia is told not to reset the zoom, so the scale is always set explicitly, 100 % by
    // default. Scaling comes before the refresh and the update, so the pixels sampled afterwards
    // belong to the new scale.
    void Show(CImageMedia* slide, double scale = 1.0)
    {
        mPreview->SetCurMedia(slide, false, true, false);
        mPreview->ChangeViewScale(scale);
        mPreview->Refresh();
        mWindow->UpdatePort();
    }
    RGBColor Pixel(SInt16 h, SInt16 v) const { return WindowPixel(*mWindow, h, v); }
    // Clears the caller's flag first, so a true result can only come from FindCommandStatus. Tests
    // pass in true on purpose to show that a command is reported as disabled.
    std::string MenuText(CommandT command, Boolean& enabled)
    {
        Boolean usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        enabled = false;
        mPreview->FindCommandStatus(command, enabled, usesMark, mark, name);
        return name.ToString();
    }

    TempFolder mFolder;
    Rect mSavedScreen;
    SInt16 mResRef = 0;
    std::unique_ptr<CSlidaraApp> mApp;
    std::vector<std::unique_ptr<CImageMedia>> mSlides;
    std::unique_ptr<LWindow> mWindow;
    // Both panes come out of mWindow's layout and must not be used once the window is reset.
    TestPreview* mPreview = nullptr;
    CScalePanelView* mPanel = nullptr;
};

TEST(CScalePanelViewSteps, ZoomStepsStayWithinTheLimits)
{
    struct Step {
        double from, in, out;
    };
    for (const Step& s : {Step{0.25, 0.5, 0.25}, Step{0.5, 0.75, 0.25}, Step{0.75, 1.0, 0.5},
                          Step{1.0, 2.0, 0.75}, Step{2.0, 4.0, 1.0}, Step{16.0, 32.0, 8.0},
                          Step{32.0, 32.0, 16.0}}) {
        EXPECT_DOUBLE_EQ(CScalePanelView::ZoomedIn(s.from), s.in) << s.from;
        EXPECT_DOUBLE_EQ(CScalePanelView::ZoomedOut(s.from), s.out) << s.from;
    }
}

// Each row continues from the zoom the previous one left, so their order matters. The widths are
// the picture's 400 times the scale, for example 400 x 0.75 = 300.
TEST_F(CPreviewViewTest, ZoomButtonsStepPlacardAndCanvasAndScrollHome)
{
    SetLayout(0, kBlack);
    Show(PictureSlide(400, 300, kRed));
    mPreview->ScrollImageTo(0, 0, false);
    for (const auto& [message, text, width] :
         {std::tuple{CScalePanelView::msg_ZoomIn, "200%", 800}, std::tuple{CScalePanelView::msg_ZoomIn, "400%", 1600},
          std::tuple{CScalePanelView::msg_ZoomOut, "200%", 800}, std::tuple{CScalePanelView::msg_ZoomOut, "100%", 400},
          std::tuple{CScalePanelView::msg_ZoomOut, "75%", 300}, std::tuple{'what', "75%", 300}}) {
        // Moves the image away first, so that finding it at 0, 0 afterwards shows the zoom
        // scrolled it home. The unknown message 'what' must change neither text nor width; its
        // position is not checked because no zoom takes place.
        mPreview->ScrollPinnedImageBy(50, 50, false);
        mPanel->ListenToMessage(message, nullptr);
        EXPECT_EQ(mWindow->FetchPaneByID<LStaticText>('vscl')->GetDescriptor(), text);
        EXPECT_EQ(mPreview->GetImageSize().width, width);
        SPoint32 pos;
        mPreview->GetScrollPosition(pos);
        if (message != 'what') {
            EXPECT_EQ(pos, (SPoint32{0, 0})) << text;
        }
    }
    // Twelve steps are more than either direction needs: six lead from 75 % to 3200 % and eight
    // from there down to 25 %. The surplus ones must have no effect.
    for (int i = 0; i < 12; ++i)
        mPanel->HandleZoomIn();
    EXPECT_EQ(mWindow->FetchPaneByID<LStaticText>('vscl')->GetDescriptor(), "3200%");
    for (int i = 0; i < 12; ++i)
        mPanel->HandleZoomOut();
    EXPECT_EQ(mWindow->FetchPaneByID<LStaticText>('vscl')->GetDescriptor(), "25%");
    EXPECT_EQ(mPreview->GetImageSize().width, 100);
}

TEST_F(CPreviewViewTest, PictureLayoutShowsThePictureAloneCentred)
{
    // The back colour is blue although black is expected around the picture, so a background drawn
    // in this layout would be noticed.
    SetLayout(0, kBlue);
    Show(PictureSlide(40, 20, kRed));
    // 40 x 20 centred in 600 x 500: (280, 240) to (320, 260).
    EXPECT_TRUE(Near(Pixel(281, 241), kRed));
    EXPECT_TRUE(Near(Pixel(318, 258), kRed));
    EXPECT_TRUE(Near(Pixel(278, 250), kBlack));
    EXPECT_TRUE(Near(Pixel(10, 10), kBlack));
    EXPECT_EQ(mPreview->GetImageSize().width, 40);
    EXPECT_EQ(mPreview->GetImageSize().height, 20);
    // At 200 % it is twice the size.
    Show(mPreview->GetCurMedia(), 2.0);
    // Now 80 x 40, from (260, 230) to (340, 270): the first sample is just inside the corner and
    // the second two pixels left of the edge.
    EXPECT_TRUE(Near(Pixel(261, 231), kRed));
    EXPECT_TRUE(Near(Pixel(258, 250), kBlack));
}

TEST_F(CPreviewViewTest, ScreenLayoutAtHalfSizeShowsScreenOutlineAndLabel)
{
    SetLayout(1, kBlue);
    Show(PictureSlide(40, 20, kRed), 0.5);
    EXPECT_EQ(mPreview->GetImageSize().width, 512);
    EXPECT_EQ(mPreview->GetImageSize().height, 384);
    // The 512 x 384 image centred at (44, 58); the picture in the middle of the screen.
    EXPECT_TRUE(Near(Pixel(45, 59), kBlue));
    EXPECT_TRUE(Near(Pixel(555, 441), kBlue));
    EXPECT_TRUE(Near(Pixel(300, 250), kRed));
    // The outline's colour, high byte 0xA8. It lies one pixel outside the image, which spans 44 to
    // 555 across and 58 to 441 down, hence columns 43 and 556 and rows 57 and 442. Column 42 is
    // black again, so the line is one pixel wide.
    const RGBColor gray{43008, 43008, 43008};
    EXPECT_TRUE(Near(Pixel(43, 200), gray));
    EXPECT_TRUE(Near(Pixel(556, 200), gray));
    EXPECT_TRUE(Near(Pixel(300, 57), gray));
    EXPECT_TRUE(Near(Pixel(300, 442), gray));
    EXPECT_TRUE(Near(Pixel(42, 200), kBlack));
    // Glyph positions depend on the font, so a strip below the outline is searched for any pixel
    // that is not black, stopping at the first.
    bool labelDrawn = false;
    for (SInt16 v = 444; v <= 457 && !labelDrawn; ++v)
        for (SInt16 h = 44; h <= 200 && !labelDrawn; ++h)
            labelDrawn = !Near(Pixel(h, v), kBlack);
    EXPECT_TRUE(labelDrawn);
}

TEST_F(CPreviewViewTest, OutlineOnlyWhenTheFrameIsLarger)
{
    SetLayout(1, kBlue);
    // At 100 % the screen is larger than the frame both ways: the image fills it, no outline.
    Show(PictureSlide(40, 20, kRed), 1.0);
    // The points are v, h: the first is where the half-size outline had its top-left corner, the
    // others are the canvas's outermost corners.
    for (const Point p : {Point{57, 43}, Point{0, 0}, Point{499, 599}})
        EXPECT_TRUE(Near(Pixel(p.h, p.v), kBlue)) << p.h << "," << p.v;
    // Wider but not taller (a 1024 x 1200 screen at 50 %): the outline sits at the image's
    // top-left corner, so its right edge is one pixel right of the image.
    CSlidaraApp::sMainDeviceRect = Rect{0, 0, 1200, 1024};
    // The image is now 512 x 600, narrower than the 600 x 500 frame but taller. It fills columns 0
    // to 511, so the outline falls on 512 and black begins at 513.
    Show(mPreview->GetCurMedia(), 0.5);
    EXPECT_TRUE(Near(Pixel(512, 100), RGBColor{43008, 43008, 43008}));
    EXPECT_TRUE(Near(Pixel(511, 100), kBlue));
    EXPECT_TRUE(Near(Pixel(513, 100), kBlack));
}

TEST_F(CPreviewViewTest, MasterSlideBehindThePictureAndOnceForATextSlide)
{
    // A master slide wider than the screen: drawn at its natural size it starts at the
    // screen's top-left corner; fitted it is a band across the middle.
    UseMasterSlide(PictureSlide(2048, 100, kGreen));
    SetLayout(1, kBlue);
    CImageMedia* picture = PictureSlide(40, 20, kRed);
    picture->SetUseMasterSlide(true);
    Show(picture, 0.5);
    // Unscaled, the green picture covers the top 100 of the screen's 768 rows, which at 50 % are
    // canvas rows 58 to 107. Row 62 is therefore green and row 150 shows the back colour.
    EXPECT_TRUE(Near(Pixel(50, 62), kGreen));
    EXPECT_TRUE(Near(Pixel(50, 150), kBlue));
    EXPECT_TRUE(Near(Pixel(300, 250), kRed));
    // A text-only slide shows the master slide as its picture, fitted, and not behind it too.
    Show(TextSlide(), 0.5);
    // Fitted, 2048 x 100 shrinks to 1024 x 50 and, at 50 %, to a band about 25 rows high around
    // row 250. Blue at row 62 shows that the unscaled copy is not drawn behind it as well.
    EXPECT_TRUE(Near(Pixel(50, 62), kBlue));
    EXPECT_TRUE(Near(Pixel(50, 250), kGreen));
    EXPECT_TRUE(Near(Pixel(300, 250), kGreen));
}

TEST_F(CPreviewViewTest, LinkAreasAreLaidOverThePicture)
{
    SetLayout(0, kBlack);
    mApp->GetPrefs()->linkColor = kBlue;
    mApp->GetPrefs()->currentLinkColor = kGreen;
    mApp->GetPrefs()->handleColor = RGBColor{0xFFFF, 0xFFFF, 0};
    CImageMedia* slide = PictureSlide(40, 20, kRed);
    slide->AddLinkObject(Rect{0, 0, 20, 20}, 1.0, 1);
    // The picture lies at (280, 240): the area is filled at 60 % of the link colour.
    Show(slide);
    // 60 % blue over red leaves 40 % of the red: 0.4 x 0xFFFF = 0x6666 and 0.6 x 0xFFFF = 0x9999.
    // The area covers the left half of the picture, so column 310 stays pure red.
    const RGBColor mixed{0x6666, 0, 0x9999};
    EXPECT_TRUE(Near(Pixel(290, 250), mixed));
    EXPECT_TRUE(Near(Pixel(310, 250), kRed));
    // Outlined: a 2-pixel frame only.
    mPreview->SetLinkDrawMode(CPreviewView::kLinksOutlined);
    Show(slide);
    EXPECT_TRUE(Near(Pixel(281, 250), mixed));
    EXPECT_TRUE(Near(Pixel(290, 250), kRed));
    // The selected area has the current-link colour and opaque handles in its corners.
    mPreview->Select(1);
    // Select only sets the field, so the canvas has to be redrawn before sampling.
    mPreview->Refresh();
    mWindow->UpdatePort();
    EXPECT_TRUE(Near(Pixel(283, 243), RGBColor{0xFFFF, 0xFFFF, 0}));
    // The frame is blended as before but with green in place of blue, whereas the handle above
    // shows its colour unmixed.
    EXPECT_TRUE(Near(Pixel(281, 250), RGBColor{0x6666, 0x9999, 0}));
}

TEST_F(CPreviewViewTest, SlidesWithoutPoster)
{
    SetLayout(0, kBlue);
    // No slide: a black frame and a 5 x 5 image.
    Show(nullptr);
    EXPECT_EQ(mPreview->GetImageSize().width, 5);
    EXPECT_EQ(mPreview->GetImageSize().height, 5);
    EXPECT_TRUE(Near(Pixel(300, 250), kBlack));
    // A picture whose file went away: only the black frame.
    CImageMedia* slide = PictureSlide(40, 20, kRed);
    FSSpec file;
    slide->GetFile(file);
    // The file is deleted before the slide is first shown, so no poster can be made from it.
    ASSERT_EQ(FSpDelete(file), noErr);
    Show(slide);
    EXPECT_TRUE(Near(Pixel(300, 250), kBlack));
    // A text-only slide without a master slide: its own background over the whole screen
    // rectangle, at 50 % here so that it fits.
    CImageMedia* text = TextSlide();
    text->SetUseBackColor(true);
    text->SetBackColor(kGreen);
    Show(text, 0.5);
    EXPECT_TRUE(Near(Pixel(45, 59), kGreen));
    EXPECT_TRUE(Near(Pixel(554, 440), kGreen));
    // Column 42 is just outside the outline at column 43, so neither the slide's background nor
    // the outline may reach it.
    EXPECT_TRUE(Near(Pixel(42, 57), kBlack));
}

TEST_F(CPreviewViewTest, MemoryShortageShowsTheWarningAndLeavesCanvasAndClipboardEmpty)
{
    SetLayout(0, kBlue);
    // A text-only slide the size of an absurd screen: its image cannot be had.
    CSlidaraApp::sMainDeviceRect = Rect{0, 0, 30000, 30000};
    // Text put on the clipboard beforehand shows that a failed Copy leaves the old contents alone:
    // at the end 'TEXT' still has its 4 bytes and no 'PICT' has been added.
    const char text[] = "kept";
    LClipboard::SetData('TEXT', text, 4, true);
    // Two answers are queued, for the warnings expected from Show and Copy together. HasAnswers
    // being false afterwards shows that both were used.
    UModalScript::ClickPane('okay');
    UModalScript::ClickPane('okay');
    CImageMedia* slide = TextSlide();
    slide->SetUseBackColor(true);
    slide->SetBackColor(kGreen);
    // At this scale the image is only 300 x 300 on the canvas, so the shortage comes from the full
    // 30000 x 30000 size.
    Show(slide, 0.01);
    EXPECT_TRUE(Near(Pixel(300, 250), kBlack));
    EXPECT_EQ(mPreview->GetCurMedia(), slide);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Copy, nullptr));
    EXPECT_FALSE(UModalScript::HasAnswers());
    HandleBlock bytes;
    EXPECT_EQ(LClipboard::GetData('PICT', &bytes), 0);
    EXPECT_EQ(LClipboard::GetData('TEXT', &bytes), 4);
}

TEST_F(CPreviewViewTest, CopyPutsTheSlidePictureOnTheClipboard)
{
    Boolean enabled = true;
    EXPECT_EQ(MenuText(cmd_Copy, enabled), "Copy");
    EXPECT_FALSE(enabled);
    // With no slide the command is disabled, yet it still counts as handled when sent directly.
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Copy, nullptr));

    SetLayout(1, kBlue);
    Show(PictureSlide(40, 20, kRed));
    EXPECT_EQ(MenuText(cmd_Copy, enabled), "Copy Slide Picture");
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Copy, nullptr));
    HandleBlock bytes;
    ASSERT_GT(LClipboard::GetData('PICT', &bytes), 0);
    const UniquePicture pic(PictureFromHandle(&bytes));
    ASSERT_NE(pic, nullptr);
    // The screen layout is on, but the copy has the picture's own 40 x 20 size, without the screen
    // around it.
    EXPECT_EQ(pic->picFrame.Width(), 40);
    EXPECT_EQ(pic->picFrame.Height(), 20);
    LGWorld world(Rect{0, 0, 20, 40});
    world.BeginDrawing();
    DrawPicture(pic.get(), Rect{0, 0, 20, 40});
    RGBColor c;
    GetCPixel(20, 10, &c);
    world.EndDrawing();
    EXPECT_TRUE(Near(c, kRed));

    // A text-only slide without a master slide: its background over the screen's size.
    CImageMedia* text = TextSlide();
    text->SetUseBackColor(true);
    text->SetBackColor(kGreen);
    Show(text);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Copy, nullptr));
    ASSERT_GT(LClipboard::GetData('PICT', &bytes), 0);
    const UniquePicture textPic(PictureFromHandle(&bytes));
    ASSERT_NE(textPic, nullptr);
    // Without a picture the frame is that of the screen, unaffected by the window's size. The
    // world still holds the red drawing from before, so green at its centre must come from this
    // picture.
    EXPECT_EQ(textPic->picFrame, (Rect{0, 0, 768, 1024}));
    world.BeginDrawing();
    DrawPicture(textPic.get(), Rect{0, 0, 20, 40});
    GetCPixel(20, 10, &c);
    world.EndDrawing();
    EXPECT_TRUE(Near(c, kGreen));
}

// The middle area alone has shape 2, so the shape tells which one survives: removing item 3 and
// then item 1 leaves it as the last.
TEST_F(CPreviewViewTest, ClearAndDeleteRemoveTheSelectedLinkArea)
{
    SetLayout(0, kBlack);
    CImageMedia* slide = PictureSlide(40, 20, kRed);
    slide->AddLinkObject(Rect{0, 0, 10, 10}, 1.0, 1);
    slide->AddLinkObject(Rect{10, 10, 20, 20}, 1.0, 2);
    slide->AddLinkObject(Rect{0, 10, 10, 20}, 1.0, 1);
    Show(slide);
    Boolean enabled = true;
    EXPECT_EQ(MenuText(cmd_Clear, enabled), "Clear");
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Clear, nullptr));
    EXPECT_EQ(slide->GetLinkCount(), 3);

    // The Delete key, as the desktop's keys arrive, deletes as Backspace does.
    mPreview->Select(3);
    // ProcessKeyPress is static and works through the current target, so the canvas has to be the
    // target here. HandleKeyPress further down is called on the canvas directly and needs none.
    LCommander::SwitchTarget(mPreview);
    EventRecord forwardDelete;
    forwardDelete.what = keyDown;
    // The key code sits above the low byte, which holds the character.
    forwardDelete.message = UInt64(kKeyForwardDelete) << 8 | 0x7F;
    // False means reported as not handled, even though the area is deleted; the count below shows
    // it.
    EXPECT_FALSE(LCommander::ProcessKeyPress(forwardDelete));
    EXPECT_EQ(slide->GetLinkCount(), 2);
    LCommander::SwitchTarget(nullptr);

    mPreview->Select(1);
    EXPECT_EQ(MenuText(cmd_Clear, enabled), "Delete Link Area");
    EXPECT_TRUE(enabled);
    // Cleared first because the check below expects that removing a link area does not mark the
    // set as changed.
    CSlidaraApp::SetDirty(false);
    EXPECT_TRUE(mPreview->ObeyCommand(cmd_Clear, nullptr));
    EXPECT_EQ(slide->GetLinkCount(), 1);
    EXPECT_EQ(slide->GetLinks()[0].shape, 2);
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 0);
    EXPECT_FALSE(CSlidaraApp::sSetDirty);

    // The Delete key clears too, and is reported as not handled.
    mPreview->Select(1);
    EventRecord key;
    key.what = keyDown;
    // The character byte is zero, so the key must be recognised by its key code alone.
    key.message = UInt64(kKeyDelete) << 8;
    EXPECT_FALSE(mPreview->HandleKeyPress(key));
    EXPECT_EQ(slide->GetLinkCount(), 0);
    key.message = UInt64(kKeyA) << 8 | 'a';
    EXPECT_FALSE(mPreview->HandleKeyPress(key));
}

TEST_F(CPreviewViewTest, ClickWithTheArrowTakesTheTargetAndClearsTheSelection)
{
    SetLayout(0, kBlack);
    EventRecord idle;
    LPane& pane = *mPreview;
    pane.AdjustMouse(Point{250, 300}, idle);
    EXPECT_EQ(UCursor::GetCurrentID(), 0);
    CImageMedia* slide = PictureSlide(40, 20, kRed);
    slide->AddLinkObject(Rect{0, 0, 10, 10}, 1.0, 1);
    Show(slide);
    // Both tools get the same click at picture position (20, 10), outside the 10 x 10 link area.
    // The rectangle tool keeps the selection at 1, the arrow drops it to 0.
    for (const auto& [tool, cursor, selection] : {std::tuple{CPreviewView::kToolRect, 1006, 1},
                                                   std::tuple{CPreviewView::kToolArrow, 1001, 0}}) {
        mPreview->SetToolMode(tool);
        pane.AdjustMouse(Point{250, 300}, idle);
        EXPECT_EQ(UCursor::GetCurrentID(), cursor);
        EXPECT_NE(GetCursor(ResIDT(cursor)), nullptr);
        mPreview->Select(1);
        // Gives the target to the window first, so IsTarget can only be true because of the click.
        LCommander::SwitchTarget(mWindow.get());
        UScriptedInput::Start(10);
        Point global{250, 300};
        mWindow->PortToGlobal(global);
        UScriptedInput::Click(global);
        SMouseDownEvent click;
        click.macEvent.what = mouseDown;
        click.macEvent.where = global;
        // Port and local positions are equal because the canvas sits at the window's top-left
        // corner.
        click.wherePort = click.whereLocal = Point{250, 300};
        mPreview->Click(click);
        UScriptedInput::Stop();
        EXPECT_TRUE(mPreview->IsTarget());
        EXPECT_EQ(mPreview->GetCurrentLinkItem(), selection);
    }
}

TEST_F(CPreviewViewTest, HandScrollingFollowsTheMouseWithinTheImage)
{
    SetLayout(0, kBlack);
    Show(PictureSlide(1000, 800, kRed));
    Point down{250, 300};
    mWindow->PortToGlobal(down);
    UScriptedInput::Start(10);
    UScriptedInput::MouseDown(down);
    EventRecord taken;
    // Takes the scripted press off the event queue, since the same click is handed to the canvas
    // directly below while the button still counts as down.
    GetNextEvent(mDownMask, taken);
    // While the button is held the hand moves 30 left and 20 up, then 500 left (beyond the
    // image's edge), and lets go. The canvas polls the mouse, and each poll lets Qt run one
    // queued step of this script.
    const std::vector<Point> path{Point{SInt16(down.v - 20), SInt16(down.h - 30)},
                                  Point{SInt16(down.v - 20), SInt16(down.h - 530)}};
    std::size_t pumps = 0;
    std::vector<SPoint32> seen;
    // Each run records the scroll position and queues itself again. Moves happen on runs 4 and 8
    // and the release on run 12, which leaves the canvas several polls to follow each move. The
    // lambda refers to locals of the test, so it must stop queueing itself at the release.
    std::function<void()> step = [&] {
        ++pumps;
        SPoint32 pos;
        mPreview->GetScrollPosition(pos);
        seen.push_back(pos);
        if (pumps % 4 == 0 && pumps / 4 <= path.size())
            UScriptedInput::MoveMouse(path[pumps / 4 - 1]);
        if (pumps == 4 * (path.size() + 1)) {
            UScriptedInput::MouseUp(path.back());
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
    };
    // Queued before Click, which does not return until the button is released; without the script
    // nothing would end the drag.
    QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
    SMouseDownEvent click;
    click.macEvent.what = mouseDown;
    click.macEvent.where = down;
    click.wherePort = click.whereLocal = Point{250, 300};
    mPreview->Click(click);
    UScriptedInput::Stop();
    // SPoint32 is h, v. Dragging 30 left and 20 up scrolls by +30, +20, a position that exists
    // only during the drag and so has to be looked for in the recorded ones.
    EXPECT_NE(std::find(seen.begin(), seen.end(), SPoint32{30, 20}), seen.end());
    SPoint32 pos;
    mPreview->GetScrollPosition(pos);
    // The drag totals 530 to the left, but a 1000-wide image in a 600-wide canvas scrolls no
    // further than 400.
    EXPECT_EQ(pos, (SPoint32{400, 20}));
}

TEST_F(CPreviewViewTest, ShowingASlideForgetsTheSelectionAndResetZoomGoesBackTo100)
{
    SetLayout(0, kBlack);
    CImageMedia* slide = PictureSlide(40, 20, kRed);
    Show(slide, 4.0);
    mPreview->Select(1);
    // The same slide is shown again: the selection is dropped even so, while the 400 % zoom stays
    // (40 x 4 = 160). Passing true as the second argument below resets the zoom and also the
    // placard's text.
    mPreview->SetCurMedia(slide, false, false, false);
    EXPECT_EQ(mPreview->GetCurrentLinkItem(), 0);
    EXPECT_EQ(mPreview->GetImageSize().width, 160);
    mPreview->SetCurMedia(slide, true, false, false);
    EXPECT_EQ(mPreview->GetImageSize().width, 40);
    EXPECT_EQ(mWindow->FetchPaneByID<LStaticText>('vscl')->GetDescriptor(), "100%");
}

} // namespace
