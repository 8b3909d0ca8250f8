/*
 * Holds a tree of owned subpanes and the place of a scrollable image behind the frame. The scroll
 * position is not stored but worked out as the frame's top-left minus mImageLocation, so a scroll
 * shifts the image location and the subpanes together. Drawing, printing and activation reach the
 * view first and then its subpanes in list order, while hit testing goes backwards through the
 * list. Changes of image size, frame size or scroll position end in ImageChanged, which lets an
 * attached scroller adjust its bars.
 */
#include "framework/LView.h"

#include "framework/LLayoutData.h"
#include "framework/LScrollerView.h"

#include <algorithm>

LView::LView() = default;

LView::LView(const LLayoutData& data) : LPane(data)
{
    // The image is as large as the frame, with nothing to scroll, unless the layout gives exactly
    // two sizes that are not negative.
    mImageSize = {mFrame.Width(), mFrame.Height()};
    if (data.Has("image")) {
        const std::vector<SInt32> image = data.GetInts("image");
        if (image.size() == 2 && image[0] >= 0 && image[1] >= 0)
            mImageSize = {image[0], image[1]};
    }
    mImageLocation = {mFrame.left, mFrame.top};
    const std::vector<SInt32> unit = data.GetInts("scrollUnit");
    if (unit.size() == 2 && unit[0] > 0 && unit[1] > 0)
        mScrollUnit = {unit[0], unit[1]};
}

LView::~LView()
{
    // The list holds plain pointers, so destroying the vector alone would free no pane.
    DeleteAllSubPanes();
    if (mScroller != nullptr)
        mScroller->ScrollingViewDied(this);
}

void LView::DeleteAllSubPanes()
{
    while (!mSubPanes.empty())
        delete mSubPanes.back(); // its destructor takes it out of the list
}

void LView::AddSubPane(LPane* pane) { mSubPanes.push_back(pane); }

void LView::RemoveSubPane(LPane* pane)
{
    std::erase(mSubPanes, pane);
}

LPane* LView::FindPaneByID(PaneIDT id)
{
    // The view itself comes first, then each subtree in list order; with duplicate IDs the first
    // one met is returned.
    if (id == mPaneID)
        return this;
    for (LPane* sub : mSubPanes)
        if (LPane* found = sub->FindPaneByID(id))
            return found;
    return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 h, SInt32 v)
{
    if (!IsVisibleFlag() || !PointIsInFrame(h, v))
        return nullptr;
    // Later subpanes are drawn over earlier ones, so the search starts with the topmost.
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it)
        if (LPane* found = (*it)->FindDeepSubPaneContaining(h, v))
            return found;
    return this;
}

void LView::Draw()
{
    if (!IsVisible())
        return;
    LPane::Draw();
    for (LPane* sub : mSubPanes)
        sub->Draw();
}

void LView::PrintPanel(const PanelSpec& panel)
{
    if (!IsVisible())
        return;
    LPane::PrintPanel(panel);
    for (LPane* sub : mSubPanes)
        sub->PrintPanel(panel);
}

void LView::CountPanels(UInt32& horiz, UInt32& vert) const
{
    const auto count = [](SInt32 image, SInt32 frame) -> UInt32 {
        // Rounds up: an image of 1000 in a frame of 300 gives 1299 / 300 = 4 pages. An empty frame
        // counts as one page, which also avoids a division by zero, and the 64-bit sum cannot
        // overflow.
        return image <= frame || frame <= 0 ? 1 : UInt32((SInt64(image) + frame - 1) / frame);
    };
    horiz = count(mImageSize.width, mFrame.Width());
    vert = count(mImageSize.height, mFrame.Height());
}

void LView::ScrollToPanel(const PanelSpec& panel)
{
    UInt32 horiz = 1;
    UInt32 vert = 1;
    CountPanels(horiz, vert);
    // A view of one page stays where it is; a longer image shows the panel's part.
    if (horiz == 1 && vert == 1)
        return;
    // Panels count from 1, and an index past the last shows the last. Panel 4 of a 1000-wide image
    // in a 300-wide frame scrolls to 900; the scroll is not pinned, so each page starts at a whole
    // multiple of the frame.
    ScrollImageTo(SInt32(std::min(panel.horizIndex, horiz) - 1) * mFrame.Width(),
                  SInt32(std::min(panel.vertIndex, vert) - 1) * mFrame.Height(), false);
}

void LView::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh)
{
    const SInt32 oldWidth = mFrame.Width();
    const SInt32 oldHeight = mFrame.Height();
    LPane::ResizeFrameBy(widthDelta, heightDelta, refresh);
    // The deltas are measured on the frame itself, so the subpanes follow the change that really
    // took place.
    AdaptSubPanes(mFrame.Width() - oldWidth, mFrame.Height() - oldHeight, refresh);
    PinScrollPosition(refresh);
    ImageChanged();
}

