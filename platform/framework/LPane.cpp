/*
 * Gives a pane its frame, its flags and its Qt widget, and keeps the three in step. Frames are in
 * port coordinates, and SyncWidget turns them into widget positions relative to the superview. The
 * visible and enabled flags are the pane's own; IsVisible and IsEnabled also ask every superview.
 * Drawing, clicks and cursor changes go to the attachments first, which can keep the pane's own
 * method from running.
 */
#include "framework/LPane.h"

#include "framework/LAttachment.h"
#include "framework/LLayoutData.h"
#include "framework/LPaneWidget.h"
#include "framework/LView.h"
#include "framework/LWindow.h"
#include "quickdraw/Cursors.h"

LPane::LPane() : mWidget(new LPaneWidget(this)) {}

LPane::LPane(const LLayoutData& data)
    : mPaneID(static_cast<PaneIDT>(data.GetCode("id"))),
      mFrame(data.GetFrame()),
      mFrameBinding(data.GetBinding("bindings")),
      mUserCon(data.GetInt("userCon", 0, -0x7FFFFFFF)),
      mVisible(data.GetBool("visible", true)),
      mEnabled(data.GetBool("enabled", true)),
      mWidget(new LPaneWidget(this))
{
    mWidget->setEnabled(mEnabled);
}

LPane::~LPane()
{
    // The superview drops the pane before its widget is deleted, so it keeps no pointer to a dead
    // pane.
    if (mSuperView != nullptr)
        mSuperView->RemoveSubPane(this);
    delete mWidget;
}

// A pane has at most one superview: the old one drops it before the new one takes it. Nil only
// takes it out.
void LPane::PutInside(LView* view)
{
    if (view == mSuperView)
        return;
    if (mSuperView != nullptr)
        mSuperView->RemoveSubPane(this);
    mSuperView = view;
    if (view != nullptr)
        view->AddSubPane(this);
    SyncWidget();
}

LWindow* LPane::GetContainingWindow() const
{
    const LPane* p = this;
    while (p->mSuperView != nullptr)
        p = p->mSuperView;
    // The climb starts at the pane itself, so a window finds itself. The result is nil while the
    // topmost pane is not a window, so callers test it.
    return dynamic_cast<LWindow*>(const_cast<LPane*>(p));
}

bool LPane::CalcPortFrameRect(Rect& outRect) const
{
    outRect = mFrame;
    return !EmptyRect(mFrame);
}

bool LPane::CalcLocalFrameRect(Rect& outRect) const
{
    return CalcPortFrameRect(outRect);
}

// Cuts the frame by each superview's frame in turn: 10 to 110 across in a superview from 0 to 80
// leaves 10 to 80. False means that nothing shows. Visibility flags play no part.
bool LPane::CalcRevealedRect(Rect& outRect) const
{
    outRect = mFrame;
    for (const LView* v = mSuperView; v != nullptr; v = v->GetSuperView())
        if (!SectRect(outRect, v->GetFrame(), outRect))
            return false;
    return !EmptyRect(outRect);
}

void LPane::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh)
{
    // Refreshed before and after the change, so that both the old and the new area are redrawn.
    if (refresh)
        Refresh();
    mFrame.right = ClampCoordinate(SInt64(mFrame.right) + widthDelta);
    mFrame.bottom = ClampCoordinate(SInt64(mFrame.bottom) + heightDelta);
    // Shrinking stops at an empty frame: a width of 30 changed by -50 becomes 0.
    if (mFrame.right < mFrame.left)
        mFrame.right = mFrame.left;
    if (mFrame.bottom < mFrame.top)
        mFrame.bottom = mFrame.top;
    // The widget is placed before FrameChanged, so overrides find it in its new position.
    SyncWidget();
    FrameChanged();
    if (refresh)
        Refresh();
}

