// The footer of every handout page: a rule, the time and date of printing on the left and
// "Page: n/N" on the right.
#pragma once

#include "framework/LView.h"

#include <string>

class CPrintFooterView : public LView {
public:
    static constexpr ClassIDT class_ID = 'prFT';

    // The time of printing is taken now.
    CPrintFooterView();
    explicit CPrintFooterView(const LLayoutData& data);

    void SetPageCount(UInt32 pages) { mPageCount = pages; }
    void SetSlideCount(SInt32 slides) { mSlideCount = slides; }
    UInt32 GetPageCount() const { return mPageCount; }
    SInt32 GetSlideCount() const { return mSlideCount; }
    void SetPrintTime(UInt32 secondsSince1904) { mPrintTime = secondsSince1904; }

    // The texts of the page being printed (page 1 outside printing).
    std::string PageText() const;
    std::string TimeText() const;

    void DrawSelf() override;
    void PrintPanelSelf(const PanelSpec& panel) override;

private:
    PanelSpec mPanel;
    UInt32 mPrintTime = 0;
    UInt32 mPageCount = 1;
    SInt32 mSlideCount = 0;
};