void LView::AdaptSubPanes(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh)
{
    if (widthDelta == 0 && heightDelta == 0)
        return;
    for (LPane* sub : mSubPanes)
        sub->AdaptToSuperFrameSize(widthDelta, heightDelta, refresh);
}

void LView::MoveBy(SInt32 horizDelta, SInt32 vertDelta, Boolean refresh)
{
    // Refreshed before and after the move, so both the old and the new place are redrawn; the
    // moves between need no refresh of their own.
    if (refresh)
        Refresh();
    LPane::MoveBy(horizDelta, vertDelta, false);
    // The image moves with the frame, which leaves the scroll position as it was.
    mImageLocation.h += horizDelta;
    mImageLocation.v += vertDelta;
    for (LPane* sub : mSubPanes)
        sub->MoveBy(horizDelta, vertDelta, false);
    if (refresh)
        Refresh();
}

void LView::ResizeImageTo(SInt32 width, SInt32 height, Boolean refresh)
{
    mImageSize = {std::max(0, width), std::max(0, height)};
    PinScrollPosition(refresh);
    ImageChanged();
    if (refresh)
        Refresh();
}

void LView::ResizeImageBy(SInt32 widthDelta, SInt32 heightDelta, Boolean refresh)
{
    ResizeImageTo(mImageSize.width + widthDelta, mImageSize.height + heightDelta, refresh);
}

void LView::GetScrollPosition(SPoint32& out) const
{
    // With the frame's left at 10 and the image's at -40, the position is 50.
    out = {mFrame.left - mImageLocation.h, mFrame.top - mImageLocation.v};
}

void LView::ScrollImageTo(SInt32 left, SInt32 top, Boolean refresh)
{
    SPoint32 pos;
    GetScrollPosition(pos);
    ScrollImageBy(left - pos.h, top - pos.v, refresh);
}

void LView::ScrollImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh)
{
    if (leftDelta == 0 && topDelta == 0)
        return;
    // Scrolling towards the right or bottom moves the image and its subpanes the opposite way.
    mImageLocation.h -= leftDelta;
    mImageLocation.v -= topDelta;
    for (LPane* sub : mSubPanes)
        sub->MoveBy(-leftDelta, -topDelta, false);
    ScrollSelf(leftDelta, topDelta);
    ImageChanged();
    if (refresh)
        Refresh();
}

bool LView::ScrollPinnedImageBy(SInt32 leftDelta, SInt32 topDelta, Boolean refresh)
{
    SPoint32 pos;
    GetScrollPosition(pos);
    const SInt32 maxH = std::max<SInt32>(0, mImageSize.width - mFrame.Width());
    const SInt32 maxV = std::max<SInt32>(0, mImageSize.height - mFrame.Height());
    // An image of 500 in a frame of 200 may scroll to 300 at most: from 280, a delta of 50 moves
    // it by 20. An image smaller than the frame has a limit of 0.
    const SInt32 h = std::clamp<SInt32>(pos.h + leftDelta, 0, maxH);
    const SInt32 v = std::clamp<SInt32>(pos.v + topDelta, 0, maxV);
    if (h == pos.h && v == pos.v)
        return false;
    ScrollImageBy(h - pos.h, v - pos.v, refresh);
    return true;
}

Boolean LView::AutoScrollImage(Point portPt)
{
    SInt32 dh = 0;
    SInt32 dv = 0;
    // The right and bottom edges lie outside the frame, so a point exactly on them scrolls
    // already.
    if (portPt.h < mFrame.left)
        dh = -mScrollUnit.h;
    else if (portPt.h >= mFrame.right)
        dh = mScrollUnit.h;
    if (portPt.v < mFrame.top)
        dv = -mScrollUnit.v;
    else if (portPt.v >= mFrame.bottom)
        dv = mScrollUnit.v;
    return (dh != 0 || dv != 0) && ScrollPinnedImageBy(dh, dv, true);
}

void LView::PinScrollPosition(Boolean refresh)
{
    SPoint32 pos;
    GetScrollPosition(pos);
    const SInt32 maxH = std::max<SInt32>(0, mImageSize.width - mFrame.Width());
    const SInt32 maxV = std::max<SInt32>(0, mImageSize.height - mFrame.Height());
    // A position before the image's start is the owner's choice (a centred image): kept.
    const SInt32 dh = pos.h > maxH ? maxH - pos.h : 0;
    const SInt32 dv = pos.v > maxV ? maxV - pos.v : 0;
    // The deltas are zero or negative: with a limit of 150, a position of 200 gives -50. Two zeros
    // make ScrollImageBy return at once.
    ScrollImageBy(dh, dv, refresh);
}

void LView::ScrollSelf(SInt32, SInt32) {}

void LView::PropagateActivation(bool active)
{
    LPane::PropagateActivation(active);
    for (LPane* sub : mSubPanes)
        sub->PropagateActivation(active);
}

void LView::ImageChanged()
{
    if (mScroller != nullptr)
        mScroller->AdjustScrollBars();
}