void LPane::AdaptToSuperFrameSize(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh)
{
    // An edge bound on one side only moves the pane; bound on both sides it stretches.
    const auto follow = [](bool nearEdge, bool farEdge, SInt32 delta, SInt32& move, SInt32& grow) {
        // With the superview 40 wider, a pane bound left and right grows by 40, one bound only on
        // the right moves by 40, and one not bound on the right stays as it is.
        if (!farEdge)
            return;
        (nearEdge ? grow : move) = delta;
    };
    SInt32 moveH = 0, moveV = 0, growH = 0, growV = 0;
    follow(mFrameBinding.left, mFrameBinding.right, widthDelta, moveH, growH);
    follow(mFrameBinding.top, mFrameBinding.bottom, heightDelta, moveV, growV);
    // Both can happen in one call, one on each axis: a pane may stretch across and move down.
    if (growH != 0 || growV != 0)
        ResizeFrameBy(ClampCoordinate(growH), ClampCoordinate(growV), refresh);
    if (moveH != 0 || moveV != 0)
        MoveBy(moveH, moveV, refresh);
}

void LPane::ResizeFrameTo(SInt16 width, SInt16 height, Boolean refresh)
{
    ResizeFrameBy(SInt16(width - mFrame.Width()), SInt16(height - mFrame.Height()), refresh);
}

void LPane::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh)
{
    if (refresh)
        Refresh();
    // The size is taken before the edges move, and the far edges are rebuilt from it, so a move
    // keeps the size unless clamping cuts it.
    const SInt16 w = SInt16(mFrame.Width());
    const SInt16 h = SInt16(mFrame.Height());
    mFrame.left = ClampCoordinate(SInt64(mFrame.left) + horizDelta);
    mFrame.top = ClampCoordinate(SInt64(mFrame.top) + vertDelta);
    mFrame.right = ClampCoordinate(SInt64(mFrame.left) + w);
    mFrame.bottom = ClampCoordinate(SInt64(mFrame.top) + h);
    SyncWidget();
    FrameChanged();
    if (refresh)
        Refresh();
}

void LPane::PlaceInSuperFrameAt(SInt32 left, SInt32 top, Boolean refresh)
{
    const Rect superFrame = mSuperView != nullptr ? mSuperView->GetFrame() : Rect{};
    // The target counts from the superview's frame. With that at 50, a left of 10 and the pane now
    // at 75, the move is -15, to 60.
    MoveBy(superFrame.left + left - mFrame.left, superFrame.top + top - mFrame.top, refresh);
}

bool LPane::PointIsInFrame(SInt32 h, SInt32 v) const
{
    // The right and bottom edges are outside, so panes that touch do not both claim a point.
    return h >= mFrame.left && h < mFrame.right && v >= mFrame.top && v < mFrame.bottom;
}

void LPane::GlobalToPortPoint(Point& pt) const
{
    if (const LWindow* w = GetContainingWindow())
        w->GlobalToPort(pt);
}

void LPane::PortToGlobalPoint(Point& pt) const
{
    if (const LWindow* w = GetContainingWindow())
        w->PortToGlobal(pt);
}

bool LPane::IsVisible() const
{
    for (const LPane* p = this; p != nullptr; p = p->mSuperView)
        if (!p->mVisible)
            return false;
    return true;
}

void LPane::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    if (!visible)
        Refresh(); // what the pane drew must go from the port
    mVisible = visible;
    SyncWidget();
    if (visible) {
        // ShowSelf and HideSelf follow the pane's own flag, so ShowSelf runs even if a superview
        // is still hidden.
        ShowSelf();
        Refresh();
    } else {
        HideSelf();
    }
}

void LPane::Show() { SetVisible(true); }
void LPane::Hide() { SetVisible(false); }

bool LPane::IsEnabled() const
{
    for (const LPane* p = this; p != nullptr; p = p->mSuperView)
        if (!p->mEnabled)
            return false;
    return true;
}

void LPane::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    mWidget->setEnabled(enabled);
    if (enabled)
        EnableSelf();
    else
        DisableSelf();
    Refresh();
}

void LPane::Enable() { SetEnabled(true); }
void LPane::Disable() { SetEnabled(false); }

bool LPane::IsActive() const
{
    const LWindow* w = GetContainingWindow();
    // A pane without a window goes by its own flag alone.
    return mActive && (w == nullptr || w->IsWindowActive());
}

void LPane::Activate() { PropagateActivation(true); }
void LPane::Deactivate() { PropagateActivation(false); }

