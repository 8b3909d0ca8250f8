/*
 * Ties a movie controller to a pane, handing on the pane's place, visibility and events while the
 * movie draws into the window's port. The constructor joins the superview before it makes the
 * controller, since the window and its port are found through that chain. The controller may be
 * nil, so the other methods test it before they call ClipToRevealed, which does not test it
 * itself.
 */
#include "framework/LMovieController.h"

#include "framework/LView.h"
#include "framework/LWindow.h"
#include "framework/MovieControllerObject.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

#include <QWidget>

LMovieController::LMovieController(const SPaneInfo& info, Movie movie, SInt32 controllerFlags) : mMovie(movie)
{
    mPaneID = info.paneID;
    mUserCon = info.userCon;
    mFrameBinding = info.bindings;
    mVisible = info.visible;
    mEnabled = info.enabled;
    const SPoint32 image = info.superView != nullptr ? info.superView->GetImageLocation() : SPoint32{};
    // The layout counts from the superview's image origin, but mFrame is in port coordinates: an
    // image at 100 and a left of 20 give 120.
    mFrame.left = ClampCoordinate(SInt64(image.h) + info.left);
    mFrame.top = ClampCoordinate(SInt64(image.v) + info.top);
    // A negative width or height counts as zero, so the frame never turns inside out.
    mFrame.right = ClampCoordinate(SInt64(mFrame.left) + std::max<SInt16>(info.width, 0));
    mFrame.bottom = ClampCoordinate(SInt64(mFrame.top) + std::max<SInt16>(info.height, 0));
    GetWidget()->setEnabled(mEnabled);
    PutInside(info.superView);
    if (LWindow* window = GetContainingWindow(); window != nullptr && movie != nullptr)
        SetMovieGWorld(movie, window->GetMacPort(), nullptr);
    mController = NewMovieController(movie, &mFrame, controllerFlags);
    if (mController != nullptr) {
        mController->SetHost(GetWidget(), Point{mFrame.top, mFrame.left});
        mController->SetVisible(mVisible);
        ClipToRevealed();
    }
    StartRepeating();
}

LMovieController::~LMovieController()
{
    // Repeating ends before the controller goes, since SpendTime uses it.
    StopRepeating();
    if (mController != nullptr) {
        // The bar leaves the pane's widget before that widget is deleted.
        mController->SetHost(nullptr, {});
        DisposeMovieController(mController);
    }
}

void LMovieController::ClipToRevealed()
{
    Rect revealed;
    if (!CalcRevealedRect(revealed))
        revealed = Rect{};
    mController->SetClip(revealed);
}

void LMovieController::SpendTime(const EventRecord& event)
{
    if (mController == nullptr)
        return;
    // What is revealed also depends on the superviews' frames, which can change while this pane's
    // own frame stays put, so the clip is taken anew each time.
    ClipToRevealed();
    MCIsPlayerEvent(mController, &event);
}

void LMovieController::DrawSelf()
{
    if (mController == nullptr)
        return;
    // Black behind the movie until (and wherever) its frame covers it.
    Rect movieArea = mFrame;
    // In a frame lower than the bar, bottom stops at top and the area is empty, not inverted.
    movieArea.bottom = SInt16(std::max<SInt32>(movieArea.top, movieArea.bottom - kMovieControllerBarHeight));
    {
        const StColorPenState saved;
        StColorPenState::Normalize();
        PaintRect(movieArea);
    }
    ClipToRevealed();
    MCDraw(mController, GetContainingWindow() != nullptr ? GetContainingWindow()->GetMacPort() : nullptr);
}

void LMovieController::FrameChanged()
{
    if (mController == nullptr)
        return;
    MCSetControllerBoundsRect(mController, &mFrame);
    mController->SetHost(GetWidget(), Point{mFrame.top, mFrame.left});
    ClipToRevealed();
}

void LMovieController::ShowSelf()
{
    if (mController != nullptr)
        MCSetVisible(mController, true);
}

void LMovieController::HideSelf()
{
    if (mController != nullptr)
        MCSetVisible(mController, false);
}
