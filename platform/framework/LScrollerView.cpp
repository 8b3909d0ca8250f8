/*
 * Links up to two scroll bars with one scrolling view. FinishCreateSelf picks the view once the
 * panes exist, and InstallView registers this scroller with it. From then on AdjustScrollBars
 * carries the view's sizes and position to the bars, while BarMoved carries the bars' values back
 * to the view. Scroller and view point at each other, so whichever goes first has to be cleared
 * from the other.
 */
#include "framework/LScrollerView.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "quickdraw/QDDrawing.h"
#include "quickdraw/StColorPenState.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {
constexpr int kBarWidth = 15;
}

LScrollerView::LScrollerView(const LLayoutData& data)
    : LView(data), mScrollingViewID(static_cast<PaneIDT>(data.GetCode("scrollingView")))
{
    if (data.GetBool("horizontal", true))
        mHorizontal = new QScrollBar(Qt::Horizontal, mWidget);
    if (data.GetBool("vertical", true))
        mVertical = new QScrollBar(Qt::Vertical, mWidget);
    for (QScrollBar* bar : {mHorizontal, mVertical})
        if (bar != nullptr)
            QObject::connect(bar, &QScrollBar::valueChanged,
                             [this] { UEventLoopGuard::Run([this] { BarMoved(); }); });
    PlaceBars();
}

LScrollerView::~LScrollerView()
{
    // Without this the view would keep a pointer to a deleted scroller.
    if (mScrollingView != nullptr)
        mScrollingView->SetScroller(nullptr);
}

void LScrollerView::FinishCreateSelf()
{
    LView* view = nullptr;
    if (mScrollingViewID != 0)
        view = dynamic_cast<LView*>(FindPaneByID(mScrollingViewID));
    // Used when no ID is given and also when the ID does not lead to a view.
    if (view == nullptr)
        for (LPane* sub : GetSubPanes())
            if ((view = dynamic_cast<LView*>(sub)) != nullptr)
                break;
    if (view != nullptr)
        InstallView(view);
    for (QScrollBar* bar : {mHorizontal, mVertical})
        if (bar != nullptr)
            bar->raise(); // over the panes built after them
}

void LScrollerView::InstallView(LView* scrollingView)
{
    if (mScrollingView != nullptr)
        mScrollingView->SetScroller(nullptr);
    mScrollingView = scrollingView;
    if (scrollingView != nullptr)
        scrollingView->SetScroller(this);
    AdjustScrollBars();
}

void LScrollerView::ScrollingViewDied(LView* view)
{
    // A view that was replaced earlier may die without disturbing the one now installed.
    if (view == mScrollingView)
        mScrollingView = nullptr;
}

void LScrollerView::FrameChanged()
{
    PlaceBars();
    AdjustScrollBars();
}

void LScrollerView::PlaceBars()
{
    const int w = mFrame.Width();
    const int h = mFrame.Height();
    // Each bar stops short of the corner, overlapping the other by one pixel. In a 200 by 100
    // frame the horizontal bar ends at 186 and the vertical one starts at 185.
    if (mHorizontal != nullptr)
        mHorizontal->setGeometry(0, h - kBarWidth, w - (mVertical ? kBarWidth - 1 : 0), kBarWidth);
    if (mVertical != nullptr)
        mVertical->setGeometry(w - kBarWidth, 0, kBarWidth, h - (mHorizontal ? kBarWidth - 1 : 0));
}

void LScrollerView::AdjustScrollBars()
{
    if (mScrollingView == nullptr)
        return;
    const SDimension32 image = mScrollingView->GetImageSize();
    const Rect frame = mScrollingView->GetFrame();
    SPoint32 pos;
    mScrollingView->GetScrollPosition(pos);
    const SPoint32 unit = mScrollingView->GetScrollUnit();
    auto set = [](QScrollBar* bar, SInt32 imageSize, SInt32 frameSize, SInt32 at, SInt32 step) {
        if (bar == nullptr)
            return;
        // Otherwise setting the first bar would call BarMoved, which would scroll the view using
        // the second bar's outdated value.
        const QSignalBlocker block(bar);
        // An image 500 wide in a frame of 200 can scroll by 300; one that fits gets the range 0 to
        // 0 and cannot move.
        bar->setRange(0, std::max<SInt32>(0, imageSize - frameSize));
        bar->setPageStep(std::max<SInt32>(1, frameSize));
        bar->setSingleStep(std::max<SInt32>(1, step));
        bar->setValue(at);
    };
    set(mHorizontal, image.width, frame.Width(), pos.h, unit.h);
    set(mVertical, image.height, frame.Height(), pos.v, unit.v);
}

void LScrollerView::BarMoved()
{
    if (mScrollingView == nullptr)
        return;
    SPoint32 pos;
    mScrollingView->GetScrollPosition(pos);
    // A direction without a bar keeps the view's current position.
    const SInt32 h = mHorizontal != nullptr ? mHorizontal->value() : pos.h;
    const SInt32 v = mVertical != nullptr ? mVertical->value() : pos.v;
    mScrollingView->ScrollImageTo(h, v, true);
}

void LScrollerView::DrawSelf()
{
    const StColorPenState saved;
    StColorPenState::Normalize();
    const RGBColor gray{0x9C9C, 0x9C9C, 0x9C9C};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    PaintRect(mFrame);
    RGBForeColor(&gray);
    FrameRect(mFrame);
}