void LPane::PropagateActivation(bool active)
{
    // A repeated call is ignored, so ActivateSelf and DeactivateSelf run only on a change.
    if (active == mActive)
        return;
    mActive = active;
    if (active)
        ActivateSelf();
    else
        DeactivateSelf();
}

void LPane::Draw()
{
    if (!IsVisible() || !FocusDraw())
        return;
    // Attachments get a copy, so they cannot alter mFrame through the pointer.
    Rect frame = mFrame;
    if (ExecuteAttachments(msg_DrawOrPrint, &frame))
        DrawSelf();
    // Presented even when an attachment kept DrawSelf from running, since it may have drawn in its
    // place.
    if (LWindow* w = GetContainingWindow())
        w->PresentPort(&frame);
}

bool LPane::FocusDraw()
{
    LPane* root = this;
    while (root->mSuperView != nullptr)
        root = root->mSuperView;
    auto* top = dynamic_cast<LView*>(root);
    // Focusing is the topmost view's work. A loose pane that is not a view has none, so it is not
    // drawn.
    return top != nullptr && top->FocusSubPane(*this);
}

// Goes the way of Draw, but does not present the port to the window afterwards.
void LPane::PrintPanel(const PanelSpec& panel)
{
    if (!IsVisible() || !FocusDraw())
        return;
    Rect frame = mFrame;
    if (ExecuteAttachments(msg_DrawOrPrint, &frame))
        PrintPanelSelf(panel);
}

void LPane::Refresh()
{
    Rect r;
    if (CalcRevealedRect(r))
        RefreshRect(r);
}

// Only marks the area for a later update; without a window it does nothing.
void LPane::RefreshRect(const Rect& portRect)
{
    if (LWindow* w = GetContainingWindow())
        w->InvalPortRect(portRect);
}

void LPane::UpdatePort()
{
    if (LWindow* w = GetContainingWindow())
        w->UpdatePort();
}

void LPane::Click(SMouseDownEvent& event)
{
    if (!IsVisible() || !IsEnabled())
        return;
    if (ExecuteAttachments(msg_Click, &event))
        ClickSelf(event);
}

void LPane::AdjustMouse(Point, const EventRecord& event)
{
    if (ExecuteAttachments(msg_AdjustCursor, const_cast<EventRecord*>(&event)))
        UCursor::SetArrow();
}

LPane* LPane::FindDeepSubPaneContaining(SInt32 h, SInt32 v)
{
    // Only the pane's own flag is tested here, not those of its superviews.
    return IsVisibleFlag() && PointIsInFrame(h, v) ? this : nullptr;
}

LPane* LPane::FindPaneByID(PaneIDT id)
{
    return id == mPaneID ? this : nullptr;
}

void LPane::FinishCreate()
{
    // The pane finishes itself first, so attachments find it complete.
    FinishCreateSelf();
    ExecuteAttachments(msg_FinishCreate, this);
}

// Takes over the widget, which the destructor deletes. It must be neither nil nor the current
// widget, because the old one is deleted here.
void LPane::SetWidget(QWidget* widget)
{
    QWidget* old = mWidget;
    mWidget = widget;
    mWidget->setEnabled(mEnabled);
    if (old != nullptr && old->parentWidget() != nullptr) {
        // The new widget needs the same parent before it can be stacked under the old one; this
        // keeps its place among its siblings.
        mWidget->setParent(old->parentWidget());
        mWidget->stackUnder(old);
    }
    delete old;
    SyncWidget();
}

void LPane::SyncWidget()
{
    QWidget* parent = mSuperView != nullptr ? mSuperView->GetWidget() : nullptr;
    if (parent == nullptr)
        return; // windows place themselves; loose panes stay hidden
    const Rect& sf = mSuperView->GetFrame();
    if (mWidget->parentWidget() != parent)
        mWidget->setParent(parent);
    // Qt places a child relative to its parent: a left of 120 in a superview at 100 gives x 20.
    mWidget->setGeometry(mFrame.left - sf.left, mFrame.top - sf.top, mFrame.Width(),
                         mFrame.Height());
    // Comes last because setParent hides a widget, even one that was visible before.
    mWidget->setVisible(mVisible);
}
