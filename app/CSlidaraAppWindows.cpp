/*
 * Builds the application's windows once, behind a splash window, and connects their panes to each
 * other and to the application. HandleNew sets the order: splash, main window, palettes and
 * popups, then the controls' first state, and only then is the main window shown. mMain gathers
 * plain pointers to panes that the window owns, so they are valid only as long as that window is.
 * The Fetch methods run in sequence, because later ones use panes found by earlier ones.
 */
#include "app/CSlidaraApp.h"
#include "app/CBorderView.h"
#include "app/CPictFrameView.h"
#include "app/CPreviewView.h"
#include "app/CScalePanelView.h"
#include "app/CSlidaraWindow.h"
#include "app/CSortPanelView.h"
#include "app/CSplashView.h"
#include "app/CThumbListView.h"

#include "events/Events.h"
#include "framework/LBevelButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LStaticText.h"
#include "framework/LWindow.h"
#include "toolbox/LException.h"

namespace {

constexpr ResIDT kSplashLayoutID = 301;
constexpr ResIDT kMainWindowLayoutID = 128;

} // namespace

void CSlidaraApp::HandleNew()
{
    // The command arrives from the launch and also from DoAEOpenDoc when no windows exist, so a
    // repeated one must do nothing.
    if (mWindowsBuilt)
        return;
    // Lets the system settle the launch before the splash takes the screen.
    EventRecord event;
    WaitNextEvent(everyEvent, event, 0, nullptr);

    // Held by a unique_ptr, so an exception while the windows are being built takes the splash
    // away too.
    std::unique_ptr<LWindow> splash = ShowSplash();
    BuildMainWindow();
    BuildOptionPalette();
    BuildTextStylePopup();
    BuildScorePalette();
    // From here the controls are set to their state without a current medium, which needs all the
    // panes and palettes in place.
    SetCurMedia(nullptr);
    UpdateSoundControls();
    UpdateBGMControls();
    UpdateTimingControls();
    UpdatePrefsControls();
    SetWindowTitle();
    SetRecentSetsControls(nullptr);
    RebuildSndPopups();
    splash->Hide();
    splash.reset();
    mMain.window->Show();
    // Set only when everything is built; an exception above leaves it false.
    mWindowsBuilt = true;
    // What the setup itself changed is not the user's work and should not count as unsaved.
    SetDirty(false);
    PlaceOptionPalette();
}

// The caller owns the window and decides when it goes. The layout must contain the panes 'vers'
// and 'spvw', as both are used without a test.
std::unique_ptr<LWindow> CSlidaraApp::ShowSplash()
{
    std::unique_ptr<LWindow> splash(LWindow::CreateWindow(kSplashLayoutID, this));
    LStr255 version;
    GetVersShortString(version);
    splash->FetchPaneByID<LStaticText>('vers')->SetDescriptor(version);
    auto* figure = splash->FetchPaneByID<CSplashView>('spvw');
    figure->SetPort(splash->GetMacPort());
    figure->SetLooping(false);
    splash->Activate();
    // Draws at once, since HandleNew goes straight on to build the windows without returning to
    // the event loop for an update.
    splash->UpdatePort();
    figure->AdvanceFrame();
    return splash;
}

void CSlidaraApp::BuildMainWindow()
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(kMainWindowLayoutID, this));
    // The cast also gives null for a null pointer, so this catches both a window that was not
    // created and a layout of the wrong class.
    if (dynamic_cast<CSlidaraWindow*>(window.get()) == nullptr)
        Throw_(err_NilPointer, "the main window's layout is no CSlidaraWindow");
    try {
        FetchCanvasPanes(*window);
        FetchStripPanes(*window);
        FetchButtons(*window);
    } catch (...) {
        // The unique_ptr destroys the window and its panes as the exception leaves, so the
        // pointers already fetched are cleared rather than left dangling.
        mMain = {};
        throw;
    }
    // Stored last, so others that test mMain.window see either null or a fully connected window.
    // The unique_ptr gives up ownership here.
    mMain.window = window.release();
}

void CSlidaraApp::BuildScorePalette()
{
    WinPosRec pos;
    // Defaults come first, so the position is valid even without a preferences handler.
    InitWinPos(pos, false);
    if (mPrefHandler != nullptr)
        mPrefHandler->GetWinBound_Score(pos);
    auto handler = std::make_unique<CScoreHandler>(this);
    handler->Init(pos);
    // The member takes the handler only after Init has succeeded; if Init throws, the member keeps
    // its former value.
    mScoreHandler = std::move(handler);
}

