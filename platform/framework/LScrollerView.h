// A view with scroll bars ("horizontal", "vertical", both on by default) that scrolls one
// scrolling view inside it ("scrollingView": its pane ID; the first subpane when absent).
// The bars follow the scrolling view's image, frame and scroll position.
#pragma once

#include "framework/LView.h"

class QScrollBar;

class LScrollerView : public LView {
public:
    static constexpr ClassIDT class_ID = 'sclv';

    explicit LScrollerView(const LLayoutData& data);
    ~LScrollerView() override;

    LView* GetScrollingView() const { return mScrollingView; }
    void InstallView(LView* scrollingView);
    void AdjustScrollBars();
    void ScrollingViewDied(LView* view);
    // A thin frame around the scrolled area.
    void DrawSelf() override;

protected:
    void FinishCreateSelf() override;
    void FrameChanged() override;

private:
    void PlaceBars();
    void BarMoved();

    QScrollBar* mHorizontal = nullptr;
    QScrollBar* mVertical = nullptr;
    PaneIDT mScrollingViewID;
    LView* mScrollingView = nullptr;
};