void CSlidaraApp::FetchCanvasPanes(LWindow& window)
{
    mMain.previewHolder = window.FetchPaneByID<LView>('prhd');
    mMain.pictFrame = window.FetchPaneByID<CPictFrameView>('pfrm');
    mMain.preview = window.FetchPaneByID<CPreviewView>('prvw');
    // The splash layout uses 'spvw' for another class. The two do not clash, because each search
    // stays within its own window.
    mMain.scalePanel = window.FetchPaneByID<CScalePanelView>('spvw');
    mMain.zoomOut = window.FetchPaneByID<LBevelButton>('zout');
    mMain.zoomIn = window.FetchPaneByID<LBevelButton>('zin ');
    mMain.viewScale = window.FetchPaneByID<LStaticText>('vscl');

    // The preview and the zoom panel point to each other, so both are fetched before either is
    // connected.
    mMain.preview->SetApp(this);
    mMain.preview->SetScalePanel(mMain.scalePanel);
    mMain.scalePanel->SetZoomOut(mMain.zoomOut);
    mMain.scalePanel->SetZoomIn(mMain.zoomIn);
    mMain.scalePanel->SetViewScale(mMain.viewScale);
    mMain.scalePanel->SetPreview(mMain.preview);
    // The zoom buttons talk to the zoom panel only.
    mMain.zoomOut->AddListener(mMain.scalePanel);
    mMain.zoomIn->AddListener(mMain.scalePanel);

    mMain.bottomBorder1 = window.FetchPaneByID<CBorderView>('bb1 ');
    mMain.bottomBorder2 = window.FetchPaneByID<CBorderView>('bb2 ');
    mMain.rightBorder1 = window.FetchPaneByID<CBorderView>('rb1 ');
    mMain.rightBorder2 = window.FetchPaneByID<CBorderView>('rb2 ');
}

void CSlidaraApp::FetchStripPanes(LWindow& window)
{
    mMain.thumbHolder = window.FetchPaneByID<LView>('thhd');
    mMain.thumbList = window.FetchPaneByID<CThumbListView>('thum');
    mMain.leftCount = window.FetchPaneByID<LStaticText>('lcnt');
    mMain.rightCount = window.FetchPaneByID<LStaticText>('rcnt');
    mMain.mediaFullPath = window.FetchPaneByID<LStaticText>('mpth');
    mMain.mediaInfo = window.FetchPaneByID<LStaticText>('info');
    mMain.sortPanel = window.FetchPaneByID<CSortPanelView>('sort');

    CThumbListView& strip = *mMain.thumbList;
    strip.SetApp(this);
    // The strip gets a plain pointer while mTrack keeps ownership. Replacing the track object
    // would mean setting it again here and in the sort panel.
    strip.SetTrack(mTrack.get());
    // Relies on FetchCanvasPanes having run first.
    strip.SetPreview(mMain.preview);
    // The window comes from the parameter, because mMain.window is still null at this stage.
    strip.SetWindow(&window);
    strip.SetLeftCount(mMain.leftCount);
    strip.SetRightCount(mMain.rightCount);
    strip.SetMediaFullPath(mMain.mediaFullPath);
    strip.SetMediaInfo(mMain.mediaInfo);
    mMain.sortPanel->InitMore();
    mMain.sortPanel->SetTrack(mTrack.get());
}

void CSlidaraApp::FetchButtons(LWindow& window)
{
    mMain.playShow = window.FetchPaneByID<LBevelButton>('plsh');
    mMain.playCurrent = window.FetchPaneByID<LBevelButton>('plsc');
    mMain.layoutGroup = window.FetchPaneByID<LRadioGroupView>('rlgp');
    mMain.layoutImage = window.FetchPaneByID<LBevelButton>('rlim');
    mMain.layoutScreen = window.FetchPaneByID<LBevelButton>('rlsc');
    mMain.rotateLeft = window.FetchPaneByID<LBevelButton>('rotl');
    mMain.rotateRight = window.FetchPaneByID<LBevelButton>('rotr');
    mMain.flipHorizontal = window.FetchPaneByID<LBevelButton>('flph');
    mMain.flipVertical = window.FetchPaneByID<LBevelButton>('flpv');
    mMain.toolArrow = window.FetchPaneByID<LBevelButton>('arow');
    mMain.toolRect = window.FetchPaneByID<LBevelButton>('rect');
    mMain.toolOval = window.FetchPaneByID<LBevelButton>('circ');
    mMain.linkOutlined = window.FetchPaneByID<LBevelButton>('lmol');
    mMain.linkFilled = window.FetchPaneByID<LBevelButton>('lmar');

    // Only buttons in this list report to the application, so a new one must be added here as well
    // as fetched. The zoom buttons are left out because the zoom panel listens to them.
    for (LBevelButton* button : {mMain.playShow, mMain.playCurrent, mMain.layoutImage, mMain.layoutScreen,
                                 mMain.rotateLeft, mMain.rotateRight, mMain.flipHorizontal,
                                 mMain.flipVertical, mMain.toolArrow, mMain.toolRect, mMain.toolOval,
                                 mMain.linkOutlined, mMain.linkFilled})
        button->AddListener(this);
}
